/*
 * Decides which accounts satisfy an AccountRule, which of them is selected first, and what to tell
 * a customer who has none. The order of the account list carries through eligibleAccounts into
 * preselect, where it settles ties. accountRequirementFor goes over the full list itself, since it
 * needs accounts the filter drops, such as inactive ones.
 */
#include "process_accounts.h"

#include "locale_strings.h"

namespace zivra::flow {

namespace {

bool isYer(const Account &account)
{
    return account.currencyCode.value_or(QString()) == QLatin1String("YER");
}

bool opens(const Account &account, const QString &currency)
{
    if (!account.openCurrencies)
        return false;
    for (const CurrencyInfo &info : *account.openCurrencies) {
        if (info.code == currency)
            return true;
    }
    return false;
}

// The payee's area restricts YER accounts only; an account in another currency passes whatever its
// area.
bool passesArea(const Account &account, const AccountRule &rule)
{
    if (rule.payeeNorth && isYer(account))
        return isNorthAccount(account) == *rule.payeeNorth;
    return true;
}

bool passesRule(const Account &account, const AccountRule &rule)
{
    return passesArea(account, rule) && (!rule.region || passesRegion(account, *rule.region));
}

} // namespace

// A region other than north or south passes every account, as one of the two comparisons then
// holds. On a real mismatch, say a north account for a south bill, only accounts outside YER pass.
bool passesRegion(const Account &account, const QString &region)
{
    const bool north = isNorthAccount(account);
    if (north == (region == QLatin1String("north")))
        return true;
    if (!north == (region == QLatin1String("south")))
        return true;
    return !isYer(account);
}

bool isEligible(const Account &account, const AccountRule &rule)
{
    // The id test matters to eligibleAccounts, which dereferences the id of each account accepted
    // here.
    return account.id && account.status.value_or(QString()) == QLatin1String("ACTIVE") && isCashAccount(account)
        && account.currencyCode.value_or(QString()) == rule.currency && account.hasService(rule.facility)
        && passesRule(account, rule);
}

QList<AccountId> eligibleAccounts(const QList<Account> &accounts, const AccountRule &rule)
{
    QList<AccountId> out;
    for (const Account &account : accounts) {
        if (isEligible(account, rule))
            out.append(*account.id);
    }
    return out;
}

AccountId preselect(const QList<AccountId> &eligible, const std::optional<AccountId> &preferred, double amount)
{
    if (eligible.isEmpty())
        return AccountId();
    // A preferred account wins even if its balance is short; the amount is weighed only when it is
    // missing from the list.
    if (preferred && !preferred->value.value_or(QString()).isEmpty()) {
        for (const AccountId &id : eligible) {
            if (id.value == preferred->value)
                return id;
        }
    }
    // For an amount of 100 and balances of 50, 200 and 120, the second is chosen. An account with
    // no balance is passed over.
    for (const AccountId &id : eligible) {
        if (id.balance && id.balance->amount.value_or(0.0) >= amount)
            return id;
    }
    return eligible.first();
}

AccountRequirement accountRequirementFor(const QList<Account> &accounts, const AccountRule &rule, bool payLater)
{
    AccountRequirement answer;
    for (const Account &account : accounts) {
        // Any status but ACTIVE counts, a missing one included. This pass runs first, so
        // reactivating an account is suggested before opening a new one.
        if (account.status.value_or(QString()) != QLatin1String("ACTIVE") && isCashAccount(account)
            && account.currencyCode.value_or(QString()) == rule.currency && account.hasService(rule.facility)
            && (!rule.region || passesRegion(account, *rule.region))) {
            const QString number = account.id ? account.id->value.value_or(QString()) : QString();
            answer.dormantAccount = number;
            answer.message = translate(QStringLiteral("Your account")) + QStringLiteral(" [") + number
                + QStringLiteral("] ")
                + translate(QStringLiteral("in dormant status, please visit nearest branch to reactivate it!"));
            return answer;
        }
    }
    for (const Account &account : accounts) {
        if (!isCashAccount(account) || !opens(account, rule.currency))
            continue;
        if (rule.region && !passesRegion(account, *rule.region))
            continue;
        // An ordinary kind looks for an account in another currency that can open the needed one:
        // for USD, a YER account listing USD qualifies and a USD account is skipped.
        if (!payLater && account.currencyCode.value_or(QString()) == rule.currency)
            continue;
        answer.canOpen = true;
        // Only the pay-later kind gets a product code and text here; the others return canOpen
        // alone.
        if (payLater) {
            answer.productCode = QStringLiteral("PNPL");
            answer.message = translate(QStringLiteral("You don't have the correct account type to complete this process!"))
                + QStringLiteral("\n ") + translate(QStringLiteral("Required")) + QStringLiteral(" [")
                + translate(QStringLiteral("Buy Now Pay Later Account")) + QStringLiteral("]\n")
                + translate(QStringLiteral("Do you want to open now?"));
        }
        return answer;
    }
    return answer;
}

} // namespace zivra::flow
