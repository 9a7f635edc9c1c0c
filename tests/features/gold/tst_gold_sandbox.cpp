// The gold services of the sandbox through the real API client: the
// configuration with both karats, a gold account's home and its linked
// account, a refused home, and withdrawal orders placed, refused at the
// closed branch and listed under their day.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_gold_services.h"
#include "gold_account_state.h"
#include "gold_rules.h"

#include "payment_responses.h"

#include "fakes/core_fakes.h"

#include "account_filters.h"
#include "app_accounts_cache.h"
#include "transfer_records.h"
#include "api_response.h"
#include "device_info.h"
#include "history_list_controller.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;

namespace {

// The seeded weight is read by the tests that run before the trades. The trades themselves leave
// the account one gram lower.
const QString kGold = QStringLiteral("402001234521GGI21006");     // 1249 g, north
const QString kBranchGold = QStringLiteral("101001234521GGI21001"); // branch without an area
const QString kRefused = QStringLiteral("101001234524GGI24001");   // its home is refused
const QString kSavings = QStringLiteral("4040012345YERCUCC005");   // north, gold service
const QString kAden = QStringLiteral("3010012345YERCUCI002");      // south, gold service
const QString kOtherGold = QStringLiteral("402023456721GGI21002");  // another customer's 21 karats

// Handed to HistoryListController as its way to reach the server, so the history tests go through
// the same signed-in API client as the rest. Path and query are taken by value because a coroutine
// keeps its parameters in its own frame, and they must outlive the suspension at co_await.
QCoro::Task<HistoryReply> historyRequest(QString path, HistoryQuery query)
{
    QJsonObject data;
    // QJsonObject::insert replaces an existing key, so a key repeated in the query would go out
    // once with its last value.
    for (const auto &[key, value] : query)
        data.insert(key, value);
    const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("GET"), std::move(path), data);
    // HistoryReply carries text rather than a parsed object, so the body is written back to
    // compact JSON next to the status of the reply.
    co_return HistoryReply{reply.status, QJsonDocument(reply.body).toJson(QJsonDocument::Compact)};
}

// Returns a copy of the matching account, or a default Account when the number is not listed. Such
// an account has no id, so a caller must test the id before reading through it.
Account accountNamed(const QList<Account> &accounts, const QString &number)
{
    for (const Account &a : accounts) {
        // The id is tested before its value is read, and an id without a value equals no number,
        // so incomplete accounts are passed over.
        if (a.id && a.id->value == number)
            return a;
    }
    return Account();
}

} // namespace

