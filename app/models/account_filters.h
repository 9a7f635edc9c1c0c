#pragma once

// Branch lists, the account filters that pick the accounts a feature may
// use, payee and gift list filters, the compact date and the quick-access order.

#include "account.h"
#include "payee.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

struct ExchangeArea;

// The 26 branches a customer picks from, and the 12 of the loan request's
// nearest-branch field, in offer order.
const QStringList &branchCodeList();
const QStringList &shortBranchCodeList();
QString bankRequestDefaultBranch();     // "402", the fourth entry
QString goldWithdrawalDefaultBranch();  // "502", the first entry

// Filters applied after a feature's own (active, cash); an account without
// a service list offers nothing.
bool offersCardless(const Account &account);
bool offersInvoices(const Account &account);
bool offersGroupTransfer(const Account &account);
bool offersMoneyNetworkRemittance(const Account &account);
bool offersInternalTransfer(const Account &account); // "it"
bool offersSelfTransfer(const Account &account);     // "st"
bool offersDomesticTransfer(const Account &account); // "dt"
// The pay-later service ("pnpl") on a rial (YER) account.
bool isPnplAccount(const Account &account);
// Status "ACTIVE" and a cash account.
bool isActiveCashAccount(const Account &account);

// The accounts a shared gift or a received gift request may use: the gift's
// currency, the gifts service ("gt"; none without a services list), a gold
// account in the request's currency, an account not "ACTIVE" in it.
bool matchesGiftCurrency(const Account &account, const QString &giftCurrency);
bool allowsGifts(const Account &account);
bool isGoldInRequestCurrency(const Account &account, const QString &requestCurrency);
bool isInactiveInRequestCurrency(const Account &account, const QString &requestCurrency);
// A rial candidate only within the debit account's half of the country (by
// its number's branch, never without a debit account); any other currency always.
bool sameRialRegion(const Account &candidate, const Account &debit);
// Characters 3-9 of a number of at least 10 characters: the customer number
// the internal account lookup expects; else "".
QString customerNumberOf(const QString &accountNumber);
// The customer number a typed text stands for: seven characters as typed,
// six with a leading "0"; none for any other length.
std::optional<QString> typedCustomerNumber(const QString &text);
// Whether the currency areas let money go from the debit to the credit
// account. An account whose branch has no area (no list loaded, or its
// branch missing from it) has no area id and no flags: between two such
// accounts only rials to rials pass.
bool areaAllowsTransfer(const std::optional<QList<ExchangeArea>> &areas, const AccountId &debit, const AccountId &credit);
bool isGiftGoldAccount(const Account &account);
bool isGoldWithdrawalAccount(const Account &account);

// The account's currency code, else the one its number carries.
QString accountCurrencyCode(const Account &account);

// "MMddyyyy" with English digits.
QString formatDateCompact(const QDate &date);

// Payees are the same payee when their ids are equal.
bool samePayee(const Payee &a, const Payee &b);
bool groupContainsPayee(const PayeeGroup &group, const Payee &payee);
// Groups whose id is not excluded, each keeping only payees of the type.
QList<PayeeGroup> filterPayeeGroups(const QList<PayeeGroup> &groups, const QStringList &excludedIds,
                                    const std::optional<QString> &payeeType);

// The saved quick-access ids: a JSON list of texts; anything else is none.
QStringList readQuickAccessIds(const QByteArray &savedJson);
// Display order (indexes into serviceIds): saved services by their saved
// position, then the others in their own order.
QList<int> quickAccessOrder(const QStringList &serviceIds, const QStringList &savedIds);

} // namespace zivra
