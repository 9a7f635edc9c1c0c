#include "accounts_cache.h"

#include "core_logging.h"
#include "ports.h"

#include <algorithm>

namespace zivra {

namespace {

QList<Account> normalised(QList<Account> accounts)
{
    for (Account &account : accounts)
        prepareLoadedAccount(account);
    return accounts;
}

} // namespace

// lifetime-ok(AccountsCache): the application's one cache lives as long as the program.
AccountsCache::AccountsCache(AccountsSource &source, Popups &popups)
    : m_source(source)
    , m_popups(popups)
{
}

QCoro::Task<AccountsResult> AccountsCache::fetchAccounts()
{
    if (m_cache)
        co_return AccountsResult{*m_cache, std::nullopt};
    const ApiResponse reply = co_await m_source.requestAccounts();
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
        // Not awaited: the fetch answers at once, the alert stays until closed.
        m_popups.showErrorAlert(apiErrorMessage(reply), alert);
        co_return AccountsResult{normalised(reply.accounts.value_or(QList<Account>())), reply};
    }
    // The cache only keeps what a successful reply said; `this` is the
    // application's cache or a test's, alive across the await.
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

} // namespace zivra
