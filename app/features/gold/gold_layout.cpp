/*
 * Gives QML static access to the gold layout rules, mostly by forwarding; the services row's width
 * and the card gradient are worked out here.
 */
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
    // Four items of 60 with gaps of 20 need 300; a room of 250 cuts that to 250, but a room of 40
    // still gives one item's 60.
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

QList<QColor> GoldLayout::cardGradient()
{
    return {QColor(0xFF, 0xD7, 0x00), QColor(0xB8, 0x86, 0x0B)};
}

QVariantList GoldLayout::karatSweep(bool darkScheme)
{
    QVariantList colours;
    for (const QColor &colour : goldKaratSweep(darkScheme, cardGradient()))
        colours.append(colour);
    return colours;
}

QColor GoldLayout::legibleOnGold(const QColor &ink)
{
    QColor shown = ink;
    // Both ends read better with black, so the second pass can only darken the ink further and
    // keeps what the first one reached.
    for (const QColor &background : cardGradient())
        shown = legibleInk(shown, background, 4.5);
    return shown;
}

} // namespace zivra::gold
