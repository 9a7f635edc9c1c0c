/*
 * Gives the application one accounts cache, built on first use, and free functions that forward to
 * it, so callers share the same cached accounts.
 */
#include "app_accounts_cache.h"

#include "app_ports.h"
#include "request_operations.h"
#include "state/router.h"

namespace zivra {

QCoro::Task<ApiResponse> AppAccountsSource::requestAccounts()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject();
    const http::Response reply = co_await apiRequest(QStringLiteral("accounts/demandDeposit"), options);
    co_return ApiResponse::parse(reply.dataText());
}

AccountsCache &appAccounts()
{
    // Declared before the cache that is built from it: function statics are destroyed in reverse
    // order, so the source outlives the cache.
    static AppAccountsSource source;
    static AccountsCache cache(source, AppPorts::instance().popups);
    return cache;
}

QCoro::Task<AccountsResult> fetchAccounts()
{
    return appAccounts().fetchAccounts();
}

QList<Account> sortAndCacheAccounts(QList<Account> accounts)
{
    return appAccounts().sortAndCacheAccounts(std::move(accounts));
}

void forgetCachedAccounts()
{
    appAccounts().clear();
}

} // namespace zivra
