/*
 * Keeps the shared palette and fills it from built-in light or dark defaults, optionally overlaid
 * with a theme. C++ reaches the object through instance(), and QML through create(), which returns
 * the same one. Both setters first reset everything to one brightness and emit changed() last, so
 * listeners find a complete set of colours.
 */
#include "kit_palette.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace zivra {

namespace {
// Set by instance() and cleared by the destructor, so a later instance() call makes a new palette
// instead of returning a dangling pointer.
KitPalette *g_palette = nullptr;
}

KitPalette::KitPalette(QObject *parent)
    : QObject(parent)
{
    applyDefaults(false);
}

KitPalette::~KitPalette()
{
    // A palette constructed separately must not clear the shared pointer when it goes.
    if (g_palette == this)
        g_palette = nullptr;
}

KitPalette *KitPalette::instance()
{
    if (!g_palette)
        g_palette = new KitPalette(nullptr);
    return g_palette;
}

KitPalette *KitPalette::create(QQmlEngine *, QJSEngine *)
{
    KitPalette *palette = instance();
    // The object also serves C++ and other engines, so a QML engine must not delete it.
    QQmlEngine::setObjectOwnership(palette, QQmlEngine::CppOwnership);
    return palette;
}

void KitPalette::applyDefaults(bool dark)
{
    // Material defaults until the application's theme is given.
    m_dark = dark;
    m_primary = dark ? QColor(0xD0, 0xBC, 0xFF) : QColor(0x67, 0x50, 0xA4);
    m_onPrimary = dark ? QColor(0x38, 0x1E, 0x72) : QColor(Qt::white);
    m_primaryContainer = dark ? QColor(0x4F, 0x37, 0x8B) : QColor(0xEA, 0xDD, 0xFF);
    m_primaryDark = dark ? QColor(0xB6, 0x9D, 0xF8) : QColor(0x4F, 0x37, 0x8B);
    m_secondary = dark ? QColor(0xCC, 0xC2, 0xDC) : QColor(0x62, 0x5B, 0x71);
    m_onSecondary = dark ? QColor(0x33, 0x2D, 0x41) : QColor(Qt::white);
    m_background = dark ? QColor(0x14, 0x12, 0x18) : QColor(0xFE, 0xF7, 0xFF);
    m_onBackground = dark ? QColor(0xE6, 0xE0, 0xE9) : QColor(0x1D, 0x1B, 0x20);
    m_surface = dark ? QColor(0x14, 0x12, 0x18) : QColor(0xFE, 0xF7, 0xFF);
    m_onSurface = dark ? QColor(0xE6, 0xE0, 0xE9) : QColor(0x1D, 0x1B, 0x20);
    m_surfaceVariant = dark ? QColor(0x49, 0x45, 0x4F) : QColor(0xE7, 0xE0, 0xEC);
    m_onSurfaceVariant = dark ? QColor(0xCA, 0xC4, 0xD0) : QColor(0x49, 0x45, 0x4F);
    m_surfaceContainerHigh = dark ? QColor(0x2B, 0x29, 0x30) : QColor(0xEC, 0xE6, 0xF0);
    m_card = dark ? QColor(0x21, 0x1F, 0x26) : QColor(Qt::white);
    // Alpha 31 is about 12% of 255; the 97 used for disabled is about 38%.
    m_divider = dark ? QColor(255, 255, 255, 31) : QColor(0, 0, 0, 31);
    m_outline = dark ? QColor(0x93, 0x8F, 0x99) : QColor(0x79, 0x74, 0x7E);
    m_disabled = dark ? QColor(255, 255, 255, 97) : QColor(0, 0, 0, 97);
    m_error = dark ? QColor(0xF2, 0xB8, 0xB5) : QColor(0xB3, 0x26, 0x1E);
    // The family is filled in only when empty, so setDark() keeps the one a theme gave.
    if (m_fontFamily.isEmpty())
        m_fontFamily = QStringLiteral("Noto Sans");
}

void KitPalette::setDark(bool dark)
{
    applyDefaults(dark);
    Q_EMIT changed();
}

QColor KitPalette::withAlpha(const QColor &color, double alpha)
{
    QColor result = color;
    // The given alpha replaces the colour's own rather than multiplying it.
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

void KitPalette::setTheme(const ThemeColours &theme)
{
    // This has to come first, as it writes every colour and would otherwise overwrite the theme's.
    // The dark primary, high surface container, card, divider and disabled colours keep these
    // defaults.
    applyDefaults(theme.dark);
    m_primary = theme.primary;
    m_onPrimary = theme.onPrimary;
    m_primaryContainer = theme.primaryContainer;
    m_secondary = theme.secondary;
    m_onSecondary = theme.onSecondary;
    m_background = theme.background;
    m_onBackground = theme.onBackground;
    m_surface = theme.surface;
    m_onSurface = theme.onSurface;
    m_surfaceVariant = theme.surfaceVariant;
    m_onSurfaceVariant = theme.onSurfaceVariant;
    m_outline = theme.outline;
    m_error = theme.error;
    m_fontFamily = theme.fontFamily;
    Q_EMIT changed();
}

} // namespace zivra
