#include "payment_history_link.h"

#include <QUrl>

namespace zivra::shell {

QCoro::Task<> openPaymentHistory(PaymentHistoryPorts ports, bool replace)
{
    std::optional<QList<Account>> accounts;
    if (ports.fetchAccounts)
        accounts = co_await ports.fetchAccounts();
    if (!accounts)
        co_return;
    QString id;
    if (!accounts->isEmpty())
        id = accounts->first().id.value_or(AccountId()).value.value_or(QString());
    if (id.isEmpty()) {
        if (ports.showInfo)
            ports.showInfo(QStringLiteral("No data available right now!"));
        co_return;
    }
    if (ports.navigate)
        ports.navigate(QStringLiteral("/app/reports/transactions/") + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                       replace);
}

} // namespace zivra::shell
