// The flag rules of accounts: a flag the server sent always wins (also when
// false); without it the account number answers.

#include "account.h"

namespace zivra {
namespace {

const QStringList &northCodes()
{
    static const QStringList codes = {
        QStringLiteral("402"), QStringLiteral("404"), QStringLiteral("407"), QStringLiteral("408"),
        QStringLiteral("409"), QStringLiteral("410"), QStringLiteral("411"), QStringLiteral("413"),
        QStringLiteral("415"), QStringLiteral("416"), QStringLiteral("417"), QStringLiteral("418"),
        QStringLiteral("419"), QStringLiteral("420"), QStringLiteral("421"), QStringLiteral("422"),
        QStringLiteral("412"), QStringLiteral("502"), QStringLiteral("504"), QStringLiteral("505"),
    };
    return codes;
}

bool oneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

// Passes anything but the exact text "YER", an empty currency included.
bool notYer(const AccountId &id)
{
    return id.accountCurrency() != QLatin1String("YER");
}

} // namespace

QStringList northBranchCodes()
{
    return northCodes();
}

// The first group of types is cash in any currency, the second only outside YER: a CUST number in
// USD is cash, one in YER is not. An empty or unlisted type is not cash.
bool isCashAccountId(const AccountId &id)
{
    const QString type = id.typeCode();
    if (type.isEmpty())
        return false;
    if (oneOf(type, {"SACI", "CUCI", "CUCC", "CUCS", "OVCI", "OVCC", "SVCI", "SDCA", "SNDA"}))
        return true;
    if (oneOf(type, {"CUST", "CURI", "SAVI"}))
        return notYer(id);
    return false;
}

bool isCashAccount(const Account &account)
{
    if (account.isCash)
        return *account.isCash;
    return account.id && isCashAccountId(*account.id);
}

// An account without an id or branch code gets the same false as one whose branch is off the list:
// "404" is north, "403" is not.
bool isNorthAccount(const Account &account)
{
    if (account.isNorth)
        return *account.isNorth;
    if (!account.id)
        return false;
    const QString branch = account.id->branchCode();
    return !branch.isEmpty() && northCodes().contains(branch);
}

bool Account::isGoldAccount() const
{
    if (isGold)
        return *isGold;
    return id && isGoldAccountId(*id);
}

// Not the same set as isCashAccountId: CUST and CURI pass in YER too, CURC is added, and SACI,
// OVCI, OVCC and SNDA are left out. Only SAVI still depends on the currency.
bool isCashOutType(const AccountId &id)
{
    const QString type = id.typeCode();
    if (type.isEmpty())
        return false;
    if (oneOf(type, {"SVCI", "CURC", "CUCC", "CUST", "CUCS", "CURI", "CUCI", "SDCA"}))
        return true;
    if (type == QLatin1String("SAVI"))
        return notYer(id);
    return false;
}

bool isCashOutAccount(const Account &account)
{
    if (account.isCashOut)
        return *account.isCashOut;
    return account.id && isCashOutType(*account.id);
}

// The two north answers only have to be equal, so two accounts that are both not north also match.
// Whether the second account really is gold is left to the caller.
bool isGoldLinkable(const Account &candidate, const Account &goldAccount)
{
    return isCashAccount(candidate) && candidate.hasService(AccountService::gl)
        && isNorthAccount(candidate) == isNorthAccount(goldAccount);
}

// Run this once per loaded account: the balance is converted in place, so a second run would
// divide it again. 62.2 g becomes 2 ounces, and a balance without an amount becomes 0.
void prepareLoadedAccount(Account &account)
{
    // 24-karat balances are shown per troy ounce (31.1 g).
    if (account.currencyCode && *account.currencyCode == QLatin1String("24G") && account.availableBalance)
        account.availableBalance->amount = account.availableBalance->amount.value_or(0.0) / 31.1;
    // Comes after the conversion so that the id receives the balance in ounces. A nickname that is
    // set wins over the display text, even when it is empty.
    if (account.id) {
        account.id->label = account.accountNickname ? *account.accountNickname : account.id->displayText();
        account.id->balance = account.availableBalance;
    }
}

} // namespace zivra
