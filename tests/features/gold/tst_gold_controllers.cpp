// The gold pages' controllers over fake ports: the platform's body, the
// tabs' selection and history report, the Home tab's services, the transfer
// page per process with its lookup and the trade it hands to the flow, and
// the withdrawal form with its checks, submission and "Duplicate".

#include "gold_dashboard_controller.h"
#include "gold_platform_controller.h"
#include "gold_port_fakes.h"
#include "gold_tabs_controller.h"
#include "gold_test_accounts.h"
#include "gold_transfer_controller.h"
#include "gold_withdraw_page_controller.h"
#include "gold_withdrawal_controller.h"

#include "process_kinds.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;
using namespace zivra::gold::test;

namespace {

// One entry of the configuration's service list. An empty message is left out altogether, so the
// entry has no "message" key, and the id doubles as the name in both languages.
QJsonObject service(const QString &id, const QString &url, int enabled = 1, const QString &message = {})
{
    QJsonObject s{{"id", id}, {"url", url}, {"name", QJsonObject{{"en", id}, {"ar", id}}}, {"icon", "e8cc"}, {"enabled", enabled}};
    if (!message.isEmpty())
        s.insert("message", QJsonObject{{"en", message}, {"ar", message}});
    return s;
}

// A successful configuration body. Without services, or with an empty array, it offers a single
// purchase service. The order of the karats matters: the platform test expects its offer to name
// the first one, 21G.
QJsonObject config(QJsonArray services = {})
{
    if (services.isEmpty())
        services = QJsonArray{service("buy", "/app/transfer/gold/buy")};
    return okBody({{"services", services},
                   {"goldTypes", QJsonArray{QJsonObject{{"id", "21G"}, {"name", QJsonObject{{"en", "Gold 21"}, {"ar", "21"}}}},
                                            QJsonObject{{"id", "24G"}, {"name", QJsonObject{{"en", "Gold 24"}, {"ar", "24"}}}}}}});
}

// Starts from a plain account and marks it as gold, with the balance in the karat's own unit. The
// unit is read from the number, three characters after the first ten: "402023456721GGI21002" gives
// "21G". The number passed in must therefore have that layout.
Account goldAccount(const QString &number, double balance)
{
    Account a = account(number, balance, {});
    a.isGold = true;
    // The id is optional, and the balance lives inside it, so an account without an id stays
    // without a balance of this kind.
    if (a.id) {
        CurrencyAmount b;
        b.amount = balance;
        b.currency = number.mid(10, 3);
        a.id->balance = b;
    }
    return a;
}

// Two areas that differ in whether they allow exchange. The transfer tests expect a purchase from
// kRialNorth to be quoted for area N and one from kRialSouth to be refused.
AreasResponse areas()
{
    return AreasResponse::fromJson(QJsonObject{{"areas", QJsonArray{
        QJsonObject{{"areaId", "N"}, {"branchCode", "402"}, {"allowExchange", "Y"}, {"allowMultiCurrency", "Y"}},
        QJsonObject{{"areaId", "S"}, {"branchCode", "301"}, {"allowExchange", "N"}, {"allowMultiCurrency", "N"}}}}});
}

// Keeps the event loop running until the condition holds, for work that a controller starts
// without handing back something to await. It gives up after three seconds and returns false, so
// the result has to be checked. QCoro::waitFor, used beside it, waits for a coroutine instead.
bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 3000);
}

} // namespace

// Each test sets up the accounts and replies it needs on the shared fakes, builds a controller
// over their ports, runs its coroutine to the end and then reads both the controller's state and
// what the fakes recorded. Replies and accounts have to be in place before the coroutine starts.
class TestGoldControllers : public QObject
{
    Q_OBJECT

    std::unique_ptr<GoldFakes> f;

private Q_SLOTS:
    // Runs before every test and before every row of a table, so calls, popups and opened routes
    // recorded by one case do not leak into the next. The controllers are locals of the tests and
    // are gone by the time the fakes are replaced.
    void init() { f = std::make_unique<GoldFakes>(); }

    // --- platform ---------------------------------------------------------

