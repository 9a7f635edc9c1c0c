// A gold account's state: the home request it sends, what a reply changes,
// late replies of older requests, failures, and the linked account.

#include "gold_account_state.h"
#include "gold_display.h"
#include "gold_fakes.h"
#include "gold_test_accounts.h"

#include "fakes/core_fakes.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;
using namespace zivra::gold::test;

namespace {

// Runs a GoldAccountState against the fake server and checks the requests it sends and what it
// holds afterwards. A test queues replies, starts a load, then compares quotes, items, charts,
// loading flags and error text; the reply builders take distinct names or prices, so a held value
// shows which reply it came from. Tests of overlapping requests set hold and release the answers
// in a chosen order. The server and storage are shared by the tests and reset by init().
QJsonObject rate(const QString &name)
{
    return QJsonObject{{"name", name}, {"rate", QJsonObject{{"amount", 41000}, {"currency", "YER"}}}};
}

// A home reply whose sell quote and first item carry the given name.
QJsonObject homeReply(const QString &name)
{
    // The order of the two rates matters: the state takes the first as the sell quote and the last
    // as the buy quote. The single price has a buy of 1, which sets it apart from the series the
    // chart tests use.
    return okBody({{"exchangeRates", QJsonArray{rate(name + "-sell"), rate(name + "-buy")}},
                   {"items", QJsonArray{QJsonObject{{"id", name}}}},
                   {"charts", QJsonObject{{"prices", QJsonArray{QJsonObject{{"identifier", 0}, {"date", "2026-12-14"}, {"buy", 1}}}}}},
                   {"news", QJsonArray{QJsonObject{{"id", name + "-news"}}}}});
}

// An empty string means that no sell quote is held, which the tests use to show that no reply has
// been applied yet.
QString sellName(const GoldAccountState &s)
{
    return s.sellQuote() ? s.sellQuote()->name.value_or(QString()) : QString();
}

// A price series of `count` points whose first buy is `buy`.
QJsonArray pricesOf(int count, double buy)
{
    QJsonArray out;
    // The buy rises by one per point while the sell stays flat: pricesOf(3, 100) has buys 100, 101
    // and 102. The day is a "0" followed by one digit, so the dates are well formed for up to nine
    // points.
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"identifier", i}, {"date", "2026-12-0" + QString::number(i + 1)}, {"buy", buy + i}, {"sell", buy}});
    return out;
}

// "switch/gold/charts": quotes named `name`, prices, one score, changes.
QJsonObject chartsReply(const QString &name, double buy)
{
    // Three prices, one score and two daily changes: the differing sizes let a test see which part
    // of the charts a later reply replaced.
    return okBody({{"exchangeRates", QJsonArray{rate(name + "-sell"), rate(name + "-buy")}},
                   {"charts", QJsonObject{{"prices", pricesOf(3, buy)},
                                          {"scores", QJsonArray{QJsonObject{{"identifier", 0}, {"type", "buy"}, {"buy", 5}}}},
                                          {"changes", QJsonObject{{"daily", pricesOf(2, 1)}}}}}});
}

// Has neither scores nor changes nor quotes, so whatever of those the state still holds after this
// reply was kept from an earlier one.
QJsonObject priceReply(int count, double buy)
{
    return okBody({{"charts", QJsonObject{{"prices", pricesOf(count, buy)}}}});
}

// Returns -1 when there are no charts, no prices, an empty series or no buy in the first point, a
// value outside the positive prices used here.
double firstBuy(const GoldAccountState &s)
{
    return s.charts() && s.charts()->prices && !s.charts()->prices->isEmpty()
        ? s.charts()->prices->first().buy.value_or(-1) : -1;
}

} // namespace

class TestGoldAccountState : public QObject
{
    Q_OBJECT

    FakeGoldServer server;
    fakes::FakeSecureSettings storage;

