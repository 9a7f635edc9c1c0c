// The pay-later page's controller over fakes: the account gate of its
// tiles, the accounts again after the home reloaded, and a failed page
// that keeps what is shown.
#include "home_fakes.h"

#include "sub_home_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroSignal>

using namespace zivra;
using namespace zivra::home;

namespace hf = zivra::home::fakes;

namespace {

// Tests store the page's reply in the fake under this path, and shownAccount compares it with the
// request log, so it must match what the controller asks for, character for character.
const QString kPage = QStringLiteral("switch/subHome/");

// An account as the server writes it: "pnpl" on the services when asked.
QJsonObject account(const QString &number, const QString &currency, const QString &status, bool pnpl,
                    bool cash = true, const QStringList &openable = {})
{
    QJsonObject o{{"id", QJsonObject{{"value", number}, {"displayValue", number}}},
                  {"currencyCode", currency},
                  {"status", status},
                  {"isCash", cash},
                  {"availableBalance", QJsonObject{{"amount", 1500.5}, {"currency", currency}}}};
    // Without the service the key is left out, not written as an empty array: shownAccount tells
    // eligible accounts by whether this key is present.
    if (pnpl)
        o.insert("availableServices", QJsonArray{"pnpl"});
    // These are the currencies the account may open another account in. The gate offers to open a
    // pay-later account only from a rial account that lists YER here.
    if (!openable.isEmpty())
        o.insert("openCurrencies", QJsonArray::fromStringList(openable));
    return o;
}

// Goes through Account::fromJson, so the tests use parsed accounts. The order is kept because the
// choice of the shown account depends on it.
QList<Account> accounts(const QList<QJsonObject> &objects)
{
    QList<Account> list;
    for (const QJsonObject &o : objects)
        list.append(Account::fromJson(o));
    return list;
}

// One successful reply with a single section, which is why the tests expect a section count of 1
// whenever this page is shown.
const QJsonObject kSections = QJsonDocument::fromJson(R"({"status": {"result": "SUCCESSFUL", "message": {"code": "0"}}, "services": [
  {"id": 41, "type": "section", "title": {"en": "Pay later"}, "items": [
    {"id": 721, "tag": "pnpl_shops", "title": {"en": "Shops"}, "url": "/app/service/list/pnpl"}]}]})").object();

// The tapped tile, built apart from the page's model but with the id, tag and url of the item in
// kSections. Its tag is what openedTags reports once the gate lets it through.
ServiceItem shops()
{
    return ServiceItem::fromJson(QJsonDocument::fromJson(R"({"id": 721, "tag": "pnpl_shops", "url": "/app/service/list/pnpl"})").object());
}

// The server's accounts arrive only when released.
class Release : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The signal carries nothing: emitting it wakes the fetches already waiting on it. One that
    // starts waiting later needs another emission.
    void released();
};

// Wraps the fake server and holds back only the accounts; page requests and transactions go
// straight through. This lets a test stand at the moment when the page is loading and its accounts
// are not there yet.
class SlowAccountsApi final : public HomeApi
{
public:
    explicit SlowAccountsApi(hf::FakeHomeApi &inner) : m_inner(inner) {}
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override
    {
        return m_inner.request(std::move(path), std::move(options));
    }
    QCoro::Task<QList<TransactionItem>> accountTransactions(QString number, TransactionSearchCriteria criteria) override
    {
        return m_inner.accountTransactions(std::move(number), std::move(criteria));
    }
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        // The wait comes before the inner call, so the fake does not see the fetch until the
        // release.
        co_await qCoro(&release, &Release::released);
        co_return co_await m_inner.fetchAccounts();
    }
    // Public so that the test can emit it. A suspended fetch refers to this member, so the object
    // has to outlive any load still waiting.
    Release release;

private:
    // Not owned: the wrapped fake must live longer than this object.
    hf::FakeHomeApi &m_inner;
};

} // namespace

