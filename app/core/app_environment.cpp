/*
 * Holds the two process-wide records, each built on the first call to its instance(), and maps an
 * application id to a banking unit and a unit to a tenant code. The overloads without arguments
 * read those records, so appId and targetEntity must be filled before they are called.
 */
#include "app_environment.h"

namespace zivra {

ThemeState themeStateFromIndex(int index)
{
    switch (index) {
    case 1:
        return ThemeState::Light;
    case 2:
        return ThemeState::Dark;
    default:
        return ThemeState::Normal;
    }
}

AppEnvironment &AppEnvironment::instance()
{
    static AppEnvironment environment;
    return environment;
}

AppSettings &AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

QString entityForAppId(const QString &appId)
{
    if (appId == QLatin1String("com.qvz.zivralite"))
        return QString::fromLatin1(kConventionalEntity);
    if (appId == QLatin1String("com.qvzi.zivralite"))
        return QString::fromLatin1(kIslamicEntity);
    return {};
}

QString entityForAppId()
{
    return entityForAppId(AppSettings::instance().appId);
}

QString tenantCodeForEntity(const QString &entity)
{
    if (entity == QLatin1String(kConventionalEntity))
        return QStringLiteral("zivlaconv");
    if (entity == QLatin1String(kIslamicEntity))
        return QStringLiteral("zuzivivaruvure");
    // This is the text "null", not an empty string: an unknown application id gives the entity "",
    // which ends here too.
    return QStringLiteral("null");
}

QString tenantCodeForEntity()
{
    return tenantCodeForEntity(AppEnvironment::instance().targetEntity);
}

QString displayNameFor(const QString &languageCode)
{
    return languageCode == QLatin1String("ar") ? QStringLiteral("زيفرا ديزا") : QStringLiteral("Zivra Deza");
}

} // namespace zivra
