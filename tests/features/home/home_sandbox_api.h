// The application's own server port for the home's sandbox tests: requests
// and the accounts cache through the real API client; the latest
// transactions only where a case asks for them (a failed one would show
// its alert over what the case looks at).
#pragma once

#include "app_accounts_cache.h"
#include "app_home_services.h"

namespace zivra::home::fakes {

class SandboxHomeApi final : public HomeApi
{
public:
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override
    {
        return app.request(std::move(path), std::move(options));
    }
    QCoro::Task<QList<TransactionItem>> accountTransactions(QString accountNumber, TransactionSearchCriteria criteria) override
    {
        if (!transactions)
            co_return {};
        co_return co_await app.accountTransactions(std::move(accountNumber), std::move(criteria));
    }
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        const AccountsResult result = co_await zivra::fetchAccounts();
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    }

    AppHomeApi app;
    bool transactions = false;
};

} // namespace zivra::home::fakes
