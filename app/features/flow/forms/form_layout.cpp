/*
 * Turns an available width into column counts and segment widths for forms, testing the widest
 * step first.
 */
#include "form_layout.h"

#include <algorithm>

namespace zivra::forms {

int chipColumns(double width)
{
    if (width >= 1170)
        return 6;
    if (width >= 700)
        return 4;
    if (width >= 500)
        return 3;
    return 2;
}

int gridColumns(double width, int baseColumns)
{
    const int base = baseColumns > 0 ? baseColumns : 4;
    if (width >= 700)
        return base + 4;
    if (width >= 500)
        return base + 2;
    return base;
}

int listColumns(double width)
{
    if (width >= 700)
        return 4;
    if (width >= 500)
        return 3;
    return 1;
}

double filterSegmentWidth(double innerWidth, int count)
{
    if (count <= 0)
        return 0;
    // Takes 13 off each share: 300 across 4 segments gives 62. A narrow row stops at 0 instead of
    // going negative.
    return std::max(0.0, innerWidth / count - 13);
}

} // namespace zivra::forms
