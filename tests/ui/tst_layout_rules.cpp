/*
 * Checks the pure layout arithmetic in zivra::layout against tables of expected numbers, with many
 * rows sitting on either side of a breakpoint. Qt Test pairs slots by name: a function ending in
 * _data fills a table, then the function without the suffix runs once per row and reads that row
 * with QFETCH. The column names and types in the two halves must therefore match exactly. No state
 * is kept between rows or tests, so they can run in any order. One test goes through the
 * LayoutRules object instead, to check how an absent value comes out there.
 */
#include "layout_rules.h"

#include <QtTest/QTest>

#include <cmath>
#include <limits>

using namespace zivra;

// Gives std::optional<double> a metatype, so that a data column can carry "no value" as something
// different from 0. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<double>)

class TstLayoutRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Slots are found by name, so renaming a test means renaming its _data partner too. A test
    // with no partner runs just once.
    void wideScreenAndSidePadding_data();
    void wideScreenAndSidePadding();
    void phone_data();
    void phone();
    void deviceLayout_data();
    void deviceLayout();
    void responsiveSwitch_data();
    void responsiveSwitch();
    void widthDrivenSizes_data();
    void widthDrivenSizes();
    void dialogWidths_data();
    void dialogWidths();
    void dropdownPlacement_data();
    void dropdownPlacement();
    void qmlFacadeGivesUndefinedWithoutFallback();
    void dropdownListLeft_data();
    void dropdownListLeft();
    void widenedRectFollowsDirection();
    void expansionPanelGaps_data();
    void expansionPanelGaps();
    void wholeRowsHeight_data();
    void wholeRowsHeight();
};

// The expected padding is (width - 900) / 3 from 900 upwards: 1050 gives 150 / 3 = 50 and 1500
// gives 600 / 3 = 200. Below 900 the fallback comes back unchanged, even when it is empty.
void TstLayoutRules::wideScreenAndSidePadding_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<std::optional<double>>("fallback");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<std::optional<double>>("padding");
    QTest::newRow("899 no fallback") << 899.0 << std::optional<double>() << false << std::optional<double>();
    QTest::newRow("899 fallback 16") << 899.0 << std::optional<double>(16) << false << std::optional<double>(16);
    // The fallback of 16 must be ignored here: 900 already counts as wide, so the computed 0 wins.
    QTest::newRow("900 is wide, padding 0") << 900.0 << std::optional<double>(16) << true << std::optional<double>(0);
    QTest::newRow("1000") << 1000.0 << std::optional<double>() << true << std::optional<double>(100.0 / 3);
    QTest::newRow("1050") << 1050.0 << std::optional<double>() << true << std::optional<double>(50);
    QTest::newRow("1500") << 1500.0 << std::optional<double>(0) << true << std::optional<double>(200);
}

void TstLayoutRules::wideScreenAndSidePadding()
{
    QFETCH(double, width);
    QFETCH(std::optional<double>, fallback);
    QFETCH(bool, wide);
    QFETCH(std::optional<double>, padding);
    QCOMPARE(layout::isWideScreen(width), wide);
    const std::optional<double> got = layout::desktopSidePadding(width, fallback);
    // Presence is compared first. QCOMPARE leaves the function on a mismatch, so the dereference
    // further down is reached only when both optionals hold a value.
    QCOMPARE(got.has_value(), padding.has_value());
    if (padding)
        QCOMPARE(*got, *padding);
}

// The shorter side decides, so 1200x599 is a phone just as 599x1200 is. Exactly 600 is no longer a
// phone.
void TstLayoutRules::phone_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("phone");
    QTest::newRow("600x1200") << 600.0 << 1200.0 << false;
    QTest::newRow("599x1200") << 599.0 << 1200.0 << true;
    QTest::newRow("1200x599") << 1200.0 << 599.0 << true;
    QTest::newRow("1280x720") << 1280.0 << 720.0 << false;
}

void TstLayoutRules::phone()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, phone);
    QCOMPARE(layout::isPhone(width, height), phone);
}

