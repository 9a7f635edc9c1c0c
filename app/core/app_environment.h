// The process-wide configuration records and the two entity rules.
#pragma once

#include <QString>
#include <QStringList>

namespace zivra {

enum class ThemeState { Normal = 0, Light = 1, Dark = 2 };

// Any index outside 0..2 follows the platform.
ThemeState themeStateFromIndex(int index);

struct AppEnvironment
{
    QString displayName;
    QStringList baseUrls;
    QString apiVersion;
    QString targetEntity;
    QString packageName;
    QString privacyPath;

    static AppEnvironment &instance();
};

struct AppSettings
{
    QList<ThemeState> themeStates;
    QString appId;
    QString servicePrefix;

    static AppSettings &instance();
};

inline constexpr auto kConventionalEntity = "RURE_BU";
inline constexpr auto kIslamicEntity = "RURE_IBU";

// The banking unit of an application id, "" outside the table.
QString entityForAppId(const QString &appId);
QString entityForAppId();
// The tenant code of an entity; "null" outside the table.
QString tenantCodeForEntity(const QString &entity);
QString tenantCodeForEntity();

// The display-name pair of the application.
QString displayNameFor(const QString &languageCode);

} // namespace zivra
