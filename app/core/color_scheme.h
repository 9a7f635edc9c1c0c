// Colour schemes generated from a seed colour as tonal palettes: one hue
// and chroma per palette, the tone (CIE L*) picked per role.
#pragma once

#include <QColor>

namespace zivra {

struct ColorScheme
{
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor error, onError;
    QColor background, onBackground, surface, onSurface;
    QColor surfaceVariant, onSurfaceVariant, outline, shadow;
    QColor inverseSurface, onInverseSurface;
};

// The sRGB colour of a hue (degrees) and chroma at a tone 0..100; the chroma
// is lowered until the colour fits in sRGB.
QColor toneColor(double hue, double chroma, double tone);
// Hue (degrees) and chroma of a colour in CIE LCh.
void hueAndChroma(const QColor &color, double *hue, double *chroma);

struct SchemeOverrides
{
    QColor secondary;   // replaces the secondary role when valid
    QColor onSecondary; // replaces the colour drawn on it when valid
};

ColorScheme schemeFromSeed(const QColor &seed, bool dark, const SchemeOverrides &overrides = {});

} // namespace zivra