// The width limit depends on orientation: landscape has to exceed 1000 and portrait has to exceed
// 700. Both limits are exclusive, so 1000 and 700 themselves stay mobile.
void TstLayoutRules::deviceLayout_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("landscape 1000x800") << 1000.0 << 800.0 << false;
    QTest::newRow("landscape 1001x800") << 1001.0 << 800.0 << true;
    QTest::newRow("landscape 1050x700") << 1050.0 << 700.0 << true;
    QTest::newRow("portrait 700x900") << 700.0 << 900.0 << false;
    QTest::newRow("portrait 701x900") << 701.0 << 900.0 << true;
    // 800 passes the portrait limit but not the landscape one, so this row fails if equal sides
    // are ever treated as landscape.
    QTest::newRow("square 800x800 is portrait") << 800.0 << 800.0 << true;
    // A width of 900 is wide for isWideScreen, yet this is still the mobile layout; the two rules
    // are separate.
    QTest::newRow("landscape 900x600") << 900.0 << 600.0 << false;
}

void TstLayoutRules::deviceLayout()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, desktop);
    QCOMPARE(layout::isDesktopLayout(width, height), desktop);
    QCOMPARE(layout::deviceLayoutOf(width, height), desktop ? DisplayType::desktop : DisplayType::mobile);
}

void TstLayoutRules::responsiveSwitch_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("index");
    QTest::newRow("599") << 599.0 << 0;
    QTest::newRow("600") << 600.0 << 1;
    QTest::newRow("899.9") << 899.9 << 1;
    QTest::newRow("900") << 900.0 << 2;
    // An infinite width must land in the last band rather than be rejected.
    QTest::newRow("unbounded") << std::numeric_limits<double>::infinity() << 2;
    // Every ordered comparison with NaN is false. A chain that asked "below 600?" and then "below
    // 900?" would fall through to 2, so index 0 needs tests of the "at least" kind.
    QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TstLayoutRules::responsiveSwitch()
{
    QFETCH(double, width);
    QFETCH(int, index);
    QCOMPARE(layout::responsiveSwitchIndex(width), index);
}

// Four rules share one table because width drives them all; height matters only to the label gap.
// Outside the desktop layout the gap is width * 8 / 375, so 375 gives 8 and 320 gives about 6.83.
// Columns step from 4 to 7 at 600 and to 8 at 900, and the button padding changes at 600.
void TstLayoutRules::widthDrivenSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("labelGap");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSizeF>("buttonPadding");
    QTest::addColumn<double>("cardMargin");
    QTest::newRow("phone 375") << 375.0 << 812.0 << 8.0 << 4 << QSizeF(16, 0) << 0.0;
    QTest::newRow("320") << 320.0 << 640.0 << 320 * 8.0 / 375 << 3 << QSizeF(16, 0) << 0.0;
    QTest::newRow("599") << 599.0 << 900.0 << 599 * 8.0 / 375 << 4 << QSizeF(16, 0) << 0.0;
    QTest::newRow("600") << 600.0 << 900.0 << 600 * 8.0 / 375 << 7 << QSizeF(32, 16) << 0.0;
    // 700 does not exceed the portrait limit, so the gap still scales, to about 14.93. The 801
    // portrait row is past it and gets a fixed 8.
    QTest::newRow("700 portrait") << 700.0 << 900.0 << 700 * 8.0 / 375 << 7 << QSizeF(32, 16) << 0.0;
    QTest::newRow("899") << 899.0 << 700.0 << 899 * 8.0 / 375 << 7 << QSizeF(32, 16) << 0.0;
    QTest::newRow("900") << 900.0 << 700.0 << 900 * 8.0 / 375 << 8 << QSizeF(32, 16) << 0.0;
    // The landscape desktop gap is a fixed 10. The card margin is the width beyond 900, here 1050
    // - 900 = 150, and it stays 0 for narrower windows.
    QTest::newRow("1050 desktop") << 1050.0 << 700.0 << 10.0 << 8 << QSizeF(32, 16) << 150.0;
    QTest::newRow("801 portrait desktop") << 801.0 << 1000.0 << 8.0 << 7 << QSizeF(32, 16) << 0.0;
    QTest::newRow("1200 desktop") << 1200.0 << 800.0 << 10.0 << 8 << QSizeF(32, 16) << 300.0;
}

void TstLayoutRules::widthDrivenSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, labelGap);
    QFETCH(int, columns);
    QFETCH(QSizeF, buttonPadding);
    QFETCH(double, cardMargin);
    QCOMPARE(layout::tileLabelGap(width, height), labelGap);
    QCOMPARE(layout::quickAccessColumns(width), columns);
    QCOMPARE(layout::appButtonPadding(width), buttonPadding);
    QCOMPARE(layout::formCardEndMargin(width), cardMargin);
}