    void platformWithoutGoldOffersTheFirstKarat()
    {
        f->server.accounts = {account(kRialNorth, 1000)};
        f->server.reply("GET", "switch/gold/config", config());
        GoldPlatformController platform(f->ports());
        // Runs the event loop until the coroutine has finished, so the state can be read on the
        // next line without polling.
        QCoro::waitFor(platform.initGoldPlatform());
        QCOMPARE(platform.status(), int(PageState::Success));
        // Having no gold account is not an error: the page succeeds, but there are no tabs, and an
        // offer to open an account takes their place.
        QVERIFY(!platform.tabs());
        QVERIFY(platform.hasOffer());
        QCOMPARE(platform.offerText(), QStringLiteral("To open account (Gold 21) please"));
        platform.openOffer();
        // The route ends with the karat's id, 21G, while the text above shows its name, Gold 21.
        QCOMPARE(f->navigator.opened, QStringList{"/app/currency/add/21G"});
    }

    void platformWithGoldMakesTheTabs()
    {
        // One gold account is enough for the tabs to appear in place of the offer.
        f->server.accounts = {account(kRialNorth, 1000), goldAccount(kGold21North, 12.5)};
        f->server.reply("GET", "switch/gold/config", config());
        GoldPlatformController platform(f->ports());
        QCoro::waitFor(platform.initGoldPlatform());
        QVERIFY(platform.tabs());
        // The configuration is fetched once.
        QCoro::waitFor(platform.initGoldPlatform());
        QCOMPARE(f->server.calls().count("GET switch/gold/config"), 1);
    }

    void platformConfigFailureIsAnErrorWithRetry()
    {
        f->server.accounts = {goldAccount(kGold21North, 12.5)};
        // The server answers but refuses, which is a different path from a request that does not
        // get through. Its own message is what the page has to show.
        f->server.reply("GET", "switch/gold/config", refusedBody("DIGX_GOLD", "Gold is closed"));
        GoldPlatformController platform(f->ports());
        QCoro::waitFor(platform.initGoldPlatform());
        QCOMPARE(platform.status(), int(PageState::Error));
        QCOMPARE(platform.errorText(), QStringLiteral("Gold is closed"));
        // The failure is shown in the page itself through errorText(), so a popup as well would
        // report it twice.
        QVERIFY(f->popups.errors().isEmpty());
        QVERIFY(!platform.tabs());
    }

    // --- tabs and the Home tab ---------------------------------------------

