// The application's own route rows: every route of the table has its
// feature's row, every built page loads, and only the features still to be
// built leave routes on the placeholder page.
#include "application.h"
#include "root_app.h"
#include "state/route_table.h"
#include "state/router.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

using namespace zivra;

class TestAppRoutes : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootApp> root;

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
        root = std::make_unique<RootApp>(options());
    }

    void everyRowResolves()
    {
        QVERIFY(options().everyRoute);
        QVERIFY2(root->routeFaults().isEmpty(), qPrintable(root->routeFaults().join('\n')));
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
                QVERIFY2(!route.entry->pageProperties.value(QStringLiteral("pageName")).toString().isEmpty(), qPrintable(route.path));
            } else {
                ++built;
                QVERIFY2(pageExists(route.entry->page), qPrintable(route.path));
            }
        }
        QCOMPARE(onPlaceholder, planned);
        QCOMPARE(built + onPlaceholder.size(), 72);
    }

    // Each built page compiles with the modules it imports.
    void builtPagesLoad()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QSet<QUrl> seen;
        for (const state::FlatRoute &route : root->router()->table().routes()) {
            if (seen.contains(route.entry->page))
                continue;
            seen.insert(route.entry->page);
            QQmlComponent component(&engine, route.entry->page, QQmlComponent::PreferSynchronous);
            QVERIFY2(component.isReady(), qPrintable(route.path + QLatin1String(": ") + component.errorString()));
        }
    }

    void cleanupTestCase()
    {
        root.reset();
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestAppRoutes)
#include "tst_app_routes.moc"
