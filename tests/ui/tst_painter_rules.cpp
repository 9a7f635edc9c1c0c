/*
 * Checks how a story ring is cut into arcs, and how an SVG network source is compared and printed.
 * The ring cases are data rows that storyRing feeds one by one to storyRingSegments; the source
 * case stands alone.
 */
#include "painter_rules.h"

#include <QtTest/QTest>

using namespace zivra;

Q_DECLARE_METATYPE(QList<RingSegment>)

class TstPainterRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storyRing_data();
    void storyRing();
    void svgSourceIdentity();
};

void TstPainterRules::storyRing_data()
{
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("unwatched");
    QTest::addColumn<QList<RingSegment>>("expected");
    QTest::newRow("one story, a full circle") << 1 << 1 << QList<RingSegment>{{270, 360, true}};
    // Each share is 360 / 4 = 90 degrees, of which 15 stay free as a gap, leaving 75. Starts begin
    // at 270 and wrap to 0, and the three unwatched arcs come first.
    QTest::newRow("four, one watched") << 4 << 3
                                       << QList<RingSegment>{{270, 75, true}, {0, 75, true}, {90, 75, true}, {180, 75, false}};
    // The surplus is ignored: both arcs are flagged and no third one appears.
    QTest::newRow("more unwatched than stories") << 2 << 5 << QList<RingSegment>{{270, 165, true}, {90, 165, true}};
    QTest::newRow("all watched") << 2 << 0 << QList<RingSegment>{{270, 165, false}, {90, 165, false}};
    QTest::newRow("no stories") << 0 << 0 << QList<RingSegment>{};
}

void TstPainterRules::storyRing()
{
    QFETCH(int, segments);
    QFETCH(int, unwatched);
    QFETCH(QList<RingSegment>, expected);
    QCOMPARE(storyRingSegments(segments, unwatched), expected);
}

void TstPainterRules::svgSourceIdentity()
{
    const SvgNetworkSource a{QUrl(QStringLiteral("https://cdn.example/logo.svg")), {{QStringLiteral("lang"), QStringLiteral("en")}}};
    SvgNetworkSource b = a;
    QVERIFY(a == b);
    // Inserting under an existing key replaces its value, so a and b now differ in one header
    // value only and the URL alone cannot make them equal.
    b.headers.insert(QStringLiteral("lang"), QStringLiteral("ar"));
    QVERIFY(!(a == b));
    QCOMPARE(a.toString(), QStringLiteral("MySvgNetworkLoader(https://cdn.example/logo.svg)"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstPainterRules)
#include "tst_painter_rules.moc"
