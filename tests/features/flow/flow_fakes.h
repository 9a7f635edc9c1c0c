// Fakes of the flow's ports: a scripted server that records every request,
// a fixed account list, a PIN pad the test verifies, an instant clock, a
// receipt viewer that records.
#pragma once

#include "clock.h"
#include "flow_services.h"

#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QTimer>
#include <QList>
#include <QSet>

namespace zivra::flow::test {

// Stands in for the flow's ports with classes whose plain public fields are both the script and
// the record: a test sets them, drives the flow, then reads back what was asked. Requests are
// keyed as "METHOD path", and that key picks the queued reply and decides whether a once-only
// request counts as lost. Callbacks given to the receipt viewer, the PIN pad and the activation
// panel are kept and not run here, so the test moves the flow on by calling them. The builders at
// the end make reply bodies and accounts.
struct SentRequest
{
    QString method;
    QString path;
    std::optional<QJsonObject> data;
};

class FakeApi final : public FlowApi
{
public:
    QList<SentRequest> sent;
    // Replies by "METHOD path"; a missing one answers an empty object.
    QHash<QString, QList<QJsonObject>> replies;
    // "METHOD path" of requests that move money whose answer is lost.
    QSet<QString> lost;

    void reply(const QString &method, const QString &path, const QJsonObject &body)
    {
        replies[method + QLatin1Char(' ') + path].append(body);
    }
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override
    {
        sent.append({method, path, data});
        // operator[] adds an empty list for an unknown key. The reference stays valid because the
        // coroutine does not suspend before its last use of it.
        auto &queue = replies[method + QLatin1Char(' ') + path];
        if (queue.isEmpty())
            co_return QJsonObject();
        // The last reply stays in the queue and repeats: with A and B queued, the calls answer A,
        // B, B.
        co_return queue.size() == 1 ? queue.first() : queue.takeFirst();
    }
    QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data) override
    {
        // Looked up first, because both strings are moved away in the call to send().
        const bool unanswered = lost.contains(method + QLatin1Char(' ') + path);
        FlowReply reply;
        // A lost request is still recorded and still uses up a queued reply; the body is filled in
        // either way and just the outcome says Unknown.
        reply.body = co_await send(std::move(method), std::move(path), std::move(data));
        reply.outcome = unanswered ? SendOutcome::Unknown : SendOutcome::Answered;
        co_return reply;
    }
    QStringList calls() const
    {
        QStringList out;
        for (const auto &r : sent)
            out.append(r.method + QLatin1Char(' ') + r.path);
        return out;
    }
    QString address(const QString &path) const override { return QStringLiteral("https://bank.test/") + path; }
};

// A receipt viewer that records what it was given; without `viewer` there
// is none (the success dialog shows).
class FakeReceipts final : public FlowReceipts
{
public:
    bool viewer = false;
    QList<Receipt> shown;
    QStringList addresses;
    std::function<void()> close;
    bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) override
    {
        // Without a viewer the receipt is not recorded and the callback is dropped, so `close`
        // keeps whatever it held.
        if (!viewer)
            return false;
        shown << receipt;
        addresses << downloadPath;
        close = std::move(onClosed);
        return true;
    }
};

class FakeAccounts final : public FlowAccounts
{
public:
    QList<Account> accounts;
    std::optional<ApiResponse> failure;
    int fetches = 0;
    QCoro::Task<AccountsFetch> fetchAccounts() override
    {
        ++fetches;
        // A set failure wins over `accounts`: the result then carries an empty list next to the
        // failure.
        co_return AccountsFetch{failure ? QList<Account>() : accounts, failure};
    }
};

class FakePin final : public FlowPin
{
public:
    std::function<void()> verify;
    int pads = 0;
    QUrl pinPadUrl() const override { return QUrl(QStringLiteral("qrc:/pad.qml")); }
    QObject *createPad(std::function<void()> onVerified, QObject *parent) override
    {
        ++pads;
        verify = std::move(onVerified);
        return new QObject(parent);
    }
};