// All slots share one sandbox process and one signed-in session, and Qt Test runs them in the
// order of declaration. What a slot changes on the server stays for the next ones: the trades and
// orders come after the checks of the seeded home, and the slot that opens an account stays last.
class TestGoldSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    // Members are destroyed in reverse order, so the sandbox process declared above outlives the
    // storage, the directory and the server port.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    AppGoldServer m_server;
    fakes::FakeSecureSettings m_settings;
    // A snapshot taken once in initTestCase. Its balances do not follow the trades, so a test that
    // needs the current figure asks balanceOf, and one that needs a new account fetches the list
    // again.
    QList<Account> m_accounts;
    GoldConfig m_config;

    // Places a withdrawal from kGold and returns the raw reply, so a refusal comes back like a
    // success and the caller tells them apart with ApiResponse::fromJson. Only the branch and the
    // weight vary between calls.
    QJsonObject order(const QString &branch, double grams)
    {
        GoldWithdrawalRequest request;
        AccountId id;
        id.value = kGold;
        id.displayValue = kGold;
        request.debitAccountId = id;
        CurrencyAmount amount;
        amount.amount = grams;
        // The currency of a gold amount is the id of its karat, the same "21G" that the
        // configuration lists first, which makes the amount a weight in grams.
        amount.currency = QStringLiteral("21G");
        request.amount = amount;
        request.branchId = branch;
        request.remarks = QStringLiteral("For the wedding");
        return run(m_server.send(QStringLiteral("POST"), QStringLiteral("switch/gold"), request.toJson()));
    }

    double balanceOf(const QString &account)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + account)
            .value(QStringLiteral("balance"))
            .toDouble();
    }

    static AccountId idOf(const QString &number)
    {
        AccountId id;
        id.value = number;
        id.displayValue = number;
        return id;
    }

    // Prepares, reads back and confirms a trade; the confirmation's reply.
    ApiResponse trade(const QString &debit, const QString &credit, double grams)
    {
        // The amount is in grams of 21 karats whichever way the trade goes. trade(kSavings, kGold,
        // 2) therefore asks for 2 g paid in rials, not for 2 rials' worth of gold.
        ExchangeTransfer transfer;
        transfer.debitAccount = idOf(debit);
        transfer.creditAccount = idOf(credit);
        // The fee account is the rial savings account even when the debit is gold, so a transfer
        // of gold changes the gold balance by the traded grams alone.
        transfer.feeAccount = idOf(kSavings);
        CurrencyAmount amount;
        amount.amount = grams;
        amount.currency = QStringLiteral("21G");
        transfer.amount = amount;
        const QJsonObject created = run(m_server.send(QStringLiteral("POST"), QStringLiteral("switch/gold"), transfer.toJson()));
        const QString id = created.value(QStringLiteral("paymentId")).toString();
        // Without a payment id there is nothing to read or confirm. The reply to the creation is
        // returned as it is, so the caller sees the server's own message.
        if (id.isEmpty())
            return ApiResponse::fromJson(created);
        const QJsonObject read = run(m_server.send(QStringLiteral("GET"), QStringLiteral("switch/gold/") + id, std::nullopt));
        const ExchangeTransfer prepared = ExchangeTransfer::fromJson(read);
        // The payment read back must carry the id just created. Otherwise the trade stops before
        // any PATCH, and the error returned fails a caller that expects success.
        if (prepared.id != id)
            return ApiResponse::unknownError();
        // The PATCH has no body: the id in the path alone names the payment to confirm.
        const ApiResponse confirmed = ApiResponse::fromJson(
            run(m_server.send(QStringLiteral("PATCH"), QStringLiteral("switch/gold/") + id, std::nullopt)));
        // Confirmed once only.
        const ApiResponse again = ApiResponse::fromJson(
            run(m_server.send(QStringLiteral("PATCH"), QStringLiteral("switch/gold/") + id, std::nullopt)));
        // The second PATCH has to be refused. If it succeeds, the first result is replaced by an
        // unknown error, so a payment that can be confirmed twice fails the test even though its
        // first confirmation went well.
        return again.isSuccess() ? ApiResponse::unknownError() : confirmed;
    }

