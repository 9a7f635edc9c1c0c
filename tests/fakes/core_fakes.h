// Fakes of the shared ports (core/ports.h): an in-memory secure store, popups
// and a navigator that record what a controller asked for, a refresh bus
// that delivers at once, a clock that does not wait.
#pragma once

#include "clock.h"
#include "ports.h"

#include <QHash>
#include <QList>
#include <QStringList>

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
// "info:<message>", "sheet:<url>").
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
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions) override
    {
        calls.append(QStringLiteral("error:") + message);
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
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showInfoDialog(QString message, InfoDialogOptions) override
    {
        calls.append(QStringLiteral("info:") + message);
        co_return QVariant(answer);
    }
    QCoro::Task<QVariant> showBottomSheet(QUrl content, BottomSheetOptions) override
    {
        calls.append(QStringLiteral("sheet:") + content.toString());
        co_return QVariant(answer);
    }

    QStringList errors() const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(QLatin1String("error:")))
                found.append(call.mid(6));
        }
        return found;
    }

    QStringList calls;
    QVariant answer;
    bool open = false;
};

// Records the pages opened; pushForResult answers `result` at once.
class FakeNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    void open(const QString &path, const QVariantMap &parameters) override
    {
        opened.append(path);
        lastParameters = parameters;
    }
    bool back(const QVariant &result) override
    {
        backs.append(result);
        return true;
    }
    QCoro::Task<QVariant> pushForResult(QString location) override
    {
        opened.append(location);
        co_return QVariant(result);
    }

    QStringList opened;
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

} // namespace zivra::fakes
