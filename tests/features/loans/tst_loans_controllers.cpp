// The loans controllers on fakes: the financing orders' page states, the
// sorted list model and "Try again".
#include "core_fakes.h"
#include "financing_orders_controller.h"
#include "loans_controller.h"
#include "loans_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;
using State = FinancingOrdersController::PageState;
using zivra::fakes::FakeNavigator;

namespace {

FinancingOrder order(const char *json)
{
    return FinancingOrder::fromJson(QJsonDocument::fromJson(json).object());
}

// The three orders cover the gaps a row has to bear: the first has no currency, the second neither
// date nor amount, the third a time in its date and a negative amount. They are out of order on
// purpose of the sorting check in orderRows().
QList<FinancingOrder> someOrders()
{
    return {order(R"({"order_no":1,"create_date":"2025-01-01","status":"A","order_amount":1000})"),
            order(R"({"order_no":2,"status":"N"})"),
            order(R"({"order_no":3,"create_date":"2026-12-01T10:00:00","status":"R","order_amount":-50.5,"currency_code":"USD"})")};
}

// qWaitFor() runs the event loop, without which the fake's timer would not fire. The result is
// false if the page is still loading after 2 seconds, so callers wrap it in QVERIFY.
bool settle(FinancingOrdersController &c)
{
    return QTest::qWaitFor([&] { return c.pageState() != State::Loading; }, 2000);
}

// The extra text lands just before the closing brace, so it must begin with a comma. Both
// arguments are filled in by one arg() call, so a percent sign in them is not taken for a
// placeholder.
Account loanAccount(const QString &number, const char *extra = "")
{
    return Account::fromJson(QJsonDocument::fromJson(
                                 QStringLiteral(R"({"id":{"value":"%1","displayValue":"%1"},"status":"ACTIVE"%2})")
                                     .arg(number, QString::fromUtf8(extra))
                                     .toUtf8())
                                 .object());
}

// The first loan carries amounts, rate, opening date and an escaped branch name but no maturity
// date; the second has just its id and status, so the two are easy to tell apart once selected.
QList<Account> twoLoans()
{
    return {loanAccount(QStringLiteral("4020012345YERLN01001"),
                        R"(,"approvedAmount":{"amount":2000000,"currency":"YER"},"outstandingAmount":{"amount":15000.5,"currency":"YER"},
                           "interestRate":12,"openingDate":"2025-01-10","branchAddressDTO":{"branchName":"Hadda &amp; Zubairy"})"),
            loanAccount(QStringLiteral("3010012345YERLN01002"))};
}

// Returns at once if the page is not loading, so it waits for a call just when that call has
// already switched the page to Loading.
bool settled(LoansController &c)
{
    return QTest::qWaitFor([&] { return c.pageState() != LoansController::PageState::Loading; }, 2000);
}

} // namespace

// Each test builds its own fakes and declares them before the controller, which gets them by
// reference; they are then destroyed after it.
class TestLoansControllers : public QObject
{
    Q_OBJECT

private slots:
    void orderStates_data();
    void orderStates();
    void orderRows();
    void retryOnlyWhileNothingShown();
    void loansPage();
    void loansFailureAndRetry();
    void repaymentReloads_data();
    void repaymentReloads();
};

void TestLoansControllers::orderStates_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("reply"); // 0 none, 1 empty list, 2 orders
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("rows");

    QTest::newRow("orders") << true << 2 << int(State::Success) << 3;
    QTest::newRow("empty list") << true << 1 << int(State::Empty) << 0;
    QTest::newRow("refused online") << true << 0 << int(State::Empty) << 0;
    // Without a connection a failed fetch leaves the page loading, yet the next row shows that an
    // empty list settles it even offline.
    QTest::newRow("refused offline: stays loading") << false << 0 << int(State::Loading) << 0;
    QTest::newRow("empty list offline") << false << 1 << int(State::Empty) << 0;
}

