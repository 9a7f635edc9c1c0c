// The light and dark themes, the current theme state, and the tenant rule
// that re-seeds both themes from the banking unit.
#pragma once

#include "app_environment.h"
#include "color_scheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

// The current theme's colours as QML reads them.
class ThemeColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application")
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed FINAL)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor background READ background NOTIFY changed FINAL)
    Q_PROPERTY(QColor canvas READ background NOTIFY changed FINAL)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed FINAL)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed FINAL)
    Q_PROPERTY(QColor error READ error NOTIFY changed FINAL)
public:
    explicit ThemeColors(QObject *parent = nullptr);

    // Re-reads the current bundle (after a state or tenant change).
    Q_INVOKABLE void refresh();
    void setPlatformDark(bool dark);

    const ThemeBundle &bundle() const { return m_bundle; }
    bool dark() const { return m_bundle.isDark(); }
    QString fontFamily() const { return m_bundle.fontFamily; }
    QColor primary() const { return m_bundle.scheme.primary; }
    QColor onPrimary() const { return m_bundle.scheme.onPrimary; }
    QColor primaryContainer() const { return m_bundle.scheme.primaryContainer; }
    QColor secondary() const { return m_bundle.scheme.secondary; }
    QColor onSecondary() const { return m_bundle.scheme.onSecondary; }
    QColor background() const { return m_bundle.scheme.background; }
    QColor onBackground() const { return m_bundle.scheme.onBackground; }
    QColor surface() const { return m_bundle.scheme.surface; }
    QColor onSurface() const { return m_bundle.scheme.onSurface; }
    QColor surfaceVariant() const { return m_bundle.scheme.surfaceVariant; }
    QColor onSurfaceVariant() const { return m_bundle.scheme.onSurfaceVariant; }
    QColor outline() const { return m_bundle.scheme.outline; }
    QColor error() const { return m_bundle.scheme.error; }

Q_SIGNALS:
    void changed();

private:
    ThemeBundle m_bundle;
    bool m_platformDark = false;
};

} // namespace zivra
