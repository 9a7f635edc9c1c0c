// Push messages of the bank's server. No push service delivers to this
// desktop; the background entry and its reactions stand ready for one and
// are exercised directly. Registration never sends a token.
#pragma once

#include "option_item.h"

#include "clock.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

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

// The session as the reactions see it.
class PushSession
{
public:
    virtual ~PushSession() = default;
    // The application finished its start (before, a message is only logged).
    virtual bool sessionInitialized() const = 0;
    // Empty when this device has none yet.
    virtual QCoro::Task<QString> deviceKey() = 0;
    virtual void logout() = 0;
    virtual QCoro::Task<bool> isLoggedIn() = 0;
    virtual bool isLocked() const = 0;
};

// The home's unread counter.
class PushHome
{
public:
    virtual ~PushHome() = default;
    // The home's controller exists and its home data has loaded.
    virtual bool homeReady() const = 0;
    // None when the request failed.
    virtual QCoro::Task<std::optional<NotificationSummary>> fetchNotificationSummary() = 0;
    // The summary (items newest first); none (a failed request) changes nothing.
    virtual void setHomeSummary(std::optional<NotificationSummary> summary) = 0;
};

// What the reactions need of the application, owned by compose.
struct PushPorts
{
    PushSession &session;
    PushHome &home;
};

// "unverification" for this device signs it out; any other message, while
// signed in, unlocked and with the home loaded, refreshes the unread count.
QCoro::Task<> onNotificationReceived(PushPorts ports, QVariantMap message);
QCoro::Task<> refreshUnreadCount(PushPorts ports);

// The entry a push-messaging client calls for a message in the background:
// returns at once; before the session is ready the message is only logged.
void firebaseMessagingBackgroundHandler(PushPorts ports, const PushMessage &message);

// The registration is already done in this system: nothing is fetched or sent.
bool isPushRegistered();
QCoro::Task<> registerPushToken(std::optional<QString> token = std::nullopt);

// The push token's side of the application.
class PushRegistration
{
public:
    virtual ~PushRegistration() = default;
    // The stored "fcm_token"; none when never stored.
    virtual std::optional<QString> storedToken() const = 0;
    virtual QCoro::Task<bool> cloudUserSignedIn() = 0;
};

// Started once the home page is first shown: after the delay, without a
// stored token and with a signed-in cloud user, the token registration
// runs, which ends at once (already registered).
QCoro::Task<> schedulePushRegistration(PushRegistration &registration, Clock &clock, int delayMs = 5000);

} // namespace zivra::shell
