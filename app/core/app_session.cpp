/*
 * Prepares the session before the first page and supplies the headers that requests carry.
 * initialize() sets up the API client, restores the stored flags into the controller, checks the
 * remembered login and fills the session record, in that order. The controller may be destroyed
 * while a step is awaited, so it is held weakly and checked again before use. The initialised flag
 * is set at the very end, and requestHeaderProvider() relies on it to know that the build number
 * is recorded.
 */
#include "app_session.h"

#include "app_controller.h"
#include "app_environment.h"
#include "device_info.h"
#include "locale_strings.h"
#include "core_logging.h"
#include "event_bus.h"
#include "model_environment.h"
#include "preferences.h"
#include "rate_prompt.h"

#include <QPointer>

namespace zivra {

namespace {
// Stays false after a failed run, so the next initialize() starts again from the beginning.
bool g_initialized = false;
}

AppSession &AppSession::instance()
{
    static AppSession session;
    return session;
}

bool AppSession::initialized()
{
    return g_initialized;
}

void AppSession::resetForTests()
{
    g_initialized = false;
    instance() = AppSession();
}

void reportNetworkStatus(AppController &controller, RefreshEvents &events, bool online)
{
    // The flag is set before the broadcast, so a listener that reads it during the event already
    // sees the network as online. Going offline broadcasts nothing.
    controller.setNetworkStatus(online);
    if (online)
        events.broadcast(RefreshEvent(RefreshCode::NetworkBack));
}

QCoro::Task<http::Headers> requestHeaderProvider()
{
    http::Headers headers;
    headers.set(QStringLiteral("deviceKey"), cachedDeviceInfo().deviceKey.value_or(QStringLiteral("null")));
    headers.set(QStringLiteral("lang"), LocaleStrings::current()->languageCode());
    // Before that point the record still holds its default of 1, so the header is left out instead
    // of sending that number.
    if (g_initialized)
        headers.set(QStringLiteral("appVersion"), QString::number(AppSession::instance().buildNumber));
    headers.set(QStringLiteral("X-Target-Entity"), AppEnvironment::instance().targetEntity);
    headers.set(QStringLiteral("User-Agent"), QStringLiteral("OIC-Authentication"));
    co_return headers;
}

QCoro::Task<bool> AppSession::initialize(AppController &controller, SessionServices services)
{
    if (g_initialized)
        co_return true;
    QPointer<AppController> app(&controller);

    {
        // Named, not a temporary in the co_await: GCC 12 destroys the
        // captures of such a temporary twice (here the QPointer's count).
        RefreshEvents *events = &services.events;
        // The callback can be called long after this run has ended. It therefore holds the
        // controller weakly and points to the RefreshEvents object itself, not to the services
        // parameter, which ends with the coroutine.
        const std::function<void(bool)> onStatus = [app, events](bool online) {
            if (app)
                reportNetworkStatus(*app, *events, online);
        };
        const bool ready = co_await services.platform.setUpApiClient(onStatus);
        if (!ready) {
            qCCritical(lcCore) << "session initialiser: the API client could not be set up";
            co_return false;
        }
    }
    if (!app)
        co_return false;

    // One secure read after the other, as stored.
    const auto pinned = co_await services.secure.read(QString::fromLatin1(SecureKey::PinnedAccount));
    const auto powerSaving = co_await services.secure.read(QString::fromLatin1(SecureKey::AllowPowerSaving));
    const auto privacy = co_await services.secure.read(QString::fromLatin1(SecureKey::PrivacyAgreed));
    const auto firstOpen = co_await services.secure.read(QString::fromLatin1(SecureKey::FirstOpen));
    if (!app)
        co_return false;
    app->setPinnedAccount(pinned.value_or(QString()));
    // Missing values decide the defaults: power saving is allowed unless "0" is stored, privacy
    // counts as agreed only with "1", and the landing page is pending until "1" is stored.
    app->setAllowPowerSaving(powerSaving.value_or(QString()) != QLatin1String("0"));
    app->setPrivacyAgreed(privacy.value_or(QString()) == QLatin1String("1"));
    app->setLandingPending(firstOpen.value_or(QString()) != QLatin1String("1"));

    const bool loggedIn = co_await services.platform.isLoggedIn();
    if (!app)
        co_return false;
    app->setAuthenticated(loggedIn);
    if (loggedIn) {
        const auto firstLogin = co_await services.secure.read(QString::fromLatin1(SecureKey::FirstLoginFlow));
        // A session whose first-login flow never finished is dropped.
        if (firstLogin.value_or(QString()) != QLatin1String("1")) {
            co_await services.platform.clearSession();
            if (!app)
                co_return false;
            app->setAuthenticated(false);
        }
    }

    if (services.startFeatures)
        services.startFeatures();

    // The rate prompt counts this start. No page offers it yet.
    if (Preferences *preferences = Preferences::shared()) {
        // Static because the prompt that receives it is kept in the session record and outlives
        // this call.
        static const SystemWallTime wallTime;
        auto prompt = std::make_shared<RatePrompt>(*preferences, wallTime);
        prompt->countLaunch();
        instance().ratePrompt = std::move(prompt);
    }

    {
        const auto [version, build] = services.platform.packageInfo();
        auto &session = instance();
        session.version = version;
        bool ok = false;
        // A build text that is not a number leaves buildNumber as it was: "42" gives 42, while an
        // empty text keeps the default 1.
        const int number = build.toInt(&ok);
        if (ok)
            session.buildNumber = number;
        setModelAppBuildNumber(session.buildNumber);
    }

    g_initialized = true;
    co_return true;
}

} // namespace zivra
