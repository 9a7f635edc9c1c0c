/*
 * Checks the fixed tables and small rules behind several features, from transfer filters and
 * request bodies to branch lists, account rules, payee filters and quick access order. Rules with
 * many cases use a _data slot whose rows are run one at a time by the slot of the same name; the
 * others are checked on values built in place. The tests share no state, so each can run alone or
 * in any order.
 */
#include "account_filters.h"
#include "feature_tables.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

// Lets the route columns hold an absent value, which must stay distinct from an empty text.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestFeatureTables : public QObject {
    Q_OBJECT

private slots:
    void fundTransferFilter_data();
    void fundTransferFilter();
    void serviceRequestTypes();
    void settlementBody();
    void secureMessages();
    void profileHelpers();
    void branchLists();
    void compactDate_data();
    void compactDate();
    void accountServices_data();
    void accountServices();
    void payeeFilters();
    void quickAccess_data();
    void quickAccess();
};

void TestFeatureTables::fundTransferFilter_data()
{
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<QString>("paymentType");
    QTest::addColumn<QString>("bankCode");

    const auto t = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
    QTest::newRow("internal") << t("internal") << std::optional<QString>() << "INTERNALFT" << "";
    // A code that is not empty overrides the type: "internal" with 1001 becomes a domestic
    // transfer and the code is kept as the bank code.
    QTest::newRow("internal with bank code") << t("internal") << t("1001") << "INDIADOMESTICFT" << "1001";
    // The word "domestic" selects the same payment type but is not a bank code, so bankCode stays
    // empty.
    QTest::newRow("code domestic") << t("internal") << t("domestic") << "INDIADOMESTICFT" << "";
    // An empty code counts as none, so the type decides and "self" gives SELFFT.
    QTest::newRow("empty code") << t("self") << t("") << "SELFFT" << "";
    QTest::newRow("external") << t("external") << std::optional<QString>() << "EXTERNALFT" << "";
    // Only known kinds are translated. An unknown one is passed on as it is, without an error.
    QTest::newRow("unknown kind unchanged") << t("wallet") << std::optional<QString>() << "wallet" << "";
    QTest::newRow("no type") << std::optional<QString>() << std::optional<QString>() << "" << "";
}

void TestFeatureTables::fundTransferFilter()
{
    QFETCH(std::optional<QString>, type);
    QFETCH(std::optional<QString>, code);
    QFETCH(QString, paymentType);
    QFETCH(QString, bankCode);
    const FundTransferFilter f = fundTransferFilterFromRoute(type, code);
    QCOMPARE(f.paymentType, paymentType);
    QCOMPARE(f.bankCode, bankCode);
}

void TestFeatureTables::serviceRequestTypes()
{
    // The namespace is needed because this slot has the same name; without it the call would find
    // the slot itself.
    const QList<ServiceRequestType> all = zivra::serviceRequestTypes();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].key, QStringLiteral("cheque_book_request"));
    QCOMPARE(findServiceRequestType(QStringLiteral("new_debit_card"))->label, QStringLiteral("New debit card"));
    // Keys are compared with their case, and an absent key is allowed and finds nothing.
    QVERIFY(!findServiceRequestType(QStringLiteral("New_debit_card")));
    QVERIFY(!findServiceRequestType(QStringLiteral("loan")));
    QVERIFY(!findServiceRequestType(std::nullopt));
}

void TestFeatureTables::settlementBody()
{
    // key and module are written as null even when unset, while an unset account or amount is left
    // out of the body.
    QCOMPARE(compact(SettlementRequest().toJson()), QStringLiteral(R"({"key":null,"module":null})"));
    SettlementRequest r;
    r.settlementAccountId = IdValue::fromJson(obj(R"({"value":"A1"})"));
    CurrencyAmount a;
    a.amount = 100;
    r.amount = a;
    const QJsonObject body = r.toJson();
    // The two null keys are still there, and the account and the amount add two more, which makes
    // four.
    QCOMPARE(body.size(), 4);
    QCOMPARE(body.value(QLatin1String("settlementAccountId")).toObject().value(QLatin1String("value")).toString(),
             QStringLiteral("A1"));
}

