/*
 * Turns window and field measurements into layout decisions through stateless functions in
 * zivra::layout, which LayoutRules forwards to QML. The size tests build on one another: isPhone
 * rests on shortestSide and isDesktopLayout on deviceLayoutOf, and the dialog width, tile gap and
 * button padding are picked from such tests. The wide-screen and desktop tests use different
 * limits and can disagree, as for a 950 x 700 window, so one cannot stand in for the other. The
 * wrappers add no rules; some convert between QVariant types and C++ ones.
 */
#include "layout_rules.h"

#include <QtCore/QSizeF>

#include <algorithm>
#include <cmath>

namespace zivra {
namespace layout {

double shortestSide(double width, double height)
{
    return std::min(std::fabs(width), std::fabs(height));
}

bool isWideScreen(double width)
{
    return width >= kWideWidth;
}

std::optional<double> desktopSidePadding(double width, std::optional<double> fallback)
{
    // At 1200 the padding is (1200 - 900) / 3 = 100. At exactly 900 it is 0, not the fallback.
    if (isWideScreen(width))
        return (width - kWideWidth) / 3;
    return fallback;
}

// Judges by the shorter side, so turning the device keeps the answer: 400 x 800 and 800 x 400 are
// both phones.
bool isPhone(double width, double height)
{
    return shortestSide(width, height) < kPhoneShortestSide;
}

DisplayType deviceLayoutOf(double width, double height)
{
    // A square window counts as portrait. Both limits are exclusive: 1000 x 600 is still mobile,
    // while 800 x 900 is desktop because portrait needs just over 700.
    const bool landscape = width > height;
    if ((landscape && width > 1000) || (!landscape && width > 700))
        return DisplayType::desktop;
    return DisplayType::mobile;
}

bool isDesktopLayout(double width, double height)
{
    return deviceLayoutOf(width, height) == DisplayType::desktop;
}

bool isNarrowWidth(double width)
{
    return width < 600;
}

double formCardEndMargin(double availableWidth)
{
    return availableWidth >= kWideWidth ? availableWidth - kWideWidth : 0;
}

double dialogMaxWidth(bool custom, double width, double height)
{
    if (!custom)
        return 250;
    // A 400 x 800 phone gets 320, a 1200 x 800 window 600.
    return width * (isPhone(width, height) ? 0.8 : 0.5);
}

int responsiveSwitchIndex(double availableWidth)
{
    if (std::isnan(availableWidth))
        return 0;
    if (availableWidth >= 900)
        return 2;
    if (availableWidth >= 600)
        return 1;
    return 0;
}

double tileLabelGap(double width, double height)
{
    // Landscape desktop windows are wider than 1000, so the gap of 8 is for portrait ones between
    // 700 and 1000.
    if (isDesktopLayout(width, height))
        return width >= 1000 ? 10 : 8;
    return width * (8.0 / 375.0);
}

int quickAccessColumns(double width)
{
    if (width <= 320)
        return 3;
    if (width >= 900)
        return 8;
    if (width >= 600)
        return 7;
    return 4;
}

QSizeF appButtonPadding(double width)
{
    return isNarrowWidth(width) ? QSizeF(16, 0) : QSizeF(32, 16);
}

double expansionGapBefore(const QList<bool> &expanded, int index)
{
    // The first panel has nothing above it, and an index outside the list gives 0 instead of
    // reading past the end.
    if (index <= 0 || index >= expanded.size())
        return 0;
    // An open panel stands apart from a closed neighbour; open neighbours stay joined.
    return expanded.at(index) != expanded.at(index - 1) ? 16 : 0;
}

// Starts with the selected row lined up with the button, then shifts the list to keep one row (72)
// free at the window's top and bottom. For a window of 800, 5 items, a button at 300 that is 48
// high and index 1 selected, the height is 376, referenceTop 236 and selectedOffset 80, so top is
// 236 - 80 - 12 = 144.
DropdownPlacement dropdownPlacement(double windowHeight, int itemCount, double buttonTop, double buttonHeight,
                                    int selectedIndex)
{
    constexpr double row = 72;
    const double maxHeight = windowHeight - 2 * row;
    // A negative count or index is treated as 0. Of the extra 16, 8 lies above the first row,
    // which selectedOffset adds as well.
    const double preferredHeight = std::max(itemCount, 0) * row + 16;
    DropdownPlacement placement;
    placement.height = std::min(maxHeight, preferredHeight);
    const double referenceTop = buttonTop - row + 8;
    const double selectedOffset = std::max(selectedIndex, 0) * row + 8;
    double top = referenceTop - selectedOffset - (row - buttonHeight) / 2;
    if (top < row)
        top = std::min(referenceTop, row);
    // With the button at 600 in the same example, top starts at 444 and the list would end at 820,
    // past 728, so it moves up to 728 - 376 = 352.
    if (top + placement.height > windowHeight - row)
        top = std::max(referenceTop + row, windowHeight - row) - placement.height;
    placement.top = top;
    placement.scrollOffset = preferredHeight > maxHeight ? selectedOffset - (referenceTop - top) : 0;
    return placement;
}

double dropdownListLeft(double fieldLeft, double fieldRight, double overlayWidth, double listWidth, bool rightToLeft)
{
    // Either way the whole list stays inside the overlay.
    const double start = rightToLeft ? fieldRight - listWidth : fieldLeft;
    // std::clamp requires an upper bound not below the lower one, hence the inner max; a list
    // wider than the overlay is pinned at 0. A list 200 wide starting at 300 in an overlay of 400
    // moves to 200.
    return std::clamp(start, 0.0, std::max(overlayWidth - listWidth, 0.0));
}

QRectF widenedDropdownRect(const QRectF &field, bool rightToLeft)
{
    const double start = 16;
    const double end = 24;
    // The start is the right side in right-to-left text, so the two amounts swap sides; the width
    // grows by 40 either way.
    return rightToLeft ? field.adjusted(-end, 0, start, 0) : field.adjusted(-start, 0, end, 0);
}

double wholeRowsHeight(double contentHeight, double rowHeight, double maxHeight)
{
    // A row height of zero or less cannot be used as a divisor, so the height is then just capped.
    if (contentHeight <= maxHeight || rowHeight <= 0)
        return std::min(contentHeight, maxHeight);
    // Rows of 48 under a limit of 200 give 4 * 48 = 192. One row taller than the limit is still
    // shown whole, so the result can exceed maxHeight.
    return std::max(1.0, std::floor(maxHeight / rowHeight)) * rowHeight;
}

} // namespace layout

bool LayoutRules::isWideScreen(double width) const
{
    return layout::isWideScreen(width);
}

QVariant LayoutRules::desktopSidePadding(double width, const QVariant &fallback) const
{
    std::optional<double> given;
    if (fallback.isValid() && !fallback.isNull())
        given = fallback.toDouble();
    const std::optional<double> padding = layout::desktopSidePadding(width, given);
    return padding ? QVariant(*padding) : QVariant();
}

bool LayoutRules::isPhone(double width, double height) const
{
    return layout::isPhone(width, height);
}

bool LayoutRules::isDesktopLayout(double width, double height) const
{
    return layout::isDesktopLayout(width, height);
}

bool LayoutRules::isNarrowWidth(double width) const
{
    return layout::isNarrowWidth(width);
}

double LayoutRules::formCardEndMargin(double availableWidth) const
{
    return layout::formCardEndMargin(availableWidth);
}

double LayoutRules::dialogMaxWidth(bool custom, double width, double height) const
{
    return layout::dialogMaxWidth(custom, width, height);
}

int LayoutRules::responsiveSwitchIndex(double availableWidth) const
{
    return layout::responsiveSwitchIndex(availableWidth);
}

double LayoutRules::tileLabelGap(double width, double height) const
{
    return layout::tileLabelGap(width, height);
}

int LayoutRules::quickAccessColumns(double width) const
{
    return layout::quickAccessColumns(width);
}

QSizeF LayoutRules::appButtonPadding(double width) const
{
    return layout::appButtonPadding(width);
}

double LayoutRules::expansionGapBefore(const QVariantList &expanded, int index) const
{
    QList<bool> flags;
    for (const QVariant &flag : expanded)
        flags.append(flag.toBool());
    return layout::expansionGapBefore(flags, index);
}

QVariantMap LayoutRules::dropdownPlacement(double windowHeight, int itemCount, double buttonTop,
                                           double buttonHeight, int selectedIndex) const
{
    const layout::DropdownPlacement p =
        layout::dropdownPlacement(windowHeight, itemCount, buttonTop, buttonHeight, selectedIndex);
    // QML reads the values by these keys, so renaming one breaks views without a compile error.
    return {{QStringLiteral("top"), p.top}, {QStringLiteral("height"), p.height},
            {QStringLiteral("scrollOffset"), p.scrollOffset}};
}

} // namespace zivra

namespace zivra {

double LayoutRules::dropdownListLeft(double fieldLeft, double fieldRight, double overlayWidth, double listWidth,
                                     bool rightToLeft) const
{
    return layout::dropdownListLeft(fieldLeft, fieldRight, overlayWidth, listWidth, rightToLeft);
}

QRectF LayoutRules::widenedDropdownRect(const QRectF &field, bool rightToLeft) const
{
    return layout::widenedDropdownRect(field, rightToLeft);
}

double LayoutRules::wholeRowsHeight(double contentHeight, double rowHeight, double maxHeight) const
{
    return layout::wholeRowsHeight(contentHeight, rowHeight, maxHeight);
}

} // namespace zivra
