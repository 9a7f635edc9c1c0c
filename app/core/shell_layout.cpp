/*
 * Derives the width of the side navigation and the safe-area sides from the window's measures.
 */
#include "shell_layout.h"

#include <algorithm>

namespace zivra {

bool hasSideNavigation(double windowWidth)
{
    return windowWidth >= kSideNavigationMinWidth;
}

double sideNavigationWidth(double windowWidth, bool collapsed, double leftPadding)
{
    if (!hasSideNavigation(windowWidth))
        return 0.0;
    // An open sidebar takes 240 at a width of 800; at 1000 the 300 is capped to 270.
    const double box = collapsed ? kCollapsedSidebarWidth : std::min(windowWidth * 0.3, kSidebarMaxWidth);
    return box + leftPadding;
}

SafeAreaSides safeAreaSides(double leftPadding, double rightPadding, bool sideNavigation)
{
    // sideNavigationWidth already includes the left padding, so the pages must not add it again.
    return {leftPadding > 0 && !sideNavigation, rightPadding > 0};
}

} // namespace zivra
