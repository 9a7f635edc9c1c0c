#pragma once

#include "enumerations.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QObject>
#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra {

// Window-size rules shared by every screen. They read the window's logical
// size and nothing else, so a resized window is answered afresh.
namespace layout {

constexpr double kWideWidth = 900;
constexpr double kPhoneShortestSide = 600;

double shortestSide(double width, double height);
bool isWideScreen(double width);
// (width - 900) / 3 on wide windows, else the fallback (nothing without one).
std::optional<double> desktopSidePadding(double width, std::optional<double> fallback = std::nullopt);
bool isPhone(double width, double height);
DisplayType deviceLayoutOf(double width, double height);
bool isDesktopLayout(double width, double height);
bool isNarrowWidth(double width);

// End-side margin of the bordered form card inside the width its parent offers.
double formCardEndMargin(double availableWidth);
// Widest a CUSTOM dialog may be; the other kinds stay at 250.
double dialogMaxWidth(bool custom, double width, double height);
// 0 narrow, 1 medium, 2 wide; an unbounded width (infinity) is wide and an
// undefined one (NaN) narrow.
int responsiveSwitchIndex(double availableWidth);
// Gap above a service tile's label.
double tileLabelGap(double width, double height);
// Columns of the quick-access and limit grids.
int quickAccessColumns(double width);
// Horizontal and vertical padding of the app's filled button.
QSizeF appButtonPadding(double width);
// Gap above panel `index` of an expansion panel group.
double expansionGapBefore(const QList<bool> &expanded, int index);

// Where the open drop-down list goes, in window coordinates.
struct DropdownPlacement {
    double top = 0;
    double height = 0;
    double scrollOffset = 0;
};
DropdownPlacement dropdownPlacement(double windowHeight, int itemCount, double buttonTop, double buttonHeight,
                                    int selectedIndex);

// Left edge of the open list: under the field's start edge (in right-to-left
// text, its right edge on the field's), the whole list kept inside the overlay.
double dropdownListLeft(double fieldLeft, double fieldRight, double overlayWidth, double listWidth,
                        bool rightToLeft);
// The field's rectangle widened by 16 at its start and 24 at its end.
QRectF widenedDropdownRect(const QRectF &field, bool rightToLeft);
// A scrolling list box at most `maxHeight` high that shows only whole rows:
// all of them when they fit, else as many whole rows as fit (at least one).
double wholeRowsHeight(double contentHeight, double rowHeight, double maxHeight);

} // namespace layout

// The same rules for QML views, which pass the window's size in.
class LayoutRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool isWideScreen(double width) const;
    // undefined on narrow windows unless a fallback is given.
    Q_INVOKABLE QVariant desktopSidePadding(double width, const QVariant &fallback = {}) const;
    Q_INVOKABLE bool isPhone(double width, double height) const;
    Q_INVOKABLE bool isDesktopLayout(double width, double height) const;
    Q_INVOKABLE bool isNarrowWidth(double width) const;
    Q_INVOKABLE double formCardEndMargin(double availableWidth) const;
    Q_INVOKABLE double dialogMaxWidth(bool custom, double width, double height) const;
    Q_INVOKABLE int responsiveSwitchIndex(double availableWidth) const;
    Q_INVOKABLE double tileLabelGap(double width, double height) const;
    Q_INVOKABLE int quickAccessColumns(double width) const;
    Q_INVOKABLE QSizeF appButtonPadding(double width) const;
    Q_INVOKABLE double expansionGapBefore(const QVariantList &expanded, int index) const;
    // {top, height, scrollOffset}
    Q_INVOKABLE QVariantMap dropdownPlacement(double windowHeight, int itemCount, double buttonTop,
                                              double buttonHeight, int selectedIndex) const;
    Q_INVOKABLE double dropdownListLeft(double fieldLeft, double fieldRight, double overlayWidth, double listWidth,
                                        bool rightToLeft) const;
    Q_INVOKABLE QRectF widenedDropdownRect(const QRectF &field, bool rightToLeft) const;
    Q_INVOKABLE double wholeRowsHeight(double contentHeight, double rowHeight, double maxHeight) const;
};

} // namespace zivra
