/*
 * Checks which page a route leads to, from the bare guard decision up to a router with a full
 * table. Most tests describe pages in RouteRows, collect them in a PageCatalog and hand that to
 * makeRouter, which builds the controller, the routes and the router anew; they then push
 * locations and read the current entry. The guard's answer depends on three flags: privacy
 * accepted, landing pending and signed in. Faults in the rows are read from the build result or,
 * for a whole RootApp, from its fault list. No page is drawn: pages are compared as URLs.
 */
#include "app_controller.h"
#include "app_router.h"
#include "fakes/core_fakes.h"
#include "root_app.h"
#include "route_guard.h"
#include "state/registry.h"
#include "state/router.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

// Stand-ins under the names the route table binds.
class GiftsController : public state::Controller
{
    Q_OBJECT
};
// Bound to the send page alone, so a test can see it leave the registry with that page while
// GiftsController stays.
class GiftSendController : public state::Controller
{
    Q_OBJECT
};

// The members are shared by all test functions, and what makeRouter fills is valid only until its
// next call. A test that touches router, registry, controller or built has to call makeRouter
// first.
class TestRoutes : public QObject
{
    Q_OBJECT

    fakes::AppControllerFakes ports;
    // Declared before router on purpose: members are destroyed in reverse order, so the router,
    // which is given a plain pointer to this registry, goes first.
    std::unique_ptr<state::ControllerRegistry> registry;
    // Points at the controller that the latest makeRouter call put into the registry. This class
    // never deletes it, and a copy of the pointer should not be kept across calls.
    AppController *controller = nullptr;
    std::unique_ptr<state::Router> router;
    // Lives as long as the test object, so page files written by one test function are still there
    // for the next; the directory is removed with it.
    QTemporaryDir pages;
    // Result of the latest build: the entries the router is made from, the problems found in the
    // rows, and the routes that no feature serves.
    AppRoutes built;

    // A page component that exists (a file), for rows that must resolve.
    QUrl pageFile(const QString &name)
    {
        // The name "PrivacyPage" becomes PrivacyPage.qml in the temporary directory; the same name
        // gives the same URL each time, so tests may compare URLs for equality.
        const QString path = pages.filePath(name + QStringLiteral(".qml"));
        QFile file(path);
        // The existence test comes first because opening with WriteOnly would truncate a file that
        // an earlier call has written.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("import QtQuick\nItem {}\n");
        return QUrl::fromLocalFile(path);
    }

    // The guard's debug lines written while `act` runs.
    static QStringList &captured()
    {
        // Static because the message handler below is a plain function pointer: its lambda can
        // capture nothing and needs a place it can reach without an object.
        static QStringList lines;
        return lines;
    }
    // Returns a copy of the lines, so a later call that clears the shared list does not change an
    // earlier result. Calls must not be nested: the inner one would clear what the outer one has
    // gathered.
    template<typename Act>
    static QStringList guardLines(Act act)
    {
        captured().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("zivra.guard.debug=true"));
        // Filters by category, since the handler receives the messages of the whole process.
        // Whatever comes from another category while act runs is dropped, not passed on. The
        // category pointer may be null, hence the fallback before the comparison.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (QLatin1String(context.category ? context.category : "") == QLatin1String("zivra.guard"))
                captured().append(text);
        });
        act();
        // QTest has a message handler of its own, and ignoreMessage relies on it. Without this
        // line later tests would wait for messages that end up here.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        return captured();
    }

    // Takes the three flags in the order the data tables list them; all are bool, so a swapped
    // pair compiles without a word. The catalog is taken by value because the placeholder is
    // filled in here, and without one the table is built with no feature pages at all.
    void makeRouter(bool privacy, bool landing, bool authenticated, PageCatalog catalog = {})
    {
        // The old router goes before the next line replaces the registry it points to.
        router.reset();
        registry = std::make_unique<state::ControllerRegistry>();
        controller = new AppController(ports.services());
        registry->put(controller);
        // The flags are set before the router exists, so its very first push is already judged by
        // them.
        controller->setPrivacyAgreed(privacy);
        controller->setLandingPending(landing);
        controller->setAuthenticated(authenticated);
        // Tests recognise a route without a working page by this URL. It is only compared, so
        // nothing has to exist behind it.
        catalog.placeholder = QUrl("qrc:/placeholder.qml");
        built = buildAppRoutes(controller, catalog);
        router = std::make_unique<state::Router>(state::RouteTable(built.entries), registry.get());
    }