void TestFeatureTables::secureMessages()
{
    SecureMessages s;
    s.messages = QStringList{QStringLiteral("a")};
    // isSecure is true although nobody set it here. The keys come out sorted, so the whole text
    // can be compared.
    QCOMPARE(compact(s.toJson()), QStringLiteral(R"({"isSecure":true,"messages":["a"]})"));
}

void TestFeatureTables::profileHelpers()
{
    UserProfile p;
    p.firstName = QStringLiteral("Ali");
    p.middleName = QStringLiteral("Saleh");
    p.lastName = QStringLiteral("Omar");
    QCOMPARE(fullName(p), QStringLiteral("Ali Saleh Omar"));
    UserProfile noMiddle = p;
    noMiddle.middleName.reset();
    // A missing middle name leaves an empty place between its two separators, hence the two
    // spaces.
    QCOMPARE(fullName(noMiddle), QStringLiteral("Ali  Omar"));

    // No profile and a profile without roles both mean no customer. The role may stand anywhere in
    // the list, as the second entry below shows.
    QVERIFY(!isCustomerUser(std::nullopt));
    QVERIFY(!isCustomerUser(p)); // roles absent
    p.roles = QStringList{QStringLiteral("Retail"), QStringLiteral("Customer")};
    QVERIFY(isCustomerUser(p));

    // An absent party and a party without addresses both give an empty list, so callers need no
    // test of their own.
    QVERIFY(profileAddresses(std::nullopt).isEmpty());
    QVERIFY(profileAddresses(Party()).isEmpty());
}

void TestFeatureTables::branchLists()
{
    QCOMPARE(branchCodeList().size(), 26);
    QCOMPARE(shortBranchCodeList().size(), 12);
    // 412 comes directly after 422, so the list is not in numeric order and must not be sorted.
    QCOMPARE(branchCodeList().indexOf(QStringLiteral("412")), branchCodeList().indexOf(QStringLiteral("422")) + 1);
    // Every code of the short list has to exist in the full one. The message names the code that
    // fails, which the loop would otherwise hide.
    for (const QString &code : shortBranchCodeList())
        QVERIFY2(branchCodeList().contains(code), qPrintable(code));
    QCOMPARE(bankRequestDefaultBranch(), QStringLiteral("402"));
    QCOMPARE(goldWithdrawalDefaultBranch(), QStringLiteral("502"));
}

void TestFeatureTables::compactDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    // The order is month, day, year with leading zeros: 5 March 2024 gives 03, 05, 2024. The next
    // row settles which part is the month, since 31 can only be a day.
    QTest::newRow("5 March 2024") << QDate(2024, 3, 5) << "03052024";
    QTest::newRow("31 December 1999") << QDate(1999, 12, 31) << "12311999";
}

void TestFeatureTables::compactDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(formatDateCompact(date), text);
}

void TestFeatureTables::accountServices_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("cardless");
    QTest::addColumn<bool>("oil");
    QTest::addColumn<bool>("giftGold");
    QTest::addColumn<bool>("goldWithdrawal");

    // With no list of services each check has to answer false, not fail on the missing list.
    QTest::newRow("no services") << R"({"id":{"value":"4021234567YERCUST001"}})" << false << false << false << false;
    QTest::newRow("cardless and oil") << R"({"availableServices":["cl","oilp"]})" << true << true << false << false;
    // Gift gold needs both the "gt" service and the gold flag; the next row keeps the service,
    // clears the flag and gets false.
    QTest::newRow("gift gold") << R"({"availableServices":["gt"],"isGold":true})" << false << false << true << false;
    QTest::newRow("gifts but not gold") << R"({"availableServices":["gt"],"isGold":false})" << false << false << false
                                        << false;
    // The two 21G rows have the same currency, and their ids differ only in the third digit, 402
    // against 403. The start of the id therefore decides whether gold can be withdrawn.
    QTest::newRow("21G north") << R"({"id":{"value":"402123456721GGI21001"},"currencyCode":"21G"})" << false << false
                               << false << true;
    QTest::newRow("21G south") << R"({"id":{"value":"403123456721GGI21001"},"currencyCode":"21G"})" << false << false
                               << false << false;
}

