// The light and dark themes, the current theme state, and the tenant rule
// that re-seeds both themes from the banking unit.
#pragma once

#include "app_environment.h"
#include "color_scheme.h"
#include "kit_palette.h"

#include <QObject>

namespace zivra {

struct ThemeBundle
{
    ColorScheme scheme;
    QString fontFamily;
    bool isDark() const { return scheme.dark; }
};

inline constexpr auto kThemeFontFamily = "suisseintl";

struct AppThemeSettings
{
    ThemeState state = ThemeState::Normal;
    ThemeBundle light;
    ThemeBundle dark;

    static AppThemeSettings &instance();
};

// The seed colour of a banking unit.
QColor seedColorForEntity(const QString &entity);

// The themes that the entry builds before anything is restored.
void buildInitialThemes();
// Stores the entity and rebuilds both themes from its seed colour.
void applyTenantTheme(const QString &entity);
// NORMAL follows the platform's brightness.
const ThemeBundle &themeForState(ThemeState state, bool platformDark);
// Whether the platform currently draws dark (a dark window palette).
bool platformPrefersDark();

// The application's current theme: it picks the bundle of the theme state
// and the platform's brightness and feeds its colours to the kit's palette,
// the one colour object every view (KitPalette) reads.
class AppTheme : public QObject
{
    Q_OBJECT
public:
    explicit AppTheme(KitPalette &palette, QObject *parent = nullptr);

    // Re-reads the current bundle (after a state or tenant change).
    void refresh();
    void setPlatformDark(bool dark);

    KitPalette *palette() const { return &m_palette; }
    const ThemeBundle &bundle() const { return m_bundle; }

private:
    KitPalette &m_palette;
    ThemeBundle m_bundle;
    bool m_platformDark = false;
};

// The palette's colours of a bundle.
ThemeColours themeColours(const ThemeBundle &bundle);

} // namespace zivra
