// The lists the home's views draw, as models (run under
// QAbstractItemModelTester), and the home controller over fakes: the
// dashboard's sections and entries, the account cards, the carousel's move
// to the pinned card and the home's own reply cache.
#include "home_fakes.h"

#include "account_cards_model.h"
#include "agent_offers_model.h"
#include "home_controller.h"
#include "home_sections.h"
#include "home_sections_model.h"
#include "latest_transactions_model.h"
#include "quick_access_controller.h"
#include "quick_access_items_model.h"
#include "service_items_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::home;

namespace {

// Text that does not parse gives an empty array, and a list listFromJson turns down becomes an
// empty one, so a slip in a fixture shows up as missing rows and not as a parse error.
QList<HomeSection> sectionsOf(const char *json)
{
    // The sections pass through processHomeSections before a model sees them, so the tests feed
    // the models processed sections and not the raw items.
    return processHomeSections(
        ServiceItem::listFromJson(QJsonDocument::fromJson(json).array()).value_or(QList<ServiceItem>()));
}

// The tests address these sections by position: 0 help, 1 quickSection, 2 section 12, 3
// transaction, 4 fx, 5 banner. Adding or reordering one shifts those rows and the expected grid
// columns. The variants in sameSectionsKeepTheirRows_data replace exact pieces of this text, so
// its spacing matters too.
const char *const kSections = R"([
  {"id": 2, "type": "help", "items": [{"id": 41, "tag": "s1"}, {"id": 42, "tag": "s2"}, {"id": 43, "tag": "s3"}, {"id": 44, "tag": "s4"}]},
  {"id": 3, "type": "quickSection", "items": []},
  {"id": 12, "type": "section", "allow_more": 1, "title": {"en": "Payments", "ar": "المدفوعات"}, "items": [
     {"id": 5, "tag": "a"}, {"id": 6, "tag": "b"}, {"id": 7, "tag": "c"}, {"id": 8, "tag": "d"}, {"id": 9, "tag": "e"}]},
  {"id": 13, "type": "transaction"},
  {"id": 14, "type": "fx"},
  {"id": 15, "type": "banner", "tag": "banner"}
])";

QStringList tagsOf(const ServiceItemsModel &model)
{
    // Reads through index() and data() as a view does, so a comparison of tags checks the row
    // count, the role and the order together.
    QStringList tags;
    for (int row = 0; row < model.rowCount(); ++row)
        tags.append(model.data(model.index(row), ServiceItemsModel::TagRole).toString());
    return tags;
}

QJsonObject account(const QString &number, const QString &status, double balance)
{
    // The currency is cut from the number itself, three characters from offset 10:
    // "1010012345YERSA01001" gives YER and "101001234521GGI21001" gives 21G. A fixture number
    // therefore needs at least 13 characters, with the currency in that place.
    return QJsonObject{{"id", QJsonObject{{"value", number}, {"displayValue", number}}},
                       {"status", status},
                       {"availableBalance", QJsonObject{{"amount", balance}, {"currency", number.mid(10, 3)}}}};
}

// A signed-in customer's home reply: three accounts (one gold), the
// sections above and the reply's signature.
QJsonObject homeReply(const QString &signature, bool withServices = true)
{
    // The gold account stands between the other two on purpose of the counting: the USD account
    // has index 2 among all three and index 1 once gold is left out, so a test can tell which list
    // an index refers to.
    QJsonObject body{{"status", QJsonObject{{"message", QJsonObject{{"code", "0"}}}}},
                     {"accounts", QJsonArray{account("1010012345YERSA01001", "ACTIVE", 1200),
                                             account("101001234521GGI21001", "ACTIVE", 3),
                                             account("1010012345USDSA01001", "ACTIVE", 40)}},
                     {"config", QJsonObject{{"cacheSignature", signature}}},
                     {"userProfile", QJsonObject{{"firstName", "Salem"}}}};
    // Without services the key is absent altogether, not present with an empty list; this is the
    // shape keptSectionsStandInForOmittedOnes relies on.
    if (withServices)
        body.insert("services", QJsonDocument::fromJson(kSections).array());
    return body;
}

// The model's rows as "date|description|in or out|amount|currency".
QStringList rowsOf(const LatestTransactionsModel &model)
{
    // Empty values keep their place between the bars, so a row with no date and no description
    // reads "||in|40|YER" and a value that lands in the wrong role cannot go unnoticed.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        rows.append(QStringList{model.data(at, LatestTransactionsModel::DateRole).toString(),
                                model.data(at, LatestTransactionsModel::DescriptionRole).toString(),
                                model.data(at, LatestTransactionsModel::IncomingRole).toBool() ? "in" : "out",
                                model.data(at, LatestTransactionsModel::AmountRole).toString(),
                                model.data(at, LatestTransactionsModel::CurrencyRole).toString()}
                        .join(QLatin1Char('|')));
    }
    return rows;
}

// The editor's rows as "tag" or "tag*" when chosen.
QStringList editorRows(const QuickAccessItemsModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        // The star carries the chosen state in the same string as the tag, so one list comparison
        // checks order and choice at once.
        rows.append(model.data(at, QuickAccessItemsModel::TagRole).toString()
                    + (model.data(at, QuickAccessItemsModel::SelectedRole).toBool() ? QStringLiteral("*") : QString()));
    }
    return rows;
}

// Only bills, gold and cards carry quick_access; "hidden" lacks it and must stay out of the
// editor. The quick section itself is empty here, so the editor's rows have to come from section
// 12.
const char *const kQuickSections = R"([
  {"id": 3, "type": "quickSection", "items": []},
  {"id": 12, "type": "section", "items": [
     {"id": 5, "tag": "bills", "quick_access": 1, "icon": "e0b0", "title": {"en": "Bills", "ar": "الفواتير"}},
     {"id": 6, "tag": "gold", "quick_access": 1, "title": {"en": "Gold", "ar": "الذهب"}},
     {"id": 7, "tag": "hidden", "title": {"en": "Not offered"}},
     {"id": 8, "tag": "cards", "quick_access": 1, "title": {"en": "Cards"}}]}
])";

} // namespace

