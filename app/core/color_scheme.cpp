/*
 * Turns one seed colour into a full set of light or dark roles. The seed is taken from sRGB
 * through linear light and XYZ to L*a*b*, where its hue and chroma are read; each role is then
 * built back from a hue, a chroma and a tone. A colour that does not fit in sRGB loses chroma but
 * keeps its hue and tone. Caller overrides are applied last, over the generated roles.
 */
#include "color_scheme.h"

#include <algorithm>
#include <cmath>

namespace zivra {

namespace {

constexpr double kPi = 3.14159265358979323846;
// D65 white.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// The cube root is replaced by a straight line below 216/24389 (about 0.00886), where its slope
// would grow without bound. At t = 0 the line gives 16/116, which is the value that makes L* = 116
// * f - 16 come out as 0.
double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double labFInverse(double t)
{
    // The branch is chosen on the cube, because the limit is given in labF's input, not its
    // output. For t = 16/116 the cube is about 0.0026, so the line is used and returns 0.
    const double cube = t * t * t;
    return cube > 216.0 / 24389.0 ? cube : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

// Linear sRGB of an L*a*b* colour; false when it lies outside sRGB.
bool labToRgb(double l, double a, double b, double rgb[3])
{
    // Undoes the formulas of hueAndChroma: a = 500 * (fx - fy) gives fx = fy + a / 500, and b =
    // 200 * (fy - fz) gives fz = fy - b / 200.
    const double fy = (l + 16.0) / 116.0;
    const double x = kXn * labFInverse(fy + a / 500.0);
    const double y = kYn * labFInverse(fy);
    const double z = kZn * labFInverse(fy - b / 200.0);
    rgb[0] = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    rgb[1] = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    rgb[2] = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    // Rounding can push a colour on the edge of sRGB, such as white, slightly past 0 or 1. The
    // tolerance still accepts it, and fromLinearRgb clamps the excess.
    constexpr double eps = 1e-4;
    return std::all_of(rgb, rgb + 3, [](double c) { return c >= -eps && c <= 1.0 + eps; });
}

QColor fromLinearRgb(const double rgb[3])
{
    auto channel = [](double c) { return std::clamp(fromLinear(std::clamp(c, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

} // namespace

void hueAndChroma(const QColor &color, double *hue, double *chroma)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    *chroma = std::hypot(a, bb);
    // atan2 gives -180 to 180 degrees; negative angles are moved up a turn, so -90 becomes 270.
    double h = std::atan2(bb, a) * 180.0 / kPi;
    *hue = h < 0 ? h + 360.0 : h;
}

QColor toneColor(double hue, double chroma, double tone)
{
    const double rad = hue * kPi / 180.0;
    double rgb[3];
    if (labToRgb(tone, chroma * std::cos(rad), chroma * std::sin(rad), rgb))
        return fromLinearRgb(rgb);
    // Keep the hue and tone, find the largest chroma that fits.
    double low = 0.0, high = chroma;
    // Bisection: low holds the largest chroma known to fit and high one that does not. After 24
    // halvings a starting chroma of 40 is settled to within about 0.000003.
    for (int i = 0; i < 24; ++i) {
        const double mid = (low + high) / 2.0;
        if (labToRgb(tone, mid * std::cos(rad), mid * std::sin(rad), rgb))
            low = mid;
        else
            high = mid;
    }
    // The last chroma tried may have been one that did not fit, so rgb is computed again from low.
    labToRgb(tone, low * std::cos(rad), low * std::sin(rad), rgb);
    return fromLinearRgb(rgb);
}

ColorScheme schemeFromSeed(const QColor &seed, bool dark, const SchemeOverrides &overrides)
{
    double hue = 0, chroma = 0;
    hueAndChroma(seed, &hue, &chroma);
    // A dull seed is raised to chroma 40, so that the primary stays a distinct colour; a stronger
    // seed keeps its own chroma.
    const double primaryChroma = std::max(chroma, 40.0);
    auto primary = [&](double t) { return toneColor(hue, primaryChroma, t); };
    auto secondary = [&](double t) { return toneColor(hue, 14.0, t); };
    // The hue is turned by 60 degrees and wrapped: 330 becomes 30.
    auto tertiary = [&](double t) { return toneColor(std::fmod(hue + 60.0, 360.0), 22.0, t); };
    auto neutral = [&](double t) { return toneColor(hue, 3.0, t); };
    auto neutralVariant = [&](double t) { return toneColor(hue, 7.0, t); };
    // Fixed hue and chroma, so errors look the same whatever the seed.
    auto error = [&](double t) { return toneColor(30.0, 70.0, t); };

    ColorScheme s;
    s.dark = dark;
    if (!dark) {
        s.primary = primary(40); s.onPrimary = primary(100);
        s.primaryContainer = primary(90); s.onPrimaryContainer = primary(10);
        s.secondary = secondary(40); s.onSecondary = secondary(100);
        s.secondaryContainer = secondary(90); s.onSecondaryContainer = secondary(10);
        s.tertiary = tertiary(40); s.onTertiary = tertiary(100);
        s.error = error(40); s.onError = error(100);
        s.background = neutral(99); s.onBackground = neutral(10);
        s.surface = neutral(99); s.onSurface = neutral(10);
        s.surfaceVariant = neutralVariant(90); s.onSurfaceVariant = neutralVariant(30);
        s.outline = neutralVariant(50);
        s.inverseSurface = neutral(20); s.onInverseSurface = neutral(95);
    } else {
        s.primary = primary(80); s.onPrimary = primary(20);
        s.primaryContainer = primary(30); s.onPrimaryContainer = primary(90);
        s.secondary = secondary(80); s.onSecondary = secondary(20);
        s.secondaryContainer = secondary(30); s.onSecondaryContainer = secondary(90);
        s.tertiary = tertiary(80); s.onTertiary = tertiary(20);
        s.error = error(80); s.onError = error(20);
        s.background = neutral(10); s.onBackground = neutral(90);
        s.surface = neutral(10); s.onSurface = neutral(90);
        s.surfaceVariant = neutralVariant(30); s.onSurfaceVariant = neutralVariant(80);
        s.outline = neutralVariant(60);
        s.inverseSurface = neutral(90); s.onInverseSurface = neutral(20);
    }
    s.shadow = QColor(0, 0, 0);
    // A default QColor is invalid, so an override left out keeps the generated role. The secondary
    // container roles are not overridden and stay on the seed's hue.
    if (overrides.secondary.isValid())
        s.secondary = overrides.secondary;
    if (overrides.onSecondary.isValid())
        s.onSecondary = overrides.onSecondary;
    return s;
}

} // namespace zivra