    void tabsSelectTheAccountAndFollowTheCarousel()
    {
        f->server.accounts = {account(kRialNorth, 1000), goldAccount(kGold21North, 12.5), goldAccount(kGold24North, 3)};
        f->server.reply("POST", "switch/gold/home", okBody());
        f->server.reply("POST", "switch/gold/home", okBody());
        GoldTabsController tabs(f->ports(), GoldConfig::fromJson(config()));
        // Attached before the accounts are loaded, so the tester also checks the signals the model
        // sends while its rows arrive. A breach fails the running test.
        QAbstractItemModelTester tester(tabs.accounts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(tabs.initGoldHome());
        QCOMPARE(tabs.status(), int(PageState::Success));
        // The rial account is not part of the carousel: of the three accounts the two gold ones
        // are listed.
        QCOMPARE(tabs.accounts()->count(), 2);
        QVERIFY(!tabs.hasOffer());
        QCOMPARE(tabs.headerHeight(), 464);
        // The first gold account is selected without any action by the user, in the order the
        // server gave.
        QCOMPARE(tabs.selectedState()->goldAccountValue(), kGold21North);
        // The History tab's report follows the carousel.
        tabs.setTabIndex(3);
        // Entering the History tab opens the report for the account selected at that moment.
        QCOMPARE(f->reports.opened, QStringList{kGold21North});
        tabs.setCarouselIndex(1);
        QCOMPARE(tabs.selectedState()->goldAccountValue(), kGold24North);
        // With the report already open, a move of the carousel passes it the newly selected
        // account through show rather than leaving the earlier account on view.
        QCOMPARE(f->reports.shown, QStringList{kGold24North});
    }

    void tabsWithoutLinkableAccountAlertAndLeave()
    {
        // A gold account alone is not enough. Trading needs a rial account to pair with it, and
        // the one given here does not qualify.
        f->server.accounts = {account(kRialNoGold, 1000, {}), goldAccount(kGold21North, 12.5)};
        GoldTabsController tabs(f->ports(), GoldConfig::fromJson(config()));
        QCoro::waitFor(tabs.initGoldHome());
        QCOMPARE(f->popups.errors(), QStringList{"You don't have a correct account to trade a golds!"});
        QCOMPARE(f->navigator.backs.size(), 1);
        // The page is on its way out after the alert and the step back, so it stays in Loading and
        // does not turn into a success or an error for a moment.
        QCOMPARE(tabs.status(), int(PageState::Loading));
    }

    void services_data()
    {
        // The popup column is the fake's record of calls joined by commas, so an empty text means
        // that no popup was shown at all. An empty opened column likewise means that no route was
        // opened.
        QTest::addColumn<int>("enabled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("popup");
        // The order of the two numbers is the direction of the trade, from and then to. A purchase
        // pays from the rial account into gold.
        QTest::newRow("buy: linked first") << 1 << "" << false << "/app/transfer/gold/buy" << "/app/transfer/gold/buy/" + kRialNorth + "/" + kGold21North << "";
        // A sale turns the same two accounts round, since the gold account is now the one that is
        // debited.
        QTest::newRow("sell: gold first") << 1 << "" << false << "/app/transfer/gold/sell" << "/app/transfer/gold/sell/" + kGold21North + "/" + kRialNorth << "";
        QTest::newRow("withdraw") << 1 << "" << false << "/app/gold/withdraw" << "/app/gold/withdraw/" + kGold21North << "";
        // A message on an enabled service is shown first, and the route opens after the user
        // confirms it. The next row is the same service with the popup declined.
        QTest::newRow("message then Continue") << 1 << "Read first" << true << "/app/gold/withdraw" << "/app/gold/withdraw/" + kGold21North << "info:Read first";
        QTest::newRow("message not confirmed") << 1 << "Read first" << false << "/app/gold/withdraw" << "" << "info:Read first";
        // The confirm flag is set here on purpose: agreeing must not open a disabled service. The
        // message appears in another kind of popup than the one for enabled services.
        QTest::newRow("disabled with message") << 0 << "Soon" << true << "/app/gift" << "" << "custom";
        // Without a message a disabled service does nothing visible, neither a popup nor a route.
        QTest::newRow("disabled silent") << 0 << "" << true << "/app/gift" << "" << "";
        // An address outside the route table never opens.
        QTest::newRow("outside address") << 1 << "" << false << "https://example.com/gold" << "" << "";
    }
    void services()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, url);
        QFETCH(int, enabled);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        QFETCH(QString, popup);
        f->server.accounts = {account(kRialNorth, 1000), goldAccount(kGold21North, 12.5)};
        f->server.reply("POST", "switch/gold/home", okBody());
        // Sets the answer the fake gives when the information popup is shown, so that no user is
        // needed.
        f->popups.confirmInfo = confirm;
        GoldTabsController tabs(f->ports(), GoldConfig::fromJson(config(QJsonArray{
            service("s", url, enabled, message)})));
        QCoro::waitFor(tabs.initGoldHome());
        // The linked rial account may be filled in after initGoldHome() has finished. Running the
        // service before that would leave the purchase and sale routes without one of their two
        // numbers.
        QVERIFY(waitFor([&] { return !tabs.selectedState()->linkedAccountValue().isEmpty(); }));
        QCoro::waitFor(tabs.dashboard()->runService(0));
        // The empty case needs a list without entries, because a list holding one empty text would
        // not be equal to it.
        QCOMPARE(f->navigator.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(f->popups.calls.join(','), popup);
    }

    void dashboardShowsPricesAfterTheLoad()
    {
        f->server.accounts = {account(kRialNorth, 1000), goldAccount(kGold21North, 12.5)};
        // Holds the server's answers back until they are released, which makes the state between
        // the request and the reply observable.
        f->server.hold = true;
        // The first rate is the sale and is given inverted, so the price is 1 / (1 / 40000) =
        // 40,000. The second is the purchase and is used as it is, 41,000. Swapping the two
        // entries would change both prices.
        f->server.reply("POST", "switch/gold/home", okBody({{"exchangeRates", QJsonArray{
            QJsonObject{{"rate", QJsonObject{{"amount", 1.0 / 40000}, {"currency", "YER"}}}},
            QJsonObject{{"rate", QJsonObject{{"amount", 41000}, {"currency", "YER"}}}}}},
            {"items", QJsonArray{QJsonObject{{"transactionDate", "2026-12-14"}, {"description", "Gold buy"},
                                            {"transactionType", "C"}, {"amount", QJsonObject{{"amount", 2}, {"currency", "21G"}}}}}}}));
        GoldTabsController tabs(f->ports(), GoldConfig::fromJson(config()));
        QCoro::waitFor(tabs.initGoldHome());
        GoldDashboardController *home = tabs.dashboard();
        QAbstractItemModelTester tester(home->transactions(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The request has to have reached the server before there is anything to release, and also
        // before the prices below can be called still loading.
        QVERIFY(waitFor([&] { return f->server.held.size() == 1; }));
        // Until the reply arrives both prices show "00", so the header has a text of its own and
        // not an empty place.
        QCOMPARE(home->sellPrice(), QStringLiteral("00"));
        QCOMPARE(home->buyPrice(), QStringLiteral("00"));
        f->server.release(0);
        QVERIFY(waitFor([&] { return !home->loading(); }));
        QCOMPARE(home->sellPrice(), QStringLiteral("40,000"));
        QCOMPARE(home->buyPrice(), QStringLiteral("41,000"));
        QCOMPARE(home->sellUnit(), QStringLiteral("YER"));
        QCOMPARE(home->transactions()->count(), 1);
        // The transaction type "C" in the reply is what marks the row as incoming, that is, gold
        // added to the account.
        QCOMPARE(home->transactions()->row(0).value("incoming").toBool(), true);
        QVERIFY(home->bars()->count() > 0);
        // The first load is the first: later ones are not.
        QCOMPARE(f->server.sent.last().data->value("firstLoad").toBool(), true);
        home->openHistory();
        home->openLevels();
        // Both pages open for the selected gold account, whose number ends the route.
        QCOMPARE(f->navigator.opened, (QStringList{"/app/gold/history/" + kGold21North, "/app/gold/level/" + kGold21North}));
    }

    // --- transfer page ----------------------------------------------------

    void transferPreparation_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("step");
        // A purchase or sale knows both accounts from the route and starts at step 1. An internal
        // transfer starts at step 0, where the receiver is still to be entered, and a page that
        // fails to prepare stays at 0 as well.
        QTest::newRow("buy") << "buy" << kRialNorth << kGold21North << int(PageState::Success) << "" << 1;
        QTest::newRow("sell") << "sell" << kGold21North << kRialNorth << int(PageState::Success) << "" << 1;
        QTest::newRow("internal") << "internal" << kGold21North << kRialNorth << int(PageState::Success) << "" << 0;
        // The accounts of this row are valid, so the error can come from the process name alone.
        QTest::newRow("unknown process") << "gift" << kGold21North << kRialNorth << int(PageState::Error) << "Process type not correct!" << 0;
        // A sale must start from gold, and a rial account in that place is refused before any
        // price is requested.
        QTest::newRow("not a gold account") << "sell" << kRialNorth << kRialNorth << int(PageState::Error) << "Selected account not correct!" << 0;
        QTest::newRow("areas refuse") << "buy" << kRialSouth << kGold21North << int(PageState::Error) << "Cross currency transfer is not allowed." << 0;
    }
    void transferPreparation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, step);
        QFETCH(QString, process);
        // All accounts that the rows name exist, so no row fails merely because an account is
        // missing.
        f->server.accounts = {account(kRialNorth, 100000), account(kRialSouth, 5000), goldAccount(kGold21North, 12.5)};
        f->server.reply("POST", "switch/gold/changesChart", okBody());
        f->lookups.areas = areas();
        GoldTransferController page(f->ports(), process, from, to);
        QCoro::waitFor(page.prepareGoldTransfer());
        QCOMPARE(page.status(), status);
        QCOMPARE(page.errorText(), error);
        QCOMPARE(page.step(), step);
        // Only a buy or a sale shows the closing prices, and quotes at once.
        const bool trade = page.status() == int(PageState::Success) && process != QLatin1String("internal");
        // Compared with trade in both directions: the request has to be made for a purchase or
        // sale, and must not be made for an internal transfer or for a page that failed.
        QCOMPARE(f->server.calls().contains("POST switch/gold/changesChart"), trade);
        if (trade) {
            QVERIFY(page.rateVisible());
            QCOMPARE(f->exchange.limits.size(), 1);
            // The quote is asked for by area and karat, here N and 21G, so the area must have been
            // worked out from the accounts before the limits are requested.
            QVERIFY(f->exchange.limits.first().endsWith("|N|21G"));
        }
    }