// At width 1000 a custom dialog gets half the window and the other kind a quarter. At width 500
// the custom one gets 400, more than half.
void TstLayoutRules::dialogWidths_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("maxWidth");
    QTest::newRow("custom 1000x700") << true << 1000.0 << 700.0 << 500.0;
    QTest::newRow("custom phone 500x900") << true << 500.0 << 900.0 << 400.0;
    QTest::newRow("error dialog") << false << 1000.0 << 700.0 << 250.0;
}

void TstLayoutRules::dialogWidths()
{
    QFETCH(bool, custom);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, maxWidth);
    QCOMPARE(layout::dialogMaxWidth(custom, width, height), maxWidth);
}

// The numbers fit rows of 72 plus 16 of padding (3 * 72 + 16 = 232) and a reference top 64 above
// buttonTop. For "middle", 400 - 64 = 336; taking off 8 of padding, one row of 72 and (72 - 48) /
// 2 = 12 gives 244. For "near top" the reference is 36, which is below 72 and so becomes the
// limit.
void TstLayoutRules::dropdownPlacement_data()
{
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<int>("items");
    QTest::addColumn<double>("buttonTop");
    QTest::addColumn<double>("buttonHeight");
    QTest::addColumn<int>("selected");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");
    // Scroll is nonzero only when the list is cut. With ten rows, row 5 starts at 8 + 5 * 72 =
    // 368, and the reference top 336 lies 264 below the list top of 72, so the offset is 368 - 264
    // = 104.
    QTest::addColumn<double>("scroll");
    // Three rows, selected row 1, selector in the middle: rows line up.
    QTest::newRow("middle") << 720.0 << 3 << 400.0 << 48.0 << 1 << 244.0 << 232.0 << 0.0;
    // Near the top: kept 72 from the top unless the reference top is smaller.
    QTest::newRow("near top") << 720.0 << 3 << 100.0 << 48.0 << 2 << 36.0 << 232.0 << 0.0;
    // Near the bottom: the list ends at H - 72.
    QTest::newRow("near bottom") << 720.0 << 3 << 640.0 << 48.0 << 0 << 416.0 << 232.0 << 0.0;
    // Ten rows in 720: 736 wanted, 576 allowed, scrolled to the selection.
    QTest::newRow("ten rows") << 720.0 << 10 << 400.0 << 48.0 << 5 << 72.0 << 576.0 << 104.0;
}

void TstLayoutRules::dropdownPlacement()
{
    QFETCH(double, windowHeight);
    QFETCH(int, items);
    QFETCH(double, buttonTop);
    QFETCH(double, buttonHeight);
    QFETCH(int, selected);
    QFETCH(double, top);
    QFETCH(double, height);
    QFETCH(double, scroll);
    const layout::DropdownPlacement p = layout::dropdownPlacement(windowHeight, items, buttonTop, buttonHeight, selected);
    QCOMPARE(p.top, top);
    QCOMPARE(p.height, height);
    QCOMPARE(p.scrollOffset, scroll);
}

// Without a fallback, a narrow width must give an invalid QVariant, which QML sees as undefined,
// and not 0, which would be a real padding.
void TstLayoutRules::qmlFacadeGivesUndefinedWithoutFallback()
{
    LayoutRules rules;
    QVERIFY(!rules.desktopSidePadding(899).isValid());
    QCOMPARE(rules.desktopSidePadding(899, 12).toDouble(), 12.0);
    QCOMPARE(rules.desktopSidePadding(1500).toDouble(), 200.0);
}

void TstLayoutRules::dropdownListLeft_data()
{
    QTest::addColumn<double>("fieldLeft");
    QTest::addColumn<double>("fieldRight");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<double>("left");
    // Overlay 800 wide, list 300 wide.
    QTest::newRow("ltr under the field") << 100.0 << 400.0 << false << 100.0;
    // The left edge can be at most 800 - 300 = 500, so 650 is pulled back to 500.
    QTest::newRow("ltr near the right edge stays inside") << 650.0 << 790.0 << false << 500.0;
    QTest::newRow("ltr off the left edge") << -20.0 << 200.0 << false << 0.0;
    QTest::newRow("rtl right edges line up") << 300.0 << 700.0 << true << 400.0;
    // The right edge 900 is first cut to 800, then 800 - 300 = 500.
    QTest::newRow("rtl field past the overlay is clamped first") << 600.0 << 900.0 << true << 500.0;
    // A field near the left edge: the list's right edge moves out so its left one stays in.
    QTest::newRow("rtl near the left edge stays inside") << -12.0 << 250.0 << true << 0.0;
}

