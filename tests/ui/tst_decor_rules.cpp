/*
 * Checks the rules behind the decoration and the map as plain functions, with no view built:
 * colours and sizes from the theme and power-saving flags, screen points from coordinates, and the
 * zoom after a step. The colour and map tests compute their values in place, while the zoom test
 * reads its rows from a table.
 */
#include "decor_rules.h"
#include "formatting.h"

#include <QtTest/QTest>

using namespace zivra;

class TstDecorRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pillShadowFollowsPowerSaving();
    void plasmaColoursByTheme();
    void mapPointsAroundTheCentre();
    void mapZoomStaysInBounds_data();
    void mapZoomStaysInBounds();
};

void TstDecorRules::pillShadowFollowsPowerSaving()
{
    const QColor primary(0x67, 0x50, 0xA4);
    const QColor saving = pillShadow(true, primary, false);
    // rgb() fills the top byte with an opaque alpha. The mask leaves the three colour channels,
    // and the real alpha is compared on its own.
    QCOMPARE(saving.rgb() & 0xFFFFFF, 0x5A5A5Au); // the faint grey, whatever the theme
    QCOMPARE(saving.alpha(), 30);
    QCOMPARE(pillShadow(true, primary, true).rgb() & 0xFFFFFF, 0x5A5A5Au);

    const QColor light = pillShadow(false, primary, false);
    QCOMPARE(light.alpha(), 30);
    QCOMPARE(light.rgb() & 0xFFFFFF, lightenColor(primary, 0.96).rgb() & 0xFFFFFF);
    const QColor dark = pillShadow(false, primary, true);
    QCOMPARE(dark.rgb() & 0xFFFFFF, darkenColor(primary, 0.85).rgb() & 0xFFFFFF);
    // The comparisons above lean on the same helpers the rule may use; these two would still
    // notice if lighten and darken were swapped.
    QVERIFY(light.lightness() > primary.lightness());
    QVERIFY(dark.lightness() < primary.lightness());
}

void TstDecorRules::plasmaColoursByTheme()
{
    const QColor primary(0x67, 0x50, 0xA4);
    const QColor secondary(0x62, 0x5B, 0x71);
    const QColor tertiary(0x7D, 0x52, 0x60);
    const auto light = plasmaColours(false, primary, std::nullopt, secondary, tertiary);
    QCOMPARE(light[0], lightenColor(primary, 0.4));
    QCOMPARE(light[1], lightenColor(primary, 0.4)); // no container: the primary colour
    QCOMPARE(light[2], light[0]);
    const auto dark = plasmaColours(true, primary, std::nullopt, secondary, tertiary);
    QCOMPARE(dark[0], tertiary);
    QCOMPARE(dark[1], primary);
    // In the dark theme the first colour is the tertiary one, and without it the secondary steps
    // in.
    QCOMPARE(plasmaColours(true, primary, std::nullopt, secondary, std::nullopt)[0], secondary);
    QVERIFY(plasmaParticleColour(true) != plasmaParticleColour(false));
    QCOMPARE(plasmaParticleSize(false), 4);
    QCOMPARE(plasmaParticleSize(true), 3);
}

void TstDecorRules::mapPointsAroundTheCentre()
{
    const double lat = 15.3321472;
    const double lng = 44.1974784;
    QCOMPARE(mapScreenPoint(lat, lng, lat, lng, 16, 400, 300), QPointF(200, 150));
    const QPointF east = mapScreenPoint(lat, lng + 0.001, lat, lng, 16, 400, 300);
    const QPointF north = mapScreenPoint(lat + 0.001, lng, lat, lng, 16, 400, 300);
    QVERIFY(east.x() > 200);
    // Moving east shifts x alone; moving north lowers y, since screen y grows downwards.
    QCOMPARE(east.y(), 150.0);
    QVERIFY(north.y() < 150);
    // 0.001 degrees of longitude at zoom 16: 256 * 2^16 / 360000 pixels.
    QVERIFY(qAbs(east.x() - 200 - 256.0 * 65536 / 360000) < 1e-6);
    // One zoom level doubles the distances from the centre: about 46.6 pixels at zoom 16 become
    // 93.2 at 17.
    const QPointF closer = mapScreenPoint(lat, lng + 0.001, lat, lng, 17, 400, 300);
    QVERIFY(qAbs((closer.x() - 200) - 2 * (east.x() - 200)) < 1e-6);
    // The poles do not run off to infinity.
    QVERIFY(std::isfinite(mapScreenPoint(90, 0, 0, 0, 3, 100, 100).y()));
}

void TstDecorRules::mapZoomStaysInBounds_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("steps");
    QTest::addColumn<double>("expected");
    QTest::newRow("in") << 16.0 << 1.0 << 17.0;
    QTest::newRow("out") << 16.0 << -1.0 << 15.0;
    QTest::newRow("wheel half notch") << 16.0 << 0.5 << 16.5;
    // The sum is held between 3 and 20: 19.5 + 1 = 20.5 gives 20, and 3.5 - 2 = 1.5 gives 3.
    QTest::newRow("street is the closest") << 19.5 << 1.0 << 20.0;
    QTest::newRow("continent is the farthest") << 3.5 << -2.0 << 3.0;
}

void TstDecorRules::mapZoomStaysInBounds()
{
    QFETCH(double, zoom);
    QFETCH(double, steps);
    QFETCH(double, expected);
    QCOMPARE(mapZoomAfter(zoom, steps), expected);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstDecorRules)
#include "tst_decor_rules.moc"
