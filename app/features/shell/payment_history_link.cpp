/*
 * Awaits the accounts, then opens the first one's transactions page; a missing or empty id is
 * treated like an empty list.
 */
#include "payment_history_link.h"

#include <QUrl>

namespace zivra::shell {

QCoro::Task<> openPaymentHistory(PaymentHistoryRoutes &routes, Popups &popups, bool replace)
{
    const std::optional<QList<Account>> accounts = co_await routes.fetchAccounts();
    if (!accounts)
        co_return;
    QString id;
    if (!accounts->isEmpty())
        id = accounts->first().id.value_or(AccountId()).value.value_or(QString());
    if (id.isEmpty()) {
        co_await popups.showInfoDialog(QStringLiteral("No data available right now!"), InfoDialogOptions());
        co_return;
    }
    // Encoding keeps the id one path segment: "a/b" becomes "a%2Fb".
    routes.navigate(QStringLiteral("/app/reports/transactions/") + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                    replace);
}

} // namespace zivra::shell
