// Push messages of the bank's server. No push service delivers to this
// desktop; the background entry and its reactions stand ready for one and
// are exercised directly. Registration never sends a token.
#pragma once

#include "option_item.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::shell {

// A message as a push-messaging client hands it over.
struct PushNotificationPart
{
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QString> androidImageUrl;
    std::optional<QString> androidColor;
    std::optional<QString> appleImageUrl;
};

struct PushMessage
{
    std::optional<PushNotificationPart> notification;
    QVariantMap data;
};

// Title, body, image (Apple's over Android's), colour, then every data
// entry (a data entry wins over a notification value of the same name).
QVariantMap flattenPushMessage(const PushMessage &message);

// What the reactions need of the application; tests give fakes.
struct PushEnvironment
{
    std::function<bool()> sessionInitialized;
    std::function<QCoro::Task<QString>()> deviceKey;
    std::function<void()> logout;
    std::function<QCoro::Task<bool>()> isLoggedIn;
    std::function<bool()> isLocked;
    // True when the home's controller exists and its home data has loaded.
    std::function<bool()> homeReady;
    std::function<QCoro::Task<std::optional<NotificationSummary>>()> fetchNotificationSummary;
    // The summary (items newest first) and the unread counter of the home.
    std::function<void(std::optional<NotificationSummary>)> setHomeSummary;
};

// "unverification" for this device signs it out; any other message, while
// signed in, unlocked and with the home loaded, refreshes the unread count.
QCoro::Task<> onNotificationReceived(PushEnvironment env, QVariantMap message);
QCoro::Task<> refreshUnreadCount(PushEnvironment env);

// The entry a push-messaging client calls for a message in the background:
// returns at once; before the session is ready the message is only logged.
void firebaseMessagingBackgroundHandler(const PushEnvironment &env, const PushMessage &message);

// The registration is already done in this system: nothing is fetched or sent.
bool isPushRegistered();
QCoro::Task<> registerPushToken(std::optional<QString> token = std::nullopt);

struct PushRegistrationPorts
{
    int delayMs = 5000;
    std::function<std::optional<QString>()> storedToken; // "fcm_token"
    std::function<QCoro::Task<bool>()> cloudUserSignedIn;
};
// Started once the home page is first shown: after the delay, without a
// stored token and with a signed-in cloud user, the token registration
// runs, which ends at once (already registered).
QCoro::Task<> schedulePushRegistration(PushRegistrationPorts ports);

// The application's environment (device record, logout, session, home).
PushEnvironment appPushEnvironment();
void setAppPushEnvironment(PushEnvironment env);

} // namespace zivra::shell
