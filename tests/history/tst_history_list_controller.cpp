/*
 * Checks how a history list asks for its pages, groups the records by day and reacts to failures,
 * events and reloads, with no network behind it. makeList joins a controller to a FakeServer and a
 * fixed clock; the test queues reply bodies, calls the controller and then reads both the recorded
 * requests and the resulting groups. Bodies are handed out in the order of the requests, so they
 * must be queued before the call that uses them. Replies finish within the call unless hold is
 * set, which lets a test check the outcome on the next line; with hold set, the test decides the
 * order of arrival.
 */
#include "history_list_controller.h"
#include "model_test_helpers.h"
#include "transfer_records.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <deque>
#include <memory>

using namespace zivra;

namespace {

// A reply that the test hands out when it chooses.
class HeldReply : public QObject {
    Q_OBJECT
public:
    // The signal carries no data, so the waiting request reads its answer from here once it is
    // woken.
    HistoryReply reply;
Q_SIGNALS:
    void released();
};

// Stands in for the request helpers: records each request and answers from
// a queue of bodies, at once or only when the test releases the reply.
class FakeServer : public QObject {
    Q_OBJECT
public:
    // One recorded request. The query keeps the order in which the controller built it, which
    // requests() compares as well.
    struct Call {
        QString path;
        HistoryQuery query;
        // Tells a parameter that was left out from one that was sent empty: gold orders send
        // "account=" with an empty value, while a list without a search sends no "text" and gives
        // "<absent>".
        QString param(const QString &key) const
        {
            for (const auto &p : query) {
                if (p.first == key)
                    return p.second;
            }
            return QStringLiteral("<absent>");
        }
    };

    QList<Call> calls;
    // When the queue is empty the answer is "[]", so tests that look at the request alone queue
    // nothing.
    std::deque<QByteArray> bodies;
    // Read when a request is made; it decides whether that request waits.
    bool hold = false;
    // Entries stay here after their release, so the indexes passed to release() do not shift. With
    // hold set from the start they match those of calls.
    std::vector<std::shared_ptr<HeldReply>> held;

    // The returned function captures this server, so the server has to outlive the controller. The
    // tests declare it first, which destroys it last.
    HistoryRequest function()
    {
        return [this](QString path, HistoryQuery query) { return request(std::move(path), std::move(query)); };
    }

    // The arguments are taken by value because a coroutine can outlast the call that started it;
    // references could dangle while the reply is held.
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query)
    {
        // Recorded before any waiting, so a request still held already counts in calls.
        calls.append({path, query});
        QByteArray body = QByteArrayLiteral("[]");
        if (!bodies.empty()) {
            // The body is bound to the request when it is made, not when it is released. Releasing
            // the second request first therefore still delivers the second body.
            body = bodies.front();
            bodies.pop_front();
        }
        // Returning without a suspension makes the reply ready at once, so loadPage and loadMore
        // can finish before they return.
        if (!hold)
            co_return HistoryReply{200, body};
        // Shared between the list and this coroutine, so the sender exists for as long as either
        // needs it.
        auto waiting = std::make_shared<HeldReply>();
        waiting->reply = HistoryReply{200, body};
        held.push_back(waiting);
        co_await qCoro(waiting.get(), &HeldReply::released);
        co_return waiting->reply;
    }

    void release(std::size_t i)
    {
        // at() throws for an index that was not held, instead of reading past the end.
        Q_EMIT held.at(i)->released();
        QCoreApplication::processEvents(); // a resumed request may finish on the next turn
    }
};

// Joins the JSON texts with commas inside brackets: two objects give "[{...},{...}]" and an empty
// list gives "[]". The texts are not checked, so a test can also build a broken reply.
QByteArray list(std::initializer_list<const char *> objects)
{
    QByteArray out = "[";
    bool first = true;
    for (const char *o : objects) {
        if (!first)
            out += ',';
        out += o;
        first = false;
    }
    return out + "]";
}

// The "today" of these tests. Records without a date are filed under 2024-06-01, whatever day the
// test runs.
const QDateTime kNow(QDate(2024, 6, 1), QTime(12, 0));

std::unique_ptr<HistoryListController> makeList(HistoryKind kind, FakeServer &server)
{
    auto c = std::make_unique<HistoryListController>(kind, server.function());
    // Set before the first load, since grouping undated records needs the current day.
    c->setClock([] { return kNow; });
    return c;
}

