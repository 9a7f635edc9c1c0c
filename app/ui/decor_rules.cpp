/*
 * Derives decoration colours from the theme and projects latitude and longitude to pixels of a map
 * view. The free functions do the work without keeping state; the DecorRules methods forward to
 * them, turning QVariant arguments into optional colours on the way.
 */
#include "decor_rules.h"

#include "formatting.h"

#include <algorithm>
#include <cmath>

namespace zivra {

QColor shadeForTheme(const QColor &color, bool dark, double lightAmount, double darkAmount)
{
    // Amounts above 1 count as 1.
    return dark ? darkenColor(color, std::min(darkAmount, 1.0)) : lightenColor(color, std::min(lightAmount, 1.0));
}

QColor pillShadowColour(bool powerSaving, const QColor &primary, bool dark)
{
    if (powerSaving)
        return QColor::fromRgba(0x2D5A5A5A);
    return shadeForTheme(primary, dark, 0.96, 0.85);
}

QColor pillShadow(bool powerSaving, const QColor &primary, bool dark)
{
    QColor colour = pillShadowColour(powerSaving, primary, dark);
    // Replaces the alpha in both cases, so the fixed grey of power saving also ends at 30 of 255.
    colour.setAlpha(30);
    return colour;
}

std::array<QColor, 3> plasmaColours(bool dark, const QColor &primary, std::optional<QColor> primaryContainer,
                                    const QColor &secondary, std::optional<QColor> tertiary)
{
    // The dark set never uses the container, the light set never the secondary or tertiary. In the
    // light set a missing container makes all three colours equal.
    if (dark) {
        const QColor edge = tertiary.value_or(secondary);
        return {edge, primary, edge};
    }
    const QColor light = shadeForTheme(primary, false, 0.4);
    return {light, shadeForTheme(primaryContainer.value_or(primary), false, 0.4), light};
}

QColor plasmaParticleColour(bool dark)
{
    return QColor::fromRgba(dark ? 0x44B6B6B6 : 0x28B4B4B4);
}

int plasmaParticleSize(bool dark)
{
    return dark ? 3 : 4;
}

namespace {
QPointF worldPoint(double latitude, double longitude, double zoom)
{
    // Beyond about 85 degrees the projection runs off to infinity.
    const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * M_PI / 180;
    // The world is 256 pixels wide at zoom 0 and doubles with each step: 2048 at zoom 3.
    const double size = 256 * std::pow(2.0, zoom);
    const double x = (longitude + 180) / 360 * size;
    // Web Mercator, with y growing southwards. At the equator the logarithm is log(1) = 0, so y is
    // half the size; at the northern clamp it is about 0.
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / M_PI) / 2 * size;
    return {x, y};
}
} // namespace

QPointF mapScreenPoint(double latitude, double longitude, double centerLatitude, double centerLongitude, double zoom,
                       double width, double height)
{
    // Both points must use the same zoom for the difference to be in screen pixels. The centre
    // itself lands in the middle: (200, 150) in a 400 by 300 view.
    return worldPoint(latitude, longitude, zoom) - worldPoint(centerLatitude, centerLongitude, zoom)
        + QPointF(width / 2, height / 2);
}

double mapZoomAfter(double zoom, double steps)
{
    // Steps past the end stop there: 19.5 plus 1 gives 20.
    return std::clamp(zoom + steps, 3.0, 20.0);
}

double DecorRules::mapZoomAfter(double zoom, double steps) const
{
    return zivra::mapZoomAfter(zoom, steps);
}

QPointF DecorRules::mapScreenPoint(double latitude, double longitude, double centerLatitude, double centerLongitude,
                                   double zoom, double width, double height) const
{
    return zivra::mapScreenPoint(latitude, longitude, centerLatitude, centerLongitude, zoom, width, height);
}

QColor DecorRules::pillShadow(bool powerSaving, const QColor &primary, bool dark) const
{
    return zivra::pillShadow(powerSaving, primary, dark);
}

namespace {
std::optional<QColor> optionalColour(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QColor colour = value.value<QColor>();
    // A value that yields no valid colour counts as absent, so the fallbacks in plasmaColours
    // apply.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}
} // namespace

QVariantList DecorRules::plasmaColours(bool dark, const QColor &primary, const QVariant &primaryContainer,
                                       const QColor &secondary, const QVariant &tertiary) const
{
    const auto colours = zivra::plasmaColours(dark, primary, optionalColour(primaryContainer), secondary,
                                              optionalColour(tertiary));
    return {colours[0], colours[1], colours[2]};
}

QColor DecorRules::plasmaParticleColour(bool dark) const
{
    return zivra::plasmaParticleColour(dark);
}

int DecorRules::plasmaParticleSize(bool dark) const
{
    return zivra::plasmaParticleSize(dark);
}

} // namespace zivra
