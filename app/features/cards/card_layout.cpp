/*
 * Sizes card faces and their carousel from the window's size, following the shared desktop layout
 * rules.
 */
#include "card_layout.h"

#include "layout_rules.h"

#include <algorithm>

namespace zivra::cards {

double cardFaceWidth(double windowWidth)
{
    return std::max(0.0, windowWidth - 2 * layout::desktopSidePadding(windowWidth, 0.0).value_or(0.0) - 48);
}

double cardCarouselHeight(double width, double height)
{
    if (layout::isDesktopLayout(width, height))
        return 150;
    // Off the desktop layout, width 400 gives a page of 360 and a height of about 190.6.
    return width * cardViewportFraction(width, height) / (17.0 / 9.0);
}

double cardViewportFraction(double width, double height)
{
    return layout::isDesktopLayout(width, height) ? 0.98 : 0.9;
}

} // namespace zivra::cards