// Writes the groups in the order shown, one text per day: two records on 10 May give
// "2024-05-10x2".
QStringList groupSummary(const HistoryListController &c)
{
    QStringList out;
    for (const HistoryDayGroup &g : c.dayGroups())
        out.append(g.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('x') + QString::number(g.count));
    return out;
}

} // namespace

// Each slot builds its own server and controller, so no slot depends on what another one left
// behind.
class TestHistoryListController : public QObject {
    Q_OBJECT

private slots:
    void grouping_data();
    void grouping();
    void requests_data();
    void requests();
    void firstPage();
    void loadMore_data();
    void loadMore();
    void flatLists_data();
    void flatLists();
    void wholeListMembers();
    void failureReplies_data();
    void failureReplies();
    void goldOrderReplies_data();
    void goldOrderReplies();
    void bankServiceReplies_data();
    void bankServiceReplies();
    void bankServicePages();
    void offlineKeepsItems();
    void reloadWhileLoading();
    void events_data();
    void events();
    void connectionRestored();
    void busLink();
    void closingSearch();
    void modelContract();
};

void TestHistoryListController::grouping_data()
{
    QTest::addColumn<QStringList>("dates"); // "" for a record without a date
    QTest::addColumn<QStringList>("groups");

    // A date alone and a date with a time fall into the same group, since the time of day does not
    // count.
    QTest::newRow("one day") << QStringList{"2024-05-10", "2024-05-10 10:00:00"} << QStringList{"2024-05-10x2"};
    // The third record returns to the first group although another day came between: grouping goes
    // by day, not by runs of neighbours.
    QTest::newRow("day interrupted by another")
        << QStringList{"2024-05-10 09:00:00", "2024-05-09", "2024-05-10 08:00:00"}
        << QStringList{"2024-05-10x2", "2024-05-09x1"};
    QTest::newRow("server order kept, not sorted")
        << QStringList{"2024-01-01", "2024-12-31", "2024-06-15"}
        << QStringList{"2024-01-01x1", "2024-12-31x1", "2024-06-15x1"};
    QTest::newRow("no date is today") << QStringList{"", "2024-06-01 08:00:00", ""} << QStringList{"2024-06-01x3"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

// Calls groupByDay directly, without a controller or a server, and hands it the day to use for
// undated records.
void TestHistoryListController::grouping()
{
    QFETCH(QStringList, dates);
    QFETCH(QStringList, groups);
    QList<HistoryRecord> records;
    for (int i = 0; i < dates.size(); ++i) {
        HistoryRecord r;
        // The position stands in for a real record; grouping looks at the date alone.
        r.record = i;
        // A text longer than ten characters already has a time; a bare date gets midnight added so
        // that one format reads both. An empty text becomes an invalid QDateTime, the mark of a
        // record without a date.
        r.date = dates[i].isEmpty() ? QDateTime() : QDateTime::fromString(dates[i].size() > 10 ? dates[i] : dates[i] + QStringLiteral(" 00:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        records.append(r);
    }
    QStringList got;
    int seen = 0;
    for (const HistoryDayGroup &g : groupByDay(records, kNow.date())) {
        got.append(g.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('x') + QString::number(g.count));
        // A group's date is the start of its day, not the time of its first record.
        QCOMPARE(g.date.time(), QTime(0, 0));
        QCOMPARE(g.transactions.size(), g.count);
        seen += g.count;
    }
    QCOMPARE(got, groups);
    // No record may be lost or counted twice: in the interrupted row, 2 + 1 gives back the 3 that
    // went in.
    QCOMPARE(seen, dates.size());
}

void TestHistoryListController::requests_data()
{
    // The kind travels as an int and is cast back in requests(), so the enum itself need not be a
    // type the data table knows.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query"); // "key=value&..." in order

    const auto k = [](HistoryKind kind) { return int(kind); };
    QTest::newRow("agent deposit") << k(HistoryKind::AgentDeposit) << "" << "switch/agent/deposit" << "from=0&limit=20";
    QTest::newRow("bank services") << k(HistoryKind::BankServices) << "" << "servicerequest" << "from=0&limit=20";
    QTest::newRow("oil with search") << k(HistoryKind::OilPayment) << "diesel" << "switch/business/oilPayment"
                                     << "from=0&limit=20&text=diesel";
    QTest::newRow("oil without search") << k(HistoryKind::OilPayment) << "" << "switch/business/oilPayment"
                                        << "from=0&limit=20";
    // The empty type comes before the page here, while fund transfers put it after; the joined
    // text makes such a change of order fail.
    QTest::newRow("cardless sends an empty type") << k(HistoryKind::CardLess) << "" << "switch/cardless"
                                                  << "type=&from=0&limit=20";
    QTest::newRow("harvest") << k(HistoryKind::Harvest) << "" << "switch/harvest" << "from=0&limit=20";
    QTest::newRow("pass") << k(HistoryKind::Pass) << "" << "switch/pass/send" << "from=0&limit=20";
    // The search text "x" is set on purpose: this kind must send neither it nor a page.
    QTest::newRow("instructions carry no page") << k(HistoryKind::Instruction) << "x" << "payments/instructions"
                                                << "status=Active&type=REC";
    QTest::newRow("fund transfer") << k(HistoryKind::FundTransfer) << "ali" << "switch/transfer"
                                   << "from=0&limit=20&type=&text=ali";
    QTest::newRow("orvo money") << k(HistoryKind::OrvoMoney) << "77" << "switch/orvomoney" << "from=0&limit=20&text=77";
    // The account is sent even when none is set, and there is no page because the whole list comes
    // in one reply.
    QTest::newRow("gold orders") << k(HistoryKind::GoldOrder) << "" << "switch/gold" << "account=";
    QTest::newRow("requested gifts") << k(HistoryKind::RequestedGift) << "" << "switch/gift/request" << "from=0&limit=20";
    // The payee tab is the one in force when no test has chosen the group tab.
    QTest::newRow("sent gifts") << k(HistoryKind::SentGifts) << "" << "switch/gift/send"
                                << "from=0&limit=20&processType=payee";
}

void TestHistoryListController::requests()
{
    QFETCH(int, kind);
    QFETCH(QString, search);
    QFETCH(QString, path);
    QFETCH(QString, query);
    FakeServer server;
    auto c = makeList(HistoryKind(kind), server);
    // Setting the text sends nothing by itself; the count of one request below depends on it.
    c->setSearchText(search);
    c->loadPage(0, 20, true);
    QCOMPARE(server.calls.size(), 1);
    QCOMPARE(server.calls[0].path, path);
    QStringList parts;
    for (const auto &p : server.calls[0].query)
        parts.append(p.first + QLatin1Char('=') + p.second);
    QCOMPARE(parts.join(QLatin1Char('&')), query);
}

void TestHistoryListController::firstPage()
{
    FakeServer server;
    server.bodies.push_back(test::fixture(QStringLiteral("fund_transfers_page.json")));
    auto c = makeList(HistoryKind::FundTransfer, server);
    // Filters are set before the load because they are read when the request is built.
    c->setTransferType(QStringLiteral("INDIADOMESTICFT"));
    c->setBankCode(QStringLiteral("1001"));
    QCOMPARE(c->offset(), 0);
    QCOMPARE(c->pageSize(), 20);

    c->loadPage(0, 20, true);
    QCOMPARE(server.calls[0].param(QStringLiteral("type")), QStringLiteral("INDIADOMESTICFT"));
    QCOMPARE(server.calls[0].param(QStringLiteral("bankCode")), QStringLiteral("1001"));
    // The service was not set, so it must be missing altogether, unlike the type, which is sent
    // even when empty.
    QCOMPARE(server.calls[0].param(QStringLiteral("service")), QStringLiteral("<absent>"));
    QCOMPARE(c->pageState(), PageState::Success);
    QCOMPARE(groupSummary(*c), (QStringList{"2024-05-10x2", "2024-05-09x1"}));
    QCOMPARE(c->recordCount(), 3);

    const HistoryDayGroup day = c->dayGroups().first();
    // The group holds typed records, and T1 and T3 share 10 May in the order in which they
    // arrived.
    QCOMPARE(day.transactions.at(0).value<TransferRecord>().id, std::optional<QString>(QStringLiteral("T1")));
    QCOMPARE(day.transactions.at(1).value<TransferRecord>().id, std::optional<QString>(QStringLiteral("T3")));
}

void TestHistoryListController::loadMore_data()
{
    QTest::addColumn<QByteArray>("nextPage");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<int>("loadStatus");

    // T4 joins the shown 9 May and raises it from 1 to 2; T5 brings a day not yet shown, which
    // goes to the end.
    QTest::newRow("records of a shown day join it")
        << QByteArray(R"({"transactions":[{"id":"T4","date":"2024-05-09 08:00:00"},{"id":"T5","date":"2024-05-01"}]})")
        << QStringList{"2024-05-10x2", "2024-05-09x2", "2024-05-01x1"} << int(ListLoadStatus::Completed);
    QTest::newRow("empty page is the end of the list")
        << QByteArray(R"({"transactions":[]})") << QStringList{"2024-05-10x2", "2024-05-09x1"}
        << int(ListLoadStatus::NoMoreData);
    // A failure while paging does not replace the records on screen with an error; the list just
    // stops asking for more.
    QTest::newRow("failure reply is the end of the list")
        << QByteArray(R"({"status":500,"messages":["Connection error"]})")
        << QStringList{"2024-05-10x2", "2024-05-09x1"} << int(ListLoadStatus::NoMoreData);
}

void TestHistoryListController::loadMore()
{
    QFETCH(QByteArray, nextPage);
    QFETCH(QStringList, groups);
    QFETCH(int, loadStatus);
    FakeServer server;
    server.bodies.push_back(test::fixture(QStringLiteral("fund_transfers_page.json")));
    server.bodies.push_back(nextPage);
    auto c = makeList(HistoryKind::FundTransfer, server);
    c->loadPage(0, 20, true);

    c->loadMore();
    QCOMPARE(server.calls.size(), 2);
    // The next page starts after the records held: the sum of the day counts.
    QCOMPARE(server.calls[1].param(QStringLiteral("from")), QStringLiteral("3"));
    QCOMPARE(c->offset(), 3);
    QCOMPARE(groupSummary(*c), groups);
    // Compared as int, so the table needs no type for the status.
    QCOMPARE(int(c->loadStatus()), loadStatus);
    QCOMPARE(c->pageState(), PageState::Success);
}

void TestHistoryListController::flatLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("groupTab");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("processType");

    // This kind sends no processType, and its rows are single records, not days.
    QTest::newRow("requested gifts") << int(HistoryKind::RequestedGift) << false << true << "<absent>";
    QTest::newRow("sent gifts to payees") << int(HistoryKind::SentGifts) << false << false << "payee";
    QTest::newRow("sent gifts to groups") << int(HistoryKind::SentGifts) << true << true << "group";
}

// The page holds three gifts on two days, 2 May (ids 1 and 3) and 3 May (id 2), so a flat list has
// 3 rows and a grouped one 2.
void TestHistoryListController::flatLists()
{
    QFETCH(int, kind);
    QFETCH(bool, groupTab);
    QFETCH(bool, flat);
    QFETCH(QString, processType);
    FakeServer server;
    // Sent gifts page by the transactions they hold (two, none, one), the
    // other lists by their records.
    const QByteArray page = list({R"({"id":1,"date":"2024-05-02","transactions":[{"id":11},{"id":12}]})",
                                  R"({"id":2,"date":"2024-05-03"})",
                                  R"({"id":3,"date":"2024-05-02","transactions":[{"id":13}]})"});
    // The same page comes twice: records are added without comparing ids, so three become six.
    server.bodies = {page, page};
    auto c = makeList(HistoryKind(kind), server);
    c->setGroupTab(groupTab);
    c->setCurrencyId(QStringLiteral("USD"));
    c->loadPage(0, 20, true);
    QCOMPARE(server.calls[0].param(QStringLiteral("processType")), processType);
    QCOMPARE(server.calls[0].param(QStringLiteral("currencyId")), QStringLiteral("USD"));
    QCOMPARE(c->count(), flat ? 3 : 2);
    QCOMPARE(c->dayGroups().isEmpty(), flat);

    c->loadMore();
    // Both ways of counting give 3 here: transactions 2 + 0 + 1, or three records.
    QCOMPARE(server.calls[1].param(QStringLiteral("from")), QStringLiteral("3"));
    QCOMPARE(c->recordCount(), 6);
    // The third page starts after every transaction held, or every record.
    server.bodies.push_back(list({}));
    c->loadMore();
    QCOMPARE(server.calls[2].param(QStringLiteral("from")), QStringLiteral("6"));
    // The second page brought the same two days, so the grouped list keeps 2 rows while the flat
    // one grows to 6.
    QCOMPARE(c->count(), flat ? 6 : 2);
}

// The start date may sit in the nested details, with or without a time, or on the instruction
// itself. A and C use different places and still share 2 April, ahead of B's single day.
void TestHistoryListController::wholeListMembers()
{
    FakeServer server;
    server.bodies.push_back(QByteArray(R"({"instructionsList":[
        {"instructionId":"A","transferDetails":{"instructionDetails":{"startDate":"2024-04-02T00:00:00"}}},
        {"instructionId":"B","transferDetails":{"instructionDetails":{"startDate":"2024-04-01"}}},
        {"instructionId":"C","startDate":"2024-04-02"}]})"));
    auto c = makeList(HistoryKind::Instruction, server);
    c->loadPage(0, 20, true);
    QCOMPARE(groupSummary(*c), (QStringList{"2024-04-02x2", "2024-04-01x1"}));

    // The server sends the whole list each time: a further page asks nothing.
    c->loadMore();
    QCOMPARE(server.calls.size(), 1);
    QCOMPARE(c->recordCount(), 3);
    // The end of the list is reported without a request, so a view that is pulling up gets its
    // answer.
    QCOMPARE(c->loadStatus(), ListLoadStatus::NoMoreData);
}

void TestHistoryListController::failureReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");

    // The same failure goes to kinds that look for their records in different places of the reply:
    // a bare list, an envelope and a typed reply.
    const QByteArray failure = R"({"status":-1,"messages":["Connection timed out"]})";
    QTest::newRow("list member") << int(HistoryKind::AgentDeposit) << failure;
    QTest::newRow("envelope member") << int(HistoryKind::OilPayment) << failure;
    QTest::newRow("typed reply member") << int(HistoryKind::FundTransfer) << failure;
    QTest::newRow("not json") << int(HistoryKind::Pass) << QByteArray("<html>Bad gateway</html>");
    // "orders" is an object where a list is expected. With no status block to report a refusal,
    // this counts as a reply without records.
    QTest::newRow("wrong shape") << int(HistoryKind::GoldOrder) << QByteArray(R"({"orders":{"id":"1"}})");
    // The reply is a proper list, but none of its entries is an object that could become a record.
    QTest::newRow("records not objects") << int(HistoryKind::Harvest) << QByteArray("[1,\"x\",null]");
}

void TestHistoryListController::failureReplies()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    FakeServer server;
    server.bodies.push_back(body);
    auto c = makeList(HistoryKind(kind), server);
    c->loadPage(0, 20, true);
    // Online, a reply without records is the empty state: never an error,
    // never a page left loading.
    QCOMPARE(c->pageState(), PageState::Empty);
    QCOMPARE(c->count(), 0);
    QVERIFY(!c->busy());
}

