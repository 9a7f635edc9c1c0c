// The loans controllers on fakes: the financing orders' page states, the
// sorted list model and "Try again".
#include "financing_orders_controller.h"
#include "loans_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;
using State = FinancingOrdersController::PageState;

namespace {

FinancingOrder order(const char *json)
{
    return FinancingOrder::fromJson(QJsonDocument::fromJson(json).object());
}

QList<FinancingOrder> someOrders()
{
    return {order(R"({"order_no":1,"create_date":"2025-01-01","status":"A","order_amount":1000})"),
            order(R"({"order_no":2,"status":"N"})"),
            order(R"({"order_no":3,"create_date":"2026-12-01T10:00:00","status":"R","order_amount":-50.5,"currency_code":"USD"})")};
}

bool settle(FinancingOrdersController &c)
{
    return QTest::qWaitFor([&] { return c.pageState() != State::Loading; }, 2000);
}

} // namespace

class TestLoansControllers : public QObject
{
    Q_OBJECT

private slots:
    void orderStates_data();
    void orderStates();
    void orderRows();
    void retryOnlyWhileNothingShown();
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
    QCOMPARE(statuses, (QStringList{"Rejected", "Accepted", "Under review"}));
    QCOMPARE(amounts, (QStringList{"50.50 USD", "1,000 YER", "0 YER"}));
    QCOMPARE(m->data(m->index(0), FinancingOrderListModel::DateTextRole).toString(), QStringLiteral("2026-12-01"));
    QCOMPARE(m->data(m->index(0), FinancingOrderListModel::ApprovedAmountRole).toString(), QStringLiteral("0.00"));
}

void TestLoansControllers::retryOnlyWhileNothingShown()
{
    test::FakeFinancingServer server;
    server.online = false;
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
    QTest::qWait(20);
    QCOMPARE(server.fetches, 2);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansControllers)
#include "tst_loans_controllers.moc"
