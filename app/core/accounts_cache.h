// The customer's demand-deposit accounts, kept for the whole session: the
// home load fills the cache, every feature reads it, logout forgets it.
#pragma once

#include "account.h"
#include "api_response.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zivra {

class Popups;

struct AccountsResult
{
    QList<Account> accounts;
    // Set when the request failed; its alert has been shown.
    std::optional<ApiResponse> failure;
};

// The request behind a fetch.
class AccountsSource
{
public:
    virtual ~AccountsSource() = default;
    // GET "accounts/demandDeposit"; a transport failure is a failed reply.
    virtual QCoro::Task<ApiResponse> requestAccounts() = 0;
};

class AccountsCache
{
public:
    // Both outlive the cache.
    AccountsCache(AccountsSource &source, Popups &popups);

    // The cache, fetched first when nothing is cached (an empty list counts
    // as cached). Only a successful reply is kept: after a failure the next
    // call asks again.
    QCoro::Task<AccountsResult> fetchAccounts();
    // Orders the accounts by number without the currency part, keeps them
    // and returns them.
    QList<Account> sortAndCacheAccounts(QList<Account> accounts);
    const std::optional<QList<Account>> &cached() const { return m_cache; }
    void clear() { m_cache.reset(); }

    // "Try again" of the failure alert (the home reload, once there is one).
    std::function<void()> onRetry;

private:
    AccountsSource &m_source;
    Popups &m_popups;
    std::optional<QList<Account>> m_cache;
};

// The sort key: the number with the first occurrence of its currency code
// (characters 10-12 of a number of at least 14) removed.
QString accountSortKey(const Account &account);

} // namespace zivra
