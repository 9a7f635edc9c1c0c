#include "payment_history_link.h"

#include "accounts_cache.h"
#include "app_context.h"
#include "popup_service.h"

#include <QCoreApplication>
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

PaymentHistoryPorts appPaymentHistoryPorts()
{
    PaymentHistoryPorts ports;
    ports.fetchAccounts = []() -> QCoro::Task<std::optional<QList<Account>>> {
        AccountsResult result = co_await fetchAccounts();
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    };
    ports.navigate = [](QString route, bool replace) {
        AppContext *app = AppContext::instance();
        if (!app || !app->router())
            return;
        if (app->router()->currentName() == QUrl(route).path())
            return;
        // The first page is never replaced: from there the history goes on top.
        if (replace && app->router()->depth() > 1)
            app->router()->replace(route);
        else
            app->router()->push(route);
    };
    ports.showInfo = [](QString message) {
        QCoro::connect(showInfoDialog(message), qApp, [](QVariant) {});
    };
    return ports;
}

} // namespace zivra::shell
