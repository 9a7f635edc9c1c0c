#include "accounts_cache.h"

#include "core_logging.h"
#include "popup_service.h"
#include "request_operations.h"

#include <algorithm>

namespace zivra {

namespace {

QCoro::Task<ApiResponse> requestAccounts()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject();
    const http::Response reply = co_await apiRequest(QStringLiteral("accounts/demandDeposit"), options);
    co_return ApiResponse::parse(reply.dataText());
}

QList<Account> normalised(QList<Account> accounts)
{
    for (Account &account : accounts)
        prepareLoadedAccount(account);
    return accounts;
}

} // namespace

AccountsCache::AccountsCache(Request request)
    : m_request(request ? std::move(request) : Request(requestAccounts))
{
}

AccountsCache &AccountsCache::shared()
{
    static AccountsCache cache;
    return cache;
}

QCoro::Task<AccountsResult> AccountsCache::fetchAccounts()
{
    if (m_cache)
        co_return AccountsResult{*m_cache, std::nullopt};
    Request request = m_request;
    const ApiResponse reply = co_await request();
    if (!reply.isSuccess()) {
        qCInfo(lcCore) << "the accounts request failed";
        AlertOptions alert;
        alert.closeText.clear();
        alert.confirmText = QStringLiteral("Try again");
        auto retry = onRetry;
        alert.onConfirm = [retry]() -> QCoro::Task<QVariant> {
            if (retry)
                retry();
            co_return QVariant();
        };
        showErrorAlert(apiErrorMessage(reply), alert);
        co_return AccountsResult{normalised(reply.accounts.value_or(QList<Account>())), reply};
    }
    // The cache only keeps what a successful reply said; `this` is the
    // process-wide cache or a test's, alive across the await.
    m_cache = normalised(reply.accounts.value_or(QList<Account>()));
    co_return AccountsResult{*m_cache, std::nullopt};
}

QString accountSortKey(const Account &account)
{
    const QString number = account.id && account.id->value ? *account.id->value : QString();
    if (number.size() < 14)
        return number;
    const QString currency = number.mid(10, 3);
    QString key = number;
    key.remove(key.indexOf(currency), currency.size());
    return key;
}

QList<Account> AccountsCache::sortAndCacheAccounts(QList<Account> accounts)
{
    std::stable_sort(accounts.begin(), accounts.end(), [](const Account &a, const Account &b) {
        return accountSortKey(a) < accountSortKey(b);
    });
    m_cache = normalised(std::move(accounts));
    return *m_cache;
}

QCoro::Task<AccountsResult> fetchAccounts()
{
    return AccountsCache::shared().fetchAccounts();
}

QList<Account> sortAndCacheAccounts(QList<Account> accounts)
{
    return AccountsCache::shared().sortAndCacheAccounts(std::move(accounts));
}

void forgetCachedAccounts()
{
    AccountsCache::shared().clear();
}

} // namespace zivra