private Q_SLOTS:
    // The rows fix the order of the rules. Missing privacy consent wins over everything, even a
    // signed-in session; a pending landing page then wins over the sign-in pages for a signed-out
    // user; only after that does the session decide.
    void decisionTable_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("landing");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("answer"); // "" = shown
        QTest::newRow("no privacy, sign-in") << false << false << true << "/app/auth" << "/app/privacy";
        QTest::newRow("no privacy, home") << false << true << false << "/app" << "/app/privacy";
        // The privacy page has to let itself through, or the redirect to it would be answered by
        // the same redirect again. The landing row below does the same for its page.
        QTest::newRow("no privacy, privacy itself") << false << true << false << "/app/privacy" << "";
        QTest::newRow("landing pending, register") << true << true << false << "/app/auth/register" << "/app/landing";
        QTest::newRow("landing pending, landing") << true << true << false << "/app/landing" << "";
        QTest::newRow("landing done, landing") << true << false << true << "/app/landing" << "/app";
        QTest::newRow("landing done, signed out landing") << true << false << false << "/app/landing" << "/app";
        QTest::newRow("signed in asks sign-in") << true << false << true << "/app/auth" << "/app";
        // Landing is still pending here, yet the answer is home: for a signed-in user the sign-in
        // pages are turned away before the landing flag is looked at.
        QTest::newRow("signed in asks otp") << true << true << true << "/app/auth/otp" << "/app";
        QTest::newRow("signed out sign-in") << true << false << false << "/app/auth/recovery" << "";
        QTest::newRow("signed out guest") << true << false << false << "/app/auth/guest" << "";
        QTest::newRow("signed out account") << true << false << false << "/app/account/1234" << "/app/auth";
        QTest::newRow("signed in account") << true << false << true << "/app/account/1234" << "";
        // This route lies under /app/auth but behaves the other way round from its neighbours: it
        // needs a session, and signed out it leads to the sign-in page.
        QTest::newRow("signed out first login") << true << false << false << "/app/auth/firstLoginFlow" << "/app/auth";
        QTest::newRow("signed in first login") << true << false << true << "/app/auth/firstLoginFlow" << "";
        // The name is compared whole, query included. "/app/auth?x=1" is therefore not the open
        // sign-in page but an ordinary guarded route, which a signed-out user may not see.
        QTest::newRow("sign-in with query is not exact") << true << false << false << "/app/auth?x=1" << "/app/auth";
        QTest::newRow("case counts") << true << false << false << "/APP/AUTH" << "/app/auth";
        // An old-style name that is answered with /app/gift, but only with a session; signed out,
        // the sign-in rule comes first.
        QTest::newRow("gift tabs signed in") << true << false << true << "/app/transfer/gifts_tabs_screen" << "/app/gift";
        QTest::newRow("gift tabs signed out") << true << false << false << "/app/transfer/gifts_tabs_screen" << "/app/auth";
        QTest::newRow("home, landing pending") << true << true << false << "/app" << "/app/landing";
        // Home is open without a session, which is why the finished landing page can send
        // signed-out users there without a second redirect.
        QTest::newRow("home without session") << true << false << false << "/app" << "";
    }
    // Asks the decision function alone, with no router or controller, so a failure here points at
    // the rules and not at the table or the navigation.
    void decisionTable()
    {
        QFETCH(bool, privacy);
        QFETCH(bool, landing);
        QFETCH(bool, auth);
        QFETCH(QString, route);
        QFETCH(QString, answer);
        // The braces fill the state by position: privacy, landing, session. No redirect is turned
        // into an empty answer so that both cases fit one comparison.
        const auto result = guardRedirect(route, {privacy, landing, auth});
        QCOMPARE(result.value_or(QString()), answer);
    }

    // Here the flags pass through a real router, so the table's guard assignment counts too. The
    // two unguarded rows show it: settings and location open even though privacy has not been
    // accepted, because no guard is attached to them.
    void navigationOutcome_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("landing");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fresh profile") << false << true << false << "/app" << "/app/privacy";
        QTest::newRow("privacy accepted, first start") << true << true << false << "/app" << "/app/landing";
        QTest::newRow("both stored") << true << false << false << "/app" << "/app";
        QTest::newRow("signed out deep page") << true << false << false << "/app/gold/level/9" << "/app/auth";
        QTest::newRow("first login signed in") << true << false << true << "/app/auth/firstLoginFlow" << "/app/auth/firstLoginFlow";
        QTest::newRow("unguarded settings") << false << true << false << "/app/settings" << "/app/settings";
        QTest::newRow("unguarded location") << false << false << false << "/app/location" << "/app/location";
        QTest::newRow("signed-in landing") << true << false << true << "/app/landing" << "/app";
    }
    void navigationOutcome()
    {
        QFETCH(bool, privacy);
        QFETCH(bool, landing);
        QFETCH(bool, auth);
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        makeRouter(privacy, landing, auth);
        // A redirected push still has to report success; the comparison after it tells whether the
        // asked route or its replacement is in view.
        QVERIFY(router->push(asked) > 0);
        QCOMPARE(router->currentName(), shown);
    }

    // Counts the guards attached to single rows of the table. With privacy accepted, landing done
    // and a session, both guards of the first-login route must let it pass, as either one could
    // redirect on its own.
    void firstLoginFlowHasTwoGuards()
    {
        makeRouter(true, false, true);
        const state::FlatRoute *route = router->table().find("/app/auth/firstLoginFlow");
        QVERIFY(route);
        QCOMPARE(route->guards.size(), 2);
        for (const auto &guard : route->guards)
            QVERIFY(!guard->redirect("/app/auth/firstLoginFlow"));
        QCOMPARE(router->table().find("/app/auth/otp")->guards.size(), 1);
        // The lookup takes the pattern as written in the table, ":id" included, not a location
        // such as /app/gold/history/5.
        QCOMPARE(router->table().find("/app/gold/history/:id")->guards.size(), 1);
        for (const char *open : {"/app/location", "/app/privacy", "/app/settings"})
            QVERIFY(router->table().find(open)->guards.isEmpty());
    }

    // A route added to or removed from the table needs a change in this list and in both counts of
    // 72, and also in the count of 71 that two later tests expect for a catalog serving one route.
    void tableHoldsEveryRoute()
    {
        makeRouter(true, false, true);
        const QStringList expected = {
            "/app/landing", "/app/location", "/app", "/app/home/sub/:id", "/app/quickAccess", "/app/account/:id",
            "/app/currency/add/:currency", "/app/profile/notifications", "/app/profile/notifications/create_details_mail",
            "/app/profile", "/app/profile/devices", "/app/profile/edit", "/app/profile/passwordChange",
            "/app/profile/upgrade", "/app/reports/transactions/:id", "/app/favorites", "/app/subscribers",
            "/app/groups", "/app/groups/add", "/app/service/list/:type", "/app/service/details/:service",
            "/app/service/details/:service/:filter", "/app/pnpl/:id", "/app/davel", "/app/fx", "/app/harvest",
            "/app/agent/deposit", "/app/agent/:id", "/app/cardLess/:type", "/app/cardLess/add", "/app/instruction",
            "/app/gold", "/app/gold/withdraw/:account", "/app/gold/level/:account", "/app/gold/history/:id",
            "/app/gold/charts/:goldAccount/:linkedAccount", "/app/gold/newsDetails", "/app/wallet/virtual/:id/:type",
            "/app/eLoan", "/app/eLoan/repayment/:loanAccountId", "/app/eLoan/add", "/app/eLoan/orders",
            "/app/virtualCards", "/app/virtualCards/transactions/:cardKey", "/app/cards/details/:cardKey",
            "/app/cards/transfer/:cardKey", "/app/sharing/account", "/app/sharing/invoice",
            "/app/invoice/viewer/:type", "/app/sharing/merchant", "/app/qr", "/app/gift", "/app/gift/send",
            "/app/gift/request", "/app/gift/claim", "/app/requests/:type", "/app/requests",
            "/app/transfer/gold/:process/:from/:to", "/app/transfer/orvoMoney", "/app/transfer/group/:type",
            "/app/transfer/:type", "/app/transfer/:type/:code", "/app/business/oilPayment", "/app/auth",
            "/app/auth/otp", "/app/auth/register", "/app/auth/guest", "/app/auth/recovery",
            "/app/auth/firstLoginFlow", "/app/privacy", "/app/settings", "/app/search"};
        QCOMPARE(expected.size(), 72);
        QStringList actual;
        for (const auto &route : router->table().routes())
            actual << route.path;
        // The sets below ignore order and swallow repeats, so a route listed twice would go
        // unnoticed without this count.
        QCOMPARE(actual.size(), 72);
        QCOMPARE(QSet<QString>(actual.cbegin(), actual.cend()), QSet<QString>(expected.cbegin(), expected.cend()));
    }

    // Several locations fit two patterns, and the literal segment has to win over the parameter:
    // /app/cardLess/add also fits /app/cardLess/:type with type "add", and /app/transfer/group/x
    // also fits /app/transfer/:type/:code.
    void locationsPickTheirRoute_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("cardless add") << "/app/cardLess/add" << "/app/cardLess/add";
        QTest::newRow("cardless type") << "/app/cardLess/atm" << "/app/cardLess/:type";
        QTest::newRow("agent deposit") << "/app/agent/deposit" << "/app/agent/deposit";
        QTest::newRow("agent home") << "/app/agent/77" << "/app/agent/:id";
        QTest::newRow("orvo") << "/app/transfer/orvoMoney" << "/app/transfer/orvoMoney";
        QTest::newRow("group transfer") << "/app/transfer/group/x" << "/app/transfer/group/:type";
        QTest::newRow("transfer with code") << "/app/transfer/local/55" << "/app/transfer/:type/:code";
        QTest::newRow("gold news is not a level") << "/app/gold/newsDetails" << "/app/gold/newsDetails";
        QTest::newRow("requests") << "/app/requests" << "/app/requests";
        QTest::newRow("requests type") << "/app/requests/cheque" << "/app/requests/:type";
    }
    void locationsPickTheirRoute()
    {
        QFETCH(QString, location);
        QFETCH(QString, pattern);
        // Signed in with landing done, so no guard redirects these locations and the pattern found
        // is the one for the location itself.
        makeRouter(true, false, true);
        QVERIFY(router->push(location) > 0);
        QCOMPARE(router->current()->pattern(), pattern);
    }

    void unbuiltPagesOpenThePlaceholder()
    {
        // Rows of pages still to come, on real routes of the table (one
        // stand-alone, one with a parameter).
        PageCatalog catalog;
        // The planned rows go in ahead of this test's own, so a clash between the two shows up in
        // the problem list checked below.
        for (RouteRows &planned : plannedRoutes())
            catalog.add(std::move(planned));
        RouteRows coming(QStringLiteral("coming"));
        coming.notBuilt(QStringLiteral("/app/cardLess/add"), QStringLiteral("CardlessForm"))
            .notBuilt(QStringLiteral("/app/wallet/virtual/:id/:type"), QStringLiteral("VirtualWalletPage"));
        catalog.add(std::move(coming));
        makeRouter(true, false, true, catalog);
        QVERIFY2(built.problems.isEmpty(), qPrintable(built.problems.join('\n')));
        router->push("/app/cardLess/add");
        QCOMPARE(router->current()->page(), QUrl("qrc:/placeholder.qml"));
        // The placeholder learns from these properties which page it stands for. No controller is
        // bound to the route, so none may be passed.
        const QVariantMap props = router->pageProperties(router->current());
        QCOMPARE(props.value("pageName").toString(), QStringLiteral("CardlessForm"));
        QCOMPARE(props.value("standalone").toBool(), true);
        QVERIFY(!props.contains("controller"));
        router->push("/app/wallet/virtual/7/gold");
        QCOMPARE(router->current()->page(), QUrl("qrc:/placeholder.qml"));
        // Parameters are still taken from the location although the page is not built: in
        // /app/wallet/virtual/7/gold the id is 7.
        QCOMPARE(router->current()->param("id"), QStringLiteral("7"));
    }

    // A feature's own guard runs before the table's: a route it opens
    // under another name is recorded and logged under that name only.
    void featureGuardRunsFirst()
    {
        // Replaces the last segment of a route by a fixed key, as a feature would do to keep a
        // card number out of the route name.
        class KeyGuard final : public state::RouteMiddleware
        {
        public:
            std::optional<QString> redirect(const QString &name) override
            {
                // The guard is asked again about the name it has just returned. Letting that name
                // pass ends the redirect; otherwise it would answer with the same route forever.
                if (name.endsWith(QLatin1String("/key1")))
                    return std::nullopt;
                // For /app/cards/details/4111111111111111 the part up to and including the last
                // slash is kept, which gives /app/cards/details/key1.
                return name.left(name.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("key1");
            }
        };
        PageCatalog catalog;
        RouteRows rows(QStringLiteral("cards"));
        rows.page(QStringLiteral("/app/cards/details/:cardKey"), pageFile(QStringLiteral("CardServicesPage")))
            .guard({QStringLiteral("/app/cards/details/:cardKey")}, std::make_shared<KeyGuard>());
        catalog.add(rows);
        makeRouter(true, false, true, catalog);
        QVERIFY2(built.problems.isEmpty(), qPrintable(built.problems.join('\n')));
        const QStringList logged = guardLines([this] { router->push(QStringLiteral("/app/cards/details/4111111111111111")); });
        // Both the name and the parameter come from the replaced route, so the page never receives
        // the number that was asked for.
        QCOMPARE(router->current()->name(), QStringLiteral("/app/cards/details/key1"));
        QCOMPARE(router->current()->param("cardKey"), QStringLiteral("key1"));
        QVERIFY2(!logged.join('\n').contains(QLatin1String("4111")), qPrintable(logged.join('\n')));
        // Proves that the guard did log something; the check before it would also pass on an empty
        // capture.
        QVERIFY2(logged.join('\n').contains(QLatin1String("/app/cards/details/key1")), qPrintable(logged.join('\n')));
    }

    // The guard's debug line masks what a route must not show: query values
    // by the list of secret names, card numbers wherever they stand, a
    // scanned text; the rest of the route stays readable.
    void guardLogMasksRoutes_data()
    {
        // Each row names a piece that must be gone from the log line and a piece that must
        // survive, so that neither printing the route unchanged nor dropping it altogether passes.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("shown");
        QTest::newRow("card number in the path") << "/app/cards/details/4111111111111111" << "4111111111111111"
                                                 << "/app/cards/details/";
        QTest::newRow("card number in the query") << "/app/service/details/80002?processingType=RELOAD&cardNumber=5105105105105100"
                                                  << "5105105105105100" << "processingType=RELOAD";
        QTest::newRow("a scanned text") << "/app/sharing/merchant?qrScanText=%7B%22beneCode%22%3A%227788%22%2C%22beneName%22%3A%22Aden%22%7D"
                                        << "Aden" << "/app/sharing/merchant?qrScanText=";
        // The readable parameter stands after the secret one, so masking must stop at the end of
        // the value and not run to the end of the route.
        QTest::newRow("a one-time code") << "/app/auth/otp?otp=4321&next=home" << "4321" << "next=home";
    }
    void guardLogMasksRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QString, hidden);
        QFETCH(QString, shown);
        // No controller is needed: only the log line matters here, and the redirect answer is
        // thrown away.
        RouteGuard guard(nullptr);
        const QString logged = guardLines([&] { (void)guard.redirect(route); }).join('\n');
        QVERIFY2(logged.contains(shown), qPrintable(logged));
        QVERIFY2(!logged.contains(hidden), qPrintable(logged));
        // The masking function is also asked directly, so it is held to the same rule apart from
        // the guard that logs with it.
        QVERIFY2(!maskedRoute(route).contains(hidden), qPrintable(maskedRoute(route)));
    }

    void giftChildrenShareParentController()
    {
        PageCatalog catalog;
        const QUrl send = pageFile(QStringLiteral("GiftSendPage"));
        RouteRows rows(QStringLiteral("gifts"));
        // GiftsController is bound to both routes and GiftSendController to the send page alone.
        // The send page thus has two controllers, and it can make the shared one itself when no
        // gift page is open beneath it.
        rows.page(QStringLiteral("/app/gift"), pageFile(QStringLiteral("GiftsPage")))
            .page(QStringLiteral("/app/gift/send"), send)
            .bind<GiftsController>({QStringLiteral("/app/gift"), QStringLiteral("/app/gift/send")},
                                   [] { return new GiftsController; })
            .bind<GiftSendController>(QStringLiteral("/app/gift/send"), [] { return new GiftSendController; });
        catalog.add(rows);
        makeRouter(true, false, true, catalog);
        QVERIFY2(built.problems.isEmpty(), qPrintable(built.problems.join('\n')));

        router->push("/app");
        router->push("/app/gift");
        QObject *gifts = router->current()->primaryController();
        QVERIFY(qobject_cast<GiftsController *>(gifts));
        router->push("/app/gift/send");
        QCOMPARE(router->current()->page(), send);
        // The same object, not merely the same type: the send page opened on top of the gift page
        // must work on its parent's state.
        QCOMPARE(router->current()->controller("GiftsController"), gifts);
        QVERIFY(qobject_cast<GiftSendController *>(router->current()->primaryController()));
        router->back();
        // Going back ends the send page's own controller, while the shared one stays because
        // /app/gift is still open.
        QVERIFY(!registry->isRegistered("GiftSendController"));
        QVERIFY(registry->isRegistered("GiftsController"));

        // Opened directly, the send page makes its own gifts controller.
        router->replaceAll("/app/gift/send");
        QObject *own = router->current()->controller("GiftsController");
        QVERIFY(qobject_cast<GiftsController *>(own));
        QVERIFY(own != gifts);
    }

    // A row that does not resolve is named, and its route opens the
    // placeholder page instead of a page that cannot load.
    void badRowsAreNamed_data()
    {
        // The route is left empty where the fault leaves no page to open; the test then checks the
        // message alone. Messages read feature, route, fault, as in "auth: /app/location:
        // controller GiftsController has no factory".
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("problem");
        QTest::newRow("misspelled page") << "/app/auth" << "auth: /app/auth: page qrc:/Zivra/Auth/SignInPgae.qml does not exist";
        QTest::newRow("misspelled path") << "" << "auth: /app/auth/regster: the route table has no such route";
        QTest::newRow("served twice") << "" << "home: /app/privacy: the route is served by auth already";
        QTest::newRow("binds an undeclared route")
            << "" << "auth: /app/auth/guest: binds GiftSendController to a route it does not declare";
        QTest::newRow("no factory") << "/app/location" << "auth: /app/location: controller GiftsController has no factory";
        QTest::newRow("adds to an unserved route") << "" << "shell: /app/settings: adds GiftsController to a route no feature serves";
    }
    // One catalog carries all six faults at once and each data row looks for one of them. The
    // total of six makes sure that no fault is reported twice and that a sound row is not reported
    // at all.
    void badRowsAreNamed()
    {
        QFETCH(QString, route);
        QFETCH(QString, problem);
        const QUrl good = pageFile(QStringLiteral("GoodPage"));
        RouteRows auth(QStringLiteral("auth"));
        auth.page(QStringLiteral("/app/auth"), QUrl(QStringLiteral("qrc:/Zivra/Auth/SignInPgae.qml")))
            .page(QStringLiteral("/app/auth/regster"), good)
            .page(QStringLiteral("/app/privacy"), good)
            .page(QStringLiteral("/app/location"), good)
            .bind<GiftSendController>(QStringLiteral("/app/auth/guest"), [] { return new GiftSendController; });
        // An empty std::function, spelled out with its type, stands for a binding whose factory
        // was never given; a lambda could not express that.
        auth.bind<GiftsController>(QStringLiteral("/app/location"), std::function<GiftsController *()>());
        RouteRows home(QStringLiteral("home"));
        home.page(QStringLiteral("/app/privacy"), good);
        RouteRows shell(QStringLiteral("shell"));
        shell.alsoOn<GiftsController>(QStringLiteral("/app/settings"), [] { return new GiftsController; });
        PageCatalog catalog;
        // The order matters: auth claims /app/privacy first, so home is the one reported and the
        // page of auth stays in place.
        catalog.add(auth);
        catalog.add(home);
        catalog.add(shell);
        // Signed out, because with a session the guard would send /app/auth to /app and the
        // placeholder would never be seen.
        makeRouter(true, false, false, catalog);

        QVERIFY2(built.problems.contains(problem), qPrintable(built.problems.join('\n')));
        QCOMPARE(built.problems.size(), 6);
        if (!route.isEmpty()) {
            QVERIFY(router->push(route) > 0);
            QCOMPARE(router->current()->page(), QUrl("qrc:/placeholder.qml"));
            QVERIFY(!router->pageProperties(router->current()).contains("controller"));
        }
        // The one served twice keeps its first feature's page.
        router->push("/app/privacy");
        QCOMPARE(router->current()->page(), good);
    }

    // A good table has no problem; a route no feature serves is listed apart.
    void unservedRoutesAreListed()
    {
        RouteRows auth(QStringLiteral("auth"));
        auth.page(QStringLiteral("/app/privacy"), pageFile(QStringLiteral("PrivacyPage")));
        PageCatalog catalog;
        catalog.add(auth);
        makeRouter(true, false, false, catalog);
        QVERIFY(built.problems.isEmpty());
        // The 72 routes of the table less the one served here. They are kept out of the problems,
        // so a catalog with only some features still counts as good.
        QCOMPARE(built.unserved.size(), 71);
        QVERIFY(!built.unserved.contains("/app/privacy"));
        QVERIFY(built.unserved.contains("/app/settings"));
    }

    // A debug or sandbox build does not start with a row that does not resolve.
    void startFailsOnABadRow_data()
    {
        // With everyRoute set, a route without a page counts as a fault as well: the last row
        // serves one route of 72 and so expects 71.
        QTest::addColumn<bool>("everyRoute");
        QTest::addColumn<bool>("misspelled");
        QTest::addColumn<int>("faults");
        QTest::newRow("misspelled page") << false << true << 1;
        QTest::newRow("partial features") << false << false << 0;
        QTest::newRow("whole application, routes unserved") << true << false << 71;
    }
    void startFailsOnABadRow()
    {
        QFETCH(bool, everyRoute);
        QFETCH(bool, misspelled);
        QFETCH(int, faults);
        RootApp::Options options;
        options.everyRoute = everyRoute;
        const QUrl page = misspelled ? QUrl(QStringLiteral("qrc:/Zivra/Core/PrivacyPgae.qml")) : pageFile(QStringLiteral("PrivacyPage"));
        options.addPages = [page](RootApp &, PageCatalog &catalog) {
            RouteRows auth(QStringLiteral("auth"));
            auth.page(QStringLiteral("/app/privacy"), page);
            catalog.add(auth);
        };
        // Each call covers a single message, so there is one per expected fault. They have to be
        // registered before RootApp is constructed, as the rows are already reported there.
        for (int i = 0; i < faults; ++i)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^route row does not resolve: ")));
        fakes::FakeSessionCheck session;
        fakes::FakeRefreshEvents events;
        RootApp root(options, session, events);
        QCOMPARE(root.routeFaults().size(), faults);
        if (faults == 0)
            return; // starting needs a window and an engine
        if (misspelled)
            QVERIFY(root.routeFaults().first().contains(QStringLiteral("PrivacyPgae.qml does not exist")));
        // Whether faults stop the start depends on the build, so the rest is skipped where they do
        // not; the fault list above is checked in either case.
        if (!RootApp::stopsOnRouteFaults())
            QSKIP("a release build starts with such rows on the placeholder page");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^not starting: %1 route rows do not resolve").arg(faults)));
        // No window or engine was set in the options, so the refusal has to come before start
        // makes use of them.
        QVERIFY(!root.start());
    }

    // Only a selected entry goes back to the first: 3 becomes 0, while -1, meaning none, is left
    // as it is.
    void homeTabResetOnReturn_data()
    {
        QTest::addColumn<int>("menuIndex");
        QTest::addColumn<int>("after");
        QTest::newRow("selected entry resets") << 3 << 0;
        QTest::newRow("none stays none") << -1 << -1;
    }
    void homeTabResetOnReturn()
    {
        QFETCH(int, menuIndex);
        QFETCH(int, after);
        makeRouter(true, false, true);
        AppRouteObserver observer(controller);
        router->addObserver(&observer);
        router->push("/app");
        router->push("/app/fx");
        // Set while /app/fx covers home, so the change seen after back() can only come from home
        // returning to view.
        controller->setMenuIndex(menuIndex);
        router->back();
        QCOMPARE(controller->menuIndex(), after);
        // Another route in view leaves the entry alone.
        controller->setMenuIndex(menuIndex);
        router->push("/app/qr");
        QCOMPARE(controller->menuIndex(), menuIndex);
        // The observer is a local and the router a member that outlives it, so it must be taken
        // off before the function ends.
        router->removeObserver(&observer);
    }
};

#include "zivra_test_main.h"
// Runs without a GUI application, which is enough as long as pages are only compared as URLs; a
// test that opens a window does not belong here.
QTEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
