// The session record and the one-time initialiser that runs before the first
// page: API client set-up, flags restored from secure storage, a half-done
// first login dropped, the preferences store opened for everyone.
#pragma once

#include "http/headers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zivra {

class AppController;

namespace SecureKey {
inline constexpr auto PinnedAccount = "pinnedAccount";
inline constexpr auto AllowPowerSaving = "allow_power_saving";
inline constexpr auto PrivacyAgreed = "privacyAgreeStatus";
inline constexpr auto FirstOpen = "firstOpen";
inline constexpr auto FirstLoginFlow = "firstLoginFlow";
} // namespace SecureKey

// What the initialiser uses of the API client and the platform; the real
// ones are the API client's, tests give fakes.
struct SessionServices
{
    // Builds the API client; its callback reports the network state.
    std::function<QCoro::Task<bool>(std::function<void(bool)> reportNetworkStatus)> setUpApiClient;
    std::function<QCoro::Task<std::optional<QString>>(QString key)> secureRead;
    std::function<QCoro::Task<bool>()> isLoggedIn;
    std::function<QCoro::Task<>()> clearSession;
    // The package's version and build-number texts.
    std::function<std::pair<QString, QString>()> packageInfo;
};

struct AppSession
{
    int buildNumber = 1;
    QString version;

    static AppSession &instance();
    // True once the initialiser has completed.
    static bool initialized();
    static void resetForTests();

    // Runs once; later calls return at once with the recorded result. False
    // when a step failed (the session is then not recorded).
    static QCoro::Task<bool> initialize(AppController *controller, SessionServices services);
};

// Sets the network flag and, when it came back, tells every controller (1006).
void reportNetworkStatus(AppController *controller, bool online);

// The common headers of every request: the device key, the language, the
// build number once the session is initialised, the target unit and the agent.
QCoro::Task<http::Headers> requestHeaderProvider();

} // namespace zivra
