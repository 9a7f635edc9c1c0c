// A fake of the gold server port: it records each request and answers from
// per-request queues, at once or only when the test releases the answer.
#pragma once

#include "gold_services.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <vector>

namespace zivra::gold::test {

// Scripts the server's side of a gold test: bodies queued under a "METHOD path" key are handed out
// first in, first out, while requests are logged in the order they were made. With hold set, a
// request takes its body and then suspends on a HeldAnswer until release() emits that object's
// signal, so a test can make answers arrive in an order of its own. sendForText() runs through
// send(), so both share the log, the queues and the hold.
class HeldAnswer : public QObject
{
    Q_OBJECT
public:
    QJsonObject body;
Q_SIGNALS:
    void released();
};

inline QJsonObject okStatus()
{
    return QJsonObject{{"result", "SUCCESSFUL"}, {"message", QJsonObject{{"code", "0"}}}};
}

// A success body with the payload keys beside "status".
inline QJsonObject okBody(QJsonObject payload = {})
{
    // Overwrites a "status" already in the payload, so the body reads as a success whatever was
    // passed in.
    payload.insert("status", okStatus());
    return payload;
}

inline QJsonObject refusedBody(const QString &code, const QString &title)
{
    return QJsonObject{{"status", QJsonObject{{"result", "FAILURE"}, {"message", QJsonObject{{"code", code}, {"title", title}}}}}};
}

class FakeGoldServer final : public GoldServer
{
public:
    struct Sent {
        QString method;
        QString path;
        std::optional<QJsonObject> data;
    };

    bool online = true;
    QList<Account> accounts;
    QHash<QString, QList<QJsonObject>> replies; // "POST switch/gold/home" -> bodies in order
    QList<Sent> sent;
    bool hold = false;
    std::vector<std::shared_ptr<HeldAnswer>> held;

    void reply(const QString &method, const QString &path, const QJsonObject &body)
    {
        replies[method + QLatin1Char(' ') + path].append(body);
    }

    QStringList calls() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out.append(s.method + QLatin1Char(' ') + s.path);
        return out;
    }

    // Answers the i-th held request.
    void release(std::size_t i)
    {
        // Held answers stay in the list after release, so an index keeps meaning the request
        // order: release(1) and then release(0) answers the second request, then the first.
        Q_EMIT held.at(i)->released();
        QCoreApplication::processEvents();
    }

    bool isOnline() const override { return online; }

    QCoro::Task<QList<Account>> fetchAccounts() override
    {
        sent.append({QStringLiteral("GET"), QStringLiteral("accounts"), std::nullopt});
        co_return accounts;
    }

    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override
    {
        sent.append({method, path, data});
        // The body is taken before the wait, which ties it to the order of the requests and not to
        // the order of release.
        QList<QJsonObject> &queue = replies[method + QLatin1Char(' ') + path];
        const QJsonObject body = queue.isEmpty()
            ? QJsonObject{{"status", -1}, {"messages", QJsonArray{"No reply queued"}}}
            : queue.takeFirst();
        if (!hold)
            co_return body;
        // Owned by the list and by the suspended coroutine, so it outlives the wait.
        auto waiting = std::make_shared<HeldAnswer>();
        waiting->body = body;
        held.push_back(waiting);
        co_await qCoro(waiting.get(), &HeldAnswer::released);
        co_return waiting->body;
    }

    // A text queued for the request is its reply as written; else the
    // queued body's compact text (keys sorted).
    QHash<QString, QStringList> texts;
    void replyText(const QString &method, const QString &path, const QString &text)
    {
        texts[method + QLatin1Char(' ') + path].append(text);
    }

    QCoro::Task<TextReply> sendForText(QString method, QString path, std::optional<QJsonObject> data) override
    {
        QStringList &queued = texts[method + QLatin1Char(' ') + path];
        QString text;
        if (!queued.isEmpty()) {
            text = queued.takeFirst();
            // Goes to the front so that the send() below takes this body ahead of those queued
            // with reply().
            replies[method + QLatin1Char(' ') + path].prepend(QJsonDocument::fromJson(text.toUtf8()).object());
        }
        const QJsonObject body = co_await send(method, path, data);
        co_return TextReply{body, text.isEmpty() ? QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)) : text};
    }
};

} // namespace zivra::gold::test
