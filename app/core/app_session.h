// The session record and the one-time initialiser that runs before the first
// page: API client set-up, flags restored from secure storage, a half-done
// first login dropped, the preferences store opened for everyone.
#pragma once

#include "http/headers.h"
#include "ports.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zivra {

class AppController;
class RatePrompt;

namespace SecureKey {
inline constexpr auto PinnedAccount = "pinnedAccount";
inline constexpr auto AllowPowerSaving = "allow_power_saving";
inline constexpr auto PrivacyAgreed = "privacyAgreeStatus";
inline constexpr auto FirstOpen = "firstOpen";
inline constexpr auto FirstLoginFlow = "firstLoginFlow";
} // namespace SecureKey

// What the initialiser uses of the API client and the platform: the host's
// start-up gives the API client's adapter, tests give a fake. It outlives
// the initialiser's run.
class SessionPlatform
{
public:
    virtual ~SessionPlatform() = default;
    // Builds the API client; `reportNetworkStatus` hears the network's state
    // from then on. False when the client could not be built.
    virtual QCoro::Task<bool> setUpApiClient(std::function<void(bool)> reportNetworkStatus) = 0;
    // Whether this machine remembers a signed-in session.
    virtual QCoro::Task<bool> isLoggedIn() = 0;
    // Forgets the remembered session.
    virtual QCoro::Task<> clearSession() = 0;
    // The package's version and build-number texts.
    virtual std::pair<QString, QString> packageInfo() const = 0;
};

// The initialiser's ports; they outlive its run.
struct SessionServices
{
    SessionPlatform &platform;
    SecureSettings &secure;
    RefreshEvents &events;
    // The features' start-up (the bill module's configuration): started
    // once the stored session is checked, not waited for.
    std::function<void()> startFeatures = {};
};

struct AppSession
{
    int buildNumber = 1;
    QString version;
    // Counts the starts in the preferences store; none before the store opens.
    std::shared_ptr<RatePrompt> ratePrompt;

    static AppSession &instance();
    // True once the initialiser has completed.
    static bool initialized();
    static void resetForTests();

    // Runs once; later calls return at once with the recorded result. False
    // when a step failed (the session is then not recorded).
    static QCoro::Task<bool> initialize(AppController &controller, SessionServices services);
};

// Sets the network flag and, when it came back, tells every controller (1006).
void reportNetworkStatus(AppController &controller, RefreshEvents &events, bool online);

// The common headers of every request: the device key, the language, the
// build number once the session is initialised, the target unit and the agent.
QCoro::Task<http::Headers> requestHeaderProvider();

} // namespace zivra
