// The favourite sheet of the transfer forms: the payees of all groups in
// order, their rows, the search and the current choice, and removal only
// after the server's "0".
#include "favourite_payee_sheet_controller.h"

#include <QTest>

#include "fake_transfer_services.h"

namespace {

// Drives FavouritePayeeSheetController over a fake payee port and a fake locale. The helpers build
// two groups of two payees each, Sheet flattens them with payeesOf and hands the list and the
// fakes to a controller, and the slots act on that controller and read back its rows, choice and
// error text. The indexes given to choose and removePayee are positions in the flattened list, as
// no search is set in those cases. P-1 and P-4 share a name and number across the two groups, and
// both the search and the removal cases depend on that pair.
Payee payee(const QString &id, const QString &name, const QString &number, const QString &type = QStringLiteral("INTERNAL"),
            const QString &bank = QString())
{
    Payee p;
    p.id = id;
    p.accountName = name;
    p.accountNumber = number;
    p.payeeType = type;
    if (!bank.isEmpty())
        p.bankCode = bank;
    return p;
}

PayeeGroup group(const QString &id, QList<Payee> payees)
{
    PayeeGroup g;
    g.groupId = id;
    g.listPayees = std::move(payees);
    return g;
}

// Only P-3 has a bank code, so it alone passes the bank filter and has chip text. P-2's name holds
// an escaped ampersand, which lets the title checks prove that rows show it decoded.
QList<PayeeGroup> groups()
{
    return {group("G-1", {payee("P-1", "Ali Saleh", "4020077777YERCUCI001"), payee("P-2", "Mona &amp; Sons", "771234567")}),
            group("G-2", {payee("P-3", "Fatima Ahmed", "1234567890", "DOMESTIC", "KRB-001"),
                          payee("P-4", "Ali Saleh", "4020077777YERCUCI001")})};
}

// The fakes are declared before the controller, so they are built first and destroyed after it.
struct Sheet
{
    FakeTransferPayees payees;
    FakeTransferLocale locale;
    std::unique_ptr<FavouritePayeeSheetController> s;

    explicit Sheet(bool bankChips = false, QList<Payee> shown = FavouritePayeeSheetController::payeesOf(groups()))
    {
        // With this set the fake locale wraps translated text in angle brackets, which is how
        // rows() can tell a translated chip, "<KRB>", from the raw code.
        locale.marked = true;
        s = std::make_unique<FavouritePayeeSheetController>(shown, bankChips, payees, locale);
    }

    QStringList titles() const
    {
        QStringList list;
        for (const QVariant &row : s->rows())
            list << row.toMap().value("title").toString();
        return list;
    }
};

} // namespace

class TestFavouritePayeeSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payeesOfAllGroupsInOrder()
    {
        const QList<Payee> all = FavouritePayeeSheetController::payeesOf(groups());
        QCOMPARE(all.size(), 4);
        QCOMPARE(*all.at(2).id, QStringLiteral("P-3"));
        QCOMPARE(*all.at(2).groupId, QStringLiteral("G-2")); // deletion names the group
        const QList<Payee> kareem = FavouritePayeeSheetController::payeesOf(groups(), QStringLiteral("KRB-001"));
        QCOMPARE(kareem.size(), 1);
        QCOMPARE(*kareem.first().id, QStringLiteral("P-3"));
    }

    void rows()
    {
        Sheet sheet;
        QCOMPARE(sheet.titles(), (QStringList{"Ali Saleh", "Mona & Sons", "Fatima Ahmed", "Ali Saleh"}));
        const QVariantMap network = sheet.s->rows().at(2).toMap();
        QCOMPARE(network.value("chip").toString(), QStringLiteral("<KRB>")); // the code before "-", translated
        QVERIFY(network.value("showChip").toBool());
        QVERIFY(!sheet.s->rows().at(0).toMap().value("showChip").toBool());
        QCOMPARE(sheet.s->currentIndex(), 0);
        // The domestic form's sheet shows every row's bank, empty without one.
        Sheet domestic(true);
        QVERIFY(domestic.s->rows().at(0).toMap().value("showChip").toBool());
        QCOMPARE(domestic.s->rows().at(0).toMap().value("chip").toString(), QString());
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("ignores case") << "fATIMA" << QStringList{"Fatima Ahmed"} << "P-3";
        QTest::newRow("two matches") << "ali" << QStringList{"Ali Saleh", "Ali Saleh"} << "P-1";
        QTest::newRow("no match: the first of all") << "zzz" << QStringList{} << "P-1";
        QTest::newRow("empty: all") << "" << QStringList{"Ali Saleh", "Mona & Sons", "Fatima Ahmed", "Ali Saleh"} << "P-1";
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QFETCH(QString, chosen);
        Sheet sheet;
        // The choice starts on the second payee, so the rows that expect P-1 prove that a search
        // moves the choice to its first match. The "x" matches no title, so each tested query also
        // has to recover from an empty list.
        sheet.s->choose(1);
        sheet.s->setQuery(QStringLiteral("x"));
        sheet.s->setQuery(query);
        QCOMPARE(sheet.titles(), titles);
        QCOMPARE(*sheet.s->chosen()->id, chosen);
    }

    void chooseATap()
    {
        Sheet sheet;
        sheet.s->choose(2);
        QCOMPARE(sheet.s->currentIndex(), 2);
        QCOMPARE(*sheet.s->chosen()->id, QStringLiteral("P-3"));
        sheet.s->choose(9); // no such row: nothing changes
        QCOMPARE(*sheet.s->chosen()->id, QStringLiteral("P-3"));
    }

    void removeAfterTheServerAgrees()
    {
        Sheet sheet;
        QCoro::waitFor(sheet.s->removePayee(0));
        // One request is enough although two rows disappear: the row at index 0 is P-1, and P-4
        // goes with it because name and number are the same.
        QCOMPARE(sheet.payees.deleted.size(), 1);
        QCOMPARE(*sheet.payees.deleted.first().groupId, QStringLiteral("G-1"));
        // Both rows of that name and number go; the choice moves to the first left.
        QCOMPARE(sheet.titles(), (QStringList{"Mona & Sons", "Fatima Ahmed"}));
        QCOMPARE(*sheet.s->chosen()->id, QStringLiteral("P-2"));
        QVERIFY(sheet.s->errorText().isEmpty());
    }

    void refusedRemovalKeepsTheRow()
    {
        Sheet sheet;
        // Any code other than "0" stands for a refusal here, and its title is the text expected in
        // errorText.
        sheet.payees.deleteReply = replyWithCode(QStringLiteral("DIGX_PY_PAYEE_IN_USE"), QStringLiteral("This payee cannot be deleted"));
        sheet.s->choose(2);
        QCOMPARE(*sheet.s->chosen()->id, QStringLiteral("P-3")); // the refused one
        QCoro::waitFor(sheet.s->removePayee(2));
        QCOMPARE(sheet.titles().size(), 4);
        QCOMPARE(sheet.s->errorText(), QStringLiteral("This payee cannot be deleted"));
        QCOMPARE(*sheet.s->chosen()->id, QStringLiteral("P-3"));
        QVERIFY(!sheet.s->busy());
    }

    void lastPayeeRemovedLeavesNoChoice()
    {
        // A list of one payee replaces the default four, so its removal leaves no row for the
        // choice to move to.
        Sheet sheet(false, {payee("P-9", "Only", "4020011111YERCUCI001")});
        QCoro::waitFor(sheet.s->removePayee(0));
        QVERIFY(sheet.titles().isEmpty());
        QVERIFY(!sheet.s->chosen()); // "Choose" gives nothing rather than a deleted payee
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestFavouritePayeeSheet)
#include "tst_favourite_payee_sheet.moc"
