// The application's entry steps: the process records, the guarded zone, the
// platform steps of start-up and the restore of language, entity and theme.
#pragma once

#include "app_environment.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <utility>

namespace zivra {

class Preferences;

// The cloud project's options (deployment settings).
struct CloudOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString databaseUrl;
    QString storageBucket;
    static CloudOptions fromDeployment();
};

inline constexpr auto kCloudAppName = "[DEFAULT]";

// What startApp restored.
struct StartupState
{
    QString languageCode;
    QString targetEntity;
    ThemeState themeState = ThemeState::Normal;
};

// The synchronous part of the entry: environment, settings, initial themes,
// and this release's version on the application object.
void prepareProcessRecords();

// The version and build-number texts of this release, as the session
// initialiser reads them.
std::pair<QString, QString> releasePackageInfo();

// Restores language, entity (re-seeding the themes) and theme state.
StartupState restoreStartupState(const Preferences &preferences);

// The platform's side of start-up; the real one is the host's, tests fake it.
class StartupPlatform
{
public:
    virtual ~StartupPlatform() = default;
    virtual void initializeUiBinding() = 0;
    // False when the cloud project could not be initialised.
    virtual QCoro::Task<bool> initializeCloudApp(CloudOptions options) = 0;
    virtual void setLightStatusBar() = 0;
    virtual QCoro::Task<> requestPortraitOrientation() = 0;
    // Null when the store cannot be opened.
    virtual QCoro::Task<Preferences *> openPreferences() = 0;
    // Starts the root application with the restored state.
    virtual void startRoot(const StartupState &state) = 0;
};

// The chain after the entry; false (with the reason logged) when a step
// failed and the chain stopped.
QCoro::Task<bool> bootstrapApp(StartupPlatform &platform);

// Runs a start-up step in a zone that catches what it throws and writes it
// to the log; nothing is shown and the application goes on.
QCoro::Task<> runGuarded(std::function<QCoro::Task<bool>()> step);

} // namespace zivra
