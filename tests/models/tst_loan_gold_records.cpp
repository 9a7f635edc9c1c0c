/*
 * Covers the loan and gold records together with the rules built on them. JSON goes through
 * fromJson, and the results are checked as fields or written back with toJson, where some unset
 * keys appear as null and others are left out. The rule tests read region and currency out of
 * account numbers, so the digits in those numbers matter. The remaining tests cover sorting,
 * branch choice and malformed replies.
 */
#include "gold_records.h"
#include "loan_records.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

class TestLoanGoldRecords : public QObject {
    Q_OBJECT

private slots:
    void loanAccount();
    void repaymentRule_data();
    void repaymentRule();
    void orderSorting();
    void nearestBranch();
    void withdrawalBody_data();
    void withdrawalBody();
    void goldPlaceholders();
    void nonCustomer();
    void harvestOptions_data();
    void harvestOptions();
};

void TestLoanGoldRecords::loanAccount()
{
    // The schedule's keys are spelled "installement" in the JSON, unlike the fields. The spelling
    // is part of the exchange format and is written back the same way at the end of this test.
    const LoanAccount a = LoanAccount::fromJson(obj(R"({
        "id":{"displayValue":"xx01","value":"L1"},"branchCode":"402","numberOfInstallment":12,
        "loanScheduleDTO":{"installementPaidCount":3,"installementDueCount":9,"nextDueDate":"2024-07-01"},
        "tenure":{"months":12},"interestRate":"7","outstandingAmount":{"amount":900,"currency":"YER"}})"));
    QCOMPARE(a.schedule->installmentPaidCount, std::optional<qint64>(3));
    QCOMPARE(a.schedule->installmentDueCount, std::optional<qint64>(9));
    QVERIFY(!a.interestRate); // a text is not a whole number

    const QJsonObject w = a.toJson();
    // These keys are written even when unset, as null, whereas approvedAmount and productDTO below
    // disappear. QVERIFY2 names the key that failed, which a plain check in a loop would not.
    for (const char *key : {"status", "type", "openingDate", "closureDate", "partyName", "module",
                            "lastDisbursementDate", "firstDisbursementDate", "maturityDate", "penaltyRate",
                            "prepaymentPenaltyRate", "interestRate"})
        QVERIFY2(w.value(QLatin1String(key)).isNull() && w.contains(QLatin1String(key)), key);
    QVERIFY(!w.contains(QLatin1String("approvedAmount")));
    QVERIFY(!w.contains(QLatin1String("productDTO")));
    QCOMPARE(compact(w.value(QLatin1String("tenure")).toObject()), QStringLiteral(R"({"days":null,"months":12})"));
    QCOMPARE(w.value(QLatin1String("loanScheduleDTO")).toObject().value(QLatin1String("installementPaidCount")).toInt(), 3);
}

// A rial account repays only a loan of its own region, and a dollar account repays either. In
// these rows branch 402 counts as north, 403 and 999 as south. The request column does not depend
// on the loan: only the northern rial account qualifies.
void TestLoanGoldRecords::repaymentRule_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("loanBranch");
    QTest::addColumn<bool>("repays");
    QTest::addColumn<bool>("request");

    QTest::newRow("north rial, north loan") << "4021234567YERCUST001" << "402" << true << true;
    QTest::newRow("south rial, north loan") << "4031234567YERCUST001" << "402" << false << false;
    QTest::newRow("south rial, south loan") << "4031234567YERCUST001" << "999" << true << false;
    QTest::newRow("north rial, south loan") << "4021234567YERCUST001" << "999" << false << true;
    // The account is southern and the loan northern, yet it repays, because the currency is not
    // rial. The same mix in rial is refused two groups above.
    QTest::newRow("dollar, north loan") << "4031234567USDCUST001" << "402" << true << false;
    QTest::newRow("dollar, south loan") << "4021234567USDCUST001" << "999" << true << false;
}

void TestLoanGoldRecords::repaymentRule()
{
    QFETCH(QString, account);
    QFETCH(QString, loanBranch);
    QFETCH(bool, repays);
    QFETCH(bool, request);
    const Account a = Account::fromJson(obj(QStringLiteral(R"({"id":{"value":"%1"}})").arg(account)));
    LoanAccount loan;
    loan.branchCode = loanBranch;
    QCOMPARE(isRepaymentAccount(a, loan), repays);
    QCOMPARE(isLoanRequestAccount(a), request);
}

