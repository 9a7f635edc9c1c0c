/*
 * Turns one load result into the status, value and kept list that the account picker draws.
 */
#include "account_list_state.h"

namespace zivra {

void AccountListState::showLoadedItems(const QList<Account> &accounts, bool networkStatus)
{
    if (!networkStatus && accounts.isEmpty())
        return;
    // An empty offline load has already returned, so it leaves an earlier error text standing.
    errorMessage.clear();
    if (!accounts.isEmpty()) {
        kept = accounts;
        value = accounts;
        status = Status::loaded;
        return;
    }
    value = kept;
    status = Status::empty;
}

} // namespace zivra
