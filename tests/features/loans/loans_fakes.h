// Fakes of the loans module's ports for its controller tests.
#pragma once

#include "loans_services.h"

#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include <deque>

namespace zivra::loans::test {

// Answers each fetch with the next queued reply after one turn of the
// event loop, as a real reply would arrive.
class FakeFinancingServer : public FinancingServer
{
public:
    bool online = true;
    std::deque<std::optional<QList<FinancingOrder>>> replies;
    int fetches = 0;

    bool isOnline() const override { return online; }
    QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders() override
    {
        ++fetches;
        std::optional<QList<FinancingOrder>> reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
        co_return reply;
    }
};

// Loan accounts and details queued per call, answered after a turn of the
// event loop.
class FakeLoanServer : public LoanServer
{
public:
    std::deque<std::optional<QList<Account>>> accountReplies;
    QString errorText;
    std::optional<LoanAccount> details;
    QStringList detailIds;

    QCoro::Task<std::optional<QList<Account>>> fetchLoanAccounts(QString *error) override
    {
        std::optional<QList<Account>> reply;
        if (!accountReplies.empty()) {
            reply = accountReplies.front();
            accountReplies.pop_front();
        }
        co_await nextTurn();
        if (!reply && error)
            *error = errorText;
        co_return reply;
    }
    QCoro::Task<std::optional<LoanAccount>> fetchLoanAccountDetails(QString id) override
    {
        detailIds.append(id);
        co_await nextTurn();
        co_return details;
    }

private:
    static QCoro::Task<> nextTurn()
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
};

} // namespace zivra::loans::test

namespace zivra::loans::test {

// The locator's lists by path and query; a missing key answers none (a
// reply without its list).
class FakeLocatorServer : public LocatorServer
{
public:
    bool online = true;
    QMap<QString, QList<LocatorOption>> options;     // "path?query" -> options
    QMap<QString, QList<LocatorEntry>> entries;      // "query" -> entries
    QStringList asked;

    static QString key(const QJsonObject &query)
    {
        QStringList pairs;
        for (auto it = query.begin(); it != query.end(); ++it)
            pairs.append(it.key() + QLatin1Char('=') + it.value().toString());
        return pairs.join(QLatin1Char('&'));
    }
    bool isOnline() const override { return online; }
    QCoro::Task<std::optional<QList<LocatorOption>>> fetchOptions(QString path, QString, QJsonObject query) override
    {
        const QString k = path + QLatin1Char('?') + key(query);
        asked.append(k);
        std::optional<QList<LocatorOption>> reply;
        if (options.contains(k))
            reply = options.value(k);
        co_await turn();
        co_return reply;
    }
    QCoro::Task<std::optional<QList<LocatorEntry>>> fetchLocations(QJsonObject query, qint64) override
    {
        const QString k = key(query);
        asked.append(QStringLiteral("locations?") + k);
        std::optional<QList<LocatorEntry>> reply;
        if (entries.contains(k))
            reply = entries.value(k);
        co_await turn();
        co_return reply;
    }

private:
    static QCoro::Task<> turn()
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
};

} // namespace zivra::loans::test