// Each private slot is one test, and a slot named with _data fills the table for the slot of the
// same name, which then runs once per row and reads its values with QFETCH. The tests build their
// own fakes and models, so no state passes from one to the next. As the class has Q_OBJECT inside
// a .cpp file, the .moc include at the end is needed for it to link.
class TestHomeModels : public QObject
{
    Q_OBJECT

private slots:
    // Rows, roles and the grid's columns; the grid holds only what the wide
    // dashboard shows, alternating.
    void sectionsModelRows()
    {
        // The views object is declared before the model built over it, so it is destroyed after
        // it. The tester then checks the model's signals and indexes on each change and reports a
        // breach as a failure of this test.
        SectionViews views;
        HomeSectionsModel model(views);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &HomeSectionsModel::countChanged);
        model.setSections(sectionsOf(kSections), true);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.types(), (QStringList{"help", "quickSection", "section", "transaction", "fx", "banner"}));
        // Only a lower bound: a fill has to announce the new count, but how many times it does so
        // is left open.
        QVERIFY(counted.count() >= 1);
        QList<int> columns;
        for (int row = 0; row < model.rowCount(); ++row)
            columns.append(model.data(model.index(row), HomeSectionsModel::GridColumnRole).toInt());
        // Minus one marks a section the grid does not hold. The four it holds, rows 1, 3, 4 and 5,
        // take columns 0, 1, 0, 1 in their order; help and the plain section are passed over
        // without using up a column.
        QCOMPARE(columns, (QList<int>{-1, 0, -1, 1, 0, 1}));
        // The role delivers the whole view of a section as one value. Its title comes out in upper
        // case, "Payments" as "PAYMENTS", and its index is the row in the model, not a place in
        // the grid.
        const SectionView payments = model.data(model.index(2), HomeSectionsModel::SectionRole).value<SectionView>();
        QCOMPARE(payments.title, QStringLiteral("PAYMENTS"));
        QCOMPARE(payments.itemCount, 5);
        QVERIFY(payments.hasItems);
        QCOMPARE(payments.index, 2);
        QCOMPARE(payments, model.section(2));
        // The quick section's list is empty but given; the rates have none.
        QVERIFY(model.section(1).hasItems);
        // An empty list and an absent one differ: quickSection has "items": [] and counts as
        // having items, while fx has no such key and does not.
        QVERIFY(!model.section(4).hasItems);
        // The role hands the entry model out as a plain QObject pointer, as a view would receive
        // it, so it is cast back and checked for null before it is compared with items(2).
        auto *entries = qobject_cast<ServiceItemsModel *>(model.data(model.index(2), HomeSectionsModel::ItemsRole).value<QObject *>());
        QVERIFY(entries);
        QCOMPARE(entries, model.items(2));

        // Without quick access the grid closes up over the quick section.
        model.setSections(sectionsOf(kSections), false);
        // Taking out the quick section moves those behind it up by one place: the transactions go
        // from column 1 to 0 and the rates from 0 to 1.
        QCOMPARE(model.gridColumn(1), -1);
        QCOMPARE(model.gridColumn(3), 0);
        QCOMPARE(model.gridColumn(4), 1);
    }

    // A reload whose sections came back the same keeps the rows, their
    // entry models and the views over them; any change rebuilds them.
    void sameSectionsKeepTheirRows_data()
    {
        // Each row names what the second setSections call gets; the first call is the same for all
        // rows: kSections, quick access on, no status story, English. "kept" says whether the
        // second call may leave the rows alone.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("quickAccess");
        QTest::addColumn<QString>("statusIcon");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("kept");
        const QByteArray same(kSections);
        // Every variant differs from the base text in one replacement. A replacement that finds
        // nothing leaves the text as it was, and the row then fails because the sections are kept
        // where a rebuild is expected.
        QByteArray renamed = same;
        renamed.replace("\"tag\": \"c\"", "\"tag\": \"z\"");
        QByteArray retitled = same;
        retitled.replace("\"Payments\"", "\"Bills\"");
        QByteArray shorter = same;
        shorter.replace(", {\"id\": 9, \"tag\": \"e\"}", "");
        QTest::newRow("the same") << same << true << QString() << "en" << true;
        QTest::newRow("an entry's tag") << renamed << true << QString() << "en" << false;
        QTest::newRow("a section's title") << retitled << true << QString() << "en" << false;
        QTest::newRow("an entry fewer") << shorter << true << QString() << "en" << false;
        QTest::newRow("quick access off") << same << false << QString() << "en" << false;
        // The sections are identical here, yet the rows must be rebuilt, since the texts they show
        // depend on the language. Comparing the sections alone would leave the old language on
        // screen.
        QTest::newRow("another language") << same << true << QString() << "ar" << false;
        // The story comes from a separate argument and not from the sections, so it too has to
        // take part in the comparison.
        QTest::newRow("a status story") << same << true << QStringLiteral("avatar.png") << "en" << false;
    }
    void sameSectionsKeepTheirRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, quickAccess);
        QFETCH(QString, statusIcon);
        QFETCH(QString, language);
        QFETCH(bool, kept);
        QString current = QStringLiteral("en");
        SectionViews views;
        // The language function holds a reference to "current", so assigning that variable later
        // changes what the same views object answers, without another setText call.
        views.setText([](const QString &key) { return key; }, [&current] { return current; });
        HomeSectionsModel model(views);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections(sectionsOf(kSections), true);
        // QPointer turns null when the entry model is deleted. The later comparison is then
        // against null and not a stale address, which a newly made model could happen to reuse.
        const QPointer<ServiceItemsModel> entries = model.items(2);
        // Set up after the first fill, so only resets from the second setSections call are
        // counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        current = language;
        // The data table writes "no story" as an empty string; it is turned into nullopt here, so
        // the model gets no icon at all and not an empty one.
        model.setSections(sectionsOf(json.constData()), quickAccess,
                          statusIcon.isEmpty() ? std::nullopt : std::optional<QString>(statusIcon));
        // A rebuild must be exactly one reset; several would make the views over the model redraw
        // more than once for one reload.
        QCOMPARE(reset.count(), kept ? 0 : 1);
        QCOMPARE(model.items(2) == entries.data(), kept);
        // Whatever was kept or rebuilt, the rows are those a fresh model
        // makes of the new sections.
        HomeSectionsModel fresh(views);
        // This guards against keeping too much: if a change went unseen, the reset count might be
        // the only other sign of it, while here the stale title, column or tag itself shows as a
        // difference.
        fresh.setSections(sectionsOf(json.constData()), quickAccess,
                          statusIcon.isEmpty() ? std::nullopt : std::optional<QString>(statusIcon));
        QCOMPARE(model.rowCount(), fresh.rowCount());
        for (int row = 0; row < fresh.rowCount(); ++row) {
            QCOMPARE(model.section(row), fresh.section(row));
            QCOMPARE(model.gridColumn(row), fresh.gridColumn(row));
            QCOMPARE(tagsOf(*model.items(row)), tagsOf(*fresh.items(row)));
        }
        // The help section has four stories, an even number, so the story finds its place whenever
        // an icon is given.
        QCOMPARE(model.placesStatus(), !statusIcon.isEmpty());
    }

    // A card's entries follow its columns: all of them, or the first c - 1
    // and "View More.." opening the section's page.
    void entriesFollowTheCardsColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("allowMore");
        QTest::addColumn<QStringList>("tags");
        // Zero columns means no limit, so all five entries show even though the section allows
        // more.
        QTest::newRow("all") << 0 << true << QStringList{"a", "b", "c", "d", "e"};
        // Five entries do not fit in four columns: three stay and the fourth place goes to the
        // extra entry, whose tag is built from the section's id, 12.
        QTest::newRow("four columns") << 4 << true << QStringList{"a", "b", "c", "more_12"};
        // Without the extra entry nothing is cut, as the user would have no way to reach the
        // entries left out; the card keeps all five in spite of its four columns.
        QTest::newRow("no more offered") << 4 << false << QStringList{"a", "b", "c", "d", "e"};
        // The boundary: five entries in five columns fit exactly, so no place is given up to the
        // extra entry.
        QTest::newRow("room for all") << 5 << true << QStringList{"a", "b", "c", "d", "e"};
    }
    void entriesFollowTheCardsColumns()
    {
        QFETCH(int, columns);
        QFETCH(bool, allowMore);
        QFETCH(QStringList, tags);
        SectionViews views;
        views.setText([](const QString &key) { return key; }, [] { return QStringLiteral("en"); });
        HomeSectionsModel sections(views);
        sections.setSections(sectionsOf(kSections), true);
        // A reference to the model the sections model holds at row 2; setSections may replace that
        // model, so it is not called again while this reference is in use.
        ServiceItemsModel &entries = *sections.items(2);
        QAbstractItemModelTester tester(&entries, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both setters work on a filled model with the tester watching, so the rows they add or
        // remove must be announced correctly. The fixture already allows more, which makes false
        // the value that changes something.
        entries.setAllowMore(allowMore);
        entries.setColumns(columns);
        QCOMPARE(tagsOf(entries), tags);
        QCOMPARE(entries.count(), int(tags.size()));
        if (tags.last().startsWith(QLatin1String("more_"))) {
            const QModelIndex more = entries.index(entries.rowCount() - 1);
            QCOMPARE(entries.data(more, ServiceItemsModel::TitleRole).toString(), QStringLiteral("View More.."));
            // The handle opens the section's page.
            const ServiceItem *opened = views.itemOf(entries.data(more, ServiceItemsModel::HandleRole).toInt());
            // A handle is only a number; the views object turns it back into the item to open. The
            // entry for more has no item in the JSON, so this shows that one was made for it, with
            // the section's id in its address.
            QVERIFY(opened);
            QVERIFY(opened->url.value_or(QString()).startsWith(QLatin1String("/app/home/sub/12")));
        }
        // Each role answers from its row.
        const ServiceEntry &first = entries.entries().first();
        QCOMPARE(first.tag, QStringLiteral("a"));
        QCOMPARE(entries.data(entries.index(0), ServiceItemsModel::ServiceIdRole).toInt(), 5);
        QCOMPARE(entries.data(entries.index(0), ServiceItemsModel::HandleRole).toInt(), first.handle);
        // The handle of an ordinary entry leads back to the item it was made from, so a tap on row
        // 0 opens "a" and not a neighbour.
        QCOMPARE(views.itemOf(first.handle)->tag.value_or(QString()), QStringLiteral("a"));
    }

    // The stories ring: the status story's avatar third among an even
    // number of stories, nowhere else.
    void statusStoryJoinsTheRing()
    {
        SectionViews views;
        HomeSectionsModel sections(views);
        sections.setSections(sectionsOf(kSections), true, QStringLiteral("avatar.png"));
        // With four stories the status story goes in the middle: two before it, two after, which
        // puts it at row 2.
        const ServiceItemsModel &ring = *sections.items(0);
        QCOMPARE(tagsOf(ring), (QStringList{"s1", "s2", "status", "s3", "s4"}));
        QVERIFY(ring.data(ring.index(2), ServiceItemsModel::StatusRole).toBool());
        QCOMPARE(ring.data(ring.index(2), ServiceItemsModel::IconRole).toString(), QStringLiteral("avatar.png"));
        QVERIFY(!ring.data(ring.index(0), ServiceItemsModel::StatusRole).toBool());
        QVERIFY(sections.placesStatus());
        // Other sections never hold it.
        QVERIFY(!tagsOf(*sections.items(2)).contains("status"));
        // Calling again without an icon has to take the story out. The reference to the first ring
        // is not used after this call, since the rebuild may have replaced that model; items(0) is
        // asked afresh.
        sections.setSections(sectionsOf(kSections), true);
        QVERIFY(!sections.placesStatus());
        QCOMPARE(sections.items(0)->count(), 4);
    }

    // The narrow carousel leaves gold accounts out; beside the sidebar all.
    void cardsLeaveGoldOutWhenNarrow()
    {
        const auto card = [](const QString &number, bool gold) {
            AccountCard c;
            c.number = number;
            c.gold = gold;
            return c;
        };
        // The gold card lies between the others, so row 1 is "B" while gold is left out and the
        // gold card once it is included. A filter that merely cut the end of the list would fail.
        const QList<AccountCard> three{card("A", false), card("G", true), card("B", false)};
        AccountCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&cards, &AccountCardsModel::countChanged);
        cards.setCards(three);
        QCOMPARE(cards.rowCount(), 2);
        QCOMPARE(cards.data(cards.index(1), AccountCardsModel::NumberRole).toString(), QStringLiteral("B"));
        // The model still has the gold card and brings it back without a new setCards call.
        cards.setIncludeGold(true);
        QCOMPARE(cards.rowCount(), 3);
        QCOMPARE(cards.data(cards.index(1), AccountCardsModel::GoldRole).toBool(), true);
        // One signal for the fill, from 0 to 2 rows, and one for the gold card, from 2 to 3.
        QCOMPARE(counted.count(), 2);
        // The same cards again change nothing the view would redraw.
        QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
        // Compares by content: the same three cards are given again and the model must notice that
        // and skip the reset.
        cards.setCards(three);
        QCOMPARE(reset.count(), 0);
        // Every card stays at hand, whatever the carousel shows.
        cards.setIncludeGold(false);
        // cards() answers with the full list in its given order, while rowCount() and data()
        // answer for the filtered one. An index from one must not be used in the other.
        QCOMPARE(cards.cards(), three);
    }

    // A reply's account as its card draws it, one card per account, read
    // through every role.
    void cardOfAnAccount_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("activateType");
        // number|label|balance|currency|typeLabel|branchCurrency|status|active|gold|activatable
        QTest::addColumn<QString>("card");
        // The number supplies most of the card: "1010012345YERSA01001" has branch 101 at the
        // start, currency YER at offset 10 and type SA01 at offset 13. The label joins branch and
        // type as "101 - SA01"; the texts table turns the parts into Sanaa, Rial and Savings, and
        // the branch line is put in upper case.
        const QJsonObject active = account("1010012345YERSA01001", "ACTIVE", 1200);
        QTest::newRow("active") << active << QString()
                                << "1010012345YERSA01001|101 - SA01|1,200|Rial|Savings|SANAA - RIAL|ACTIVE ONE|1|0|0";
        QJsonObject nicknamed = active;
        // The nickname is trimmed and replaces the type's text, "Savings"; the label still shows
        // the type's code.
        nicknamed.insert("accountNickname", "  Salary ");
        QTest::newRow("nickname before the type") << nicknamed << QString()
                                                  << "1010012345YERSA01001|101 - SA01|1,200|Rial|Salary|SANAA - RIAL|ACTIVE ONE|1|0|0";
        QJsonObject bare = active;
        // A missing balance shows as 0 and the card still has its currency.
        bare.remove("availableBalance");
        QTest::newRow("no balance") << bare << QString()
                                    << "1010012345YERSA01001|101 - SA01|0|Rial|Savings|SANAA - RIAL|ACTIVE ONE|1|0|0";
        // Neither 402, USD nor CUCI has an entry in the texts table, so the codes themselves show.
        // Reactivation is offered only when the account is dormant, is a cash one and the config
        // names an activate type; this row and the two after it take those conditions apart.
        const QJsonObject dormantCash = account("4020012345USDCUCI001", "DORMANT", 5);
        QTest::newRow("dormant cash, reactivation offered")
            << dormantCash << "local" << "4020012345USDCUCI001|402 - CUCI|5|USD|CUCI|402 - USD|ASLEEP|0|0|1";
        QTest::newRow("dormant cash, none offered")
            << dormantCash << QString() << "4020012345USDCUCI001|402 - CUCI|5|USD|CUCI|402 - USD|ASLEEP|0|0|0";
        QTest::newRow("dormant savings is no cash account")
            << account("1010012345YERSA01001", "DORMANT", 5) << "tesa"
            << "1010012345YERSA01001|101 - SA01|5|Rial|Savings|SANAA - RIAL|ASLEEP|0|0|0";
        // Gold amounts show three decimals, so 3 reads "3.000", and the currency 21G, having no
        // text in the table, stands as it is.
        QTest::newRow("gold") << account("101001234521GGI21001", "ACTIVE", 3) << QString()
                              << "101001234521GGI21001|101 - GI21|3.000|21G|GI21|SANAA - 21G|ACTIVE ONE|1|1|0";
        QJsonObject lower = active;
        // The stored number is put in upper case, but label and type come from the text as sent:
        // "sa01" finds no entry in the table, so it shows unchanged. The balance has its own
        // currency, YER, and still reads Rial, while the branch line takes "yer" from the number,
        // finds no text and ends in YER. The displayValue "x" appears nowhere.
        lower.insert("id", QJsonObject{{"value", "1010012345yersa01001"}, {"displayValue", "x"}});
        QTest::newRow("number upper case") << lower << QString()
                                           << "1010012345YERSA01001|101 - sa01|1,200|Rial|sa01|SANAA - YER|ACTIVE ONE|1|0|0";
    }
    void cardOfAnAccount()
    {
        QFETCH(QJsonObject, account);
        QFETCH(QString, activateType);
        QFETCH(QString, card);
        const QHash<QString, QString> texts{{"ACTIVE", "Active one"}, {"DORMANT", "Asleep"}, {"YER", "Rial"},
                                            {"SA01", "Savings"}, {"101", "Sanaa"}};
        // A key without a text comes back as itself, which is how the expected cards can hold raw
        // codes such as "402" and "CUCI".
        const auto translate = [&texts](const QString &key) { return texts.value(key, key); };
        const CustomerConfig config = CustomerConfig::fromJson(QJsonObject{{"dormantActivateType", activateType}});
        // The same account is given twice and row 1 is read. This shows that equal accounts are
        // not merged and that data() answers for rows other than the first.
        QList<Account> accounts{Account::fromJson(account), Account::fromJson(account)};
        AccountCardsModel cards;
        // Gold has to be included, or the gold row of the table would give no cards and fail on
        // the row count.
        cards.setIncludeGold(true);
        cards.setCards(accountCards(accounts, config, translate));
        QCOMPARE(cards.rowCount(), 2);
        QStringList fields;
        const QModelIndex at = cards.index(1);
        // The roles are walked as a run of numbers from the first to the last, so their order in
        // the enum must match the ten fields named above the "card" column. A role added in
        // between needs a new field in every expected string.
        for (int role = AccountCardsModel::NumberRole; role <= AccountCardsModel::ActivatableRole; ++role) {
            const QVariant value = cards.data(at, role);
            // Booleans are written as 1 or 0 by hand, since QVariant's own text for them would be
            // "true" or "false".
            fields.append(value.typeId() == QMetaType::Bool ? QString::number(value.toBool()) : value.toString());
        }
        QCOMPARE(fields.join(QLatin1Char('|')), card);
        QCOMPARE(cards.roleNames().value(AccountCardsModel::BranchCurrencyRole), QByteArray("branchCurrency"));
    }

    // A load over fakes: the models fill, the home's events go out through
    // its port, and the narrow carousel is asked to move to the pinned
    // card (counted without the gold account).
    void loadFillsTheModelsAndMovesToThePinnedCard()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        // The pinned account is the third in the reply. With a width of 600 the carousel leaves
        // the gold account out, so its page is 1 and not 2.
        fakes.shell.pinned = QStringLiteral("1010012345USDSA01001");
        fakes.shell.width = 600;
        HomeController home(fakes.services());
        QAbstractItemModelTester sectionsTester(home.sectionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester cardsTester(home.accountCards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy moved(&home, &HomeController::carouselMoveRequested);
        // waitFor turns the event loop until the coroutine is done, so the checks below see the
        // finished load.
        QCoro::waitFor(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        QCOMPARE(home.sectionsModel()->count(), 6);
        QCOMPARE(home.accountCards()->count(), 2);
        // The carousel shows two cards, yet the model keeps all three.
        QCOMPARE(home.accountCards()->cards().size(), 3);
        // The move may be requested after loadHome has finished, so the check is repeated while
        // events are handled instead of being made once.
        QTRY_COMPARE(moved.count(), 1);
        QCOMPARE(moved.first().first().toInt(), 1);
        QCOMPARE(home.carouselPage(), 1);
        QCOMPARE(fakes.events.sent.size(), 1);
        QCOMPARE(fakes.shell.menuIndexes, (QList<int>{0}));
        // Checks the two waits and their order: first the one before the carousel moves, then the
        // one for the version.
        QCOMPARE(fakes.clock.slept, (QList<int>{HomeController::kCarouselDelayMs, HomeController::kVersionDelayMs}));
        QVERIFY(fakes.overlays.alerts.isEmpty());
    }

    // Beside the sidebar every card shows at once: nothing moves.
    void wideWindowMovesNothing()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        fakes.shell.pinned = QStringLiteral("1010012345USDSA01001");
        // Same reply and same pinned account as in the narrow test; the width is the only
        // difference, so it alone must account for the missing move.
        fakes.shell.width = 1280;
        HomeController home(fakes.services());
        QSignalSpy moved(&home, &HomeController::carouselMoveRequested);
        QCoro::waitFor(home.loadHome());
        // Gives a late request time to arrive. Without this turn of the event loop, a zero count
        // could just mean that the move had not been sent yet.
        QTest::qWait(10);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(home.carouselPage(), 0);
    }

    // The first load highlights Home; a reload while another entry of the
    // sidebar is shown (a payment's success reloads the home) keeps it.
    void reloadKeepsTheSidebarEntryShown()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        QCOMPARE(fakes.shell.menuIndex(), 0);
        // The fake notes this call as well, so the 7 in the list below is the test's own. A reload
        // that highlighted Home again would add a third value, 0.
        fakes.shell.setMenuIndex(7);
        QCoro::waitFor(home.loadHome(true, false));
        QCOMPARE(home.status(), int(PageState::Success));
        QCOMPARE(fakes.shell.menuIndexes, (QList<int>{0, 7}));
    }

    // The home's reply cache: the next load sends the reply's signature;
    // the server leaves the sections out and the kept ones stand in.
    void keptSectionsStandInForOmittedOnes()
    {
        home::fakes::HomeFakes fakes;
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        // Nothing is stored before the first load, and "-1" is what the request sends in that
        // case.
        QCOMPARE(fakes.api.lastOptions.data->value("cacheSignature").toString(), QStringLiteral("-1"));
        // A good reply leaves two things behind: the signature in the secure store and the body in
        // the cache. The next load needs both, one to send and one to fall back on.
        QCOMPARE(fakes.secure.values.value("cache_signature"), QStringLiteral("sig-1"));
        QCOMPARE(fakes.cache.size(), 1);

        // The same signature comes back but without "services", as from a server that finds the
        // customer's copy up to date.
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1"), false));
        QCoro::waitFor(home.loadHome(true, false));
        // The second load did go out to the server; the six sections come from joining its reply
        // with the kept body, not from skipping the request.
        QCOMPARE(fakes.api.requests.size(), 2);
        QCOMPARE(fakes.api.lastOptions.data->value("cacheSignature").toString(), QStringLiteral("sig-1"));
        QCOMPARE(home.sectionsModel()->count(), 6);
        QCOMPARE(home.status(), int(PageState::Success));

        // A reply without a signature forgets the stored one.
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QString()));
        QCoro::waitFor(home.loadHome(true, false));
        // The key itself has to be gone, not just emptied, so that the next load finds nothing
        // stored.
        QVERIFY(!fakes.secure.values.contains("cache_signature"));
    }

    // A kept body without sections is no use: it goes, and the request asks
    // afresh (not with the signature it was kept under).
    void keptBodyWithoutSectionsIsDropped()
    {
        home::fakes::HomeFakes fakes;
        // Signature and body are planted as a matching pair, the body having accounts but no
        // "services". Sending sig-9 would invite the server to leave the sections out, with
        // nothing kept to stand in for them.
        fakes.secure.values.insert("cache_signature", "sig-9");
        fakes.cache.keep(HomeReplyCache::homeKey(QStringLiteral("sig-9")), QJsonObject{{"accounts", QJsonArray()}});
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-10")));
        HomeFetchOptions options;
        // Calls the fetch directly on its four ports, without a controller, so the result depends
        // only on the store, the cache and the reply.
        const HomeReply reply = QCoro::waitFor(
            fetchHomeData(HomeFetchPorts{fakes.api, fakes.secure, fakes.session, fakes.cache}, options));
        QVERIFY(reply.isSuccess());
        QVERIFY(!fakes.cache.find(HomeReplyCache::homeKey(QStringLiteral("sig-9"))));
        // The fresh reply is kept under its own signature, so the dropped entry is replaced by one
        // the next load can use.
        QVERIFY(fakes.cache.find(HomeReplyCache::homeKey(QStringLiteral("sig-10"))));
        const QString sent = fakes.api.lastOptions.data->value("cacheSignature").toString();
        // Only what must not be sent is checked: neither the old signature nor the "-1" of a first
        // load. The exact value is left open.
        QVERIFY(sent != QLatin1String("sig-9") && sent != QLatin1String("-1"));
    }

    // A failed reply is never kept and leaves the stored signature alone.
    void failedReplyIsNotKept()
    {
        // No reply is set for "switch/home", and that makes the load fail. The signature is
        // planted beforehand so that a failure wiping it would be seen.
        home::fakes::HomeFakes fakes;
        fakes.secure.values.insert("cache_signature", "sig-1");
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        QCOMPARE(fakes.cache.size(), 0);
        QCOMPARE(fakes.secure.values.value("cache_signature"), QStringLiteral("sig-1"));
        // The failure reaches the user as a single alert that offers another attempt.
        QCOMPARE(fakes.overlays.alerts.size(), 1);
        QCOMPARE(fakes.overlays.alerts.first().actionText, QStringLiteral("Try again"));
    }

    // The latest transactions as the reply's "items" give them (a visitor's
    // home shows the reply's own rows): one row per object, texts through
    // the tables, amounts without their sign; a missing, mistyped or empty
    // list shows no rows and no spinner.
    void transactionRowsFromTheReply_data()
    {
        QTest::addColumn<QByteArray>("items"); // the value of "items"; empty leaves the key out
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no key") << QByteArray() << QStringList{};
        QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
        QTest::newRow("an object, not a list") << QByteArray(R"({"description": "Salary"})") << QStringList{};
        QTest::newRow("a text, not a list") << QByteArray(R"("rows")") << QStringList{};
        // YER amounts have thousands separators and no decimals, 150000 as "150,000", and the date
        // loses its time of day.
        QTest::newRow("credit") << QByteArray(R"([{"date": "2026-12-01T10:00:00", "description": "Salary",
            "transactionType": "C", "amount": {"amount": 150000, "currency": "YER"}}])")
                                << QStringList{"2026-12-01|Salary|in|150,000|YER"};
        // With no transaction type the row counts as outgoing. The sign is dropped because the
        // direction already tells it, and dollars show two decimals: -12.5 reads "12.50".
        QTest::newRow("debit in dollars") << QByteArray(R"([{"date": "2026-12-02", "description": "Shop",
            "amount": {"amount": -12.5, "currency": "USD"}}])")
                                          << QStringList{"2026-12-02|Shop|out|12.50|USD"};
        // The type decides over the sign: -40 with type D still comes in.
        QTest::newRow("deposit below zero comes in") << QByteArray(R"([{"transactionType": "D",
            "amount": {"amount": -40, "currency": "YER"}}])")
                                                     << QStringList{"||in|40|YER"};
        // An object with hardly any fields still makes a row, with amount 0, currency YER and
        // direction out.
        QTest::newRow("no amount, no date") << QByteArray(R"([{"description": "Fee"}])") << QStringList{"|Fee|out|0|YER"};
        // An amount sent as text is read as a number and formatted like one, "1250.5" as
        // "1,250.50".
        QTest::newRow("amount as text") << QByteArray(R"([{"amount": {"amount": "1250.5", "currency": "SAR"}}])")
                                        << QStringList{"||out|1,250.50|SAR"};
        // Entries that are no objects are skipped and leave no blank rows, unlike in the agent
        // offers, where such an entry keeps its place.
        QTest::newRow("entries that are no objects") << QByteArray(R"([7, "x", null, {"description": "Kept"}])")
                                                     << QStringList{"|Kept|out|0|YER"};
        QTest::newRow("a description that is a key") << QByteArray(R"([{"description": "txn_salary"}])")
                                                     << QStringList{"|Monthly salary|out|0|YER"};
    }
    void transactionRowsFromTheReply()
    {
        QFETCH(QByteArray, items);
        QFETCH(QStringList, rows);
        home::fakes::HomeFakes fakes;
        // A visitor has no account request of his own, so the rows can only come from the reply's
        // "items", although this body still lists accounts.
        fakes.session.authenticated = false;
        fakes.locale.texts.insert(QStringLiteral("txn_salary"), QStringLiteral("Monthly salary"));
        QJsonObject body = homeReply(QStringLiteral("sig-1"));
        // The value is wrapped in a list for parsing, because a JSON document has to be a list or
        // an object and one of the cases is a bare text. first() then takes it out again with its
        // own type.
        if (!items.isEmpty())
            body.insert("items", QJsonDocument::fromJson("[" + items + "]").array().first());
        fakes.api.replies.insert(QStringLiteral("switch/home"), body);
        HomeController home(fakes.services());
        QAbstractItemModelTester tester(home.transactionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        // Checked for the broken lists too: the loading flag must drop even when there is nothing
        // to show.
        QVERIFY(!home.transactionsLoading());
        QCOMPARE(rowsOf(*home.transactionsModel()), rows);
        QCOMPARE(home.transactionsModel()->count(), int(rows.size()));
    }

    // The agent page's offers as the reply's "offers" give them: the name
    // in the page's language (or the one text), the icon as it stands.
    void agentOffersFromTheReply_data()
    {
        QTest::addColumn<QByteArray>("offers");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("names by language, english") << QByteArray(R"([{"name": {"en": "Cash out", "ar": "سحب"}, "icon": "e227"}])")
                                                   << "en" << QStringList{"Cash out|e227"};
        QTest::newRow("names by language, arabic") << QByteArray(R"([{"name": {"en": "Cash out", "ar": "سحب"}, "icon": "e227"}])")
                                                  << "ar" << QStringList{"سحب|e227"};
        QTest::newRow("one text for every language") << QByteArray(R"([{"name": "Deposit"}, {"name": "Pay", "icon": "x.png"}])")
                                                    << "ar" << QStringList{"Deposit|", "Pay|x.png"};
        // There is no falling back to another language: the row stays with an empty title, so with
        // no icon either it reads "|".
        QTest::newRow("no name in the language") << QByteArray(R"([{"name": {"en": "Only English"}}])") << "ar" << QStringList{"|"};
        // The entry that is no object becomes an empty row and is not skipped, so the offers keep
        // the positions they have in the reply.
        QTest::newRow("an entry that is no object") << QByteArray(R"([7, {"name": "Kept"}])") << "en" << QStringList{"|", "Kept|"};
        QTest::newRow("not a list") << QByteArray(R"({"name": "Deposit"})") << "en" << QStringList{};
        QTest::newRow("none") << QByteArray("[]") << "en" << QStringList{};
    }
    void agentOffersFromTheReply()
    {
        QFETCH(QByteArray, offers);
        QFETCH(QString, language);
        QFETCH(QStringList, rows);
        const QJsonValue value = QJsonDocument::fromJson("[" + offers + "]").array().first();
        AgentOffersModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &AgentOffersModel::countChanged);
        // toArray() gives an empty list for a value that is no list, which is how the object case
        // ends with no rows.
        model.setRows(agentOffers(value.toArray(), language));
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.data(model.index(row), AgentOffersModel::TitleRole).toString() + "|"
                         + model.data(model.index(row), AgentOffersModel::IconRole).toString());
        QCOMPARE(shown, rows);
        QCOMPARE(model.count(), int(rows.size()));
        // An empty model given no rows has the same count as before and so must not signal a
        // change.
        QCOMPARE(counted.count(), rows.isEmpty() ? 0 : 1);
    }

    // A customer's rows come from the account's own request; choosing
    // another account replaces them, and a language change translates them.
    void transactionRowsFollowTheChosenAccount()
    {
        home::fakes::HomeFakes fakes;
        // Builds a list of one incoming dollar row. Each account gets a different description and
        // amount, so the shown row tells which account's request it came from.
        const auto rowsFor = [](const char *description, double amount) {
            TransactionItem item;
            item.description = QString::fromLatin1(description);
            item.amount = CurrencyAmount{amount, QStringLiteral("USD"), std::nullopt};
            item.transactionType = TransactionTypes::credit;
            return QList<TransactionItem>{item};
        };
        fakes.api.transactions.insert(QStringLiteral("1010012345YERSA01001"), rowsFor("Salary", 10));
        fakes.api.transactions.insert(QStringLiteral("1010012345USDSA01001"), rowsFor("Refund", 2.5));
        fakes.api.replies.insert(QStringLiteral("switch/home"), homeReply(QStringLiteral("sig-1")));
        HomeController home(fakes.services());
        QAbstractItemModelTester tester(home.transactionsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(home.loadHome());
        QTRY_VERIFY(!home.transactionsLoading());
        // Nothing has been chosen yet, so the rows are those of the first account in the reply.
        QCOMPARE(rowsOf(*home.transactionsModel()), QStringList{"|Salary|in|10.00|USD"});
        home.selectTransactionsAccount(QStringLiteral("1010012345USDSA01001"));
        // Choosing an account starts another request whose answer comes later, so the comparison
        // is repeated until the new row has replaced the old.
        QTRY_COMPARE(rowsOf(*home.transactionsModel()), QStringList{"|Refund|in|2.50|USD"});
        // The text is added after the rows were loaded. refreshViews can only find it if the
        // description is still held as sent, "Refund", and translated anew each time the rows are
        // built.
        fakes.locale.texts.insert(QStringLiteral("Refund"), QStringLiteral("Returned"));
        home.refreshViews();
        QCOMPARE(rowsOf(*home.transactionsModel()), QStringList{"|Returned|in|2.50|USD"});
    }

    // The home shows the latest transactions it asks for, however many rows
    // a reply brings (the reply's own or the account's request): the first
    // six, in the reply's order.
    void latestTransactionsKeepWhatWasAskedFor_data()
    {
        QTest::addColumn<bool>("fromAccount");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("shown");
        QTest::newRow("reply, fewer") << false << 4 << 4;
        // The boundary: six rows are the limit itself, so none may be cut.
        QTest::newRow("reply, exactly six") << false << 6 << 6;
        QTest::newRow("reply, many more") << false << 5000 << 6;
        QTest::newRow("account, fewer") << true << 2 << 2;
        QTest::newRow("account, many more") << true << 5000 << 6;
    }
    void latestTransactionsKeepWhatWasAskedFor()
    {
        QFETCH(bool, fromAccount);
        QFETCH(int, sent);
        QFETCH(int, shown);
        home::fakes::HomeFakes fakes;
        QJsonObject body = homeReply(QStringLiteral("sig-1"));
        QJsonArray items;
        QList<TransactionItem> rows;
        for (int i = 0; i < sent; ++i) {
            // The number in each description makes the order visible, so the test can tell the
            // first six from any other six.
            const QString description = QStringLiteral("Row %1").arg(i);
            items.append(QJsonObject{{"description", description}});
            TransactionItem item;
            // The same rows are built in both forms, JSON for the reply and items for the
            // account's request, so both ways in are held to the same result.
            item.description = description;
            rows.append(item);
        }
        if (fromAccount) {
            // A signed-in customer's rows hang on the first account of the reply, the one shown
            // when nothing is chosen.
            fakes.api.transactions.insert(QStringLiteral("1010012345YERSA01001"), rows);
        } else {
            fakes.session.authenticated = false;
            body.insert("items", items);
        }
        fakes.api.replies.insert(QStringLiteral("switch/home"), body);
        HomeController home(fakes.services());
        QCoro::waitFor(home.loadHome());
        QTRY_VERIFY(!home.transactionsLoading());
        const QStringList kept = rowsOf(*home.transactionsModel());
        QCOMPARE(kept.size(), shown);
        for (int i = 0; i < shown; ++i)
            QVERIFY2(kept.at(i).contains(QStringLiteral("|Row %1|").arg(i)), qPrintable(kept.at(i)));
        if (fromAccount)
            QCOMPARE(fakes.api.transactionsAsked, QStringList{"1010012345YERSA01001"});
    }

    // The editor lists what may be pinned, the saved ones chosen and first;
    // a tap toggles one row, a move moves one row, and the save keeps the
    // chosen tags in the order shown, for this customer only.
    void quickAccessEditorRows()
    {
        home::fakes::HomeFakes fakes;
        fakes.dashboard.shownSections = sectionsOf(kQuickSections);
        fakes.secure.values.insert(QStringLiteral("partyId"), QStringLiteral("1000001"));
        // The saved choice holds "cards", which the sections offer, and "gone", which they do not;
        // a tag without a service must neither show up as a row nor survive the save.
        fakes.secure.values.insert(QStringLiteral("quickAccess"),
                                   withCustomerQuickAccess(QString(), QStringLiteral("1000001"), {"cards", "gone"}));
        fakes.locale.language = QStringLiteral("ar");
        QuickAccessController editor({fakes.dashboard, fakes.session, fakes.locale, fakes.secure, fakes.navigator, fakes.events});
        QuickAccessItemsModel &model = *editor.itemsModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(editor.loadQuickAccessItems());
        QCOMPARE(editor.status(), int(PageState::Success));
        // Saved tags come first, then the others in the order of the sections. "hidden" is missing
        // because it has no quick_access, and "gone" because no section has it.
        QCOMPARE(editorRows(model), (QStringList{"cards*", "bills", "gold"}));
        QCOMPARE(model.data(model.index(1), QuickAccessItemsModel::TitleRole).toString(), QStringLiteral("الفواتير"));
        QCOMPARE(model.data(model.index(1), QuickAccessItemsModel::IconRole).toString(), QStringLiteral("e0b0"));

        // Both spies start after the load, so they count only what the edits below cause.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Chooses gold, giving cards*, bills, gold*. Only that row may be announced as changed, so
        // the view redraws one row.
        editor.toggleQuickAccessItem(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        // A row past the end is ignored without a signal.
        editor.toggleQuickAccessItem(7); // no such row
        QCOMPARE(changed.count(), 1);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // Moves gold from the end to the front: gold*, cards*, bills.
        editor.moveQuickAccessItem(2, 0);
        QCOMPARE(moved.count(), 1);
        // The target is brought back to the last row, so cards goes behind bills: gold*, bills,
        // cards*.
        editor.moveQuickAccessItem(1, 99); // past the end: last
        QCOMPARE(editorRows(model), (QStringList{"gold*", "bills", "cards*"}));
        // A source row that does not exist moves nothing, so the count stays at the two moves
        // above.
        editor.moveQuickAccessItem(-1, 0);
        QCOMPARE(moved.count(), 2);
        // The edits must go out as changes and moves. A reset would make a view drop its rows in
        // the middle of a drag.
        QCOMPARE(reset.count(), 0);

        QCoro::waitFor(editor.saveQuickAccess());
        // The saved list follows the rows from top to bottom and takes only the chosen ones, so
        // bills is left out between gold and cards.
        QCOMPARE(customerQuickAccessTags(fakes.secure.values.value("quickAccess"), QStringLiteral("1000001")),
                 (QStringList{"gold", "cards"}));
        // After saving, the dashboard is told once to take up the new choice and the editor goes
        // back one page.
        QCOMPARE(fakes.dashboard.quickAccessApplied, 1);
        QCOMPARE(fakes.navigator.backs.size(), 1);
    }

    // Nothing to pin: the editor says so; offline it keeps waiting.
    void quickAccessEditorWithoutServices()
    {
        // The fake dashboard is left without sections, so there is nothing to offer even though
        // the customer is known.
        home::fakes::HomeFakes fakes;
        fakes.secure.values.insert(QStringLiteral("partyId"), QStringLiteral("1000001"));
        QuickAccessController editor({fakes.dashboard, fakes.session, fakes.locale, fakes.secure, fakes.navigator, fakes.events});
        QCoro::waitFor(editor.loadQuickAccessItems());
        QCOMPARE(editor.status(), int(PageState::Empty));
        QCOMPARE(editor.itemsModel()->count(), 0);
        // The flag is changed before a second editor is made, so that one starts offline from its
        // first state. It stays at Loading because without a connection an empty list does not
        // prove that there is nothing to pin.
        fakes.session.online = false;
        QuickAccessController offline({fakes.dashboard, fakes.session, fakes.locale, fakes.secure, fakes.navigator, fakes.events});
        QCoro::waitFor(offline.loadQuickAccessItems());
        QCOMPARE(offline.status(), int(PageState::Loading));
    }


    // The bell before the home knows the customer: a signed-in one is asked
    // to upgrade (once, however often it is tapped), and the bar's action
    // opens the upgrade; a visitor goes to the inbox.
    void bellBeforeTheCustomerIsKnown()
    {
        home::fakes::HomeFakes fakes;
        // loadHome is not called, which is what leaves the customer unknown to this controller.
        HomeController home(fakes.services());
        home.bellTapped();
        home.bellTapped();
        // Two taps and one entry in the list: the second tap must not put up another bar while the
        // first is showing.
        QCOMPARE(fakes.bars.shown, QStringList{"Upgrade your account|This feature require a bank account"});
        // The stored action is checked before it is called, since calling an empty function object
        // would throw and hide the real failure.
        QVERIFY(fakes.bars.lastAction);
        fakes.bars.lastAction();
        QCOMPARE(fakes.navigator.opened, QStringList{"/app/profile/upgrade"});
        // The action also takes the bar down, so it does not stay over the page it has opened.
        QVERIFY(!fakes.bars.showing);

        // The visitor gets fakes of his own, so the bars and pages counted here are not mixed with
        // those of the customer above.
        home::fakes::HomeFakes visitor;
        visitor.session.authenticated = false;
        HomeController visitorHome(visitor.services());
        visitorHome.bellTapped();
        QVERIFY(visitor.bars.shown.isEmpty());
        // Any bar still up is closed before the inbox opens; the visitor is not shown the request
        // to upgrade.
        QCOMPARE(visitor.bars.closes, 1);
        QCOMPARE(visitor.navigator.opened, QStringList{"/app/profile/notifications"});
    }

};

#include "zivra_test_main.h"
// The tests read models through their roles and build no windows, so an application without a GUI
// is enough. One is still needed, because waitFor, qWait and the QTRY checks turn its event loop.
QTEST_GUILESS_MAIN(TestHomeModels)
#include "tst_home_models.moc"