    // The order of the candidates counts: with nothing stored, the first one becomes the linked
    // account. The default balance of 12.5 is chosen for the bars checked in
    // homeLoadAppliesTheReply().
    std::unique_ptr<GoldAccountState> stateOf(const QString &gold, QStringList candidates, double balance = 12.5)
    {
        QList<AccountId> ids;
        for (const QString &c : candidates)
            ids.append(idOf(c));
        // The state works on the fixture's own server and storage, so a test can queue replies or
        // set hold after the state is built and still reach it.
        return std::make_unique<GoldAccountState>(GoldStatePorts{server, storage}, account(gold, balance), ids);
    }

private Q_SLOTS:
    void init()
    {
        // A fresh server drops the log, the queued replies, the held answers and the hold flag
        // together. A leftover reply would otherwise answer the first request of the next test.
        server = FakeGoldServer();
        storage.values.clear();
        storage.reads.clear();
    }

    void restoresTheStoredLinkedAccount()
    {
        // The key is "GOLD_" plus the gold account number. The stored account is the second
        // candidate, so the check below cannot pass through the fallback to the first.
        storage.values.insert("GOLD_" + kGold21North, kRialNorth2);
        auto state = stateOf(kGold21North, {kRialNorth, kRialNorth2});
        // The restore is not awaited by the test, so pending events are run before its result is
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(state->linkedAccountValue(), kRialNorth2);
        // Compares the whole list, so a second read or a read under another key fails too.
        QCOMPARE(storage.reads, QStringList({"GOLD_" + kGold21North}));
    }

