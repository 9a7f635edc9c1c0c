/*
 * Fills the process-wide records, then takes the platform through its start-up steps and hands the
 * restored state to the root. prepareProcessRecords has to run first: restoreStartupState falls
 * back on the entity it sets, and releasePackageInfo reads back the version it puts on the
 * application object. bootstrapApp awaits its steps one after another and stops at the first that
 * fails, and runGuarded turns an exception from such a chain into a log entry.
 */
#include "startup.h"

#include "app_theme.h"
#include "core_logging.h"
#include "deployment_config.h"

#include <QCoreApplication>
#include "locale_strings.h"
#include "preferences.h"

#include <exception>

namespace zivra {

CloudOptions CloudOptions::fromDeployment()
{
    return {QString::fromUtf8(deployment::kCloudApiKey),     QString::fromUtf8(deployment::kCloudAppId),
            QString::fromUtf8(deployment::kCloudSenderId),   QString::fromUtf8(deployment::kCloudProjectId),
            QString::fromUtf8(deployment::kCloudDatabaseUrl), QString::fromUtf8(deployment::kCloudStorageBucket)};
}

std::pair<QString, QString> releasePackageInfo()
{
    return {QCoreApplication::applicationVersion(), QString::number(deployment::kBuildNumber)};
}

void prepareProcessRecords()
{
    QCoreApplication::setApplicationVersion(QString::fromUtf8(deployment::kAppVersion));
    auto &settings = AppSettings::instance();
    auto &environment = AppEnvironment::instance();
    environment.displayName = displayNameFor(QStringLiteral("ar"));
    environment.apiVersion = QStringLiteral("v1");
    environment.targetEntity = QString::fromLatin1(kConventionalEntity);
    environment.packageName = QStringLiteral("zivra");
    environment.privacyPath = QStringLiteral("switch/privacy");

    settings.themeStates = {ThemeState::Normal, ThemeState::Light, ThemeState::Dark};
    settings.appId = QString::fromUtf8(deployment::kAppId);
    settings.servicePrefix = QStringLiteral("switch/");

    buildInitialThemes();
}

StartupState restoreStartupState(const Preferences &preferences)
{
    StartupState state;
    // Without a saved language the code is empty, and LocaleStrings is built from that empty code.
    state.languageCode = preferences.string(QString::fromLatin1(PreferenceKey::Language)).value_or(QString());
    LocaleStrings::setCurrent(new LocaleStrings(state.languageCode));

    // The saved entity wins over the default in the environment; the theme is then seeded for
    // whichever was chosen.
    state.targetEntity = preferences.string(QString::fromLatin1(PreferenceKey::TargetEntity))
                             .value_or(AppEnvironment::instance().targetEntity);
    applyTenantTheme(state.targetEntity);

    // A missing theme preference counts as index 1. The result goes both into the returned state
    // and into the shared theme settings, so the two agree.
    state.themeState = themeStateFromIndex(preferences.integer(QString::fromLatin1(PreferenceKey::Theme)).value_or(1));
    AppThemeSettings::instance().state = state.themeState;
    return state;
}

QCoro::Task<bool> bootstrapApp(StartupPlatform &platform)
{
    platform.initializeUiBinding();
    const bool cloudReady = co_await platform.initializeCloudApp(CloudOptions::fromDeployment());
    // Stopping here leaves the status bar, the orientation and the preferences untouched.
    if (!cloudReady) {
        qCCritical(lcCore) << "start-up stopped: the cloud project could not be initialised";
        co_return false;
    }
    platform.setLightStatusBar();
    co_await platform.requestPortraitOrientation();
    Preferences *preferences = co_await platform.openPreferences();
    // The restore below dereferences the store, so the root is not started without one.
    if (!preferences) {
        qCCritical(lcCore) << "start-up stopped: the preferences store could not be opened";
        co_return false;
    }
    platform.startRoot(restoreStartupState(*preferences));
    co_return true;
}

// The step is taken by value: the copy lives in the coroutine's frame, so a lambda's captures last
// while the step is suspended.
QCoro::Task<> runGuarded(std::function<QCoro::Task<bool>()> step)
{
    try {
        // The false of a stopped chain is dropped here, as bootstrapApp has logged its reason
        // already.
        co_await step();
    } catch (const std::exception &error) {
        qCCritical(lcCore) << "start-up failed:" << error.what();
    } catch (...) {
        qCCritical(lcCore) << "start-up failed with an unknown error";
    }
}

} // namespace zivra
