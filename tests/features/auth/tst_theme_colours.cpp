// The controls of the real root view take their colours from the
// application's theme, for both units and both theme states: no control
// falls back to the Material style's own defaults.
#include "app_auth_services.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_theme.h"
#include "auth_fakes.h"
#include "auth_root_app.h"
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

// A statically linked QML plugin registers its module only when something references it, so
// without this import the engine could not resolve the module's types at run time.
Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)

using namespace zivra;
using namespace zivra::auth;
using zivra::auth::test::AuthRootApp;
using zivra::auth::test::AuthRootOptions;
using zivra::auth::test::startAuthRootApp;

namespace {

// Walks the item tree depth first, testing an item before its children, so the first match in
// child order wins. A hidden item ends the search of its whole branch: a control that exists on a
// page not on display gives nullptr, which lets the test use this as a check for "on screen".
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
    // Evaluating in the control's own context, with the control as scope object, makes the
    // attached Material object the one that control resolves. For "accent" the text evaluated is
    // "Material.accent".
    QQmlExpression expression(qmlContext(control), control,
                              QStringLiteral("Material.%1").arg(QLatin1String(what)));
    bool undefined = false;
    const QVariant value = expression.evaluate(&undefined);
    // A failed read is only logged here and the value is still returned; the comparisons in the
    // caller decide the result of the test.
    if (expression.hasError() || undefined)
        qWarning() << expression.error();
    return value;
}

} // namespace

// initTestCase runs once before the rows. Qt Test pairs controlsFollowTheTheme with the _data slot
// of the same name and runs it once for each row.
class TestThemeColours : public QObject
{
    Q_OBJECT

    using App = AuthRootApp;

    std::unique_ptr<App> start()
    {
        AuthRootOptions options;
        options.size = QSize(600, 900);
        return startAuthRootApp(options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; a
        // later call has no effect.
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
        // The unit and the state outlive a single row, so both are set afresh each time, and
        // before start(), so that the root view is built under them.
        applyTenantTheme(unit);
        AppThemeSettings::instance().state = dark ? ThemeState::Dark : ThemeState::Light;
        auto app = start();
        QVERIFY(app);
        // The session becomes ready through the event loop. QTRY_VERIFY keeps that loop running
        // while it waits, and the route is pushed only afterwards.
        QTRY_VERIFY(app->root->sessionReady());
        app->root->router()->push(QStringLiteral("/app/auth"));
        QTRY_VERIFY(findShown(app->window.contentItem(), QStringLiteral("signInButton")));

        // Every view reads the one palette, by one name: KitPalette.
        const KitPalette *theme = app->root->palette();
        QCOMPARE(theme, KitPalette::instance());
        // An invalid variant proves that the QML context offers no second object called "theme"
        // that a view could bind to instead of the palette.
        QVERIFY(!app->root->context()->property("theme").isValid());
        QCOMPARE(theme->dark(), dark);

        for (const char *name : {"userNameField", "passwordField", "signInButton", "registerLink"}) {
            QQuickItem *control = findShown(app->window.contentItem(), QString::fromLatin1(name));
            // Stops before a null control is dereferenced and puts the missing name into the
            // failure message.
            QVERIFY2(control, name);
            QCOMPARE(material(control, "theme").toInt(), dark ? 1 : 0); // Material.Dark / Material.Light
            // Colours are compared as rgba values because QColor's own equality also compares the
            // colour spec, which can differ for the same visible colour.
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

#include "zivra_test_main.h"
QTEST_MAIN(TestThemeColours)

#include "tst_theme_colours.moc"