void TestHistoryListController::goldOrderReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("count");

    // The text shown comes from the title inside the status message. The empty orders list must
    // not turn the refusal into the empty state.
    QTest::newRow("refusal: its text")
        << QByteArray(R"({"status":{"result":"FAILURE","message":{"code":"G9","title":"Orders are unavailable"}},"orders":[]})")
        << int(PageState::Error) << "Orders are unavailable" << 0;
    // Here "status" is a number, not a block, and the text comes from the messages. For this kind
    // it is an error, while the kinds in failureReplies show the empty state for the same sort of
    // reply.
    QTest::newRow("transport failure: its text")
        << QByteArray(R"({"status":-1,"messages":["Connection timed out"]})") << int(PageState::Error)
        << "Connection timed out" << 0;
    QTest::newRow("success without orders: empty")
        << QByteArray(R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}},"orders":[]})")
        << int(PageState::Empty) << "" << 0;
    // Order 2 has no date and goes under today, 1 June; order 1 is on 31 May. That makes two
    // groups.
    QTest::newRow("success with orders")
        << QByteArray(R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}},"orders":[{"id":"1","date":"2024-05-31"},{"id":"2"}]})")
        << int(PageState::Success) << "" << 2;
    // A missing status block is not taken for a failure.
    QTest::newRow("no status block: the orders")
        << QByteArray(R"({"orders":[{"id":"1","date":"2024-05-31"}]})") << int(PageState::Success) << "" << 1;
}

