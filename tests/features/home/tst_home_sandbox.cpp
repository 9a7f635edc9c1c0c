// The home dashboard's controllers against the sandbox server over real
// loopback HTTPS, through the real API client and accounts cache: the demo
// customer's dashboard, broken home replies, the sub-home loaders and the
// customers with a password about to expire or only dormant accounts.
#include "home_fakes.h"
#include "home_sandbox_api.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_accounts_cache.h"
#include "app_home_services.h"
#include "state/router.h"
#include "app_ports.h"
#include "client_setup.h"
#include "device_info.h"
#include "home_controller.h"
#include "home_layout.h"
#include "home_request.h"
#include "logout.h"
#include "request_operations.h"
#include "session_store.h"
#include "state/route.h"
#include "sub_home_controller.h"
#include "sidebar_menu.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zivra;
using namespace zivra::home;

namespace {

const int kWait = 15000;

QStringList typesAt(double width, const QStringList &types)
{
    QStringList shown;
    for (int i : dashboardSectionIndexes(width, types, true))
        shown.append(types.at(i));
    return shown;
}

// What one tap on a drawn entry opens: its address, or its tag for an
// entry without one.
QString opened(const ServiceItem &item)
{
    return item.url.value_or(QStringLiteral("tag:") + item.tag.value_or(QString()));
}

// The entries of the sections a window of this width draws on the
// dashboard: a banner itself, a section's, quick block's or offer's items,
// and the children of an item that has them. Stories, latest transactions
// and rates are no services.
QSet<QString> dashboardServices(double width, const QList<ServiceItem> &services)
{
    static const QStringList groups{"section", "quickSection", "offer", "offerWithCards"};
    QSet<QString> out;
    const std::function<void(const ServiceItem &)> take = [&](const ServiceItem &item) {
        if (item.items && !item.items->isEmpty()) {
            for (const ServiceItem &child : *item.items)
                take(child);
        } else {
            out.insert(opened(item));
        }
    };
    for (const ServiceItem &section : services) {
        const QString type = section.type.value_or(QString());
        if (!dashboardShowsSection(width, type, true))
            continue;
        if (type == QLatin1String("banner"))
            out.insert(opened(section));
        else if (groups.contains(type))
            for (const ServiceItem &item : section.items.value_or(QList<ServiceItem>()))
                take(item);
    }
    return out;
}

// Every demo customer of the sandbox.
void customerRows()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("demo") << "demo" << "Demo@1234";
    QTest::newRow("otpuser") << "otpuser" << "Otp@1234";
    QTest::newRow("amal") << "amal" << "Amal@1234";
    QTest::newRow("dormant") << "dormant" << "Dormant@1234";
    QTest::newRow("guest") << "guest" << "Guest@1234";
}

// The sidebar's tiles with every group opened.
QSet<QString> sidebarServices(const QList<ServiceItem> &services)
{
    const QList<ServiceItem> menu = shell::menuSections(services);
    QSet<QString> open;
    shell::SidebarRows rows = shell::sidebarRows(menu, -5, "en", open);
    for (;;) {
        const qsizetype before = open.size();
        for (const shell::SidebarRow &row : rows.rows) {
            if (row.kind == QLatin1String("group"))
                open.insert(row.key);
        }
        if (open.size() == before)
            break;
        rows = shell::sidebarRows(menu, -5, "en", open);
    }
    QSet<QString> out;
    for (const shell::SidebarRow &row : rows.rows) {
        if (row.kind == QLatin1String("tile"))
            out.insert(opened(rows.items.value(row.key)));
    }
    return out;
}

} // namespace

class TestHomeSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    home::fakes::HomeFakes m_fakes;
    home::fakes::SandboxHomeApi m_api;
    AppSecureSettings m_secure;
    double &m_width = m_fakes.shell.width;
    QList<home::fakes::FakeHomeOverlays::Alert> &m_alerts = m_fakes.overlays.alerts;
    std::unique_ptr<state::ControllerRegistry> m_registry;

    HomeServices environment() { return m_fakes.services(m_api, m_secure); }

    HomeFetchPorts fetchPorts() { return HomeFetchPorts{m_api, m_secure, m_fakes.session, m_fakes.cache}; }

    QJsonArray homeLog() { return m_sandbox.control("/control/home/log").value("requests").toArray(); }

    // A sub-home page's controller as its route makes it.
    std::unique_ptr<SubHomeController> subHome(SubHomeController::Kind kind, const QString &id, QVariantMap query = {})
    {
        auto *route = new state::RouteRecord(1, "/app/home/sub/" + id, "/app/home/sub/:id", {{"id", id}}, query, QUrl(), {},
                                             {}, m_registry.get(), m_registry.get());
        return std::make_unique<SubHomeController>(kind, route, m_fakes.subHome(m_api));
    }

    void signIn(const QString &user, const QString &password)
    {
        runVoid(clearSession());
        forgetCachedAccounts();
        m_fakes.cache.clear();
        m_storage->values.clear();
        QVERIFY(signInAs(user, password));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        m_registry = std::make_unique<state::ControllerRegistry>();
    }

    void init()
    {
        m_sandbox.control("/control/reset");
        m_alerts.clear();
        m_width = 600;
        m_fakes.session.authenticated = true;
        m_fakes.session.sort = [](const QList<Account> &list) { return sortAndCacheAccounts(list); };
        m_api.transactions = false;
        signIn("demo", "Demo@1234");
    }

    // The dashboard right after sign-in: its cards with the balances hidden,
    // the server's sections by window width, the greeting and the name.
    void dashboardOfTheDemoCustomer()
    {
        HomeController home(environment());
        runVoid(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        QVERIFY(m_alerts.isEmpty());
        const QList<AccountCard> accounts = home.accountCards()->cards();
        QVERIFY(accounts.size() >= 5);
        for (const AccountCard &a : accounts)
            QCOMPARE(a.number.size(), 20);
        // The accounts cache holds what the home showed.
        QVERIFY(appAccounts().cached());
        QCOMPARE(appAccounts().cached()->size(), home.homeData()->accounts().size());

        QVERIFY(home.balancesHidden());
        const QString balance = accounts.first().balance;
        QVERIFY(!balance.isEmpty());
        QVERIFY(maskRange(true, balance) != balance);
        QVERIFY(!maskRange(true, balance).contains(QRegularExpression("[0-9]")));
        // A tap shows them until the countdown ends; a swipe to another card
        // stops it, and a stopped countdown hides them again.
        home.toggleBalances();
        QVERIFY(!home.balancesHidden());
        QVERIFY(home.balanceRevealNotifier()->running());
        home.setCarouselPage(1);
        QVERIFY(home.balancesHidden());

        QCOMPARE(home.firstName(), QStringLiteral("Salem"));
        QCOMPARE(home.greeting(), QStringLiteral("Good Morning"));
        QCOMPARE(home.passwordExpiryDays(), 0);

        const QStringList types = home.sectionsModel()->types();
        QVERIFY2(types.contains("help") && types.contains("section") && types.contains("fx"), qPrintable(types.join(',')));
        // Narrow: everything in the server's order; wide: the four that the
        // grid beside the sidebar holds.
        QCOMPARE(typesAt(600, types), types);
        const QStringList wide = typesAt(1280, types);
        QVERIFY(!wide.isEmpty());
        for (const QString &type : wide)
            QVERIFY2(QStringList({"quickSection", "transaction", "fx", "banner"}).contains(type), qPrintable(type));
        QVERIFY(!wide.contains("help"));
    }

    // The latest transactions: the picker names the account whose rows
    // show, from the first load on (also when the stored default is a gold
    // account the picker leaves out); each entry is told apart by its
    // nickname or currency; the cards go by the nickname where one exists.
    void pickerNamesTheAccountShown_data()
    {
        QTest::addColumn<QString>("storedDefault");
        QTest::newRow("nothing stored") << QString();
        QTest::newRow("gold stored") << QStringLiteral("101001234521GGI21001");
        QTest::newRow("dollars stored") << QStringLiteral("1010012345USDSA01001");
    }

    void pickerNamesTheAccountShown()
    {
        QFETCH(QString, storedDefault);
        if (!storedDefault.isEmpty())
            runVoid(secureWrite(QStringLiteral("default_account"), storedDefault));
        m_api.transactions = true;
        HomeController home(environment());
        home.onStart();
        QTRY_COMPARE_WITH_TIMEOUT(home.status(), int(PageState::Success), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!home.transactionsLoading(), kWait);

        const QString shown = storedDefault.endsWith("USDSA01001") ? storedDefault : QStringLiteral("1010012345YERSA01001");
        QCOMPARE(home.selectedAccount(), shown);
        const QStringList choices = home.transactionChoices();
        QVERIFY(choices.size() >= 4);
        QCOMPARE(QSet<QString>(choices.cbegin(), choices.cend()).size(), choices.size());
        QVERIFY(home.transactionChoiceIndex() >= 0);
        QCOMPARE(home.transactionChoiceText(), choices.at(home.transactionChoiceIndex()));
        const QString firstRow = home.transactionsModel()->rows().value(0).description;
        if (shown.contains("YER")) {
            QCOMPARE(home.transactionChoiceText(), QStringLiteral("Salary - 101XXXXXXXXXXSA01001"));
            QCOMPARE(firstRow, QStringLiteral("Salary"));
        } else {
            QCOMPARE(home.transactionChoiceText(), QStringLiteral("101 - SA01 - USD - 101XXXXXXXXXXSA01001"));
            QCOMPARE(firstRow, QStringLiteral("Card payment"));
        }
        home.toggleBalances();
        QVERIFY(home.transactionChoiceText().endsWith(" - " + shown));

        // Another entry: its rows, its name.
        const int dollars = int(choices.indexOf(QRegularExpression(".* USD - .*")));
        QVERIFY(dollars >= 0);
        home.chooseTransactionsAccount(dollars);
        QTRY_COMPARE_WITH_TIMEOUT(home.selectedAccount(), QStringLiteral("1010012345USDSA01001"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!home.transactionsLoading(), kWait);
        QCOMPARE(home.transactionChoiceIndex(), dollars);
        QCOMPARE(home.transactionsModel()->rows().value(0).description, QStringLiteral("Card payment"));

        QMap<QString, QString> typeLabels;
        for (const AccountCard &a : home.accountCards()->cards())
            typeLabels.insert(a.number, a.typeLabel);
        QCOMPARE(typeLabels.value("1010012345YERSA01001"), QStringLiteral("Salary"));
        QCOMPARE(typeLabels.value("4020012345YERCUCI001"), QStringLiteral("Daily"));
        QCOMPARE(typeLabels.value("1010012345USDSA01001"), QStringLiteral("SA01"));
        home.onClose();
    }

    // After a customer signed out, the visitor's home asks for no history of
    // the account the customer last chose (the server would refuse it and the
    // visitor would read that the session has expired).
    void visitorHomeAsksForNoAccountHistory()
    {
        runVoid(clearSession());
        forgetCachedAccounts();
        m_fakes.cache.clear();
        runVoid(secureWrite(QStringLiteral("default_account"), QStringLiteral("101001234521GGI21001")));
        const auto historyRequests = [this] {
            int count = 0;
            for (const QJsonValue &r : m_sandbox.control("/control/stats").value("requests").toArray())
                count += r.toObject().value("path").toString().endsWith("/transactions") ? 1 : 0;
            return count;
        };
        const int before = historyRequests();
        m_fakes.session.authenticated = false;
        HomeController home(environment());
        home.onStart();
        QTRY_COMPARE_WITH_TIMEOUT(home.status(), int(PageState::Success), kWait);
        QTest::qWait(300);
        QVERIFY(home.visitor());
        QCOMPARE(historyRequests(), before);
        QCOMPARE(home.transactionsModel()->count(), 0);
        QVERIFY(!home.transactionsLoading());
        QVERIFY(m_alerts.isEmpty());
        home.onClose();
    }

    // A pull to refresh sends the stored signature: the server leaves the
    // sections out, the dashboard keeps them, and it took one request.
    void refreshSendsTheSignature()
    {
        HomeController home(environment());
        runVoid(home.loadHome());
        const int sections = home.sectionsModel()->count();
        QVERIFY(sections > 0);
        const int before = homeLog().size();
        runVoid(home.loadHome(true, false));
        const QJsonArray log = homeLog();
        QCOMPARE(log.size(), before + 1);
        const QJsonObject last = log.last().toObject();
        QVERIFY(!last.value("cacheSignature").toString().isEmpty());
        QVERIFY(last.value("servicesOmitted").toBool());
        QCOMPARE(home.sectionsModel()->count(), sections);
        QCOMPARE(home.status(), int(PageState::Success));
    }

    // Broken replies give the alert with "Try again" and lose nothing shown.
    void brokenReplyKeepsTheDashboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not json") << "text";
        QTest::newRow("cut off") << "truncated";
        QTest::newRow("a list") << "list";
        QTest::newRow("wrong types") << "types";
    }
    void brokenReplyKeepsTheDashboard()
    {
        QFETCH(QString, kind);
        HomeController home(environment());
        runVoid(home.loadHome());
        const QList<AccountCard> accounts = home.accountCards()->cards();
        const QStringList types = home.sectionsModel()->types();
        QVERIFY(!accounts.isEmpty());

        QCOMPARE(m_sandbox.control("/control/home/malformed?kinds=" + kind).value("kinds").toArray().size(), 1);
        runVoid(home.loadHome(true, false));
        QCOMPARE(m_alerts.size(), 1);
        QVERIFY(!m_alerts.first().message.isEmpty());
        QCOMPARE(m_alerts.first().actionText, QStringLiteral("Try again"));
        QCOMPARE(home.status(), int(PageState::Success));
        QCOMPARE(home.accountCards()->cards(), accounts);
        QCOMPARE(home.sectionsModel()->types(), types);
        QCOMPARE(appAccounts().cached()->size(), accounts.size());

        // "Try again" loads once more, and the server answers well now.
        const int loads = home.loadCount();
        m_alerts.first().action();
        QTRY_COMPARE_WITH_TIMEOUT(home.loadCount(), loads + 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!home.loading(), kWait);
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(home.accountCards()->cards().size(), accounts.size());
    }

    // A broken first reply leaves the page loading behind its alert (no
    // "no accounts", no empty cache); its "Try again" brings the dashboard.
    void brokenFirstReplyShowsNothingFalse()
    {
        m_sandbox.control("/control/home/malformed?kinds=types");
        HomeController home(environment());
        runVoid(home.loadHome());
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(home.status(), int(PageState::Loading));
        QVERIFY(home.accountCards()->cards().isEmpty());
        QVERIFY(!home.homeData());
        m_alerts.first().action();
        QTRY_COMPARE_WITH_TIMEOUT(home.status(), int(PageState::Success), kWait);
        QVERIFY(!home.accountCards()->cards().isEmpty());
    }

    // A visitor's home the server refuses shows its reason in the page, with
    // the page's retry: no alert stands over the sign-in button.
    void visitorHomeThatFailsLeavesSignInFree()
    {
        runVoid(clearSession());
        m_fakes.cache.clear();
        m_sandbox.control("/control/fault?mode=503-before-commit&method=GET&path=/digx/v1/switch/home");
        m_fakes.session.authenticated = false;
        HomeController home(environment());
        QVERIFY(home.visitor());
        runVoid(home.loadHome(true, true));
        QVERIFY2(m_alerts.isEmpty(), qPrintable(m_alerts.isEmpty() ? QString() : m_alerts.first().message));
        QCOMPARE(home.status(), int(PageState::Error));
        QCOMPARE(home.errorText(), QStringLiteral("The service is unavailable"));
        // The page's retry brings the public sections.
        runVoid(home.loadHome(true, true));
        QCOMPARE(home.status(), int(PageState::Success));
        QVERIFY(m_alerts.isEmpty());
    }

    // After a sign-out the visitor's home names no account of the customer
    // before.
    void visitorHomeAfterLogoutNamesNoAccount()
    {
        runVoid(secureWrite(QStringLiteral("default_account"), QStringLiteral("4020012345YERCUCI001")));
        runVoid(logout());
        m_fakes.cache.clear();
        run(fetchHomeData(fetchPorts(), HomeFetchOptions{}));
        const QJsonArray log = homeLog();
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.last().toObject().value("customer").toString(), QString());
        QCOMPARE(log.last().toObject().value("account").toString(), QString());
    }

    // The visitor's home goes with the anonymous session the client holds.
    void visitorHomeGoesWithTheAnonymousSession()
    {
        runVoid(clearSession());
        m_fakes.cache.clear();
        // Any other request first opens the anonymous session.
        ApiRequestOptions other;
        other.method = QStringLiteral("GET");
        run(apiRequest(QStringLiteral("switch/subHome/pnpl"), other));
        run(fetchHomeData(fetchPorts(), HomeFetchOptions{}));
        QJsonObject last;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            if (entry.toObject().value("path").toString() == QLatin1String("/digx/v1/switch/home"))
                last = entry.toObject();
        }
        QVERIFY(!last.isEmpty());
        QVERIFY(last.value("cookie").toBool());
        QCOMPARE(homeLog().last().toObject().value("customer").toString(), QString());
    }

    void guestSeesThePasswordExpiry()
    {
        signIn("guest", "Guest@1234");
        HomeController home(environment());
        runVoid(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        QCOMPARE(home.passwordExpiryDays(), 3);
        QCOMPARE(home.firstName(), QStringLiteral("Nadia"));
        QCOMPARE(int(home.customerType()), 4);
    }

    // The second customer (the one other customers find by "0234567"):
    // her own accounts, the same sections as the demo customer's home.
    void secondCustomerHasHerOwnHome()
    {
        HomeController demo(environment());
        runVoid(demo.loadHome());
        const QStringList demoTypes = demo.sectionsModel()->types();

        signIn("amal", "Amal@1234");
        HomeController home(environment());
        runVoid(home.loadHome());
        QCOMPARE(home.status(), int(PageState::Success));
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(home.firstName(), QStringLiteral("Amal"));
        QStringList numbers;
        for (const AccountCard &a : home.accountCards()->cards())
            numbers.append(a.number);
        QVERIFY2(numbers.contains("4020234567YERCUCI001"), qPrintable(numbers.join(',')));
        QVERIFY(!numbers.contains("4020012345YERCUCI001"));
        QCOMPARE(home.sectionsModel()->types(), demoTypes);
    }

    void dormantCustomerGetsTheDormantAlert()
    {
        signIn("dormant", "Dormant@1234");
        HomeController home(environment());
        runVoid(home.loadHome());
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.first().message,
                 QStringLiteral("Your all accounts in dormant status, please visit nearest branch to reactivate it!"));
        // The alert has no close, but it lets the customer sign out.
        QCOMPARE(m_alerts.first().actionText, QStringLiteral("Sign out"));
        QVERIFY(m_alerts.first().action);
        m_alerts.first().action();
        QCOMPARE(m_fakes.session.signOuts, 1);
        // The agent page of such a customer: the same alert, page unchanged.
        m_alerts.clear();
        auto agent = subHome(SubHomeController::Agent, "30");
        runVoid(agent->loadAgentHome());
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.first().message,
                 QStringLiteral("Your all accounts in dormant status, please visit nearest branch to reactivate it!"));
        QCOMPARE(agent->status(), int(PageState::Loading));
        QVERIFY(!agent->accountsLoaded());
    }

    // A wide window moves the home's sections into the sidebar: whatever a
    // narrow dashboard offers, the wide one or its sidebar offers too.
    void wideWindowOffersEveryNarrowService_data() { customerRows(); }
    void wideWindowOffersEveryNarrowService()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        signIn(user, password);
        HomeController home(environment());
        runVoid(home.loadHome());
        QVERIFY(home.homeData());
        const QList<ServiceItem> services =
            ServiceItem::listFromJson(home.homeData()->body.value("services")).value_or(QList<ServiceItem>());
        const QSet<QString> narrow = dashboardServices(600, services);
        QVERIFY(!narrow.isEmpty());
        const QSet<QString> wide = dashboardServices(1280, services) + sidebarServices(services);
        const QSet<QString> missing = narrow - wide;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.cbegin(), missing.cend()).join(", ")));
    }

    // The sidebar highlights the entry of the selected id: one id, one service.
    void serviceIdsNameOneService_data() { customerRows(); }
    void serviceIdsNameOneService()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        signIn(user, password);
        HomeController home(environment());
        runVoid(home.loadHome());
        QVERIFY(home.homeData());
        QHash<qint64, QString> seen;
        QStringList clashes;
        const std::function<void(const ServiceItem &)> visit = [&](const ServiceItem &item) {
            if (item.id) {
                const QString what = item.type.value_or(QString()) + QLatin1Char(' ') + opened(item);
                const auto it = seen.constFind(*item.id);
                if (it == seen.cend())
                    seen.insert(*item.id, what);
                else if (*it != what)
                    clashes << QString::number(*item.id) + ": " + *it + " / " + what;
            }
            for (const ServiceItem &child : item.items.value_or(QList<ServiceItem>()))
                visit(child);
        };
        for (const ServiceItem &section : ServiceItem::listFromJson(home.homeData()->body.value("services"))
                                              .value_or(QList<ServiceItem>()))
            visit(section);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
    }

    // "View More..": the page's id and title from its route, "more" sent
    // only when it was opened from a section.
    void subHomeSendsMore_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("title");
        QTest::newRow("from more") << QVariantMap{{"from", "more"}, {"title_en", "Payments"}, {"title_ar", "المدفوعات"}}
                                   << "true" << "Payments";
        QTest::newRow("without from") << QVariantMap{} << "false" << "";
    }
    void subHomeSendsMore()
    {
        QFETCH(QVariantMap, query);
        QFETCH(QString, more);
        QFETCH(QString, title);
        auto page = subHome(SubHomeController::SubHome, "12", query);
        runVoid(page->loadSubHome());
        QCOMPARE(page->status(), int(PageState::Success));
        QVERIFY(page->reply());
        QCOMPARE(page->reply()->value("more").toString(), more);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->sectionsModel()->types(), (QStringList{"section", "offer"}));
    }

    // The transfer page's services: sections prepared as the home's, so the
    // trending service leaves its section; the plain sub-home keeps it.
    void sectionPageTakesOutTheTrendingService()
    {
        auto transfer = subHome(SubHomeController::SectionPage, "60");
        runVoid(transfer->loadSectionPage());
        QCOMPARE(transfer->status(), int(PageState::Success));
        const HomeSection &section = transfer->pageSections().first();
        QVERIFY(section.trending);
        QCOMPARE(section.trending->tag.value_or(QString()), QStringLiteral("wallet_transfer"));
        QCOMPARE(section.section.items->size(), 2);

        auto plain = subHome(SubHomeController::SubHome, "60");
        runVoid(plain->loadSubHome());
        QVERIFY(!plain->pageSections().first().trending);
        QCOMPARE(plain->pageSections().first().section.items->size(), 3);
    }

    // The pay-later page: the accounts first, the rial account with the
    // pay-later service chosen, then the page.
    void pnplPageChoosesItsAccount()
    {
        auto pnpl = subHome(SubHomeController::Pnpl, "40");
        runVoid(pnpl->loadPnplHome());
        QCOMPARE(pnpl->status(), int(PageState::Success));
        QVERIFY(pnpl->accounts().size() >= 5);
        QCOMPARE(pnpl->selectedAccount(), QStringLiteral("2010012345YERCA01002"));
        QCOMPARE(pnpl->pnplAccounts().size(), 1);
        QCOMPARE(pnpl->sectionsModel()->types(),
                 (QStringList{"header", "help", "quickSection", "section", "offer", "transaction", "fx"}));
        // A number that is not a pay-later account changes nothing.
        pnpl->selectAccount(QStringLiteral("101001234521GGI21001"));
        QCOMPARE(pnpl->selectedAccount(), QStringLiteral("2010012345YERCA01002"));
    }

    // The pay-later page's gate over the sandbox's customers: the demo
    // customer's service opens, the dormant customer's pay-later account is
    // named (his bank offers no activation), and Amal, without one, is
    // offered to open one.
    void pnplGateOfEachCustomer_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("question");
        const QString required = "You don't have the correct account type to complete this process!\n Required [Buy Now Pay Later Account]";
        QTest::newRow("demo") << "demo" << "Demo@1234" << 1 << "" << "";
        QTest::newRow("dormant") << "dormant" << "Dormant@1234" << 0
                                 << "Your account [1010077777YERSA01001] in dormant status, please visit nearest branch to reactivate it!"
                                 << "";
        QTest::newRow("amal") << "amal" << "Amal@1234" << 0 << "" << required + "\nDo you want to open now?";
    }
    void pnplGateOfEachCustomer()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, opened);
        QFETCH(QString, error);
        QFETCH(QString, question);
        signIn(user, password);
        m_fakes.popups.calls.clear();
        m_fakes.dashboard.opened.clear();
        home::fakes::FakePnplHome pnplHome;
        auto *route = new state::RouteRecord(1, "/app/pnpl/40", "/app/pnpl/:id", {{"id", "40"}}, {}, QUrl(), {}, {},
                                             m_registry.get(), m_registry.get());
        SubHomeController pnpl(route, m_fakes.subHome(m_api), PnplServices{m_fakes.popups, m_fakes.navigator, pnplHome});
        runVoid(pnpl.loadPnplHome());
        QCOMPARE(pnpl.status(), int(PageState::Success));
        QVERIFY(pnpl.sectionsModel()->count() > 0);
        pnpl.openPnplService(ServiceItem::fromJson(QJsonObject{{"tag", "pnpl_bills"}, {"url", "/app/service/details/42106?from=pnpl"}}));
        QCOMPARE(m_fakes.dashboard.opened.size(), opened);
        QCOMPARE(m_fakes.popups.errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(m_fakes.popups.infos(), question.isEmpty() ? QStringList{} : QStringList{question});
        QVERIFY(pnplHome.activations.isEmpty());
    }

    // The agent page of a customer with active accounts: the sections, and
    // its services may open.
    void agentPageWithAccounts()
    {
        auto agent = subHome(SubHomeController::Agent, "30");
        runVoid(agent->loadAgentHome());
        QCOMPARE(agent->status(), int(PageState::Success));
        QVERIFY(agent->accountsLoaded());
        QVERIFY(m_alerts.isEmpty());
        QCOMPARE(agent->sectionsModel()->types(), (QStringList{"help", "quickSection", "section", "transaction"}));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestHomeSandbox)
#include "tst_home_sandbox.moc"
