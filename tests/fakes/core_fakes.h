// Fakes of the shared ports (core/ports.h): an in-memory secure store, popups
// and a navigator that record what a controller asked for, a refresh bus
// that delivers at once, a clock that does not wait.
#pragma once

#include "app_controller.h"
#include "app_session.h"
#include "clock.h"
#include "ports.h"
#include "scheduler.h"
#include "state/registry.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace zivra::fakes {

class FakeSecureSettings final : public SecureSettings
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        reads.append(key);
        auto it = values.constFind(key);
        co_return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> write(QString key, std::optional<QString> value) override
    {
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }

    QHash<QString, QString> values;
    QStringList reads;
};

// Every popup closes at once with `answer`; the calls are kept in order
// ("wait", "close", "error:<message>", "custom", "success:<message>",
// "info:<message>", "sheet:<url>"), the error alerts with their options.
// With `confirmInfo` an info dialog's confirm button is pressed at once,
// with `closeInfo` its close button.
class FakePopups final : public Popups
{
public:
    using Popups::showErrorAlert;
    void showPleaseWait() override
    {
        calls.append(QStringLiteral("wait"));
        open = true;
    }
    void closePopups(const QVariant &) override
    {
        calls.append(QStringLiteral("close"));
        open = false;
    }
    bool isPopupOpen() const override { return open; }
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions options) override
    {
        calls.append(QStringLiteral("error:") + message);
        alerts.append({message, std::move(options)});
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showCustomAlert(AlertOptions, QUrl) override
    {
        calls.append(QStringLiteral("custom"));
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options) override
    {
        calls.append(QStringLiteral("success:") + options.message);
        successes.append(options);
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showInfoDialog(QString message, InfoDialogOptions options) override
    {
        calls.append(QStringLiteral("info:") + message);
        infoDialogs.append(options);
        if (confirmInfo && options.onConfirm)
            co_await options.onConfirm();
        else if (closeInfo && options.onClose)
            co_await options.onClose();
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showBottomSheet(QUrl content, BottomSheetOptions) override
    {
        calls.append(QStringLiteral("sheet:") + content.toString());
        co_return QVariant(answer);
    }

    QStringList errors() const { return called(QStringLiteral("error:")); }
    QStringList infos() const { return called(QStringLiteral("info:")); }
    QString lastAlert() const { return alerts.isEmpty() ? QString() : alerts.last().message; }

    struct Alert
    {
        QString message;
        AlertOptions options;
    };

    QStringList calls;
    QList<Alert> alerts;
    QList<SuccessDialogOptions> successes;
    QList<InfoDialogOptions> infoDialogs;
    QVariant answer;
    bool open = false;
    bool confirmInfo = false;
    // An info dialog's close button is pressed at once (when not confirmed).
    bool closeInfo = false;

private:
    QStringList called(const QString &kind) const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(kind))
                found.append(call.mid(kind.size()));
        }
        return found;
    }
};

// Records the pages opened, and in `routes` every change in order ("push
// <path>", "replaceAll <path>"); pushForResult answers `result` at once.
class FakeNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    void open(const QString &path, const QVariantMap &parameters) override
    {
        opened.append(path);
        routes.append(QStringLiteral("push ") + path);
        lastParameters = parameters;
    }
    void replaceAll(const QString &path) override
    {
        routes.append(QStringLiteral("replaceAll ") + path);
        if (onReplaceAll)
            onReplaceAll(path);
    }
    bool back(const QVariant &result) override
    {
        backs.append(result);
        return true;
    }
    QCoro::Task<QVariant> pushForResult(QString location) override
    {
        opened.append(location);
        routes.append(QStringLiteral("push ") + location);
        co_return QVariant(result);
    }

    QStringList opened;
    QStringList routes;
    std::function<void(const QString &)> onReplaceAll;
    QVariantMap lastParameters;
    QList<QVariant> backs;
    QVariant result;
};

class FakeRefreshEvents final : public RefreshEvents
{
public:
    void broadcast(const RefreshEvent &event) override
    {
        sent.append(event);
        for (RefreshSubscriber *subscriber : QList<RefreshSubscriber *>(subscribers))
            subscriber->onRefreshEvent(event);
    }
    void subscribe(RefreshSubscriber *subscriber) override { subscribers.append(subscriber); }
    void unsubscribe(RefreshSubscriber *subscriber) override { subscribers.removeOne(subscriber); }

    QList<RefreshEvent> sent;
    QList<RefreshSubscriber *> subscribers;
};

class InstantClock final : public Clock
{
public:
    QCoro::Task<> sleep(int ms) override
    {
        slept.append(ms);
        co_return;
    }
    QList<int> slept;
};

// A session remembered or not, as `loggedIn` says.
class FakeSessionCheck final : public SessionCheck
{
public:
    QCoro::Task<bool> isLoggedIn() override { co_return loggedIn; }
    bool loggedIn = false;
};

// Counts the clears; `onClear` stands for the pages the test pops.
class FakeLockedWindow final : public LockedWindow
{
public:
    void clear() override
    {
        ++clears;
        if (onClear)
            onClear();
    }
    int clears = 0;
    std::function<void()> onClear;
};

// Timers that never fire by themselves.
class IdleScheduler final : public Scheduler
{
public:
    int start(int, std::function<void()>) override { return ++m_next; }
    void cancel(int) override {}
    bool isActive(int) const override { return false; }

private:
    int m_next = 0;
};

// An app controller's ports for a test that uses its flags only: no
// session is remembered, so no inactivity lock runs.
struct AppControllerFakes
{
    IdleScheduler scheduler;
    FakeSessionCheck session;
    FakeLockedWindow window;
    state::ControllerRegistry registry;
    AppController::Services services() { return {scheduler, session, window, registry}; }
};

// The session initialiser's platform: `setUpAnswer` for the client's set-up
// (after the reports of `networkReports`), the remembered session, the
// package texts.
class FakeSessionPlatform final : public SessionPlatform
{
public:
    QCoro::Task<bool> setUpApiClient(std::function<void(bool)> reportNetworkStatus) override
    {
        ++setUps;
        for (bool online : networkReports)
            reportNetworkStatus(online);
        co_return setUpAnswer;
    }
    QCoro::Task<bool> isLoggedIn() override { co_return credential; }
    QCoro::Task<> clearSession() override
    {
        ++clears;
        credential = false;
        co_return;
    }
    std::pair<QString, QString> packageInfo() const override { return package ? package() : std::pair<QString, QString>(); }

    bool setUpAnswer = true;
    QList<bool> networkReports;
    bool credential = false;
    int clears = 0;
    int setUps = 0;
    std::function<std::pair<QString, QString>()> package;
};

} // namespace zivra::fakes
