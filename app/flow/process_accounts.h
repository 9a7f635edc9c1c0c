// The account rules of the process kinds: which of the customer's accounts
// may pay, which one is preselected, and why none qualifies.
#pragma once

#include "transaction_process.h"

namespace zivra::flow {

struct AccountRule
{
    QString currency;
    double amount = 0;
    AccountService facility = AccountService::it;
    // Transfers: a "YER" account only in the payee's area (north or not).
    std::optional<bool> payeeNorth;
    // Bills: the order's region ("north", "south" or anything else).
    std::optional<QString> region;
};

bool passesRegion(const Account &account, const QString &region);
bool isEligible(const Account &account, const AccountRule &rule);
// The eligible accounts in order, and the one to select: the preferred one
// when it is among them... or named at all, else the first that covers the
// amount, else the first.
QList<AccountId> eligibleAccounts(const QList<Account> &accounts, const AccountRule &rule);
AccountId preselect(const QList<AccountId> &eligible, const std::optional<AccountId> &preferred, double amount);

// Why no account qualifies: a dormant one that would, an openable currency,
// or nothing. `payLater` is the buy-now-pay-later kind's own rule.
AccountRequirement accountRequirementFor(const QList<Account> &accounts, const AccountRule &rule, bool payLater);

} // namespace zivra::flow
