// The session's accounts cache, made once by the composition root over the
// API client and the application's popups; the adapters of every feature
// read it.
#pragma once

#include "accounts_cache.h"

namespace zivra {

// Sends GET "accounts/demandDeposit" through the application's API client.
class AppAccountsSource final : public AccountsSource
{
public:
    QCoro::Task<ApiResponse> requestAccounts() override;
};

// The application's cache.
AccountsCache &appAccounts();

QCoro::Task<AccountsResult> fetchAccounts();
QList<Account> sortAndCacheAccounts(QList<Account> accounts);
void forgetCachedAccounts();

} // namespace zivra