    void transferLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("looked");
        QTest::addColumn<QString>("alert");
        // Customer numbers are looked up with seven digits, so a shorter one of six is filled with
        // a zero at the front: 234567 becomes 0234567.
        QTest::newRow("six digits get a zero") << "234567" << "0234567" << "";
        QTest::newRow("seven digits") << "0234567" << "0234567" << "";
        // From a full account number the seven digits after the first three are taken: 402, then
        // 0234567, then 21G. What is looked up is the customer and not the one account.
        QTest::newRow("an account number") << "402023456721GGI21002" << "0234567" << "";
        // Eight digits are neither a customer number nor an account number. The alert comes
        // without a lookup, as the empty second column says.
        QTest::newRow("eight digits") << "02345678" << "" << "Account number not correct!";
    }
    void transferLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, looked);
        QFETCH(QString, alert);
        f->server.accounts = {account(kRialNorth, 100000), goldAccount(kGold21North, 12.5)};
        // The receiver has a rial account and a 21G account, with the rial one first. Simply
        // taking the first account found would therefore fail this test.
        f->lookups.lookup = ApiResponse::fromJson(QJsonObject{{"accounts", QJsonArray{
            QJsonObject{{"id", QJsonObject{{"value", "4020234567YERCUCI001"}, {"displayValue", "4020234567YERCUCI001"}}}},
            QJsonObject{{"id", QJsonObject{{"value", "402023456721GGI21002"}, {"displayValue", "402023456721GGI21002"}}}}}}});
        GoldTransferController page(f->ports(), "internal", kGold21North, kRialNorth);
        // Preparation has to finish first, since it settles the sender's account and with it the
        // karat the receiver must have.
        QCoro::waitFor(page.prepareGoldTransfer());
        page.setAccountNumber(typed);
        QCoro::waitFor(page.continueStep());
        QCOMPARE(f->lookups.looked, looked.isEmpty() ? QStringList() : QStringList{looked});
        QCOMPARE(f->popups.errors(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(page.step(), alert.isEmpty() ? 1 : 0);
        if (alert.isEmpty()) {
            // Only the receiver's account of the sender's karat.
            QCOMPARE(page.toAccount().id->value.value(), QStringLiteral("402023456721GGI21002"));
            // Gold moves to gold of the same karat here, so there is no exchange rate to show.
            QVERIFY(!page.rateVisible());
        }
    }

    void transferReceiverWithoutTheKarat()
    {
        f->server.accounts = {account(kRialNorth, 100000), goldAccount(kGold21North, 12.5)};
        // The customer exists and the lookup succeeds, but the one account found is in rials. For
        // the user this counts as not found, and the page stays at step 0.
        f->lookups.lookup = ApiResponse::fromJson(QJsonObject{{"accounts", QJsonArray{
            QJsonObject{{"id", QJsonObject{{"value", "4020234567YERCUCI001"}}}}}}});
        GoldTransferController page(f->ports(), "internal", kGold21North, kRialNorth);
        QCoro::waitFor(page.prepareGoldTransfer());
        page.setAccountNumber("0234567");
        QCoro::waitFor(page.continueStep());
        QCOMPARE(f->popups.errors(), QStringList{"Account not found!"});
        QCOMPARE(page.step(), 0);
    }

    void transferBody_data()
    {
        QTest::addColumn<bool>("touched");
        // An untouched note and one typed and then cleared look the same on the page, but the
        // server gets null for the first and a text for the second.
        QTest::newRow("note never touched") << false;
        QTest::newRow("note cleared") << true;
    }
    void transferBody()
    {
        QFETCH(bool, touched);
        f->server.accounts = {account(kRialNorth, 100000), goldAccount(kGold21North, 12.5)};
        f->server.reply("POST", "switch/gold/changesChart", okBody());
        f->lookups.areas = areas();
        GoldTransferController page(f->ports(), "sell", kGold21North, kRialNorth);
        QCoro::waitFor(page.prepareGoldTransfer());
        QCOMPARE(page.status(), int(PageState::Success));
        if (touched) {
            // Both calls are needed: the first marks the note as used, and the second brings back
            // the empty text the page began with.
            page.setNote("typed");
            page.setNote("");
        }
        CurrencyAmount grams;
        grams.amount = 2;
        grams.currency = "21G";
        // Only the gram amount is handed in; the accounts come from the page. In a sale the gold
        // account is debited and the rial account receives the money and also bears the fee.
        const QJsonObject body = page.buildTransfer(grams).toJson();
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kGold21North);
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kRialNorth);
        QCOMPARE(body.value("feeAccountId").toObject().value("value").toString(), kRialNorth);
        // Presence is checked on its own because a missing key reads as undefined, for which
        // isNull() is false. The check on remarks below would otherwise pass in the wrong case.
        QVERIFY(body.contains("remarks") && body.contains("status"));
        // These two are left out of the body entirely, unlike remarks, which is sent even when it
        // is null.
        QVERIFY(!body.contains("fee") && !body.contains("debitAmount"));
        QCOMPARE(body.value("remarks").isNull(), !touched);
        // A sale asks no PIN.
        QVERIFY(!flow::GoldTransferProcess(page.buildTransfer(grams)).requirePin());
    }

    // --- withdrawal -------------------------------------------------------

    void withdrawalChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("sent");
        QTest::newRow("five") << "5" << "" << "" << true;
        // A quantity equal to the balance of 12 is accepted; the limit is passed from 13 on, in
        // the next row.
        QTest::newRow("the whole balance") << "12" << "" << "" << true;
        // A shortage of balance is reported in a popup, while the quantity limits in the rows
        // below are reported at the field. That is why the table has two message columns.
        QTest::newRow("above the balance") << "13" << "" << "You don't have enough balance in your account!" << false;
        // 101 is above the maximum and above the balance of 12, yet only the field's message
        // appears. The limits are checked first and stop the submission before the balance is
        // looked at.
        QTest::newRow("above the maximum") << "101" << "Maximum allowed quantity 100" << "" << false;
        QTest::newRow("zero") << "0" << "Minimum allowed quantity 1" << "" << false;
        QTest::newRow("empty") << "" << "This field is required" << "" << false;
    }
    void withdrawalChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        QFETCH(QString, alert);
        f->server.accounts = {goldAccount(kGold21North, 12)};
        f->server.reply("POST", "switch/gold", okBody());
        // Declared before the form because the callback keeps a reference to it, so the flag
        // outlives the form.
        bool done = false;
        GoldWithdrawalController form(f->ports(), kGold21North, [&done] { done = true; });
        QCoro::waitFor(form.loadWithdrawalForm());
        QCOMPARE(form.status(), int(PageState::Success));
        // The form picks a branch by itself on loading. The test then chooses another, so that
        // finding 405 in the request proves the choice was used and not the default.
        QCOMPARE(form.selectedBranch(), QStringLiteral("502"));
        form.setSelectedBranch("405");
        form.setQuantityText(typed);
        form.setNote("at noon");
        QCoro::waitFor(form.submitGoldWithdrawal());
        QCOMPARE(form.quantityError(), message);
        QCOMPARE(f->popups.errors(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(f->server.calls().contains("POST switch/gold"), sent);
        // The callback runs exactly when the request was sent and accepted; neither a failed check
        // nor an alert may trigger it.
        QCOMPARE(done, sent);
        if (sent) {
            // Read only in the rows that send something, since there would be no such request to
            // look at in the others.
            const QJsonObject body = *f->server.sent.last().data;
            QCOMPARE(body.value("branchId").toString(), QStringLiteral("405"));
            QCOMPARE(body.value("remarks").toString(), QStringLiteral("at noon"));
            QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("21G"));
            // After the success the request is new, the branch stays.
            QCOMPARE(form.quantityText(), QString());
            QCOMPARE(form.note(), QString());
            QCOMPARE(form.selectedBranch(), QStringLiteral("405"));
        }
    }

    // Whole grams: a typed point is refused with its message; 0.5 never becomes 05.
    void withdrawalRefusesAPointVisibly()
    {
        f->server.accounts = {goldAccount(kGold21North, 12)};
        GoldWithdrawalController form(f->ports(), kGold21North, [] {});
        QCoro::waitFor(form.loadWithdrawalForm());
        form.setQuantityText("0");
        form.setQuantityText("0.");
        QCOMPARE(form.quantityText(), QStringLiteral("0"));
        QVERIFY2(form.quantityError().contains("Whole grams only"), qPrintable(form.quantityError()));
        // A letter is refused like the point, and the field keeps the last text it accepted.
        form.setQuantityText("0a");
        QCOMPARE(form.quantityText(), QStringLiteral("0"));
    }

    void withdrawalRefusalKeepsTheForm()
    {
        f->server.accounts = {goldAccount(kGold21North, 12)};
        f->server.reply("POST", "switch/gold", refusedBody("DIGX_GOLD_ORDER", "Orders are closed at this branch"));
        bool done = false;
        GoldWithdrawalController form(f->ports(), kGold21North, [&done] { done = true; });
        QCoro::waitFor(form.loadWithdrawalForm());
        form.setQuantityText("5");
        QCoro::waitFor(form.submitGoldWithdrawal());
        // The server's own message is shown as it came. The callback does not run and the quantity
        // stays, so the user can correct the order and submit again, in contrast to a success,
        // which clears the form.
        QCOMPARE(f->popups.errors(), QStringList{"Orders are closed at this branch"});
        QVERIFY(!done);
        QCOMPARE(form.quantityText(), QStringLiteral("5"));
    }

    void withdrawalAccounts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("status");
        QTest::newRow("northern 21G") << kGold21North << int(PageState::Success);
        // All three accounts exist and hold 5 grams, so Empty here means that the account does not
        // qualify, not that it was not found or has no balance. Of the three, only the northern
        // 21G account can be withdrawn from.
        QTest::newRow("24G") << kGold24North << int(PageState::Empty);
        QTest::newRow("southern 21G") << kGold21South << int(PageState::Empty);
    }
    void withdrawalAccounts()
    {
        QFETCH(int, status);
        QFETCH(QString, number);
        f->server.accounts = {goldAccount(kGold21North, 5), goldAccount(kGold24North, 5), goldAccount(kGold21South, 5)};
        // The empty callback is enough because these rows load the form and submit nothing.
        GoldWithdrawalController form(f->ports(), number, {});
        QCoro::waitFor(form.loadWithdrawalForm());
        QCOMPARE(form.status(), status);
    }

    void duplicateRefillsTheForm()
    {
        f->server.accounts = {goldAccount(kGold21North, 12)};
        GoldWithdrawPageController page(f->ports(), kGold21North);
        QCoro::waitFor(page.form()->loadWithdrawalForm());
        page.setTabIndex(1);
        // Opening the second tab starts the history once; loading the form in the first tab has
        // not started it.
        QCOMPARE(f->history.starts, 1);
        GoldWithdrawalRequest order;
        order.branchId = "405";
        order.remarks = "again";
        CurrencyAmount grams;
        // The fraction is deliberate. The form takes whole grams, so 5.7 has to arrive there as 5,
        // cut off and not rounded up to 6, which would order more than before.
        grams.amount = 5.7;
        grams.currency = "21G";
        order.amount = grams;
        order.debitAccountId = idOf(kGold21North);
        // The order travels inside a QVariant. The page unpacks it, returns to the form's tab and
        // fills in branch, quantity and note.
        page.duplicateOrder(QVariant::fromValue(order));
        QCOMPARE(page.tabIndex(), 0);
        QCOMPARE(page.form()->selectedBranch(), QStringLiteral("405"));
        QCOMPARE(page.form()->quantityText(), QStringLiteral("5"));
        QCOMPARE(page.form()->note(), QStringLiteral("again"));
        // The form is left at step 1 with the copied values in place, so nothing has been
        // submitted yet.
        QCOMPARE(page.form()->step(), 1);
        const QVariantMap card = page.orderCard(QVariant::fromValue(order));
        // The card describes the past order and keeps its exact 5.7 grams, unlike the form filled
        // from the same order.
        QCOMPARE(card.value("amount").toString(), QStringLiteral("5.7"));
        QCOMPARE(card.value("branch").toString(), QStringLiteral("405"));
    }
};

#include "zivra_test_main.h"
// Starts a GUI application, where the chart rules test makes do with a core one.
QTEST_MAIN(TestGoldControllers)
#include "tst_gold_controllers.moc"
