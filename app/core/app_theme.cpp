#include "app_theme.h"

#include <QGuiApplication>
#include <QPalette>

namespace zivra {

namespace {

// Which scheme roles the two fixed colours take is ours to choose: the
// second colour becomes the secondary role, black the colour drawn on it.
ColorScheme seededScheme(const QColor &seed, bool dark, const QColor &secondary)
{
    return schemeFromSeed(seed, dark, SchemeOverrides{secondary, QColor(0, 0, 0)});
}

} // namespace

AppThemeSettings &AppThemeSettings::instance()
{
    static AppThemeSettings settings;
    return settings;
}

QColor seedColorForEntity(const QString &entity)
{
    return entity == QLatin1String(kIslamicEntity) ? QColor(85, 152, 52) : QColor(0, 105, 167);
}

void buildInitialThemes()
{
    auto &themes = AppThemeSettings::instance();
    const QColor seed(0, 105, 167);
    const QColor grey(162, 169, 173);
    themes.light = {seededScheme(seed, false, grey), QString::fromLatin1(kThemeFontFamily)};
    themes.dark = {seededScheme(seed, true, grey), QString::fromLatin1(kThemeFontFamily)};
}

void applyTenantTheme(const QString &entity)
{
    AppEnvironment::instance().targetEntity = entity;
    const QColor seed = seedColorForEntity(entity);
    const QColor yellow(255, 235, 59);
    auto &themes = AppThemeSettings::instance();
    // Only the colours change; the rest of each theme stays as it was.
    ThemeBundle light = themes.light;
    ThemeBundle dark = themes.dark;
    if (light.fontFamily.isEmpty())
        light.fontFamily = QString::fromLatin1(kThemeFontFamily);
    if (dark.fontFamily.isEmpty())
        dark.fontFamily = QString::fromLatin1(kThemeFontFamily);
    light.scheme = seededScheme(seed, false, yellow);
    dark.scheme = seededScheme(seed, true, yellow);
    themes.light = light;
    themes.dark = dark;
}

const ThemeBundle &themeForState(ThemeState state, bool platformDark)
{
    const auto &themes = AppThemeSettings::instance();
    switch (state) {
    case ThemeState::Light:
        return themes.light;
    case ThemeState::Dark:
        return themes.dark;
    case ThemeState::Normal:
        break;
    }
    return platformDark ? themes.dark : themes.light;
}

bool platformPrefersDark()
{
    // Without a GUI application there is no platform palette to ask.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

ThemeColours themeColours(const ThemeBundle &bundle)
{
    const ColorScheme &scheme = bundle.scheme;
    ThemeColours colours;
    colours.dark = bundle.isDark();
    colours.fontFamily = bundle.fontFamily;
    colours.primary = scheme.primary;
    colours.onPrimary = scheme.onPrimary;
    colours.primaryContainer = scheme.primaryContainer;
    colours.secondary = scheme.secondary;
    colours.onSecondary = scheme.onSecondary;
    colours.background = scheme.background;
    colours.onBackground = scheme.onBackground;
    colours.surface = scheme.surface;
    colours.onSurface = scheme.onSurface;
    colours.surfaceVariant = scheme.surfaceVariant;
    colours.onSurfaceVariant = scheme.onSurfaceVariant;
    colours.outline = scheme.outline;
    colours.error = scheme.error;
    return colours;
}

AppTheme::AppTheme(KitPalette &palette, QObject *parent)
    : QObject(parent)
    , m_palette(palette)
    , m_platformDark(platformPrefersDark())
{
    refresh();
}

void AppTheme::refresh()
{
    m_bundle = themeForState(AppThemeSettings::instance().state, m_platformDark);
    m_palette.setTheme(themeColours(m_bundle));
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Qt's own file dialogs draw their chosen row as a light tint of the
        // highlight under the highlighted-text colour, white by default: it
        // could not be read. The tint takes the kit's primary, the row keeps
        // the ink of the other rows.
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Highlight, m_palette.primary());
        palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
        QGuiApplication::setPalette(palette);
    }
}

void AppTheme::setPlatformDark(bool dark)
{
    m_platformDark = dark;
    refresh();
}

} // namespace zivra