private Q_SLOTS:
    // The order matters: the process runs before a setup is built for it, the client is set up
    // before the sign-in, and the configuration and accounts are fetched in the signed-in session.
    // A failed QVERIFY here makes Qt Test skip the test slots, so they do not run on an empty
    // configuration.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        // The headers are added to the setup before setUpApiClient receives it below.
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
        m_config = GoldConfig::fromJson(run(m_server.send(QStringLiteral("GET"), QStringLiteral("switch/gold/config"), std::nullopt)));
        m_accounts = run(m_server.fetchAccounts());
    }

    void configurationOffersBothKarats()
    {
        // A failed QVERIFY leaves the slot, so the list is dereferenced below only when the
        // configuration has one.
        QVERIFY(m_config.goldTypes);
        QCOMPARE(m_config.goldTypes->size(), 2);
        QCOMPARE(m_config.goldTypes->at(0).id, QString("21G"));
        // The apostrophe and the ampersand are looked for as plain characters; a text that arrived
        // with an escaped form such as &amp; would not match.
        QVERIFY(m_config.term->contains(QString("bank's vaults & priced")));
        // The disabled service speaks of the south to southern accounts.
        const auto north = goldTypeServicesOf(accountNamed(m_accounts, kGold), m_config);
        QVERIFY(north);
        // The last service is listed but switched off, and its message tells the customer why.
        // goldTypeServicesOf gives the northern wording for a northern account, while the southern
        // wording is read from southGoldTypes directly.
        QCOMPARE(north->last().enabled, 0);
        QCOMPARE(north->last().message->value("en"), QString("Gold gifts open soon"));
        QCOMPARE(m_config.southGoldTypes->at(0).services->last().message->value("en"),
                 QString("Gold gifts are not offered in the south yet"));
        // 24 karats are not withdrawn.
        for (const OptionItem &service : *m_config.goldTypes->at(1).services)
            QVERIFY(service.id != QLatin1String("withdraw"));
        QCOMPARE(m_config.featuresTitleIn("ar").isEmpty(), false);
    }

    void goldAccountsAndLinkedCandidates()
    {
        const QList<Account> gold = goldAccountsOf(m_accounts, m_config);
        QStringList numbers;
        for (const Account &a : gold)
            numbers << a.id->value.value_or(QString());
        // The test asks for these three numbers and not for an exact list, so further gold
        // accounts in the sandbox's data do not break it. On failure the numbers found are
        // printed.
        QVERIFY2(numbers.contains(kGold) && numbers.contains(kBranchGold) && numbers.contains(kRefused),
                 qPrintable(numbers.join(' ')));
        const Account held = accountNamed(m_accounts, kGold);
        // Comparing with an optional makes a missing balance fail as well, instead of reading it
        // as some default figure.
        QCOMPARE(held.id->balance->amount, std::optional<double>(1249.0));
        // Only the northern rial account with the gold service links it,
        // never the southern one.
        const QList<AccountId> candidates = linkedCandidatesOf(held, m_accounts);
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.first().value, std::optional<QString>(kSavings));
        // Asked for a rial account instead of a gold one, the candidates come down to that account
        // itself.
        const QList<AccountId> south = linkedCandidatesOf(accountNamed(m_accounts, kAden), m_accounts);
        QCOMPARE(south.size(), 1);
        QCOMPARE(south.first().value, std::optional<QString>(kAden));
    }

    void homeLoadsPricesAndBars()
    {
        const Account held = accountNamed(m_accounts, kGold);
        // The candidates passed in hold kSavings alone, which is why the state is expected to have
        // it as the linked account after loading.
        GoldAccountState state(GoldStatePorts{m_server, m_settings}, held, linkedCandidatesOf(held, m_accounts),
                               goldTypeServicesOf(held, m_config));
        // The period is set before the load, so the first load already runs with the weekly
        // filter.
        state.setChartFilter(GoldChartPeriod::weekly);
        const std::optional<GoldDashboard> loaded = run(state.loadGoldHome(true));
        // An empty result means the load failed, and the message shows the state's own error text.
        // The checks below read through pointers that a failed load need not have filled.
        QVERIFY2(loaded, qPrintable(state.errorText()));
        QCOMPARE(state.linkedAccountValue(), kSavings);
        QVERIFY(state.sellQuote() && state.buyQuote());
        // One gram of 21 karats in the north: the bank pays less than it asks.
        const double sell = state.sellQuote()->convert().amount.value_or(0);
        const double buy = state.buyQuote()->convert().amount.value_or(0);
        // A quote without an amount was read as 0 and fails the lower bound here. The range is
        // wide enough for prices to differ a little, but it keeps the sell price strictly under
        // the buy price.
        QVERIFY2(sell > 40000 && sell < buy && buy < 43000, qPrintable(QString("%1 %2").arg(sell).arg(buy)));
        QCOMPARE(state.charts()->prices->size(), 7);
        QCOMPARE(state.charts()->changes->size(), 5);
        QVERIFY(!state.items()->isEmpty());
        QVERIFY(!loaded->news->isEmpty());
        QCOMPARE(loaded->wallets->size(), 1);
        // 1249 g: 1000, 200, 40, 8 and 1.
        QCOMPARE(state.bars().size(), 5);
        QVERIFY(!state.isLoading() && !state.isChartLoading());
    }

    // The failing path has to clear both loading flags, the home's and the chart's, as the
    // successful one does. A flag left set would show the page as loading for good, next to the
    // error text that came from the server.
    void refusedHomeKeepsNothingSpinning()
    {
        const Account held = accountNamed(m_accounts, kRefused);
        GoldAccountState state(GoldStatePorts{m_server, m_settings}, held, linkedCandidatesOf(held, m_accounts));
        QVERIFY(!run(state.loadGoldHome(true)));
        QCOMPARE(state.errorText(), QString("Gold prices are not available for this account now"));
        QVERIFY(!state.isLoading() && !state.isChartLoading());
    }

    void tradesMoveBalances()
    {
        // The balances are read first and the checks compare with them, so the test does not
        // depend on the seeded figures.
        const double gold = balanceOf(kGold);
        const double savings = balanceOf(kSavings);
        // A purchase with rials, then a transfer to another customer's gold.
        const ApiResponse bought = trade(kSavings, kGold, 2);
        QVERIFY2(bought.isSuccess(), qPrintable(bought.errorMessage()));
        QCOMPARE(balanceOf(kGold), gold + 2);
        // Two grams at more than 42000 rials each take over 84000 from the savings account, which
        // pays both the price and the fee.
        QVERIFY(balanceOf(kSavings) < savings - 2 * 42000);
        const ApiResponse sent = trade(kGold, kOtherGold, 3);
        QVERIFY2(sent.isSuccess(), qPrintable(sent.errorMessage()));
        // Two grams came in and three went out, so the account stands one gram under its start.
        QCOMPARE(balanceOf(kGold), gold - 1);
        // More than the balance never goes.
        QVERIFY(!trade(kGold, kOtherGold, 5000).isSuccess());
        // The refusal alone would not show that nothing moved, so the balance is read again and
        // must be unchanged.
        QCOMPARE(balanceOf(kGold), gold - 1);
    }

    void ordersArePlacedRefusedAndListed()
    {
        const QJsonObject placed = order(QStringLiteral("405"), 5);
        const ApiResponse reply = ApiResponse::fromJson(placed);
        QVERIFY2(reply.isSuccess(), qPrintable(reply.errorMessage()));
        // A placed order must also come with a text for the customer, not only with a success
        // status.
        QVERIFY(!reply.status->message->detail.value_or(QString()).isEmpty());
        const ApiResponse closed = ApiResponse::fromJson(order(QStringLiteral("426"), 5));
        QVERIFY(!closed.isSuccess());
        QCOMPARE(closed.errorMessage(), QString("This branch does not take gold orders"));
        // One gram more than the seeded 1249, so it is above the balance even without the gram
        // lost in the trades.
        const ApiResponse tooMuch = ApiResponse::fromJson(order(QStringLiteral("405"), 1250));
        QVERIFY(!tooMuch.isSuccess());

        HistoryListController history(HistoryKind::GoldOrder, historyRequest);
        history.setAccount(kGold);
        history.loadPage(0, 20, true);
        // The page loads asynchronously, so the check is repeated while the event loop runs until
        // the state arrives or the wait times out.
        QTRY_COMPARE(history.pageState(), PageState::Success);
        const QList<HistoryDayGroup> days = history.dayGroups();
        // At least two groups are needed for the first and the last day below to be different
        // ones.
        QVERIFY(days.size() >= 2);
        // The new order under today, the seeded one under its own day.
        QCOMPARE(days.first().date.date(), QDate::currentDate());
        // The rows are QVariants. If one held another type, value would return a default request,
        // and the comparison of its branch would fail.
        const GoldWithdrawalRequest newest = days.first().transactions.first().value<GoldWithdrawalRequest>();
        QCOMPARE(newest.branchId, std::optional<QString>("405"));
        // Five grams at branch 405 as the newest row also shows that the refused orders, the one
        // at 426 and the one for 1250 g, were not listed ahead of it.
        QCOMPARE(newest.amount->amount, std::optional<double>(5));
        QCOMPARE(days.last().date.date(), QDate(2026, 12, 1));
        // Another account's orders are not listed.
        HistoryListController other(HistoryKind::GoldOrder, historyRequest);
        // A controller of its own, so no rows of the first account are left in it. The expected
        // state is Empty and not Success, which tells a reply without orders from one that has
        // some.
        other.setAccount(kBranchGold);
        other.loadPage(0, 20, true);
        QTRY_COMPARE(other.pageState(), PageState::Empty);
    }

    // The news feed by pages of "from" and "limit", two days interleaved;
    // the yearly series has no prices.
    void newsPagesAndAnEmptyPeriod()
    {
        // The ids are gathered over all the pages, so an item repeated or lost at a page border
        // shows in the totals after the loop.
        QStringList ids;
        QSet<QString> days;
        for (int from : {0, 20, 25}) {
            const QJsonObject page = run(m_server.send(QStringLiteral("GET"), QStringLiteral("switch/news"),
                                                       QJsonObject{{QStringLiteral("type"), QStringLiteral("gold")},
                                                                   {QStringLiteral("from"), from},
                                                                   {QStringLiteral("limit"), 20}}));
            QVERIFY(ApiResponse::fromJson(page).isSuccess());
            const QJsonArray news = page.value(QStringLiteral("news")).toArray();
            // Of 25 items the first page gives 20, the page from 20 gives the remaining 5, and the
            // page from 25 is a success with none.
            QCOMPARE(news.size(), from == 0 ? 20 : from == 20 ? 5 : 0);
            for (const QJsonValue &item : news) {
                ids << item[QStringLiteral("id")].toString();
                // The first ten characters are the date, so items at different hours of one day
                // count as one day.
                days.insert(item[QStringLiteral("date")].toString().left(10));
                QVERIFY(!item[QStringLiteral("name")][QStringLiteral("ar")].toString().isEmpty());
            }
        }
        QCOMPARE(ids.size(), 25);
        // The set is as large as the list, so no item came on two pages.
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 25);
        QCOMPARE(days.size(), 2);

        QJsonObject body;
        // The qualified call takes the toJson of the base class IdValue instead of the one
        // AccountId would use, so the body carries the id in its plain form.
        body.insert(QStringLiteral("debitAccountId"), idOf(kGold).IdValue::toJson());
        body.insert(QStringLiteral("creditAccountId"), idOf(kSavings).IdValue::toJson());
        body.insert(QStringLiteral("chartFilter"), QStringLiteral("yearly"));
        const QJsonObject yearly = run(m_server.send(QStringLiteral("POST"), QStringLiteral("switch/gold/chart"), body));
        // Success is checked first because a refusal without charts would also read as an array of
        // size 0.
        QVERIFY(ApiResponse::fromJson(yearly).isSuccess());
        QCOMPARE(yearly[QStringLiteral("charts")][QStringLiteral("prices")].toArray().size(), 0);
        // insert replaces the filter and keeps both accounts, so the 7 daily prices show that the
        // empty series belongs to the yearly period and not to the accounts.
        body.insert(QStringLiteral("chartFilter"), QStringLiteral("daily"));
        const QJsonObject daily = run(m_server.send(QStringLiteral("POST"), QStringLiteral("switch/gold/chart"), body));
        QCOMPARE(daily[QStringLiteral("charts")][QStringLiteral("prices")].toArray().size(), 7);
    }

    // Last: it adds an account. A gold account opened from a northern rial
    // account on a branch whose code is not northern trades in the north.
    void openedGoldAccountSharesItsSourcesRegion()
    {
        const QString source = QStringLiteral("1010012345YERSA01001");
        const QJsonObject reply = run(m_server.send(QStringLiteral("PATCH"), QStringLiteral("switch/activateCurrency/") + source,
                                                    QJsonObject{{QStringLiteral("currency"), QStringLiteral("21G")}}));
        QVERIFY(ApiResponse::fromJson(reply).isSuccess());
        // The opening reloads the home, which fills the accounts again.
        forgetCachedAccounts();
        const QList<Account> accounts = run(m_server.fetchAccounts());
        // The new number is the one after kBranchGold, which ends in 001 for the same customer,
        // branch and karat.
        const Account opened = accountNamed(accounts, QStringLiteral("101001234521GGI21002"));
        // accountNamed returns an account without an id when the number is missing, and the id is
        // dereferenced further down.
        QVERIFY(opened.id);
        QVERIFY(isNorthAccount(accountNamed(accounts, source)));
        QVERIFY(isNorthAccount(opened));
        const QList<AccountId> candidates = linkedCandidatesOf(opened, accounts);
        // The rial account it was opened from is not offered as a link; the savings account with
        // the gold service is the only candidate.
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.first().value, std::optional<QString>(kSavings));
        // Gold bought with its source's rials: the branch's currency area
        // lets the two currencies meet.
        const AreasResponse areas = AreasResponse::fromJson(run(m_server.send(QStringLiteral("GET"), QStringLiteral("currencyArea"), std::nullopt)));
        // An empty list is ruled out first, so the verdict below rests on areas the server really
        // sent.
        QVERIFY(areas.areas && !areas.areas->isEmpty());
        QVERIFY(areaAllowsTransfer(areas.areas, *accountNamed(accounts, source).id, *opened.id));
    }
};

#include "zivra_test_main.h"
// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below for the program to link.
QTEST_GUILESS_MAIN(TestGoldSandbox)
#include "tst_gold_sandbox.moc"