// Each test fills a new Fixture with accounts and replies, builds the controller over it, drives
// it through its public calls and then reads what the fakes recorded: services opened, popups,
// pages and requests. A slot ending in _data supplies the rows for the slot of the same name.
// Accounts and replies must be in place before the load that is to see them.
class TestHomePnpl : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The controller works on these fakes, so a test declares its Fixture before the page; the
        // page is then destroyed first.
        hf::HomeFakes base;
        hf::FakePnplHome home;
        // A given server replaces only the API; popups, navigator and the rest still come from
        // this fixture. With null the fixture's own fake answers.
        std::unique_ptr<SubHomeController> page(HomeApi *server = nullptr)
        {
            PnplServices pnpl{base.popups, base.navigator, home};
            return std::make_unique<SubHomeController>(nullptr, base.subHome(server ? *server : base.api), pnpl);
        }
    };

    static QStringList openedTags(const hf::FakeHomeDashboard &dashboard)
    {
        QStringList tags;
        // An item without a tag is added as an empty string, so a wrongly opened one still makes
        // the list differ from the expected one.
        for (const ServiceItem &item : dashboard.opened)
            tags.append(item.tag.value_or(QString()));
        return tags;
    }

private Q_SLOTS:
    // The gate of every tile: an active rial account with the service
    // opens it; a dormant one is named, with the activation where the
    // bank offers it; else the offer to open one, or the plain refusal.
    void gate_data()
    {
        // The column names must equal the names fetched in gate(), and each row must give its
        // values in this order. The channel travels as an int and is cast back to the enum there.
        QTest::addColumn<QList<QJsonObject>>("held");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("activations");

        // Used whole as the refusal and, with a question added, as the offer to open an account.
        // Both are compared exactly, line break included.
        const QString required = "You don't have the correct account type to complete this process!\n Required [Buy Now Pay Later Account]";
        const QString dormant = "Your account [2010012345YERCA01002] in dormant status, please visit nearest branch to reactivate it!";
        const int none = int(DormantActivateType::none);
        const int local = int(DormantActivateType::local);
        const int tesa = int(DormantActivateType::tesa);
        // The active and the sleeping account share one number, so the status alone decides
        // between opening and the dormant message.
        const QJsonObject active = account("2010012345YERCA01002", "YER", "ACTIVE", true);
        const QJsonObject sleeping = account("2010012345YERCA01002", "YER", "DORMANT", true);
        // The next three differ in what they can be opened from: this rial account lists YER,
        // plainClosed lists only USD, and dollarsPnpl lists YER but is itself a dollar account.
        const QJsonObject plain = account("1010012345YERSA01001", "YER", "ACTIVE", false, true, {"YER", "USD"});
        const QJsonObject plainClosed = account("1010012345YERSA01001", "YER", "ACTIVE", false, true, {"USD"});
        const QJsonObject dollarsPnpl = account("1010012345USDSA01001", "USD", "ACTIVE", true, true, {"YER"});

        // The matching account stands second, so a gate that looked only at the first account
        // would fail here.
        QTest::newRow("active rial pay-later account") << QList<QJsonObject>{plain, active} << none << true << "" << ""
                                                      << QStringList{};
        // The plain account alone would lead to the offer; a dormant pay-later account takes
        // precedence over it.
        QTest::newRow("dormant, no activation") << QList<QJsonObject>{sleeping, plain} << none << false << dormant << ""
                                               << QStringList{};
        // The dormant message is still shown, and the account's number is also handed over for
        // activation.
        QTest::newRow("dormant, activation in the app") << QList<QJsonObject>{sleeping} << local << false << dormant << ""
                                                       << QStringList{"2010012345YERCA01002"};
        QTest::newRow("dormant, activation by the partner") << QList<QJsonObject>{sleeping} << tesa << false << dormant
                                                           << "" << QStringList{"2010012345YERCA01002"};
        // An activation channel is set but there is no dormant account, so no activation may be
        // started.
        QTest::newRow("a rial account may open one") << QList<QJsonObject>{plain} << local << false << ""
                                                    << required + "\nDo you want to open now?" << QStringList{};
        // The dollar account is active and has the service, yet its currency rules it out. The
        // offer then comes from the plain rial account.
        QTest::newRow("a dollar pay-later account does not count")
            << QList<QJsonObject>{dollarsPnpl, plain} << none << false << "" << required + "\nDo you want to open now?"
            << QStringList{};
        // Neither account qualifies: the rial one cannot open YER, and the one that can is in
        // dollars. Only the refusal is left.
        QTest::newRow("nothing to open from") << QList<QJsonObject>{plainClosed, dollarsPnpl} << none << false << required
                                             << "" << QStringList{};
        QTest::newRow("no accounts at all") << QList<QJsonObject>{} << none << false << required << "" << QStringList{};
    }
    void gate()
    {
        QFETCH(QList<QJsonObject>, held);
        QFETCH(int, channel);
        QFETCH(bool, opens);
        QFETCH(QString, error);
        QFETCH(QString, question);
        QFETCH(QStringList, activations);

        Fixture f;
        f.base.api.accounts = accounts(held);
        f.base.api.replies.insert(kPage, kSections);
        f.home.config.dormantActivateType = DormantActivateType(channel);
        auto page = f.page();
        QCoro::waitFor(page->loadPnplHome());
        // Nothing is awaited after this call, so with the accounts already loaded the gate has to
        // reach its decision before it returns.
        page->openPnplService(shops());

        QCOMPARE(openedTags(f.base.dashboard), opens ? QStringList{"pnpl_shops"} : QStringList{});
        QCOMPARE(f.base.popups.errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(f.base.popups.infos(), question.isEmpty() ? QStringList{} : QStringList{question});
        QCOMPARE(f.home.activations, activations);
        // With an activation the alert carries a panel, which is given the channel's name and a
        // controller object; otherwise an error alert must have no embedded content.
        if (!activations.isEmpty()) {
            const AlertOptions &alert = f.base.popups.alerts.last().options;
            QCOMPARE(alert.content, QUrl("qrc:/panel.qml"));
            QCOMPARE(alert.contentProperties.value("channel").toString(),
                     dormantActivateTypeName(DormantActivateType(channel)));
            QVERIFY(alert.contentProperties.value("controller").value<QObject *>());
        } else if (!error.isEmpty()) {
            QVERIFY(f.base.popups.alerts.last().options.content.isEmpty());
        }
        // Showing the question must not navigate by itself; the currency page belongs to the "Yes"
        // answer, covered by openingAnAccount.
        QVERIFY(f.base.navigator.opened.isEmpty());
    }

    // "Yes" opens the currency page for a pay-later account; the service
    // opens only when that page closes with success.
    void openingAnAccount_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << QVariant(true) << true;
        QTest::newRow("left without success") << QVariant(false) << false;
        QTest::newRow("replaced") << QVariant() << false;
        // QVariant would convert the text "true" to a true bool, so this row requires the
        // controller to check for a real bool and not just convert the result.
        QTest::newRow("not a flag") << QVariant(QStringLiteral("true")) << false;
    }
    void openingAnAccount()
    {
        QFETCH(QVariant, result);
        QFETCH(bool, opens);
        Fixture f;
        // Active, in rials, without the service and able to open YER: the one combination that
        // leads to the question.
        f.base.api.accounts = accounts({account("1010012345YERSA01001", "YER", "ACTIVE", false, true, {"YER"})});
        f.base.api.replies.insert(kPage, kSections);
        // Makes the fake answer the question with "Yes"; the navigator's result below is what the
        // currency page hands back on closing.
        f.base.popups.confirmInfo = true;
        f.base.navigator.result = result;
        auto page = f.page();
        QCoro::waitFor(page->loadPnplHome());
        page->openPnplService(shops());
        // The address is built from the currency to open and the product. It is polled because the
        // answer may come back through the event loop.
        QTRY_COMPARE(f.base.navigator.opened, QStringList{"/app/currency/add/YER?product=PNPL"});
        QTRY_COMPARE(openedTags(f.base.dashboard), opens ? QStringList{"pnpl_shops"} : QStringList{});
    }

    // An activation reloads the home under please-wait, then opens the
    // service that was tapped.
    void reactivation()
    {
        Fixture f;
        f.base.api.accounts = accounts({account("2010012345YERCA01002", "YER", "DORMANT", true)});
        f.base.api.replies.insert(kPage, kSections);
        f.home.config.dormantActivateType = DormantActivateType::local;
        auto page = f.page();
        QCoro::waitFor(page->loadPnplHome());
        page->openPnplService(shops());
        // The fake home keeps the callback passed along with the activation; calling it later
        // plays a finished activation.
        QVERIFY(f.home.activated);
        QVERIFY(f.base.dashboard.opened.isEmpty());
        // Drops the dormant alert from the log, so that the last check sees only what the
        // activation itself causes.
        f.base.popups.calls.clear();
        // The fake's account is still DORMANT, so the service must open because of the activation
        // itself and not after a second pass through the gate.
        f.home.activated();
        QTRY_COMPARE(openedTags(f.base.dashboard), QStringList{"pnpl_shops"});
        QCOMPARE(f.home.homeLoads, 1);
        // Please-wait must be shown once and closed once, with no other popup. The parentheses
        // keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(f.base.popups.calls, (QStringList{"wait", "close"}));
    }

    // A tap before the accounts arrived waits for them, then passes the
    // gate (it is not let through).
    void tapBeforeTheAccounts_data()
    {
        QTest::addColumn<bool>("eligible");
        QTest::newRow("eligible") << true;
        QTest::newRow("not eligible") << false;
    }
    void tapBeforeTheAccounts()
    {
        QFETCH(bool, eligible);
        Fixture f;
        f.base.api.accounts = accounts({account("2010012345YERCA01002", "YER", eligible ? "ACTIVE" : "DORMANT", true)});
        f.base.api.replies.insert(kPage, kSections);
        // Declared before the page so that it is destroyed after it.
        SlowAccountsApi slow(f.base.api);
        auto page = f.page(&slow);
        // The task starts running at once and stops at the held accounts. Waiting for it here
        // would never end, as the release comes further down on the same thread.
        QCoro::Task<> loading = page->loadPnplHome();
        QVERIFY(!page->accountsFetched());
        page->openPnplService(shops());
        // While the accounts are missing the tap must neither open the service nor show a refusal.
        QVERIFY(f.base.dashboard.opened.isEmpty());
        QVERIFY(f.base.popups.calls.isEmpty());
        Q_EMIT slow.release.released();
        QCoro::waitFor(std::move(loading));
        QCOMPARE(openedTags(f.base.dashboard), eligible ? QStringList{"pnpl_shops"} : QStringList{});
        QCOMPARE(f.base.popups.errors().size(), eligible ? 0 : 1);
        // The tap has to share the fetch already under way; a count of 2 would mean it started its
        // own.
        QCOMPARE(f.base.api.accountFetches, 1);
    }

    // The shown account: the first active pay-later account, else the
    // first; on the home's reload (1000) the same rule, with the reply kept.
    void shownAccount_data()
    {
        QTest::addColumn<QList<QJsonObject>>("first");
        QTest::addColumn<QList<QJsonObject>>("reloaded");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownAfter");
        const QJsonObject a = account("2010012345YERCA01002", "YER", "DORMANT", true);
        const QJsonObject b = account("2010012345YERCA01003", "YER", "ACTIVE", true);
        const QJsonObject c = account("2010012345YERCA01004", "YER", "DORMANT", true);
        const QJsonObject plain = account("1010012345YERSA01001", "YER", "ACTIVE", false);
        // The active account wins over the one listed before it, both at first and after the
        // reload.
        QTest::newRow("inactive first, active second") << QList<QJsonObject>{a, b} << QList<QJsonObject>{a, b}
                                                      << "2010012345YERCA01003" << "2010012345YERCA01003";
        // With no active one the first in the list counts. The reload swaps the order, so the
        // shown account moves from ...002 to ...004 and the earlier choice is not kept.
        QTest::newRow("both inactive") << QList<QJsonObject>{a, c} << QList<QJsonObject>{c, a} << "2010012345YERCA01002"
                                       << "2010012345YERCA01004";
        // Without a pay-later account the selection is empty; after the reload the dormant ...002
        // is passed over for the active ...003.
        QTest::newRow("opened after the page") << QList<QJsonObject>{plain} << QList<QJsonObject>{plain, a, b} << ""
                                               << "2010012345YERCA01003";
        // The card keeps ...003 although the new list lacks it, while the tap at the end is judged
        // by the new list and opens nothing.
        QTest::newRow("gone after the reload: the last stays") << QList<QJsonObject>{b} << QList<QJsonObject>{plain}
                                                               << "2010012345YERCA01003" << "2010012345YERCA01003";
    }
    void shownAccount()
    {
        QFETCH(QList<QJsonObject>, first);
        QFETCH(QList<QJsonObject>, reloaded);
        QFETCH(QString, shown);
        QFETCH(QString, shownAfter);
        Fixture f;
        f.base.api.accounts = accounts(first);
        f.base.api.replies.insert(kPage, kSections);
        auto page = f.page();
        QCoro::waitFor(page->loadPnplHome());
        QCOMPARE(page->selectedAccount(), shown);
        // With no account the card has no number, which reads as an empty string and so matches
        // the empty selection.
        QCOMPARE(page->selectedCard().value("number").toString(), shown);

        f.base.api.accounts = accounts(reloaded);
        // Created after the first load, so it counts only the status changes of the reload.
        QSignalSpy states(page.get(), &SubHomeController::statusChanged);
        page->onRefreshEvent(RefreshEvent(RefreshCode::HomeLoaded));
        QTRY_COMPARE(page->status(), int(PageState::Success));
        QCOMPARE(page->selectedAccount(), shownAfter);
        // One fetch from the load and one from the reload event.
        QCOMPARE(f.base.api.accountFetches, 2);
        // The page was not asked again: the same reply shows.
        QCOMPARE(f.base.api.requests, QStringList{kPage});
        QCOMPARE(page->sectionsModel()->count(), 1);
        // Two changes are the least it takes for the status to leave Success and come back to it.
        QVERIFY(states.size() >= 2);
        // The reloaded accounts go through the gate.
        const bool eligible = std::any_of(reloaded.cbegin(), reloaded.cend(), [](const QJsonObject &o) {
            return o.value("status") == "ACTIVE" && o.contains("availableServices");
        });
        page->openPnplService(shops());
        QCOMPARE(f.base.dashboard.opened.size(), eligible ? 1 : 0);
    }

    // A failed page never replaces the one shown (a kept one too); with
    // nothing shown it gives the error and "Try again" loads again.
    // The account card of the page: type, number, balance, status, and
    // the branch with the currency, in the customer's language; never an
    // activation offer.
    void accountCardTexts()
    {
        Fixture f;
        // The JSON has no field for type or branch, so those keys come out of the number:
        // 2010012345YERCA01002 begins with 201 and has CA01 after YER.
        f.base.locale.texts = {{"CA01", "Pay later account"}, {"201", "Main branch"}, {"YER", "Rial"},
                               {"DORMANT", "Dormant"}};
        QJsonObject dormant = account("2010012345YERCA01002", "YER", "DORMANT", true);
        // The nickname is there to show that it does not replace the type label.
        dormant.insert("accountNickname", "My shop");
        f.base.api.accounts = accounts({dormant});
        f.base.api.replies.insert(kPage, kSections);
        auto page = f.page();
        QCoro::waitFor(page->loadPnplHome());
        const QVariantMap card = page->selectedCard();
        QCOMPARE(card.value("number").toString(), QStringLiteral("2010012345YERCA01002"));
        QCOMPARE(card.value("typeLabel").toString(), QStringLiteral("Pay later account"));
        // Branch first, then currency, each translated and then put in capitals.
        QCOMPARE(card.value("branchCurrency").toString(), QStringLiteral("MAIN BRANCH - RIAL"));
        QCOMPARE(card.value("balance").toString(), Account::fromJson(dormant).availableBalance->formatted());
        QCOMPARE(card.value("currency").toString(), QStringLiteral("Rial"));
        // Stays the server's code although the locale has "Dormant" for it.
        QCOMPARE(card.value("status").toString(), QStringLiteral("DORMANT"));
        QVERIFY(!card.value("active").toBool());
        QVERIFY(!card.value("gold").toBool());
        // The key itself must be missing; a false value would not pass.
        QVERIFY(!card.contains("activatable"));
    }

    void failedPage_data()
    {
        // What the page has before the failure: nothing, a page loaded from the server, or only a
        // reply in the cache.
        QTest::addColumn<QString>("before");  // "", "shown", "kept"
        QTest::addColumn<QJsonObject>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QString>("error");
        // A reply that arrives but reports failure. Its message title is the text expected as the
        // page's error.
        const QJsonObject refused{{"status", QJsonObject{{"result", "FAILED"},
                                                         {"message", QJsonObject{{"code", "DIGX_DOWN"}, {"title", "Service down"}}}}}};
        const QJsonObject none;   // the fake's transport failure
        QTest::newRow("nothing shown, refused") << "" << refused << int(PageState::Error) << 0 << "Service down";
        // The star stands for any text that is not empty, as the wording for a missing reply is
        // not fixed here.
        QTest::newRow("nothing shown, no reply") << "" << none << int(PageState::Error) << 0 << "*";
        QTest::newRow("shown, refused") << "shown" << refused << int(PageState::Success) << 1 << "";
        QTest::newRow("kept, no reply") << "kept" << none << int(PageState::Success) << 1 << "";
    }
    void failedPage()
    {
        QFETCH(QString, before);
        QFETCH(QJsonObject, failure);
        QFETCH(int, status);
        QFETCH(int, sections);
        QFETCH(QString, error);
        Fixture f;
        f.base.api.accounts = accounts({account("2010012345YERCA01002", "YER", "ACTIVE", true)});
        // The cache is filled before the controller exists, under the key made by pageKey.
        if (before == "kept")
            f.base.cache.keep(HomeReplyCache::pageKey(kPage), kSections);
        auto page = f.page();
        if (before == "shown") {
            f.base.api.replies.insert(kPage, kSections);
            QCoro::waitFor(page->loadPnplHome());
            QCOMPARE(page->sectionsModel()->count(), 1);
        }
        // Takes away the good reply first; with an empty failure the path then stays unanswered,
        // which the fake treats as a transport failure.
        f.base.api.replies.remove(kPage);
        if (!failure.isEmpty())
            f.base.api.replies.insert(kPage, failure);
        QCoro::waitFor(page->loadPnplHome(true, true));
        QCOMPARE(page->status(), status);
        QCOMPARE(page->sectionsModel()->count(), sections);
        if (error == "*")
            QVERIFY(!page->errorText().isEmpty());
        else
            QCOMPARE(page->errorText(), error);
        // The account stays shown whatever the page did.
        QCOMPARE(page->selectedAccount(), QStringLiteral("2010012345YERCA01002"));

        // "Try again" (or a pull) with the page back.
        f.base.api.replies.insert(kPage, kSections);
        // Recovery must also clear the earlier error text, not only bring the section back.
        QCoro::waitFor(page->loadPnplHome(true, false));
        QCOMPARE(page->status(), int(PageState::Success));
        QCOMPARE(page->sectionsModel()->count(), 1);
        QVERIFY(page->errorText().isEmpty());
    }

    // Offline with nothing shown, the page stays in its loading view (which
    // says so and offers "Try again"), not an error.
    void offlineWithNothingShown()
    {
        Fixture f;
        f.base.session.online = false;
        auto page = f.page();
        // The load has finished when this returns, so Loading below is the state the page rests
        // in, not a moment on the way.
        QCoro::waitFor(page->loadPnplHome());
        QCOMPARE(page->status(), int(PageState::Loading));
        QVERIFY(page->errorText().isEmpty());
    }

    // Revealing the balance starts the countdown; hiding it stops it.
    void balanceCountdown()
    {
        Fixture f;
        // No load is made: the countdown does not depend on accounts or on a page reply.
        auto page = f.page();
        QVERIFY(page->balanceHidden());
        QVERIFY(!page->autoHide()->running());
        page->setBalanceHidden(false);
        QVERIFY(page->autoHide()->running());
        // Progress is full at the start and falls back to 0 when the countdown is stopped.
        QCOMPARE(page->autoHide()->progress(), 1.0);
        page->setBalanceHidden(true);
        QVERIFY(!page->autoHide()->running());
        QCOMPARE(page->autoHide()->progress(), 0.0);
        // Reveals the balance again so that closing the page has something to hide and a countdown
        // to stop.
        page->setBalanceHidden(false);
        page->onClose();
        QVERIFY(page->balanceHidden());
        QVERIFY(!page->autoHide()->running());
    }
};


#include "zivra_test_main.h"
// Runs without a GUI application, which suffices because the alert's panel is only compared as a
// URL. The moc include below is needed because classes with Q_OBJECT are declared in this source
// file.
QTEST_GUILESS_MAIN(TestHomePnpl)
#include "tst_home_pnpl.moc"
