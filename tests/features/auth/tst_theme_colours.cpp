// The controls of the real root view take their colours from the
// application's theme, for both units and both theme states: no control
// falls back to the Material style's own defaults.
#include "app_auth_services.h"
#include "app_controller.h"
#include "app_theme.h"
#include "auth_fakes.h"
#include "kit_palette.h"
#include "locale_strings.h"
#include "root_app.h"
#include "startup.h"
#include "state/router.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)

using namespace zivra;
using namespace zivra::auth;

namespace {

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

// The Material value a control itself sees, read the way its own style reads it.
QVariant material(QQuickItem *control, const char *what)
{
    QQmlExpression expression(qmlContext(control), control,
                              QStringLiteral("Material.%1").arg(QLatin1String(what)));
    bool undefined = false;
    const QVariant value = expression.evaluate(&undefined);
    if (expression.hasError() || undefined)
        qWarning() << expression.error();
    return value;
}

} // namespace

class TestThemeColours : public QObject
{
    Q_OBJECT

    struct App
    {
        test::Fixture auth;
        QQuickWindow window;
        QQmlEngine engine;
        std::unique_ptr<RootApp> root;
    };

    std::unique_ptr<App> start()
    {
        auto app = std::make_unique<App>();
        auto context = app->auth.context();
        app->window.resize(600, 900);
        RootApp::Options options;
        options.window = &app->window;
        options.engine = &app->engine;
        options.assetsDir = QStringLiteral(ZIVRA_SOURCE_ASSETS);
        options.lockScreen = lockScreenUrl();
        options.initializer = [](AppController *c) -> QCoro::Task<bool> {
            c->setPrivacyAgreed(true);
            c->setLandingPending(false);
            co_return true;
        };
        options.isLoggedIn = [api = app->auth.api] { return api->isLoggedIn(); };
        options.addPages = [context](RootApp &root, PageCatalog &catalog) {
            // As the application does: the kit follows the root's theme.
            KitPalette::instance()->follow(root.theme());
            addAuthPages(catalog, context, root.registry());
        };
        options.registerGlobalControllers = [context](RootApp &root) {
            context->shell = std::make_shared<AppAuthShell>(root.controller(), root.router());
        };
        app->root = std::make_unique<RootApp>(options);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("------- lang$"));
        if (!app->root->start())
            return nullptr;
        app->window.show();
        return app;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        prepareProcessRecords();
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
    }

    void controlsFollowTheTheme_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("dark");
        QTest::newRow("conventional light") << "RURE_BU" << false;
        QTest::newRow("conventional dark") << "RURE_BU" << true;
        QTest::newRow("islamic light") << "RURE_IBU" << false;
        QTest::newRow("islamic dark") << "RURE_IBU" << true;
    }
    void controlsFollowTheTheme()
    {
        QFETCH(QString, unit);
        QFETCH(bool, dark);
        applyTenantTheme(unit);
        AppThemeSettings::instance().state = dark ? ThemeState::Dark : ThemeState::Light;
        auto app = start();
        QVERIFY(app);
        QTRY_VERIFY(app->root->sessionReady());
        app->root->router()->push(QStringLiteral("/app/auth"));
        QTRY_VERIFY(findShown(app->window.contentItem(), QStringLiteral("signInButton")));

        const ThemeColors *theme = app->root->theme();
        QCOMPARE(theme->dark(), dark);

        for (const char *name : {"userNameField", "passwordField", "signInButton", "registerLink"}) {
            QQuickItem *control = findShown(app->window.contentItem(), QString::fromLatin1(name));
            QVERIFY2(control, name);
            QCOMPARE(material(control, "theme").toInt(), dark ? 1 : 0); // Material.Dark / Material.Light
            QCOMPARE(material(control, "accent").value<QColor>().rgba(), theme->primary().rgba());
            QCOMPARE(material(control, "primary").value<QColor>().rgba(), theme->primary().rgba());
        }
        // The sign-in button is drawn in the unit's primary colour.
        QQuickItem *button = findShown(app->window.contentItem(), QStringLiteral("signInButton"));
        auto *background = button->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QCOMPARE(background->property("color").value<QColor>().rgba(), theme->primary().rgba());
    }
};

QTEST_MAIN(TestThemeColours)

#include "tst_theme_colours.moc"
