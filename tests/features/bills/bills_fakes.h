// Fakes of the bill module's ports: a server that keeps its billers and
// registrations in memory and records what it was sent.
#pragma once

#include "bills_services.h"
#include "core_fakes.h"

#include "contact_phone.h"
#include "response_status.h"

#include <QStringList>

namespace zivra::bills::test {

inline ApiResponse replyWithCode(const QString &code, const QString &title = QString())
{
    ApiProblem problem;
    problem.code = code;
    if (!title.isEmpty())
        problem.title = title;
    ResponseStatus status;
    status.message = problem;
    ApiResponse reply;
    reply.status = status;
    return reply;
}

class FakeSubscriberServer final : public SubscriberServer
{
public:
    bool isOnline() const override { return online; }
    QCoro::Task<QList<BillerCategory>> fetchBillers() override
    {
        ++billerFetches;
        co_return billers;
    }
    QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers() override
    {
        ++registrationFetches;
        co_return registrations;
    }
    QCoro::Task<ApiResponse> registerBiller(BillerRegistration r) override
    {
        registered.append(r);
        if (answer == QLatin1String("0"))
            registrations.append(r);
        co_return replyWithCode(answer, answerTitle);
    }
    QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed) override
    {
        updated.append({existing, changed});
        co_return replyWithCode(answer, answerTitle);
    }
    QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration r) override
    {
        deleted.append(r);
        co_return replyWithCode(answer, answerTitle);
    }

    bool online = true;
    QList<BillerCategory> billers;
    QList<BillerRegistration> registrations;
    QString answer = QStringLiteral("0");
    QString answerTitle;
    int billerFetches = 0;
    int registrationFetches = 0;
    QList<BillerRegistration> registered;
    QList<QPair<BillerRegistration, BillerRegistration>> updated;
    QList<BillerRegistration> deleted;
};

class FakeBillsSession final : public BillsSession
{
public:
    QString targetUnit() const override { return unit; }
    QString today() const override { return QStringLiteral("2026-12-16"); }
    QString unit = QStringLiteral("RURE_BU");
};

class FakeSubscriberDialogs final : public SubscriberDialogs
{
public:
    QCoro::Task<bool> confirmDelete() override
    {
        ++asked;
        co_return yes;
    }
    bool yes = true;
    int asked = 0;
};

class FakeContacts final : public flow::ContactPicker, public flow::ContactConsent
{
public:
    QCoro::Task<std::optional<flow::ContactPick>> pickOne() override { co_return next; }
    bool given() const override { return true; }
    void store() override {}
    QCoro::Task<bool> ask() override { co_return true; }
    std::optional<flow::ContactPick> next;
};

// The ports of one controller, kept together.
struct SubscriberWorld {
    FakeSubscriberServer server;
    FakeBillsSession session;
    FakeSubscriberDialogs dialogs;
    zivra::fakes::FakePopups popups;
    FakeContacts contacts;

    SubscribersPorts ports() { return {server, session, dialogs, popups, contacts, contacts}; }
};

} // namespace zivra::bills::test