class FakeHome final : public FlowHome
{
public:
    int reloads = 0;
    int loads = 0;
    CustomerConfig config;
    void reloadHome() override { ++reloads; }
    QCoro::Task<> loadHome() override
    {
        ++loads;
        // With nothing to await, this statement is what makes the function a coroutine.
        co_return;
    }
    CustomerConfig customerConfig() const override { return config; }
};

// The activation prompt's owner: records what it was asked for and keeps
// the callbacks for the test to run.
class FakeActivation final : public FlowActivation
{
public:
    int panels = 0;
    QString account;
    DormantActivateType type = DormantActivateType::none;
    bool allowWeb = false;
    std::function<void()> activated;
    std::function<void()> cancelled;
    QUrl panelUrl() const override { return QUrl(QStringLiteral("qrc:/activation.qml")); }
    QObject *createPanel(const QString &number, DormantActivateType t, bool web, std::function<void()> onActivated,
                         std::function<void()> onCancelled, QObject *parent) override
    {
        ++panels;
        // Later calls overwrite these, so they describe the last panel while the count covers them
        // all.
        account = number;
        type = t;
        allowWeb = web;
        activated = std::move(onActivated);
        cancelled = std::move(onCancelled);
        return new QObject(parent);
    }
};

class FakeClipboard final : public FlowClipboard
{
public:
    QString text;
    void copy(const QString &t) override { text = t; }
};

class FakeNavigator final : public FlowNavigator
{
public:
    QStringList opened;
    QList<QVariantMap> parameters;
    void open(const QString &path, const QVariantMap &p) override
    {
        opened.append(path);
        parameters.append(p);
    }
    // Adds to `opened` alone, so from here on the same index no longer pairs a path with its
    // parameters.
    void back() override { opened.append(QStringLiteral("<back>")); }
};

class InstantClock final : public Clock
{
public:
    QList<int> pauses;
    // Pauses of this length really wait a moment (a step caught in flight).
    int heldMs = -1;
    QCoro::Task<> sleep(int ms) override
    {
        // Noted before the wait, so a test can see that a held pause has begun.
        pauses.append(ms);
        // The default -1 matches no real length, so pauses then end at once; a held one gives the
        // event loop 30 ms in which the test can act.
        if (ms == heldMs) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(30);
            co_await timer;
        }
    }
};

// The status is put beside the payload's own keys and replaces a `status` already there.
inline QJsonObject okBody(QJsonObject payload = {})
{
    payload.insert(QStringLiteral("status"),
                   QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                               {QStringLiteral("referenceNumber"), QStringLiteral("REF-1")},
                               {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}});
    return payload;
}

// The message sits at the top level here, while okBody() nests its message under `status`.
inline QJsonObject problemBody(const QString &code, const QString &title)
{
    return QJsonObject{{QStringLiteral("message"),
                        QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("title"), title},
                                    {QStringLiteral("type"), QStringLiteral("ERROR")}}}};
}

// An account in the bank's shape.
inline Account account(const QString &number, const QString &status = QStringLiteral("ACTIVE"), double balance = 1000,
                       QStringList services = {QStringLiteral("it"), QStringLiteral("in"), QStringLiteral("up"),
                                               QStringLiteral("qvzp"), QStringLiteral("pnpl")},
                       QStringList openCurrencies = {})
{
    QJsonArray serviceList;
    for (const QString &s : services)
        serviceList.append(s);
    QJsonArray open;
    for (const QString &c : openCurrencies)
        open.append(c);
    // The currency is read from characters 10 to 12 of the number, counted from zero, so
    // 4020012345YERCUCI001 gives YER; a number of ten characters or fewer gives an empty currency.
    const QString currency = number.mid(10, 3);
    Account a = Account::fromJson(QJsonObject{
        {QStringLiteral("id"), QJsonObject{{QStringLiteral("value"), number}, {QStringLiteral("displayValue"), number}}},
        {QStringLiteral("status"), status},
        {QStringLiteral("currencyCode"), currency},
        {QStringLiteral("availableBalance"), QJsonObject{{QStringLiteral("amount"), balance}, {QStringLiteral("currency"), currency}}},
        {QStringLiteral("availableServices"), serviceList},
        {QStringLiteral("openCurrencies"), open},
    });
    prepareLoadedAccount(a);
    return a;
}

} // namespace zivra::flow::test