void TestLoanGoldRecords::orderSorting()
{
    QList<FinancingOrder> orders;
    for (const char *json : {R"({"order_no":1,"create_date":"2024-05-02T09:00:00"})", R"({"order_no":2})",
                             R"({"order_no":3,"create_date":"2024-05-10T08:00:00"})",
                             R"({"order_no":4,"create_date":"2000-01-01T00:00:00"})"})
        orders.append(FinancingOrder::fromJson(obj(QString::fromLatin1(json))));
    // Sorting puts the newest first and orders without a date last. Order 4, dated 2000, still
    // comes before the undated order 2, which gives 3, 1, 4, 2.
    sortLoanOrders(orders);
    QList<qint64> numbers;
    for (const FinancingOrder &o : orders)
        numbers.append(o.orderNo.value_or(0));
    QCOMPARE(numbers, (QList<qint64>{3, 1, 4, 2}));
}

void TestLoanGoldRecords::nearestBranch()
{
    // The first argument is the preferred branch and the second the fallback. 417 is kept, while
    // 403 or no branch at all gives 502.
    QCOMPARE(preselectNearestBranch(QStringLiteral("417"), QStringLiteral("502")), QStringLiteral("417"));
    QCOMPARE(preselectNearestBranch(QStringLiteral("403"), QStringLiteral("502")), QStringLiteral("502"));
    QCOMPARE(preselectNearestBranch(std::nullopt, QStringLiteral("502")), QStringLiteral("502"));
}

void TestLoanGoldRecords::withdrawalBody_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("body");

    // The request is read in full but sent back reduced: status and date are not part of the body.
    QTest::newRow("amount and branch") << R"({"amount":{"amount":5,"currency":"21G"},"branchId":"502","status":"NEW",
        "date":"2024-05-02T10:00:00"})"
                                       << R"({"amount":{"amount":5,"currency":"21G"},"branchId":"502"})";
    QTest::newRow("nothing set") << R"({"status":"NEW"})" << "{}";
    // The account stays an object with both its keys. They come out in alphabetical order because
    // QJsonObject sorts them, so expected texts must be written that way.
    QTest::newRow("account as id object") << R"({"debitAccountId":{"value":"A","displayValue":"a"},"id":"7"})"
                                          << R"({"debitAccountId":{"displayValue":"a","value":"A"},"id":"7"})";
}

void TestLoanGoldRecords::withdrawalBody()
{
    QFETCH(QString, json);
    QFETCH(QString, body);
    QCOMPARE(compact(GoldWithdrawalRequest::fromJson(obj(json)).toJson()), body);
}

void TestLoanGoldRecords::goldPlaceholders()
{
    AccountId id;
    // The gold type fills the currency position: 402, seven zeros, 24G, CUCI, 018. That makes 20
    // characters, so the ordinary position readers below work on the placeholder too.
    id.value = goldPlaceholderAccountNumber(QStringLiteral("24G"));
    QCOMPARE(*id.value, QStringLiteral("402000000024GCUCI018"));
    QCOMPARE(accountCurrency(id), QStringLiteral("24G"));
    QCOMPARE(id.branchCode(), QStringLiteral("402"));
    QCOMPARE(id.typeCode(), QStringLiteral("CUCI"));
    QCOMPARE(nonCustomerLinkedAccountNumber(), QStringLiteral("4020000000YERCUCI018"));
}

void TestLoanGoldRecords::nonCustomer()
{
    // A missing profile, or one without roles, is not taken for a non-customer; the answer is yes
    // only once roles are known and rule it out.
    QVERIFY(!isNonCustomerUser(std::nullopt));
    UserProfile p;
    QVERIFY(!isNonCustomerUser(p));
    p.roles = QStringList{QStringLiteral("Retail"), QStringLiteral("Customer")};
    QVERIFY(!isNonCustomerUser(p));
    p.roles = QStringList{QStringLiteral("Guest")};
    QVERIFY(isNonCustomerUser(p));
}

void TestLoanGoldRecords::harvestOptions_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");

    QTest::newRow("list") << QByteArray(R"([{"id":1,"name":"Sanaa"},{"id":2,"name":"Aden"}])") << 2;
    // An object in place of the list, such as a failure reply, gives no options, just like text
    // that is not JSON.
    QTest::newRow("envelope") << QByteArray(R"({"status":{"result":"FAILED"}})") << 0;
    QTest::newRow("not json") << QByteArray("oops") << 0;
    // Elements that are not objects are skipped one by one, so the object after them is still
    // read.
    QTest::newRow("elements not objects") << QByteArray(R"([1,"a",{"id":3}])") << 1;
}

void TestLoanGoldRecords::harvestOptions()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    const QList<HarvestOption> options = HarvestOption::listFromJsonText(body);
    QCOMPARE(options.size(), count);
    // The size comparison above has already returned on a mismatch, so index 1 exists here.
    if (count == 2)
        QCOMPARE(compact(options[1].toJson()), QStringLiteral(R"({"id":2,"name":"Aden"})"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoanGoldRecords)
#include "tst_loan_gold_records.moc"
