// The gold transfer page's rules: which accounts a buy, a sale or a
// transfer to another customer uses, whether the currency areas let them
// trade, the receiving customer's number and accounts, and the quote's
// region and amount mode.
#pragma once

#include "account.h"
#include "transfer_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace zivra::gold {

struct GoldTransferChoice {
    QString serviceCode;              // "PC_F_BUY_GOLD", "PC_F_SELL_GOLD" or "PC_F_IT_GOLD"
    QList<Account> debitCandidates;
    QList<Account> creditCandidates;  // none for a transfer: the lookup finds them
    std::optional<Account> feeAccount; // the money account of the trade
    QString error;                    // the page's error text; empty when the choice stands
};

// The route's process ("buy", "sell", "internal") with its two account
// numbers, over the customer's accounts (only active ones count) and the
// currency areas.
GoldTransferChoice chooseGoldTransferAccounts(const QString &process, const QString &from, const QString &to,
                                              const QList<Account> &accounts,
                                              const std::optional<QList<ExchangeArea>> &areas);

// The page's title key by process; empty for any other.
QString goldTransferTitle(const QString &process);

// The customer number a typed receiver stands for: a 20-character account
// number by its customer number, 6 or 7 characters as typed (6 with a
// leading "0"); none for any other length.
std::optional<QString> goldReceiverCustomerNumber(const QString &typed);
// The looked-up customer's accounts in the sender's currency.
QList<Account> goldReceivingAccounts(const QList<Account> &accounts, const Account &from);

// "N" when the trade's money account is northern, else "S".
QString goldQuoteRegion(const std::optional<Account> &feeAccount);
// False when exactly one side is gold and either side is 24 karats (its
// quantity is chosen from presets), else true.
bool goldFreeAmount(const Account &from, const Account &to);

} // namespace zivra::gold