void TestHistoryListController::goldOrderReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, state);
    QFETCH(QString, errorText);
    QFETCH(int, count);
    FakeServer server;
    server.bodies.push_back(body);
    auto c = makeList(HistoryKind::GoldOrder, server);
    c->setAccount(QStringLiteral("101001234521GGI21001"));
    c->loadPage(0, 20, true);
    QCOMPARE(server.calls.at(0).param(QStringLiteral("account")), QStringLiteral("101001234521GGI21001"));
    QCOMPARE(int(c->pageState()), state);
    QCOMPARE(c->errorText(), errorText);
    QCOMPARE(c->count(), count);
    QVERIFY(!c->busy());

    // The whole list comes at once: pulling up at its end asks nothing more.
    if (count > 0) {
        c->loadMore();
        QCOMPARE(server.calls.size(), 1);
        QCOMPARE(c->count(), count);
    }

    // "Try again" after a failure asks again and shows what comes.
    if (state == int(PageState::Error)) {
        server.bodies.push_back(QByteArray(R"({"orders":[{"id":"3","date":"2024-06-01"}]})"));
        // A list in the error state counts as having nothing to show, so this call loads again.
        c->loadIfEmpty();
        QCOMPARE(server.calls.size(), 2);
        QCOMPARE(c->pageState(), PageState::Success);
        QCOMPARE(c->recordCount(), 1);
    }
}

