/*
 * Decides, without keeping any state, which accounts a gold trade uses and how it is quoted.
 * chooseGoldTransferAccounts filters the customer's accounts by number and kind and reports a
 * failure as text in the choice's error, to be read before the candidate lists are used. The
 * remaining functions serve the later steps: finding the receiver of an internal transfer, and
 * setting the quote's region and amount mode.
 */
#include "gold_transfer_rules.h"

#include "gold_rules.h"

#include "account_filters.h"

namespace zivra::gold {

namespace {

QString numberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

// Money for a trade has to come from, or go to, a cash account that is not gold and carries the gl
// service.
bool isTradeMoneyAccount(const Account &account)
{
    return !account.isGoldAccount() && isCashAccount(account) && account.hasService(AccountService::gl);
}

QList<Account> matching(const QList<Account> &accounts, const QString &number, bool (*kind)(const Account &))
{
    QList<Account> out;
    for (const Account &a : accounts) {
        // An empty number matches nothing. Without that test it would equal the empty text
        // numberOf gives for an account that has no id.
        if (isActiveAccount(a) && !number.isEmpty() && numberOf(a) == number && kind(a))
            out.append(a);
    }
    return out;
}

bool isGold(const Account &account)
{
    return account.isGoldAccount();
}

AccountId idOf(const QString &number)
{
    AccountId id;
    id.value = number;
    return id;
}

} // namespace

GoldTransferChoice chooseGoldTransferAccounts(const QString &process, const QString &from, const QString &to,
                                              const QList<Account> &accounts,
                                              const std::optional<QList<ExchangeArea>> &areas)
{
    GoldTransferChoice choice;
    const QString notCorrect = QStringLiteral("Selected account not correct!");
    if (process == QLatin1String("internal")) {
        choice.serviceCode = QStringLiteral("PC_F_IT_GOLD");
        choice.debitCandidates = matching(accounts, from, isGold);
        // Here the second number is the sender's own money account, which pays the fee, and not
        // the receiver. The credit candidates therefore stay empty.
        const QList<Account> fee = matching(accounts, to, isTradeMoneyAccount);
        if (!fee.isEmpty())
            choice.feeAccount = fee.first();
        // Without its gold account or its own money account the transfer
        // has nothing to send from or to pay with.
        if (choice.debitCandidates.isEmpty() || !choice.feeAccount)
            choice.error = notCorrect;
        return choice;
    }
    if (process == QLatin1String("buy")) {
        choice.serviceCode = QStringLiteral("PC_F_BUY_GOLD");
        choice.debitCandidates = matching(accounts, from, isTradeMoneyAccount);
        choice.creditCandidates = matching(accounts, to, isGold);
        // The money side pays the fee in both trades: the debit account of a buy, the credit
        // account of a sale.
        if (!choice.debitCandidates.isEmpty())
            choice.feeAccount = choice.debitCandidates.first();
    } else if (process == QLatin1String("sell")) {
        choice.serviceCode = QStringLiteral("PC_F_SELL_GOLD");
        choice.debitCandidates = matching(accounts, from, isGold);
        choice.creditCandidates = matching(accounts, to, isTradeMoneyAccount);
        if (!choice.creditCandidates.isEmpty())
            choice.feeAccount = choice.creditCandidates.first();
    } else {
        choice.serviceCode = QStringLiteral("PC_F_SELF_GOLD");
        choice.error = QStringLiteral("Process type not correct!");
        return choice;
    }
    // The areas are asked only when both accounts were found, so a wrong account is reported
    // before a forbidden pairing.
    if (choice.debitCandidates.isEmpty() || choice.creditCandidates.isEmpty())
        choice.error = notCorrect;
    else if (!areaAllowsTransfer(areas, idOf(from), idOf(to)))
        choice.error = QStringLiteral("Cross currency transfer is not allowed.");
    return choice;
}

QString goldTransferTitle(const QString &process)
{
    if (process == QLatin1String("buy"))
        return QStringLiteral("Buy gold");
    if (process == QLatin1String("sell"))
        return QStringLiteral("Sell gold");
    if (process == QLatin1String("internal"))
        return QStringLiteral("Transfer gold");
    return QString();
}

std::optional<QString> goldReceiverCustomerNumber(const QString &typed)
{
    const QString text = typed.trimmed();
    // The length is taken after trimming, so spaces around a pasted 20-character number do not
    // matter.
    if (text.size() == 20)
        return customerNumberOf(text);
    return typedCustomerNumber(text);
}

QList<Account> goldReceivingAccounts(const QList<Account> &accounts, const Account &from)
{
    const QString currency = from.id ? accountCurrency(*from.id) : QString();
    QList<Account> out;
    for (const Account &a : accounts) {
        // A sender without an id or currency gets no receiving accounts. The empty test keeps it
        // from matching accounts whose currency is empty too.
        if (a.id && !currency.isEmpty() && accountCurrency(*a.id) == currency)
            out.append(a);
    }
    return out;
}

QString goldQuoteRegion(const std::optional<Account> &feeAccount)
{
    // With no fee account the region falls back to "S".
    return feeAccount && isNorthAccount(*feeAccount) ? QStringLiteral("N") : QStringLiteral("S");
}

bool goldFreeAmount(const Account &from, const Account &to)
{
    // Selling a "24G" account into money makes both tests true and gives false. Sending "24G" to
    // another gold account leaves oneGold false, so the amount stays free.
    const bool oneGold = from.isGoldAccount() != to.isGoldAccount();
    const bool ounces = accountCurrencyCode(from) == QLatin1String("24G") || accountCurrencyCode(to) == QLatin1String("24G");
    return !(oneGold && ounces);
}

} // namespace zivra::gold
