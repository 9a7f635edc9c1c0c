// The payment history of the first account: the sidebar replaces the
// current page with it, the profile menu pushes it.
#pragma once

#include "account.h"
#include "ports.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zivra::shell {

// The accounts and the pages the link needs, owned by compose.
class PaymentHistoryRoutes
{
public:
    virtual ~PaymentHistoryRoutes() = default;
    // The cached accounts; none when the fetch failed (its alert shown).
    virtual QCoro::Task<std::optional<QList<Account>>> fetchAccounts() = 0;
    // Opens the route, replacing the page on top when `replace` (never the
    // first page); nothing when it is the page shown.
    virtual void navigate(const QString &route, bool replace) = 0;
};

// "/app/reports/transactions/<first account's id>", percent-encoded; an
// empty list shows "No data available right now!" and opens nothing.
QCoro::Task<> openPaymentHistory(PaymentHistoryRoutes &routes, Popups &popups, bool replace);

} // namespace zivra::shell
