// The customer's demand-deposit accounts, kept for the whole session: the
// home load fills the cache, every feature reads it, logout forgets it.
#pragma once

#include "account.h"
#include "api_response.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zivra {

struct AccountsResult
{
    QList<Account> accounts;
    // Set when the request failed; its alert has been shown.
    std::optional<ApiResponse> failure;
};

class AccountsCache
{
public:
    // The request behind a fetch; the default sends GET "accounts/demandDeposit".
    using Request = std::function<QCoro::Task<ApiResponse>()>;

    explicit AccountsCache(Request request = {});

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

    // The application's cache.
    static AccountsCache &shared();

private:
    Request m_request;
    std::optional<QList<Account>> m_cache;
};

QCoro::Task<AccountsResult> fetchAccounts();
QList<Account> sortAndCacheAccounts(QList<Account> accounts);
void forgetCachedAccounts();

// The sort key: the number with the first occurrence of its currency code
// (characters 10-12 of a number of at least 14) removed.
QString accountSortKey(const Account &account);

} // namespace zivra