void TestFeatureTables::accountServices()
{
    QFETCH(QString, json);
    QFETCH(bool, cardless);
    QFETCH(bool, oil);
    QFETCH(bool, giftGold);
    QFETCH(bool, goldWithdrawal);
    const Account a = Account::fromJson(obj(json));
    QCOMPARE(offersCardless(a), cardless);
    QCOMPARE(offersOilPayment(a), oil);
    QCOMPARE(isGiftGoldAccount(a), giftGold);
    QCOMPARE(isGoldWithdrawalAccount(a), goldWithdrawal);
}

void TestFeatureTables::payeeFilters()
{
    const auto payee = [](const char *id, const char *type) {
        Payee p;
        p.id = QString::fromLatin1(id);
        p.payeeType = QString::fromLatin1(type);
        return p;
    };
    PayeeGroup family;
    family.groupId = QStringLiteral("G1");
    family.listPayees = QList<Payee>{payee("P1", "INTERNAL"), payee("P2", "PEERTOPEER")};
    PayeeGroup work;
    work.groupId = QStringLiteral("G2");
    work.listPayees = QList<Payee>{payee("P3", "INTERNAL")};

    // The second argument lists groups to leave out, the third the payee type to keep. G2 goes
    // because of its id, though P3 has the right type; in G1 the type removes P2, so P1 alone
    // remains.
    const QList<PayeeGroup> kept = filterPayeeGroups({family, work}, {QStringLiteral("G2")}, QStringLiteral("INTERNAL"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].listPayees->size(), 1);
    QCOMPARE(kept[0].listPayees->first().id, std::optional<QString>(QStringLiteral("P1")));

    // Same id and type as P2 with a different nickName: a payee stays the same one after being
    // renamed, and the group lookup follows that rule.
    Payee renamed = payee("P2", "PEERTOPEER");
    renamed.nickName = QStringLiteral("another name");
    QVERIFY(samePayee(renamed, family.listPayees->at(1)));
    QVERIFY(groupContainsPayee(family, renamed));
    QVERIFY(!groupContainsPayee(work, renamed));
}

void TestFeatureTables::quickAccess_data()
{
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QStringList>("shown");

    const QStringList abcd{"A", "B", "C", "D"};
    // Saved ids come first in their saved order, then the remaining services in their original
    // order: C, A, then B, D.
    QTest::newRow("saved C then A") << abcd << QByteArray(R"(["C","A"])") << QStringList{"C", "A", "B", "D"};
    QTest::newRow("nothing saved") << abcd << QByteArray("[]") << abcd;
    // Valid JSON that is not a list reads as nothing saved, which leaves the original order.
    QTest::newRow("not a list") << abcd << QByteArray(R"({"C":1})") << abcd;
    // Z is no longer offered and is skipped without leaving a gap, so D moves to the front.
    QTest::newRow("saved id no longer offered") << abcd << QByteArray(R"(["Z","D"])")
                                                << QStringList{"D", "A", "B", "C"};
}

void TestFeatureTables::quickAccess()
{
    QFETCH(QStringList, services);
    QFETCH(QByteArray, saved);
    QFETCH(QStringList, shown);
    QStringList got;
    // quickAccessOrder() returns positions in services, not ids, so each one is looked up in the
    // same list that was passed in.
    for (int i : quickAccessOrder(services, readQuickAccessIds(saved)))
        got.append(services.at(i));
    QCOMPARE(got, shown);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestFeatureTables)
#include "tst_feature_tables.moc"