// These replies follow the gold orders' rules for status and text, but the records are under
// "list" and the day comes from creationDate.
void TestHistoryListController::bankServiceReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<int>("count");

    QTest::newRow("refusal: its text")
        << QByteArray(R"({"status":{"result":"FAILURE","message":{"code":"DIGX_SR_01","title":"Requests are unavailable"}}})")
        << int(PageState::Error) << "Requests are unavailable" << 0;
    QTest::newRow("transport failure: its text")
        << QByteArray(R"({"status":-1,"messages":["Connection timed out"]})") << int(PageState::Error)
        << "Connection timed out" << 0;
    // Success with the list left out altogether is still the empty state, not an error.
    QTest::newRow("success without list: empty")
        << QByteArray(R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}}})") << int(PageState::Empty) << "" << 0;
    QTest::newRow("success with requests")
        << QByteArray(R"({"status":{"result":"SUCCESSFUL","message":{"code":"0"}},"list":[
             {"status":"PE","creationDate":"2026-12-01T10:00:00"},{"status":"CO","creationDate":"2026-12-01T09:00:00"}]})")
        << int(PageState::Success) << "" << 1;
}

void TestHistoryListController::bankServiceReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, state);
    QFETCH(QString, errorText);
    QFETCH(int, count);
    FakeServer server;
    server.bodies.push_back(body);
    auto c = makeList(HistoryKind::BankServices, server);
    c->loadPage(0, 20, true);
    QCOMPARE(int(c->pageState()), state);
    QCOMPARE(c->errorText(), errorText);
    QCOMPARE(c->count(), count); // groups: both requests share a day
    QVERIFY(!c->busy());

    // "Try again" after a failure asks again and shows what comes.
    if (state == int(PageState::Error)) {
        // The second reply has no status block, and its request must clear the earlier error.
        server.bodies.push_back(QByteArray(R"({"list":[{"status":"RE","creationDate":"2026-12-02T08:00:00"}]})"));
        c->loadIfEmpty();
        QCOMPARE(server.calls.size(), 2);
        QCOMPARE(c->pageState(), PageState::Success);
        QCOMPARE(c->recordCount(), 1);
    }
}