void TestLoansControllers::orderStates()
{
    QFETCH(bool, online);
    QFETCH(int, reply);
    test::FakeFinancingServer server;
    server.online = online;
    server.replies.push_back(reply == 0 ? std::nullopt
                             : reply == 1 ? std::optional(QList<FinancingOrder>{})
                                          : std::optional(someOrders()));
    FinancingOrdersController c(server);
    QCOMPARE(c.pageState(), State::Loading);
    c.load();
    // A fixed wait, because Loading is the expected end state of one row and settle() would run
    // into its timeout there.
    QTest::qWait(50);
    QTEST(int(c.pageState()), "state");
    QTEST(c.orders()->rowCount(), "rows");
    QCOMPARE(server.fetches, 1);
}

void TestLoansControllers::orderRows()
{
    test::FakeFinancingServer server;
    server.replies.push_back(someOrders());
    FinancingOrdersController c(server);
    // Attached before load(), so the tester follows the model's signals while the rows come in and
    // reports a breach as a test failure.
    QAbstractItemModelTester tester(c.orders(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    c.load();
    QVERIFY(settle(c));
    const FinancingOrderListModel *m = c.orders();
    QStringList numbers, statuses, amounts;
    for (int row = 0; row < m->rowCount(); ++row) {
        const QModelIndex i = m->index(row);
        numbers.append(m->data(i, FinancingOrderListModel::OrderNoRole).toString());
        statuses.append(m->data(i, FinancingOrderListModel::StatusTextRole).toString());
        amounts.append(m->data(i, FinancingOrderListModel::OrderAmountRole).toString() + QLatin1Char(' ')
                       + m->data(i, FinancingOrderListModel::CurrencyRole).toString());
    }
    // Newest first, the undated order last; amounts without sign.
    QCOMPARE(numbers, (QStringList{"3", "1", "2"}));
    // The texts follow the sorted rows 3, 1, 2, so they stand for the statuses R, A and N in that
    // order.
    QCOMPARE(statuses, (QStringList{"Rejected", "Accepted", "Under review"}));
    // Order 3 turns -50.5 into 50.50, order 1 shows 1000 without decimals, and order 2, which has
    // neither amount nor currency, falls back to 0 YER.
    QCOMPARE(amounts, (QStringList{"50.50 USD", "1,000 YER", "0 YER"}));
    // The time after the T in order 3's date is dropped.
    QCOMPARE(m->data(m->index(0), FinancingOrderListModel::DateTextRole).toString(), QStringLiteral("2026-12-01"));
    QCOMPARE(m->data(m->index(0), FinancingOrderListModel::ApprovedAmountRole).toString(), QStringLiteral("0.00"));
}

void TestLoansControllers::retryOnlyWhileNothingShown()
{
    test::FakeFinancingServer server;
    server.online = false;
    // The first reply fails and the second brings orders; load() uses up one and retry() the
    // other.
    server.replies.push_back(std::nullopt);
    server.replies.push_back(someOrders());
    FinancingOrdersController c(server);
    c.load();
    QTest::qWait(50);
    QCOMPARE(c.pageState(), State::Loading);
    // "Try again" once the connection is back.
    server.online = true;
    c.retry();
    QVERIFY(settle(c));
    QCOMPARE(c.pageState(), State::Success);
    QCOMPARE(server.fetches, 2);
    // With orders shown, "Try again" asks nothing.
    c.retry();
    // Gives a fetch that was wrongly put off to the event loop time to show in the count.
    QTest::qWait(20);
    QCOMPARE(server.fetches, 2);
}

void TestLoansControllers::loansPage()
{
    test::FakeLoanServer server;
    server.accountReplies.push_back(twoLoans());
    FakeNavigator navigator;
    LoansController c(server, navigator);
    c.load();
    QVERIFY(settled(c));
    QVERIFY(c.hasLoanAccounts());
    QCOMPARE(c.selectedIndex(), 0);
    // Whole amounts are shown without decimals, others with two: 15000.5 below becomes 15,000.50.
    QCOMPARE(c.approvedAmount(), QStringLiteral("2,000,000"));
    QCOMPARE(c.outstandingAmount(), QStringLiteral("15,000.50"));
    QCOMPARE(c.outstandingCurrency(), QStringLiteral("YER"));
    QCOMPARE(c.interestRate(), QStringLiteral("12%"));
    // The reply holds "Hadda &amp; Zubairy"; the entity must be decoded before the name is shown.
    QCOMPARE(c.branchName(), QStringLiteral("Hadda & Zubairy"));
    QCOMPARE(c.openingDate(), QStringLiteral("2025-01-10"));
    QCOMPARE(c.maturityDate(), QString());

    // Another account: its details are asked, a failed reply keeps the held ones.
    LoanAccount held;
    held.branchCode = QStringLiteral("301");
    server.details = held;
    c.selectAccount(1);
    QVERIFY(settled(c));
    // A single id in the list also proves that load() asked no details for the first account.
    QCOMPARE(server.detailIds, QStringList{"3010012345YERLN01002"});
    // From here the fake answers none, so the next selection is the failed reply.
    server.details.reset();
    c.selectAccount(0);
    QVERIFY(settled(c));
    // The held details still carry 301 although the first account is selected again, while the
    // approved amount comes from that account itself.
    QCOMPARE(c.loanDetails()->branchCode, std::optional<QString>(QStringLiteral("301")));
    QCOMPARE(c.approvedAmount(), QStringLiteral("2,000,000"));

    c.openLoanRequest();
    c.openFinancingOrders();
    QCOMPARE(navigator.opened, (QStringList{"/app/eLoan/add", "/app/eLoan/orders"}));
}

void TestLoansControllers::loansFailureAndRetry()
{
    test::FakeLoanServer server;
    // Two different outcomes in a row: a failed fetch, which shows the error text, then an empty
    // list, which counts as success.
    server.accountReplies.push_back(std::nullopt);
    server.accountReplies.push_back(QList<Account>{});
    server.errorText = QStringLiteral("The service is not available now");
    FakeNavigator navigator;
    LoansController c(server, navigator);
    c.load();
    QVERIFY(settled(c));
    QCOMPARE(c.pageState(), LoansController::PageState::Error);
    QCOMPARE(c.errorText(), server.errorText);
    QVERIFY(!c.hasLoanAccounts());
    // No repayment without a loan account.
    c.openLoanRepayment();
    QVERIFY(navigator.opened.isEmpty());

    // "Try again": a customer without loans sees the page, not an error.
    c.load();
    QVERIFY(settled(c));
    QCOMPARE(c.pageState(), LoansController::PageState::Success);
    QVERIFY(!c.hasLoanAccounts());
    // The second load must clear the text that the first one left behind.
    QCOMPARE(c.errorText(), QString());
}

void TestLoansControllers::repaymentReloads_data()
{
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<int>("fetches");

    // The fetches include the first load, so 2 means one reload and 1 means none. An empty
    // QVariant stands for a page left without a result.
    QTest::newRow("repaid: reload") << QVariant(true) << 2;
    QTest::newRow("left: no reload") << QVariant() << 1;
    QTest::newRow("false: no reload") << QVariant(false) << 1;
}

void TestLoansControllers::repaymentReloads()
{
    QFETCH(QVariant, result);
    QFETCH(int, fetches);
    test::FakeLoanServer server;
    // Two replies are queued for each row; how many are left at the end tells whether a reload
    // took place.
    server.accountReplies.push_back(twoLoans());
    server.accountReplies.push_back(twoLoans());
    FakeNavigator navigator;
    navigator.result = result;
    LoansController c(server, navigator);
    c.load();
    QVERIFY(settled(c));
    // Moving off the first account makes a reload visible, since it puts the selection back to 0.
    c.selectAccount(1);
    QVERIFY(settled(c));
    c.openLoanRepayment();
    QCOMPARE(navigator.opened, QStringList{"/app/eLoan/repayment/3010012345YERLN01002"});
    QVERIFY(settled(c));
    // A reload may begin only after the navigator's result has come through the event loop. The
    // first wait could therefore pass too early, so the loop runs a little and the page is awaited
    // once more.
    QTest::qWait(20);
    QVERIFY(settled(c));
    // With no reload one reply is left, 2 - 1 = 1; after a reload none is, 2 - 0 = 2.
    QCOMPARE(int(2 - server.accountReplies.size()), fetches);
    // A reload selects the first account again.
    QCOMPARE(c.selectedIndex(), fetches == 2 ? 0 : 1);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansControllers)
#include "tst_loans_controllers.moc"
