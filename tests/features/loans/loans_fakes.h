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
    // Read only by isOnline(); a fetch ignores it, so a test can be offline and still be given a
    // queued list.
    bool online = true;
    // An entry of std::nullopt stands for a failed fetch, an empty list for a reply that holds no
    // orders; the two lead to different page states offline.
    std::deque<std::optional<QList<FinancingOrder>>> replies;
    int fetches = 0;

    bool isOnline() const override { return online; }
    QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders() override
    {
        // Counting and taking the reply happen before the suspension, so the count is right as
        // soon as the call returns and replies queued later cannot change this answer.
        ++fetches;
        std::optional<QList<FinancingOrder>> reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        // The timer lives in the coroutine's frame and so outlasts the suspension. Its zero
        // timeout fires only once the event loop runs, which lets a test see the state between
        // call and reply.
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
    // Not queued: the same value answers call after call until the test changes it, and none
    // stands for a failed reply.
    std::optional<LoanAccount> details;
    QStringList detailIds;

    // The error pointer is written after the suspension, so whatever it points to must live until
    // the task is done. A drained queue answers none, just like a queued std::nullopt.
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
        // The id is noted at the call, but details is read after the turn: a change made between
        // the two decides the answer.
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
    // Both fetches write here in call order. Location queries get the prefix "locations?", which
    // the keys of entries do not have.
    QStringList asked;

    // QJsonObject iterates in key order, so {"b":"2","a":"1"} gives "a=1&b=2" however it was
    // built. A value that is not a string reads as empty: {"id":5} gives "id=". An empty query
    // gives an empty key, so a path then ends in "?".
    static QString key(const QJsonObject &query)
    {
        QStringList pairs;
        for (auto it = query.begin(); it != query.end(); ++it)
            pairs.append(it.key() + QLatin1Char('=') + it.value().toString());
        return pairs.join(QLatin1Char('&'));
    }
    bool isOnline() const override { return online; }
    // The unnamed second argument is left out of the key, so calls that differ just in it get the
    // same answer.
    QCoro::Task<std::optional<QList<LocatorOption>>> fetchOptions(QString path, QString, QJsonObject query) override
    {
        const QString k = path + QLatin1Char('?') + key(query);
        asked.append(k);
        std::optional<QList<LocatorOption>> reply;
        // Testing with contains() keeps a stored empty list apart from a missing key; value()
        // alone would return an empty list for both.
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

namespace zivra::loans::test {

// Shared by the fakes below; inline because a header may be included by several translation units.
// FakeLoanServer uses its own private member of the same name.
inline QCoro::Task<> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

// Keys come back as they are; the language is English.
class FakeLoansText : public LoansText
{
public:
    QString translate(const QString &key) const override { return key; }
    QString languageCode() const override { return QStringLiteral("en"); }
};

class FakeAccountsSource : public AccountsSource
{
public:
    QList<Account> accounts;
    int fetches = 0;
    QCoro::Task<QList<Account>> fetchAccounts() override
    {
        ++fetches;
        // Copied before the suspension, so a test may change accounts at once without touching the
        // reply under way.
        const QList<Account> reply = accounts;
        co_await nextTurn();
        co_return reply;
    }
};

// The catalogue and the order replies; the orders sent are kept.
class FakeLoanRequestServer : public LoanRequestServer
{
public:
    bool online = true;
    std::optional<FinancingCatalog> catalog;
    // Once the queue is empty a post answers ApiResponse::unknownError(), so a test that needs
    // another outcome has to queue it first.
    std::deque<ApiResponse> replies;
    QList<QJsonObject> sent;
    int fetches = 0;

    bool isOnline() const override { return online; }
    QCoro::Task<std::optional<FinancingCatalog>> fetchCatalog() override
    {
        ++fetches;
        const std::optional<FinancingCatalog> reply = catalog;
        co_await nextTurn();
        co_return reply;
    }
    QCoro::Task<ApiResponse> postOrder(FinancingOrder order) override
    {
        // Stored as JSON at the call, before the reply is awaited, so a test compares the very
        // fields the order writes out.
        sent.append(order.toJson());
        ApiResponse reply = ApiResponse::unknownError();
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        co_await nextTurn();
        co_return reply;
    }
};

class FakeRepaymentServer : public RepaymentServer
{
public:
    bool online = true;
    std::deque<ApiResponse> replies;
    // Path and body of each post in call order, noted even when the reply is an error.
    QList<QPair<QString, QJsonObject>> sent;

    bool isOnline() const override { return online; }
    QCoro::Task<ApiResponse> postRepayment(QString path, QJsonObject body) override
    {
        sent.append({path, body});
        ApiResponse reply = ApiResponse::unknownError();
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        co_await nextTurn();
        co_return reply;
    }
};

// Accepts the PIN at once, unless told the customer closed the pad.
class FakePaymentPin : public PaymentPin
{
public:
    bool accept = true;
    int asked = 0;
    QString amountText; // what the last pad named
    // The callback runs inside ask(), before it returns, so the count and the amount are set first
    // for it to see. With accept off the pad still counts as opened: the result is true and
    // onVerified is not called.
    bool ask(QString amount, std::function<void()> onVerified) override
    {
        ++asked;
        amountText = amount;
        if (accept)
            onVerified();
        return true;
    }
};

class FakeBankRequestServer : public BankRequestServer
{
public:
    std::optional<Party> party;
    // An unknown path answers an empty list, the same as a path stored with no values; the
    // branches behave alike.
    QMap<QString, QList<EnumRepresentation>> enumerations; // path -> values
    QMap<QString, QList<BranchLocation>> branches;         // code -> locations
    // Codes are noted whether or not branches knows them, so a test can also check that a lookup
    // was made in vain.
    QStringList branchLookups;
    std::deque<ApiResponse> replies;
    QList<QPair<QString, QJsonObject>> sent;

    QCoro::Task<std::optional<Party>> fetchMyParty() override
    {
        const std::optional<Party> reply = party;
        co_await nextTurn();
        co_return reply;
    }
    QCoro::Task<QList<EnumRepresentation>> fetchEnumeration(QString path) override
    {
        const QList<EnumRepresentation> reply = enumerations.value(path);
        co_await nextTurn();
        co_return reply;
    }
    QCoro::Task<QList<BranchLocation>> fetchBranchLocations(QString code) override
    {
        branchLookups.append(code);
        const QList<BranchLocation> reply = branches.value(code);
        co_await nextTurn();
        co_return reply;
    }
    QCoro::Task<ApiResponse> postBankRequest(QString path, QJsonObject body) override
    {
        sent.append({path, body});
        ApiResponse reply = ApiResponse::unknownError();
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        co_await nextTurn();
        co_return reply;
    }
};

} // namespace zivra::loans::test

namespace zivra::loans::test {

// Answers the permission with the next queued answer ("deniedForever"
// when none is left), and the position when one is set.
class FakeDevicePosition : public DevicePosition
{
public:
    // One queue serves both checkPermission() and requestPermission(): with two answers queued, a
    // check followed by a request takes the first and then the second.
    std::deque<QString> permissions;
    std::optional<Point> point;
    int checks = 0, requests = 0, positions = 0;

    // Nothing is awaited in this fake, so its tasks are finished when the call returns and the
    // caller goes on without a turn of the event loop.
    QCoro::Task<QString> checkPermission() override
    {
        ++checks;
        co_return next();
    }
    QCoro::Task<QString> requestPermission() override
    {
        ++requests;
        co_return next();
    }
    QCoro::Task<std::optional<Point>> currentPosition() override
    {
        ++positions;
        co_return point;
    }

private:
    QString next()
    {
        if (permissions.empty())
            return QStringLiteral("deniedForever");
        const QString answer = permissions.front();
        permissions.pop_front();
        return answer;
    }
};

} // namespace zivra::loans::test
