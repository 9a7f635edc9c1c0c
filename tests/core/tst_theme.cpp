/*
 * Checks the colour themes built for each tenant, the choice between light and dark, the mapping
 * from application id to entity and tenant code, and the rules for service icons and the shell's
 * layout. Most tests are data driven: a slot ending in _data fills a table, and the slot it is
 * named after runs once for each row. AppEnvironment and AppThemeSettings are shared by the whole
 * process and nothing here puts them back, so a test that reads them first calls
 * buildInitialThemes or applyTenantTheme itself.
 */
#include "app_environment.h"
#include "app_theme.h"
#include "service_icon_rule.h"
#include "shell_layout.h"

#include <QTest>

using namespace zivra;

class TestTheme : public QObject
{
    Q_OBJECT

    static double hueOf(const QColor &c)
    {
        // hueAndChroma reports both values through pointers; the chroma is taken only to satisfy
        // the call.
        double h = 0, chroma = 0;
        hueAndChroma(c, &h, &chroma);
        return h;
    }

private Q_SLOTS:
    void tenantThemeSeeds_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<bool>("green");
        QTest::newRow("islamic") << "RURE_IBU" << true;
        QTest::newRow("conventional") << "RURE_BU" << false;
        QTest::newRow("empty") << "" << false;
        // The entity is matched with its case, so the lower-case form gets the blue default, just
        // as an empty one does.
        QTest::newRow("other text") << "rure_ibu" << false;
    }
    void tenantThemeSeeds()
    {
        QFETCH(QString, entity);
        QFETCH(bool, green);
        // Starts each row from the same themes, since the singletons still hold the tenant of the
        // row before.
        buildInitialThemes();
        applyTenantTheme(entity);
        // The entity is stored as given, even one that selects no theme of its own.
        QCOMPARE(AppEnvironment::instance().targetEntity, entity);
        const auto &themes = AppThemeSettings::instance();
        for (const ThemeBundle *bundle : {&themes.light, &themes.dark}) {
            // The two accepted bands, 100 to 160 and 220 to 290, do not overlap, so a green
            // primary cannot pass for a blue one.
            const double hue = hueOf(bundle->scheme.primary);
            // Green sits near 130 degrees in LCh, the bank's blue near 250.
            if (green)
                QVERIFY2(hue > 100 && hue < 160, qPrintable(QString::number(hue)));
            else
                QVERIFY2(hue > 220 && hue < 290, qPrintable(QString::number(hue)));
            // Yellow with black text on it is shared by both tenants, in light and dark alike;
            // only the primary hue tells them apart.
            QCOMPARE(bundle->scheme.secondary, QColor(255, 235, 59));
            QCOMPARE(bundle->scheme.onSecondary, QColor(0, 0, 0));
            QCOMPARE(bundle->fontFamily, QStringLiteral("suisseintl"));
        }
        QVERIFY(!themes.light.isDark());
        QVERIFY(themes.dark.isDark());
        // Light schemes draw dark text on light ground, dark ones the reverse.
        QVERIFY(themes.light.scheme.background.lightness() > themes.light.scheme.onBackground.lightness());
        QVERIFY(themes.dark.scheme.background.lightness() < themes.dark.scheme.onBackground.lightness());
    }

    void initialThemesUseGreyOverride()
    {
        // Rebuilding is needed here: a tenant applied by an earlier test leaves its yellow
        // secondary behind, and the grey belongs to the themes before a tenant is applied.
        buildInitialThemes();
        QCOMPARE(AppThemeSettings::instance().light.scheme.secondary, QColor(162, 169, 173));
        QCOMPARE(AppThemeSettings::instance().dark.scheme.secondary, QColor(162, 169, 173));
    }

    void themeForState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("normal follows dark platform") << 0 << true << true;
        QTest::newRow("normal follows light platform") << 0 << false << false;
        QTest::newRow("light on dark platform") << 1 << true << false;
        QTest::newRow("dark on light platform") << 2 << false << true;
        // Index 3 lies past the known states 0 to 2 and follows the platform again, so a dark
        // platform gives a dark theme.
        QTest::newRow("index 3 is normal") << 3 << true << true;
    }
    void themeForState()
    {
        QFETCH(int, state);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);
        buildInitialThemes();
        // The zivra:: prefix is required, because inside the class this slot's own name hides the
        // free function.
        QCOMPARE(zivra::themeForState(themeStateFromIndex(state), platformDark).isDark(), dark);
    }

    void tonesStayInGamut()
    {
        // Every tone of a saturated hue is a real sRGB colour with the asked lightness order.
        int previous = -1;
        // Eleven tones from 0 to 100. Equal neighbours pass, so only a drop in lightness fails.
        for (int tone = 0; tone <= 100; tone += 10) {
            const QColor c = toneColor(250, 60, tone);
            QVERIFY(c.isValid());
            QVERIFY(c.lightness() >= previous);
            previous = c.lightness();
        }
        // The ends of the scale must be exact white and black. QColor's comparison also covers the
        // colour spec and alpha, so an HSL white would not be equal.
        QCOMPARE(toneColor(0, 0, 100), QColor(255, 255, 255));
        QCOMPARE(toneColor(0, 0, 0), QColor(0, 0, 0));
    }

    void entityForAppId_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("entity");
        QTest::newRow("conventional") << "com.qvz.zivralite" << "RURE_BU";
        QTest::newRow("islamic") << "com.qvzi.zivralite" << "RURE_IBU";
        // An unknown id gives an empty entity, not a default tenant.
        QTest::newRow("unknown") << "com.example.app" << "";
        QTest::newRow("empty") << "" << "";
    }
    void entityForAppId()
    {
        QFETCH(QString, appId);
        QFETCH(QString, entity);
        QCOMPARE(zivra::entityForAppId(appId), entity);
    }

    void tenantCode_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("code");
        QTest::newRow("conventional") << "RURE_BU" << "zivlaconv";
        QTest::newRow("islamic") << "RURE_IBU" << "zuzivivaruvure";
        // The expected code is the four-letter text "null", not a null string.
        QTest::newRow("outside") << "OTHER" << "null";
        QTest::newRow("empty") << "" << "null";
    }
    void tenantCode()
    {
        QFETCH(QString, entity);
        QFETCH(QString, code);
        // tenantCodeForEntity takes no argument, so the row's entity reaches it through the shared
        // state that applyTenantTheme sets.
        applyTenantTheme(entity);
        QCOMPARE(tenantCodeForEntity(), code);
    }

    void serviceIcon_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // A code point of 0 means that no glyph is expected, and the slot then requires iconGlyph
        // to return an empty string.
        QTest::addColumn<uint>("codePoint");
        QTest::newRow("home glyph") << "f107" << int(IconKind::Glyph) << 0xf107u;
        QTest::newRow("lower hex") << "e2ee" << int(IconKind::Glyph) << 0xe2eeu;
        QTest::newRow("upper hex") << "E2EE" << int(IconKind::Glyph) << 0xe2eeu;
        QTest::newRow("dot") << "e2ee.png" << int(IconKind::Image) << 0u;
        QTest::newRow("slash") << "icons/a" << int(IconKind::Image) << 0u;
        QTest::newRow("empty") << "" << int(IconKind::None) << 0u;
    }
    void serviceIcon()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(uint, codePoint);
        QCOMPARE(int(iconKindOf(text)), kind);
        const QString glyph = iconGlyph(text);
        if (codePoint) {
            // toUcs4 yields whole code points instead of UTF-16 units, and value(0) gives 0 for an
            // empty glyph, so that case fails the comparison without reading out of range.
            QCOMPARE(glyph.toUcs4().value(0), codePoint);
        } else {
            QVERIFY(glyph.isEmpty());
        }
    }

    void iconAddressCarriesEntity()
    {
        // The same path must give a different address for each tenant, with the entity as the
        // query part.
        applyTenantTheme("RURE_BU");
        QCOMPARE(iconImageAddress("img/a.svg", AppEnvironment::instance().targetEntity), QStringLiteral("img/a.svg?RURE_BU"));
        applyTenantTheme("RURE_IBU");
        QCOMPARE(iconImageAddress("img/a.svg", AppEnvironment::instance().targetEntity), QStringLiteral("img/a.svg?RURE_IBU"));
    }

    void sideNavigationWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("expected");
        QTest::newRow("narrow") << 699.0 << false << 0.0 << 0.0;
        QTest::newRow("narrow collapsed") << 600.0 << true << 10.0 << 0.0;
        // From 700 on the width is 30 percent of the window: 700 gives 210 here, while 1280 would
        // give 384 and is held at 270.
        QTest::newRow("at 700") << 700.0 << false << 0.0 << 210.0;
        QTest::newRow("capped") << 1280.0 << false << 0.0 << 270.0;
        QTest::newRow("collapsed") << 1280.0 << true << 0.0 << 70.0;
        // Padding comes on top of the share: 800 gives 240, plus 12 makes 252. Below 700 it is
        // dropped along with the bar.
        QTest::newRow("with padding") << 800.0 << false << 12.0 << 252.0;
    }
    void sideNavigationWidth()
    {
        QFETCH(double, width);
        QFETCH(bool, collapsed);
        QFETCH(double, padding);
        QFETCH(double, expected);
        QCOMPARE(zivra::sideNavigationWidth(width, collapsed, padding), expected);
    }

    void safeAreaSides()
    {
        QVERIFY(!zivra::safeAreaSides(0, 0, false).left);
        QVERIFY(zivra::safeAreaSides(10, 0, false).left);
        QVERIFY(!zivra::safeAreaSides(10, 0, true).left); // the sidebar covers the left
        // The sidebar takes away only the left side; an inset on the right still counts.
        QVERIFY(zivra::safeAreaSides(0, 5, true).right);
    }
};

#include "zivra_test_main.h"
// The moc output is included after the class because a Q_OBJECT class defined in a source file
// needs its meta-object code compiled there.
QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