void TestHistoryListController::bankServicePages()
{
    // 20 requests over 3 days: the next page starts at 20, not 3, and a
    // day shared by both pages ends up as one group.
    QByteArray first = R"({"list":[)";
    for (int i = 0; i < 20; ++i) {
        // Gives 5 requests on day 3, 7 on day 2 and 8 on day 1, which is 20 in all, a full page.
        const int day = i < 5 ? 3 : i < 12 ? 2 : 1;
        first += QStringLiteral(R"(%1{"status":"PE","creationDate":"2026-12-0%2T10:00:00"})")
                     .arg(i ? QStringLiteral(",") : QString())
                     .arg(day)
                     .toUtf8();
    }
    first += "]}";
    FakeServer server;
    server.bodies.push_back(first);
    // The first request joins 1 December, which then holds 9. The second has no date and falls on
    // the fixed today in 2024, a fourth day.
    server.bodies.push_back(QByteArray(R"({"list":[{"status":"CO","creationDate":"2026-12-01T08:00:00"},{"status":"RE"}]})"));
    server.bodies.push_back(QByteArray(R"({"list":[]})"));
    auto c = makeList(HistoryKind::BankServices, server);
    c->loadPage(0, 20, true);
    QCOMPARE(c->count(), 3);
    c->loadMore();
    QCOMPARE(server.calls.at(1).param(QStringLiteral("from")), QStringLiteral("20"));
    QCOMPARE(c->recordCount(), 22);
    // The undated request is listed under today, beside the three days.
    QCOMPARE(c->count(), 4);
    // The empty third page adds nothing and leaves the shown list in the success state.
    c->loadMore();
    QCOMPARE(server.calls.at(2).param(QStringLiteral("from")), QStringLiteral("22"));
    QCOMPARE(c->recordCount(), 22);
    QCOMPARE(c->pageState(), PageState::Success);
}

