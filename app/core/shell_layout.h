// The shell's layout rules by window width.
#pragma once

namespace zivra {

inline constexpr double kSideNavigationMinWidth = 700.0;
inline constexpr double kCollapsedSidebarWidth = 70.0;
inline constexpr double kSidebarMaxWidth = 270.0;
inline constexpr int kSidebarAnimationMs = 1500;

bool hasSideNavigation(double windowWidth);
// The reserved box beside the pages: 0 below 700, 70 collapsed, otherwise
// 30 per cent of the width capped at 270; plus the left view padding.
double sideNavigationWidth(double windowWidth, bool collapsed, double leftPadding);

// Which safe-area sides the page area handles.
struct SafeAreaSides
{
    bool left = false;
    bool right = false;
};
SafeAreaSides safeAreaSides(double leftPadding, double rightPadding, bool sideNavigation);

} // namespace zivra