void TstLayoutRules::dropdownListLeft()
{
    QFETCH(double, fieldLeft);
    QFETCH(double, fieldRight);
    QFETCH(bool, rtl);
    QFETCH(double, left);
    QCOMPARE(layout::dropdownListLeft(fieldLeft, fieldRight, 800, 300, rtl), left);
}

// The field grows by 16 on its starting side and 24 on its ending side, 40 in all, and the sides
// swap with direction. Left to right, x goes from 100 to 84; right to left, from 100 to 76. Top
// and height stay as they were.
void TstLayoutRules::widenedRectFollowsDirection()
{
    const QRectF field(100, 50, 200, 48);
    QCOMPARE(layout::widenedDropdownRect(field, false), QRectF(84, 50, 240, 48));
    QCOMPARE(layout::widenedDropdownRect(field, true), QRectF(76, 50, 240, 48));
}

// A gap of 16 appears wherever a panel and the one above it differ in being open. Equal neighbours
// touch, and the first panel has no gap because nothing is above it. Each gaps list needs as many
// entries as its expanded list, since the test indexes both together.
void TstLayoutRules::expansionPanelGaps_data()
{
    QTest::addColumn<QList<bool>>("expanded");
    QTest::addColumn<QList<double>>("gaps"); // above each panel
    QTest::newRow("all closed") << QList<bool>{false, false, false} << QList<double>{0, 0, 0};
    QTest::newRow("open between closed") << QList<bool>{false, true, false} << QList<double>{0, 16, 16};
    QTest::newRow("two open neighbours joined") << QList<bool>{true, true, false} << QList<double>{0, 0, 16};
    QTest::newRow("first open") << QList<bool>{true, false} << QList<double>{0, 16};
    QTest::newRow("last open") << QList<bool>{false, false, true} << QList<double>{0, 0, 16};
}

void TstLayoutRules::expansionPanelGaps()
{
    QFETCH(QList<bool>, expanded);
    QFETCH(QList<double>, gaps);
    for (int i = 0; i < expanded.size(); ++i)
        QCOMPARE(layout::expansionGapBefore(expanded, i), gaps.at(i));
    // An index one past the last panel must give 0 instead of reading outside the list.
    QCOMPARE(layout::expansionGapBefore(expanded, int(expanded.size())), 0.0);
}

// A short list keeps its height; a long one shows as many whole rows as
// the box holds, so no row at rest is cut by its edge.
void TstLayoutRules::wholeRowsHeight_data()
{
    QTest::addColumn<double>("content");
    QTest::addColumn<double>("row");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("height");
    QTest::newRow("three rows fit") << 144.0 << 48.0 << 230.0 << 144.0;
    QTest::newRow("exactly the box") << 230.0 << 46.0 << 230.0 << 230.0;
    // 230 / 48 is 4.79, so four whole rows fit: 4 * 48 = 192.
    QTest::newRow("thirteen rows") << 624.0 << 48.0 << 230.0 << 192.0;
    QTest::newRow("taller rows") << 700.0 << 56.0 << 230.0 << 224.0;
    // At least one row is always shown, even when that makes the result taller than the box.
    QTest::newRow("one row taller than the box") << 600.0 << 300.0 << 230.0 << 300.0;
    // A row height of 0 must not be divided by; the full box height is used instead.
    QTest::newRow("rows not measured yet") << 600.0 << 0.0 << 230.0 << 230.0;
}

void TstLayoutRules::wholeRowsHeight()
{
    QFETCH(double, content);
    QFETCH(double, row);
    QFETCH(double, max);
    QFETCH(double, height);
    QCOMPARE(layout::wholeRowsHeight(content, row, max), height);
}

#include "zivra_test_main.h"
// Because Q_OBJECT is used in a .cpp file, the .moc file has to be included after the class for
// its meta-object code to be built.
QTEST_GUILESS_MAIN(TstLayoutRules)
#include "tst_layout_rules.moc"