void TestHistoryListController::offlineKeepsItems()
{
    FakeServer server;
    server.bodies.push_back(test::fixture(QStringLiteral("fund_transfers_page.json")));
    server.bodies.push_back(QByteArray(R"({"status":-1,"messages":["No connection"]})"));
    auto c = makeList(HistoryKind::FundTransfer, server);
    c->loadPage(0, 20, true);
    QCOMPARE(c->count(), 2);

    // The offline mark is set before the reload, as it decides how the failure is taken: online, a
    // reply without records leads to the empty state.
    c->setNetworkStatus(false);
    c->onAppEvent(QStringLiteral("FundTransferHistoryController"));
    // The reload is still sent while offline; it is the failed answer that must leave the groups
    // alone.
    QCOMPARE(server.calls.size(), 2);
    QCOMPARE(groupSummary(*c), (QStringList{"2024-05-10x2", "2024-05-09x1"}));
}

void TestHistoryListController::reloadWhileLoading()
{
    FakeServer server;
    server.hold = true;
    // The first request gets this body and the reload gets the next one, whichever is released
    // first.
    server.bodies.push_back(list({R"({"id":1,"date":"2024-05-02"})"}));
    server.bodies.push_back(list({R"({"id":2,"date":"2024-05-03"})", R"({"id":3,"date":"2024-05-03"})"}));
    auto c = makeList(HistoryKind::Pass, server);
    c->loadPage(0, 20, true);
    QCOMPARE(c->pageState(), PageState::Loading);
    QVERIFY(c->busy());

    // The reload does not wait for the pending request and is not dropped because of it: a second
    // request goes out at once.
    c->onAppEvent(QStringLiteral("PassHistoryController"));
    QCOMPARE(server.calls.size(), 2);
    // The newer reply arrives first and is the one to be shown.
    server.release(1);
    QCOMPARE(groupSummary(*c), QStringList{"2024-05-03x2"});
    // The superseded first reply arrives last and changes nothing.
    server.release(0);
    QCOMPARE(groupSummary(*c), QStringList{"2024-05-03x2"});
    QCOMPARE(c->pageState(), PageState::Success);
    // The late reply must not leave the list marked as loading either.
    QVERIFY(!c->busy());
}

void TestHistoryListController::events_data()
{
    // A QVariant, because the bus carries both names as text and codes as numbers, and the list
    // must tell them apart.
    QTest::addColumn<QVariant>("event");
    QTest::addColumn<int>("requests");

    QTest::newRow("own name") << QVariant(QStringLiteral("FundTransferHistoryController")) << 1;
    QTest::newRow("other member's name") << QVariant(QStringLiteral("OilPaymentHistoryController")) << 0;
    // Names are compared exactly, including upper and lower case.
    QTest::newRow("name in other case") << QVariant(QStringLiteral("fundtransferhistorycontroller")) << 0;
    QTest::newRow("accounts loaded") << QVariant(1000) << 0;
    QTest::newRow("code as text") << QVariant(QStringLiteral("1006")) << 0;
    QTest::newRow("nothing") << QVariant() << 0;
}

