// Fakes of the card pages' ports for their controller tests.
#pragma once

#include "card_services.h"

#include "progress_notifier.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

namespace zivra::cards::test {

// The reply body of a successful service call.
inline QJsonObject okReply(QJsonObject body = {})
{
    // QJsonObject::insert replaces an existing key, so a "status" already in the body is
    // overwritten. The body is a by-value parameter, so the caller's object stays unchanged.
    body.insert(QStringLiteral("status"),
                QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                            {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}});
    return body;
}

// Has the same nesting as okReply, but with result FAILED and code E1. The given text goes under
// status.message.title.
inline QJsonObject refusedReply(const QString &text)
{
    return QJsonObject{{QStringLiteral("status"),
                        QJsonObject{{QStringLiteral("result"), QStringLiteral("FAILED")},
                                    {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("E1")},
                                                                            {QStringLiteral("title"), text}}}}}};
}

// Answers "METHOD path" with the next queued reply (else the standing one,
// else a success); keeps every request.
class FakeCardServer final : public CardServer
{
public:
    struct Sent
    {
        QString method;
        QString path;
        std::optional<QJsonObject> data;
        bool once;
    };

    // Only isOnline() reports this; send() doesn't look at it and still answers while it is false.
    bool online = true;
    // Keys are the method, one space and the path, as send() builds them. With A and B queued and
    // S standing under one key, three sends get A, B, then S.
    QHash<QString, std::deque<QJsonObject>> queued;
    QHash<QString, QJsonObject> standing;
    QList<Sent> sent;

    bool isOnline() const override { return online; }
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data, bool once) override
    {
        const QString key = method + QLatin1Char(' ') + path;
        // Recorded before a reply is chosen, so requests that nobody prepared an answer for are
        // kept too.
        sent.append({method, path, data, once});
        auto it = queued.find(key);
        // A drained deque stays in the hash, so finding the key isn't enough: front() on an empty
        // deque is undefined behaviour.
        if (it != queued.end() && !it->empty()) {
            // Copied out first, because pop_front() destroys the element that front() refers to.
            QJsonObject reply = it->front();
            it->pop_front();
            co_return reply;
        }
        co_return standing.value(key, okReply());
    }

    QStringList calls() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out.append(s.method + QLatin1Char(' ') + s.path);
        return out;
    }
    // Searches from the newest request back. The result is nullopt both when nothing matches and
    // when the matching request had no body; calls() tells the two apart.
    std::optional<QJsonObject> lastBody(const QString &key) const
    {
        for (qsizetype i = sent.size() - 1; i >= 0; --i) {
            if (sent.at(i).method + QLatin1Char(' ') + sent.at(i).path == key)
                return sent.at(i).data;
        }
        return std::nullopt;
    }
};

class FakeCardCatalogue final : public CardCatalogue
{
public:
    QList<BillerCategory> billers;
    ApiResponse answer = ApiResponse::fromJson(okReply());
    QList<BillerRegistration> registered;
    QCoro::Task<QList<BillerCategory>> fetchBillers() override { co_return billers; }
    QCoro::Task<ApiResponse> registerCard(BillerRegistration registration) override
    {
        registered.append(registration);
        co_return answer;
    }
};

class FakeHomeCards final : public HomeCards
{
public:
    // Unset and an empty list are different answers, and lastCards() passes on whichever the test
    // chose.
    std::optional<QList<Card>> cards;
    std::optional<QList<Card>> lastCards() const override { return cards; }
};

// Verifies at once unless told to keep the pad open.
class FakePaymentPin final : public PaymentPin
{
public:
    bool verify = true;
    int asked = 0;
    // Filled only when verify is false. The test calls it to finish the check; a later held ask
    // replaces it.
    std::function<void()> pending;
    bool ask(std::function<void()> onVerified) override
    {
        ++asked;
        // With verify set, the callback runs inside ask(), before the caller sees the return
        // value.
        if (verify)
            onVerified();
        else
            pending = std::move(onVerified);
        return true;
    }
};

class FakeCardLocale final : public CardLocale
{
public:
    // A fixed day keeps date-dependent results independent of the machine's clock.
    QDate day = QDate(2026, 3, 10);
    // Texts a test gives; any other key comes back marked.
    QHash<QString, QString> texts;
    // With no text given, the key "title" comes back as "tr:title", so a test can see which key
    // was asked for.
    QString translate(const QString &key) const override { return texts.value(key, QStringLiteral("tr:") + key); }
    QString languageCode() const override { return QStringLiteral("en"); }
    QDate today() const override { return day; }
};

// A countdown the test ends by hand.
class ManualTicks final : public TickSource
{
public:
    std::function<void()> onTick;
    bool active = false;
    // The interval is ignored, as no real timer runs; ticks come only from the test.
    void start(int, std::function<void()> tick) override
    {
        onTick = std::move(tick);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Ends only when a tick leads to stop(), which clears active, so the callback must stop the
    // source itself at its last step.
    void runOut()
    {
        while (active && onTick)
            onTick();
    }
};

} // namespace zivra::cards::test
