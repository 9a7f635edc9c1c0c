// The loans feature inside the application: the bank's server through the
// API client, the PIN pad of the transaction flow, the history list's
// binding, and its pages in the route table's catalog.
#pragma once

#include "app_router.h"

namespace zivra {
class RootApp;
}

namespace zivra::loans {

class RepaymentServer;

void addLoansPages(RootApp &root, PageCatalog &catalog);
// The repayment page's server, as the application gives it.
RepaymentServer &appRepaymentServer();

} // namespace zivra::loans
