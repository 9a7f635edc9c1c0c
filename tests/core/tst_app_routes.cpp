// The application's own route rows: every route of the table has its
// feature's row, every built page loads, and only the features still to be
// built leave routes on the placeholder page.
#include "application.h"
#include "fakes/core_fakes.h"
#include "root_app.h"
#include "state/route_table.h"
#include "state/router.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace zivra;

// One RootApp with the real feature rows is built in initTestCase and shared by the tests that
// only read its route table. The test for bad pages builds its own, because it needs rows that
// fail.
class TestAppRoutes : public QObject
{
    Q_OBJECT

    fakes::FakeSessionCheck session;
    fakes::FakeRefreshEvents events;
    std::unique_ptr<RootApp> root;

    // Takes the page rows and the everyRoute setting from the application's own features, so the
    // table under test is filled as they fill it.
    static RootApp::Options options()
    {
        const AppFeatures features = applicationFeatures();
        RootApp::Options options;
        options.addPages = features.addPages;
        options.everyRoute = features.everyRoute;
        return options;
    }

private Q_SLOTS:
    void initTestCase()
    {
        root = std::make_unique<RootApp>(options(), session, events);
    }

    void everyRowResolves()
    {
        // Checked first, so that an empty fault list is not merely the result of running without
        // the everyRoute setting.
        QVERIFY(options().everyRoute);
        QVERIFY2(root->routeFaults().isEmpty(), qPrintable(root->routeFaults().join('\n')));
    }

    // Pages are looked up once per resource folder: a bad row among good
    // ones of the same folder, and rows under a folder or a file that does
    // not exist, are still found out.
    void resourcePagesAreFound_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("missing");
        const QString signIn = QStringLiteral("qrc:/Zivra/Auth/SignInPage.qml");
        const QString otp = QStringLiteral("qrc:/Zivra/Auth/OtpPage.qml");
        const QString misspelled = QStringLiteral("qrc:/Zivra/Auth/SignInPgae.qml");
        const QString noFolder = QStringLiteral("qrc:/Zivra/Nowhere/SignInPage.qml");
        // Uses an existing page file as if it were a folder, so a lookup that stops at the
        // existing prefix would be caught.
        const QString underFile = QStringLiteral("qrc:/Zivra/Auth/SignInPage.qml/OtpPage.qml");
        QTest::newRow("one folder's pages") << QStringList{signIn, otp} << QStringList{};
        // The bad page sits between two good ones, so neither an earlier nor a later success in
        // the same folder may hide it.
        QTest::newRow("a misspelled page between good ones")
            << QStringList{signIn, misspelled, otp} << QStringList{misspelled};
        QTest::newRow("the misspelled page first") << QStringList{misspelled, signIn} << QStringList{misspelled};
        QTest::newRow("a folder that does not exist") << QStringList{noFolder, signIn} << QStringList{noFolder};
        QTest::newRow("a page under a file") << QStringList{signIn, underFile} << QStringList{underFile};
    }
    void resourcePagesAreFound()
    {
        QFETCH(QStringList, pages);
        QFETCH(QStringList, missing);
        const QStringList paths{QStringLiteral("/app/auth"), QStringLiteral("/app/auth/otp"),
                                QStringLiteral("/app/auth/recovery")};
        // Pages are paired with paths by index, so a data row may hold at most three pages; a
        // fourth would read past the list.
        QCOMPARE_LE(pages.size(), paths.size());
        RootApp::Options options;
        // Captures the page and path lists by reference; both are declared before the RootApp
        // below and so outlive it.
        options.addPages = [&](RootApp &, PageCatalog &catalog) {
            RouteRows auth(QStringLiteral("auth"));
            for (qsizetype i = 0; i < pages.size(); ++i)
                auth.page(paths.at(i), QUrl(pages.at(i)));
            catalog.add(auth);
        };
        // Each call covers one message, and Qt Test fails the test if an expected message never
        // comes. This ties the number of critical messages to the number of missing pages, and it
        // must be set up before the RootApp exists.
        for (qsizetype i = 0; i < missing.size(); ++i)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^route row does not resolve: ")));
        RootApp app(options, session, events);
        const QStringList faults = app.routeFaults();
        // The everyRoute option was left at its default here, so the faults counted are those of
        // the bad pages alone: two good pages and one misspelled give 1.
        QCOMPARE(faults.size(), missing.size());
        for (const QString &page : missing) {
            const QString expected = QStringLiteral("page %1 does not exist").arg(page);
            QVERIFY2(faults.join('\n').contains(expected), qPrintable(faults.join('\n')));
        }
    }

    // The placeholder only where a feature says its page is not built yet.
    void placeholderOnlyForPlannedFeatures()
    {
        QSet<QString> planned;
        for (const RouteRows &feature : plannedRoutes()) {
            for (const RouteRow &row : feature.rows())
                planned.insert(row.path);
        }

        const QUrl placeholder(QStringLiteral("qrc:/Zivra/Core/PlaceholderPage.qml"));
        QSet<QString> onPlaceholder;
        int built = 0;
        for (const state::FlatRoute &route : root->router()->table().routes()) {
            if (route.entry->page == placeholder) {
                onPlaceholder.insert(route.path);
                // A placeholder route must carry a non-empty page name among its page properties.
                QVERIFY2(!route.entry->pageProperties.value(QStringLiteral("pageName")).toString().isEmpty(), qPrintable(route.path));
            } else {
                ++built;
                QVERIFY2(pageExists(route.entry->page), qPrintable(route.path));
            }
        }
        // Set equality works both ways: a planned route that already has a real page fails, and so
        // does a placeholder route that no feature lists as planned.
        QCOMPARE(onPlaceholder, planned);
        // Pins the size of the whole table, so adding or removing a route means changing this
        // number. Built routes are counted one by one, even when they share a page.
        QCOMPARE(built + onPlaceholder.size(), 72);
    }

    // Each built page compiles with the modules it imports.
    void builtPagesLoad()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Routes can share a page, so each page URL is compiled once; a failure names the first
        // route that uses it.
        QSet<QUrl> seen;
        for (const state::FlatRoute &route : root->router()->table().routes()) {
            if (seen.contains(route.entry->page))
                continue;
            seen.insert(route.entry->page);
            // Synchronous loading lets the readiness check follow at once. The page is compiled
            // but no object is created from it.
            QQmlComponent component(&engine, route.entry->page, QQmlComponent::PreferSynchronous);
            QVERIFY2(component.isReady(), qPrintable(route.path + QLatin1String(": ") + component.errorString()));
        }
    }

    void cleanupTestCase()
    {
        // Releases the root while the session and event fakes it was given still exist.
        root.reset();
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestAppRoutes)
#include "tst_app_routes.moc"