    void homeLoadAppliesTheReply()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        // Set before the load, because the request takes the period from the state at the time it
        // is sent.
        state->setChartFilter(GoldChartPeriod::weekly);
        server.reply("POST", "switch/gold/home", homeReply("A"));
        const std::optional<GoldDashboard> loaded = QCoro::waitFor(state->loadGoldHome(true));
        QCOMPARE(server.calls(), QStringList({"POST switch/gold/home"}));
        const QJsonObject body = *server.sent.first().data;
        QCOMPARE(body.value("firstLoad").toBool(), true);
        QCOMPARE(body.value("chartFilter").toString(), QString("weekly"));
        // The request is put as a sale of gold: the linked account is credited and the gold
        // account debited.
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kRialNorth);
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kGold21North);
        // The first rate sells gold into the linked account, the last buys it.
        QCOMPARE(sellName(*state), QString("A-sell"));
        QCOMPARE(state->sellQuote()->debitAccountId->value, std::optional<QString>(kGold21North));
        QCOMPARE(state->sellQuote()->creditAccountId->value, std::optional<QString>(kRialNorth));
        QCOMPARE(state->buyQuote()->name, std::optional<QString>("A-buy"));
        QCOMPARE(state->buyQuote()->debitAccountId->value, std::optional<QString>(kRialNorth));
        QCOMPARE(state->buyQuote()->creditAccountId->value, std::optional<QString>(kGold21North));
        QCOMPARE(state->items()->size(), 1);
        QCOMPARE(state->charts()->prices->size(), 1);
        QVERIFY(!state->isLoading());
        QVERIFY(!state->isChartLoading());
        QVERIFY(loaded);
        QCOMPARE(loaded->news->first().id, QString("A-news"));
        // 12.5 g: one 8 g and four 1 g bars.
        QCOMPARE(state->bars().size(), 2);
        // Bars are listed from small to large, so the 1 g bars come before the 8 g one. They add
        // up to 4 × 1 + 1 × 8 = 12 g, and the remaining half gram gives no bar.
        QCOMPARE(state->bars().at(0).count, 4);
        QCOMPARE(state->bars().at(1).count, 1);
    }

    // Replies carry no request identity: only the answer to the latest
    // request counts, in whichever order they arrive.
    void lateRepliesAreDropped_data()
    {
        QTest::addColumn<bool>("latestFirst");
        QTest::newRow("older reply arrives last") << true;
        QTest::newRow("older reply arrives first") << false;
    }
    void lateRepliesAreDropped()
    {
        QFETCH(bool, latestFirst);
        auto state = stateOf(kGold21North, {kRialNorth});
        QCoreApplication::processEvents();
        // From here on an answer waits for release(). The replies are still matched by request
        // order, so "old" belongs to the first load however the answers are released.
        server.hold = true;
        server.reply("POST", "switch/gold/home", homeReply("old"));
        server.reply("POST", "switch/gold/home", homeReply("new"));
        // Starts out filled, unlike newResult, so that the empty value checked at the end proves
        // that the callback ran and delivered nothing for the dropped reply.
        std::optional<GoldDashboard> oldResult{GoldDashboard()};
        std::optional<GoldDashboard> newResult;
        // Connected and not waited for: waitFor() would block on the held answer, and the second
        // load has to start while the first is pending.
        QCoro::connect(state->loadGoldHome(true), state.get(), [&](std::optional<GoldDashboard> d) { oldResult = d; });
        QCoro::connect(state->loadGoldHome(false), state.get(), [&](std::optional<GoldDashboard> d) { newResult = d; });
        // Both requests must be in the held list before the test releases one by index, as
        // release() uses a checked at().
        QTRY_COMPARE(server.held.size(), std::size_t(2));
        if (latestFirst) {
            server.release(1);
            QCOMPARE(sellName(*state), QString("new"  "-sell"));
            server.release(0);
        } else {
            server.release(0);
            QVERIFY(state->isLoading()); // still waiting for the latest
            // The older answer has arrived but left no trace: no quote is held until the latest
            // one comes in.
            QCOMPARE(sellName(*state), QString());
            server.release(1);
        }
        QCOMPARE(sellName(*state), QString("new-sell"));
        QCOMPARE(state->items()->first().id, std::optional<QString>("new"));
        QVERIFY(!oldResult);
        QVERIFY(newResult);
        QVERIFY(!state->isLoading());
    }

    void failureKeepsValues_data()
    {
        QTest::addColumn<QJsonObject>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << refusedBody("GOLD_01", "Gold prices are not available") << "Gold prices are not available";
        QTest::newRow("transport failure") << QJsonObject{{"status", -1}, {"messages", QJsonArray{"No internet connection"}}}
                                           << "No internet connection";
    }
    void failureKeepsValues()
    {
        QFETCH(QJsonObject, failure);
        QFETCH(QString, text);
        auto state = stateOf(kGold21North, {kRialNorth});
        server.reply("POST", "switch/gold/home", homeReply("A"));
        // The three replies are used up in this order by the three loads below: success, failure,
        // success.
        server.reply("POST", "switch/gold/home", failure);
        server.reply("POST", "switch/gold/home", homeReply("B"));
        QVERIFY(QCoro::waitFor(state->loadGoldHome(true)));
        // Created after the first load, so it counts the changes of the failing load alone.
        QSignalSpy loading(state.get(), &GoldAccountState::isLoadingChanged);
        QVERIFY(!QCoro::waitFor(state->loadGoldHome(false)));
        // Nothing spins: both flags are off, the held values stay, the text says why.
        QVERIFY(!state->isLoading());
        QVERIFY(!state->isChartLoading());
        // Two changes are the flag going on and off again; a failure that left it on would give
        // one.
        QCOMPARE(loading.size(), 2);
        QCOMPARE(sellName(*state), QString("A-sell"));
        QCOMPARE(state->items()->first().id, std::optional<QString>("A"));
        QCOMPARE(state->errorText(), text);
        // The next load recovers and clears the text.
        QVERIFY(QCoro::waitFor(state->loadGoldHome(false)));
        QCOMPARE(sellName(*state), QString("B-sell"));
        QCOMPARE(state->errorText(), QString());
    }

    void choosingALinkedAccountStoresAndReloads()
    {
        auto state = stateOf(kGold21North, {kRialNorth, kRialNorth2});
        // Lets the restore finish first, so that it cannot overwrite the account chosen below.
        QCoreApplication::processEvents();
        QCOMPARE(state->linkedAccountValue(), kRialNorth);
        server.reply("POST", "switch/gold/home", homeReply("A"));
        // Waits for the store and the reload together: both the stored value and the request are
        // checked right after it.
        QCoro::waitFor(state->chooseLinkedAccount(idOf(kRialNorth2)));
        QCOMPARE(storage.values.value("GOLD_" + kGold21North), kRialNorth2);
        QCOMPARE(server.calls(), QStringList({"POST switch/gold/home"}));
        QCOMPARE(server.sent.first().data->value("creditAccountId").toObject().value("value").toString(), kRialNorth2);
        // The reload after a choice is not a first load, unlike the initial request of a page.
        QCOMPARE(server.sent.first().data->value("firstLoad").toBool(), false);
        QCOMPARE(state->sellQuote()->creditAccountId->value, std::optional<QString>(kRialNorth2));
    }

    void noCandidatesLeaveTheLinkedAccountEmpty()
    {
        // 1244 g read as ounces: 40.
        auto state = stateOf(kGold24North, {}, 40 * 31.1);
        // The refusal makes sure that nothing in the reply could supply the bars checked below.
        server.reply("POST", "switch/gold/home", refusedBody("X", "No"));
        QCoro::waitFor(state->loadGoldHome(false));
        QCOMPARE(state->linkedAccountValue(), QString());
        // The bars come from the balance, whatever the reply: 40 oz in ounces.
        QCOMPARE(state->bars().size(), 2);
        // The amounts add up to the whole balance: 1244 / 31.1 = 40 = 8 + 32, again with the
        // smaller bar first.
        QCOMPARE(state->bars().at(0).amount, 8.0);
        QCOMPARE(state->bars().at(1).amount, 32.0);
    }

    void copyRestoresAgain()
    {
        storage.values.insert("GOLD_" + kGold21North, kRialNorth2);
        auto state = stateOf(kGold21North, {kRialNorth, kRialNorth2});
        QCoreApplication::processEvents();
        // No home reply is queued, so the reload gets the fake's failure answer; the choice has to
        // hold all the same. It also replaces the stored kRialNorth2, which the copy must not come
        // back with.
        QCoro::waitFor(state->chooseLinkedAccount(idOf(kRialNorth)));
        // copy() returns a plain pointer that the caller owns, so it goes into a unique_ptr at
        // once.
        std::unique_ptr<GoldAccountState> copied(state->copy());
        QCoreApplication::processEvents();
        QCOMPARE(copied->goldAccountValue(), kGold21North);
        QCOMPARE(copied->linkedAccountValue(), kRialNorth);
        QVERIFY(!copied->sellQuote());
    }

    void chartsRefreshTakesQuotesAndCharts()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        // The home reply is named "H" and the charts reply "C", so the checks below can tell which
        // of the two a quote, an item or a news entry came from.
        server.reply("POST", "switch/gold/home", homeReply("H"));
        QVERIFY(QCoro::waitFor(state->loadGoldHome(true)));
        server.reply("POST", "switch/gold/charts", chartsReply("C", 100));
        QCoro::waitFor(state->refreshGoldCharts());
        const QJsonObject body = *server.sent.last().data;
        QVERIFY(!body.contains("firstLoad"));
        QVERIFY(!body.contains("chartFilter")); // no period set
        // The currency is the gold account's own, "21G", taken from its number by account().
        QCOMPARE(body.value("amount").toObject().value("currency").toString(), QString("21G"));
        QCOMPARE(sellName(*state), QString("C-sell"));
        QCOMPARE(state->sellQuote()->creditAccountId->value, std::optional<QString>(kRialNorth));
        QCOMPARE(state->charts()->scores->size(), 1);
        QCOMPARE(firstBuy(*state), 100.0);
        // Items and news are the home's.
        QCOMPARE(state->items()->first().id, std::optional<QString>("H"));
        QCOMPARE(state->news()->first().id, QString("H-news"));
        QVERIFY(!state->isLoading());
        QVERIFY(!state->isChartLoading());
    }

    void periodReloadReplacesOnlyThePrices()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        // Charts have to be held before a period reload: without them reloadPriceChart() sends
        // nothing, as periodReloadWithoutChartsSendsNothing() checks.
        server.reply("POST", "switch/gold/charts", chartsReply("C", 100));
        QCoro::waitFor(state->refreshGoldCharts());
        state->setChartFilter(GoldChartPeriod::daily);
        // Five points from 300 against the three from 100 already held, so both the size and the
        // first buy show the replacement.
        server.reply("POST", "switch/gold/chart", priceReply(5, 300));
        QSignalSpy chartLoading(state.get(), &GoldAccountState::isChartLoadingChanged);
        QCoro::waitFor(state->reloadPriceChart());
        QCOMPARE(server.calls().last(), QString("POST switch/gold/chart"));
        const QJsonObject body = *server.sent.last().data;
        QCOMPARE(body.value("chartFilter").toString(), QString("daily"));
        QVERIFY(!body.contains("amount"));
        QCOMPARE(state->charts()->prices->size(), 5);
        QCOMPARE(firstBuy(*state), 300.0);
        QCOMPARE(state->charts()->scores->size(), 1);
        // The two daily points come from the charts reply, as the price reply has no changes.
        QCOMPARE(state->charts()->changes->value("daily").size(), 2);
        QCOMPARE(sellName(*state), QString("C-sell"));
        QCOMPARE(chartLoading.size(), 2);
        QVERIFY(!state->isChartLoading());
    }

    // The closing prices keep the order the server writes its periods in.
    void closingPricesInTheServersOrder()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        // Sent as text because a QJsonObject sorts its keys and would lose the order under test.
        // The periods are written neither alphabetically nor by length, so neither sorting could
        // produce the expected titles by chance.
        server.replyText("POST", "switch/gold/charts", QStringLiteral(R"({"status": {"result": "SUCCESSFUL", "message": {"code": "0"}},
            "charts": {"prices": [], "changes": {
              "yearly": [{"identifier": 0, "date": "2026", "buy": 5}],
              "weekly": [{"identifier": 0, "date": "2026-12-07", "buy": 4}],
              "daily": [{"identifier": 0, "date": "2026-12-14", "buy": 3}],
              "monthly": [{"identifier": 0, "date": "2026-12", "buy": 2}]}}})"));
        QCoro::waitFor(state->refreshGoldCharts());
        QVERIFY(state->charts());
        QStringList titles;
        // The order is passed separately, as changesOrder beside the changes themselves.
        for (const GoldClosingRow &row : goldClosingRows(state->charts()->changes, "en", state->charts()->changesOrder))
            titles << row.title;
        QCOMPARE(titles, (QStringList{"Yearly", "Weekly", "Daily", "Monthly"}));
    }

    void periodReloadWithoutChartsSendsNothing()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        // The refusal leaves the state without charts, which is the case under test.
        server.reply("POST", "switch/gold/charts", refusedBody("X", "No"));
        QCoro::waitFor(state->refreshGoldCharts());
        // Counted after the refused request, so the comparison below covers the reload alone.
        const qsizetype sent = server.sent.size();
        QCoro::waitFor(state->reloadPriceChart());
        QCOMPARE(server.sent.size(), sent);
        QVERIFY(!state->isChartLoading());
    }

    // Only the reply to the latest charts or price request is applied,
    // whichever arrives last.
    void lateChartRepliesAreDropped_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<bool>("latestFirst");
        QTest::newRow("older period, latest first") << "chart" << true;
        QTest::newRow("older period, latest last") << "chart" << false;
        QTest::newRow("older full charts, latest first") << "charts" << true;
        QTest::newRow("older full charts, latest last") << "charts" << false;
    }
    void lateChartRepliesAreDropped()
    {
        QFETCH(QString, older);
        QFETCH(bool, latestFirst);
        auto state = stateOf(kGold21North, {kRialNorth});
        // The base series starts at 100, the older reply at 200 and the latest at 400, so the
        // first buy tells which one is applied.
        server.reply("POST", "switch/gold/charts", chartsReply("C", 100));
        QCoro::waitFor(state->refreshGoldCharts());
        // Set after the base load, whose waitFor() would otherwise never return.
        server.hold = true;
        // Replies are queued by path: for an older period both share the "switch/gold/chart" queue
        // and must go in oldest first, while full charts have a queue of their own.
        if (older == "chart")
            server.reply("POST", "switch/gold/chart", priceReply(2, 200));
        else
            server.reply("POST", "switch/gold/charts", chartsReply("old", 200));
        server.reply("POST", "switch/gold/chart", priceReply(4, 400));
        if (older == "chart")
            QCoro::connect(state->reloadPriceChart(), state.get(), [] {});
        else
            QCoro::connect(state->refreshGoldCharts(), state.get(), [] {});
        // The older request must be held before the next one starts, which fixes it at index 0 and
        // the latest at index 1.
        QTRY_COMPARE(server.held.size(), std::size_t(1));
        QCoro::connect(state->reloadPriceChart(), state.get(), [] {});
        QTRY_COMPARE(server.held.size(), std::size_t(2));
        if (latestFirst) {
            server.release(1);
            server.release(0);
        } else {
            server.release(0);
            QVERIFY(state->isChartLoading()); // still waiting for the latest
            // Still the base series: the older answer has been dropped and the latest is not in
            // yet.
            QCOMPARE(firstBuy(*state), 100.0);
            server.release(1);
        }
        QCOMPARE(firstBuy(*state), 400.0);
        QCOMPARE(state->charts()->prices->size(), 4);
        // In the full charts rows the dropped reply carries quotes named "old", so this also shows
        // that its quotes were left out along with its prices.
        QCOMPARE(sellName(*state), QString("C-sell"));
        QVERIFY(!state->isChartLoading());
    }

    void homeReplyKeepsAPeriodChosenMeanwhile()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        server.reply("POST", "switch/gold/charts", chartsReply("C", 100));
        QCoro::waitFor(state->refreshGoldCharts());
        server.hold = true;
        server.reply("POST", "switch/gold/home", homeReply("H"));
        server.reply("POST", "switch/gold/chart", priceReply(4, 400));
        QCoro::connect(state->loadGoldHome(false), state.get(), [](std::optional<GoldDashboard>) {});
        QTRY_COMPARE(server.held.size(), std::size_t(1));
        QCoro::connect(state->reloadPriceChart(), state.get(), [] {});
        QTRY_COMPARE(server.held.size(), std::size_t(2));
        // The price answer comes in first and the home answer last. The home reply then has to set
        // its quotes, yet its own price of 1 must not replace the series of the period requested
        // after it.
        server.release(1);
        server.release(0);
        QCOMPARE(sellName(*state), QString("H-sell"));
        QCOMPARE(firstBuy(*state), 400.0);
    }

    void chartFailuresRecover_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("charts") << "switch/gold/charts";
        QTest::newRow("price") << "switch/gold/chart";
    }
    void chartFailuresRecover()
    {
        QFETCH(QString, path);
        auto state = stateOf(kGold21North, {kRialNorth});
        server.reply("POST", "switch/gold/charts", chartsReply("C", 100));
        QCoro::waitFor(state->refreshGoldCharts());
        // The base reply is already used up, so this refusal is next in line for either path.
        server.reply("POST", path, refusedBody("GOLD_02", "Charts are not available"));
        if (path.endsWith("charts"))
            QCoro::waitFor(state->refreshGoldCharts());
        else
            QCoro::waitFor(state->reloadPriceChart());
        // Nothing spins; the held series and quotes stay; the text says why.
        QVERIFY(!state->isLoading());
        QVERIFY(!state->isChartLoading());
        QCOMPARE(firstBuy(*state), 100.0);
        QCOMPARE(state->charts()->scores->size(), 1);
        QCOMPARE(sellName(*state), QString("C-sell"));
        QCOMPARE(state->errorText(), QString("Charts are not available"));
        // Recovery goes through the price chart in both rows, so a failed full charts request must
        // not block a later period reload.
        server.reply("POST", "switch/gold/chart", priceReply(2, 250));
        QCoro::waitFor(state->reloadPriceChart());
        QCOMPARE(firstBuy(*state), 250.0);
        QCOMPARE(state->errorText(), QString());
    }

    void closedWhileLoading()
    {
        auto state = stateOf(kGold21North, {kRialNorth});
        QCoreApplication::processEvents();
        server.hold = true;
        server.reply("POST", "switch/gold/home", homeReply("A"));
        QCoro::connect(state->loadGoldHome(true), state.get(), [](std::optional<GoldDashboard>) {});
        QTRY_COMPARE(server.held.size(), std::size_t(1));
        // The load is suspended on the held answer at this point, so the state is destroyed in the
        // middle of its own request. It is also the context object of the connection above.
        state.reset();
        // There is no comparison after this: the test passes if the resumed coroutine ends without
        // a crash.
        server.release(0); // resumes without touching the gone state
    }
};

#include "zivra_test_main.h"
// The tests need an event loop for the waits and processEvents(), but no window system.
QTEST_GUILESS_MAIN(TestGoldAccountState)
#include "tst_gold_account_state.moc"
