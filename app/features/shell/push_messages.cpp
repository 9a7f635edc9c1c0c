#include "push_messages.h"

#include "shell_logging.h"

#include <algorithm>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QCoro/QCoroSignal>

namespace zivra::shell {

namespace {
PushEnvironment &appEnvironmentSlot()
{
    static PushEnvironment env;
    return env;
}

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

QCoro::Task<> onNotificationReceived(PushEnvironment env, QVariantMap message)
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
        QString key;
        if (env.deviceKey)
            key = co_await env.deviceKey();
        if (!key.isEmpty() && id.toString() == key && env.logout)
            env.logout();
        co_return;
    }
    bool loggedIn = false;
    if (env.isLoggedIn)
        loggedIn = co_await env.isLoggedIn();
    if (!loggedIn || !env.isLocked || env.isLocked() || !env.homeReady || !env.homeReady())
        co_return;
    co_await refreshUnreadCount(env);
}

QCoro::Task<> refreshUnreadCount(PushEnvironment env)
{
    std::optional<NotificationSummary> summary;
    if (env.fetchNotificationSummary)
        summary = co_await env.fetchNotificationSummary();
    if (summary) {
        // Newest first, as the home load keeps them.
        QList<NotificationCount> items = summary->items.value_or(QList<NotificationCount>());
        std::reverse(items.begin(), items.end());
        summary->items = items;
    }
    if (env.setHomeSummary)
        env.setHomeSummary(summary);
}

void firebaseMessagingBackgroundHandler(const PushEnvironment &env, const PushMessage &message)
{
    if (env.sessionInitialized && env.sessionInitialized())
        QCoro::connect(onNotificationReceived(env, flattenPushMessage(message)), qApp, [] {});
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

QCoro::Task<> schedulePushRegistration(PushRegistrationPorts ports)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ports.delayMs);
    co_await qCoro(&timer, &QTimer::timeout);
    const std::optional<QString> token = ports.storedToken ? ports.storedToken() : std::nullopt;
    if (token && !token->isEmpty())
        co_return;
    bool signedIn = false;
    if (ports.cloudUserSignedIn)
        signedIn = co_await ports.cloudUserSignedIn();
    if (signedIn)
        co_await registerPushToken();
}

PushEnvironment appPushEnvironment()
{
    return appEnvironmentSlot();
}

void setAppPushEnvironment(PushEnvironment env)
{
    appEnvironmentSlot() = std::move(env);
}

} // namespace zivra::shell
