#include "push_messages.h"

#include "shell_logging.h"

#include <algorithm>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace zivra::shell {

namespace {
QVariant valueOf(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

QVariantMap flattenPushMessage(const PushMessage &message)
{
    QVariantMap flat;
    if (message.notification) {
        const PushNotificationPart &part = *message.notification;
        flat.insert(QStringLiteral("title"), valueOf(part.title));
        flat.insert(QStringLiteral("body"), valueOf(part.body));
        if (part.androidImageUrl)
            flat.insert(QStringLiteral("image"), *part.androidImageUrl);
        if (part.appleImageUrl)
            flat.insert(QStringLiteral("image"), *part.appleImageUrl);
        if (part.androidColor)
            flat.insert(QStringLiteral("color"), *part.androidColor);
    }
    for (auto it = message.data.cbegin(); it != message.data.cend(); ++it)
        flat.insert(it.key(), it.value());
    return flat;
}

QCoro::Task<> onNotificationReceived(PushPorts ports, QVariantMap message)
{
    qCDebug(lcShell).noquote() << "onNotificationReceived: "
                                      + QString::fromUtf8(
                                          QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact));
    const QVariant type = message.value(QStringLiteral("type"));
    const QString kind = type.isValid() && !type.isNull() ? type.toString().toLower() : QString();
    if (kind == QLatin1String("unverification")) {
        const QVariant id = message.value(QStringLiteral("id"));
        if (!id.isValid() || id.isNull())
            co_return;
        const QString key = co_await ports.session.deviceKey();
        if (!key.isEmpty() && id.toString() == key)
            ports.session.logout();
        co_return;
    }
    const bool loggedIn = co_await ports.session.isLoggedIn();
    if (!loggedIn || ports.session.isLocked() || !ports.home.homeReady())
        co_return;
    co_await refreshUnreadCount(ports);
}

QCoro::Task<> refreshUnreadCount(PushPorts ports)
{
    std::optional<NotificationSummary> summary = co_await ports.home.fetchNotificationSummary();
    if (summary) {
        // Newest first, as the home load keeps them.
        QList<NotificationCount> items = summary->items.value_or(QList<NotificationCount>());
        std::reverse(items.begin(), items.end());
        summary->items = items;
    }
    ports.home.setHomeSummary(summary);
}

void firebaseMessagingBackgroundHandler(PushPorts ports, const PushMessage &message)
{
    if (ports.session.sessionInitialized())
        QCoro::connect(onNotificationReceived(ports, flattenPushMessage(message)), qApp, [] {});
    qCInfo(lcShell) << "Got a message whilst in the Background!";
}

bool isPushRegistered()
{
    return true;
}

QCoro::Task<> registerPushToken(std::optional<QString>)
{
    if (isPushRegistered())
        co_return;
}

QCoro::Task<> schedulePushRegistration(PushRegistration &registration, Clock &clock, int delayMs)
{
    co_await clock.sleep(delayMs);
    const std::optional<QString> token = registration.storedToken();
    if (token && !token->isEmpty())
        co_return;
    const bool signedIn = co_await registration.cloudUserSignedIn();
    if (signedIn)
        co_await registerPushToken();
}

} // namespace zivra::shell