void TestHistoryListController::events()
{
    QFETCH(QVariant, event);
    QFETCH(int, requests);
    FakeServer server;
    server.bodies.push_back(test::fixture(QStringLiteral("fund_transfers_page.json")));
    auto c = makeList(HistoryKind::FundTransfer, server);
    c->loadPage(0, 20, true);
    // The queue is empty by now, so this page is "[]". It moves the offset away from 0, which lets
    // the check after the event prove that the reload goes back to the start.
    c->loadMore(); // offset 3, end of list
    QCOMPARE(server.calls.size(), 2);

    // Attached after the loading above, so it records only the changes that the event causes.
    QSignalSpy states(c.get(), &PagedListController::pageStateChanged);
    c->onAppEvent(event);
    QCOMPARE(server.calls.size(), 2 + requests);
    if (requests) {
        // A full reload: from the first page with the loading placeholder.
        QCOMPARE(server.calls.last().param(QStringLiteral("from")), QStringLiteral("0"));
        QCOMPARE(server.calls.last().param(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(c->offset(), 0);
        QVERIFY(states.size() >= 1);
        // The signal has no arguments, so its recorded argument list is empty.
        QCOMPARE(states.first().isEmpty(), true);
    } else {
        QCOMPARE(states.size(), 0);
    }
}

void TestHistoryListController::connectionRestored()
{
    FakeServer server;
    server.bodies.push_back(QByteArray("[]"));
    // The record has no date and therefore makes one group, today's.
    server.bodies.push_back(list({R"({"id":1})"}));
    auto c = makeList(HistoryKind::Harvest, server);
    c->loadPage(0, 20, true);
    QCOMPARE(c->pageState(), PageState::Empty);

    // The code is sent as a number. It makes a list without records load again.
    c->onAppEvent(1006);
    QCOMPARE(server.calls.size(), 2);
    QCOMPARE(c->count(), 1);
    // A list that shows records keeps them.
    c->onAppEvent(1006);
    QCOMPARE(server.calls.size(), 2);
}

void TestHistoryListController::busLink()
{
    FakeServer server;
    int subscribed = 0;
    int unsubscribed = 0;
    // The first function joins the bus and the second leaves it. Both change counters declared
    // outside the blocks below, which must still exist when a controller's destructor calls them.
    const HistoryBusLink link{[&] { ++subscribed; }, [&] { ++unsubscribed; }};
    {
        auto c = makeList(HistoryKind::AgentDeposit, server);
        c->close(); // closed before it started: the bus is left alone
        QCOMPARE(unsubscribed, 0);
        c->start(link);
        QCOMPARE(server.calls.size(), 1); // the first page, since nothing is shown
        // A second start while subscribed must not subscribe again, or a single close would leave
        // one subscription behind.
        c->start(link);
        QCOMPARE(subscribed, 1);
        QVERIFY(c->subscribed());
        c->close();
        QCOMPARE(unsubscribed, 1);
        // Closing twice leaves the bus once.
        c->close();
        QCOMPARE(unsubscribed, 1);
    }
    {
        auto c = makeList(HistoryKind::AgentDeposit, server);
        c->start(link);
    } // destroyed without its close hook: still leaves the bus
    // Two controllers, each joined once and left once; the repeated calls above added nothing.
    QCOMPARE(subscribed, 2);
    QCOMPARE(unsubscribed, 2);
}

void TestHistoryListController::closingSearch()
{
    FakeServer server;
    auto c = makeList(HistoryKind::FundTransfer, server);
    c->setSearchText(QStringLiteral("ali"));
    c->setSearchOpen(true);
    // Neither typing a text nor opening the search asks the server for anything.
    QCOMPARE(server.calls.size(), 0);
    // Closing clears the text first and then loads from the first page, so the request goes out
    // without "text".
    c->setSearchOpen(false);
    QCOMPARE(c->searchText(), QString());
    QCOMPARE(server.calls.size(), 1);
    QCOMPARE(server.calls[0].param(QStringLiteral("text")), QStringLiteral("<absent>"));
    QCOMPARE(server.calls[0].param(QStringLiteral("from")), QStringLiteral("0"));
}

void TestHistoryListController::modelContract()
{
    FakeServer server;
    server.bodies.push_back(test::fixture(QStringLiteral("fund_transfers_page.json")));
    server.bodies.push_back(QByteArray(R"({"transactions":[{"id":"T9","date":"2024-04-30"}]})"));
    server.bodies.push_back(QByteArray(R"({"transactions":[]})"));
    auto c = makeList(HistoryKind::FundTransfer, server);
    // The order of the names sets the role numbers: "date" is FirstKeyRole, "count" is one more
    // and "transactions" two more.
    c->setItemRoles({"date", "count", "transactions"});
    // Attached before the first load so that it watches the rows being added; broken model rules
    // are reported as test failures.
    QAbstractItemModelTester tester(c.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    c->loadPage(0, 20, true);
    c->loadMore();
    // Two days from the first page and 30 April from the second.
    QCOMPARE(c->rowCount(), 3);
    QCOMPARE(c->data(c->index(2), PagedListController::FirstKeyRole + 1).toInt(), 1);
    QCOMPARE(c->data(c->index(0), PagedListController::FirstKeyRole).toDateTime(),
             QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
    // An empty reload online: the empty state, the previous groups stay stored.
    c->onAppEvent(QStringLiteral("FundTransferHistoryController"));
    // The state and the rows part ways here: a view has to go by pageState, since rowCount still
    // gives the 3 earlier groups.
    QCOMPARE(c->pageState(), PageState::Empty);
    QCOMPARE(c->rowCount(), 3);
}

#include "zivra_test_main.h"
// The moc file is included after this because the classes with Q_OBJECT are declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestHistoryListController)
#include "tst_history_list_controller.moc"
