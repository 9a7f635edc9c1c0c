// The payment history of the first account: the sidebar replaces the
// current page with it, the profile menu pushes it.
#pragma once

#include "account.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zivra::shell {

struct PaymentHistoryPorts
{
    // The cached accounts; none when the fetch failed (its alert shown).
    std::function<QCoro::Task<std::optional<QList<Account>>>()> fetchAccounts;
    std::function<void(QString route, bool replace)> navigate;
    std::function<void(QString message)> showInfo;
};

// "/app/reports/transactions/<first account's id>", percent-encoded; an
// empty list shows "No data available right now!" and opens nothing.
QCoro::Task<> openPaymentHistory(PaymentHistoryPorts ports, bool replace);

} // namespace zivra::shell
