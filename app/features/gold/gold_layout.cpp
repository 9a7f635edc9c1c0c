#include "gold_layout.h"

#include "gold_chart_rules.h"

#include "gold_display.h"

#include <algorithm>

namespace zivra::gold {

double GoldLayout::servicesSpacing(double windowWidth, int count)
{
    return goldServicesSpacing(windowWidth, count);
}

double GoldLayout::servicesWidth(double room, int count, double itemWidth, double spacing)
{
    if (count <= 0)
        return 0;
    return std::max(itemWidth, std::min(room, count * itemWidth + (count - 1) * spacing));
}

double GoldLayout::levelsItemSide(double windowWidth, int count, bool isBadge)
{
    return goldLevelsItemSide(windowWidth, count, isBadge);
}

double GoldLayout::scorePlotHeight(double windowWidth)
{
    return goldScorePlotHeight(windowWidth);
}

} // namespace zivra::gold
