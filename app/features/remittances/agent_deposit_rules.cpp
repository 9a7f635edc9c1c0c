/*
 * Turns the form's choices into request JSON and a deposit into the texts, card and receipt the
 * pages show. The functions keep no state: the result depends on the arguments and on the
 * translate function passed in. Both requests share putCode for optional codes, and the display
 * functions share valueOf and currencyOf, so missing parts read the same everywhere: a missing
 * amount counts as 0 and a missing deposit currency as YER.
 */
#include "agent_deposit_rules.h"

#include "flow_services.h"

namespace zivra::remittances {

namespace {

// Leaves the key out altogether when nothing is chosen or the id is empty, so no empty code is
// ever sent.
void putCode(QJsonObject &out, const char *key, const std::optional<OptionItem> &item)
{
    if (item && !item->id.isEmpty())
        out.insert(QLatin1String(key), item->id);
}

// Two things can be missing, the amount object and the number inside it; either way the result is
// 0.
double valueOf(const std::optional<CurrencyAmount> &amount)
{
    return amount ? amount->amount.value_or(0.0) : 0.0;
}

// Covers both a deposit without an amount and an amount whose currency is empty.
QString currencyOf(const AgentDeposit &deposit)
{
    return deposit.amount && !deposit.amount->currency.isEmpty() ? deposit.amount->currency : QStringLiteral("YER");
}

QString plain(const std::optional<CurrencyAmount> &amount, const QString &currency)
{
    return groupedNumber(valueOf(amount)) + QLatin1Char(' ') + currency;
}

} // namespace

QJsonObject agentDepositCreateBody(const AgentDepositChoice &choice, double amount)
{
    QJsonObject body;
    putCode(body, "serviceCode", choice.service);
    putCode(body, "countryCode", choice.country);
    putCode(body, "inCurrencyCode", choice.inCurrency);
    CurrencyAmount money;
    money.amount = amount;
    // The deposit currency has no key of its own; it travels inside the amount. Without a choice
    // it is an empty string, and the amount is still sent.
    money.currency = choice.outCurrency ? choice.outCurrency->id : QString();
    body.insert(QStringLiteral("amount"), money.toJson());
    putCode(body, "partyCode", choice.party);
    // The branch comes from the chosen customer account, not from a choice of its own, and is left
    // out when absent or empty.
    if (choice.customerAccount && choice.customerAccount->branch && !choice.customerAccount->branch->isEmpty())
        body.insert(QStringLiteral("branchCode"), *choice.customerAccount->branch);
    // Inserted even without a chosen account, then with neither value nor display value set.
    IdValue account;
    if (choice.customerAccount) {
        account.value = choice.customerAccount->id;
        account.displayValue = choice.customerAccount->name;
    }
    body.insert(QStringLiteral("customerAccountId"), account.toJson());
    return body;
}

QJsonObject agentDepositOptionsQuery(const AgentDepositChoice &choice, const std::optional<QString> &accountNumber)
{
    QJsonObject query;
    putCode(query, "serviceCode", choice.service);
    putCode(query, "countryCode", choice.country);
    putCode(query, "inCurrencyCode", choice.inCurrency);
    // The zero is just a carrier for the currency, under the same key the create body uses.
    // Without a currency the whole amount is left out.
    if (choice.outCurrency && !choice.outCurrency->id.isEmpty()) {
        CurrencyAmount zero;
        zero.amount = 0.0;
        zero.currency = choice.outCurrency->id;
        query.insert(QStringLiteral("amount"), zero.toJson());
    }
    putCode(query, "partyCode", choice.party);
    // Unlike the codes, an empty number is still sent; only an absent one drops the key.
    if (accountNumber) {
        IdValue account;
        account.value = *accountNumber;
        query.insert(QStringLiteral("customerAccountId"), account.toJson());
    }
    return query;
}

QString agentDepositPriceLines(const AgentDeposit &deposit, const Translate &tr)
{
    // Tests for the fee object, not its value: a fee of 0 still gives all three lines.
    if (!deposit.fee)
        return QString();
    // Also stands in for the fee and the commission when they name no currency: on a USD deposit,
    // a fee of 10 without one reads "10 USD". A missing commission shows as 0.
    const QString currency = currencyOf(deposit);
    return tr(QStringLiteral("Amount")) + QStringLiteral(" : ") + plain(deposit.amount, currency) + QLatin1Char('\n')
        + tr(QStringLiteral("Fee")) + QStringLiteral(" : ") + plain(deposit.fee, deposit.fee->currency.isEmpty() ? currency : deposit.fee->currency)
        + QLatin1Char('\n') + tr(QStringLiteral("Commission")) + QStringLiteral(" : ")
        + plain(deposit.agentCommission, deposit.agentCommission && !deposit.agentCommission->currency.isEmpty()
                                             ? deposit.agentCommission->currency
                                             : currency);
}

QString agentDepositTotalLine(const AgentDeposit &deposit, const Translate &tr)
{
    if (!deposit.fee)
        return QString();
    // 1000 with a fee of 10 and a commission of 5 gives 1015; without a commission it gives 1010.
    const double total = valueOf(deposit.amount) + valueOf(deposit.fee) + valueOf(deposit.agentCommission);
    return tr(QStringLiteral("Total")) + QStringLiteral(" : ") + groupedNumber(total) + QLatin1Char(' ') + currencyOf(deposit);
}

QVariantMap agentDepositCard(const AgentDeposit &deposit, const Translate &tr)
{
    // An empty account stands in for a missing one, so the card still gets its keys, with empty
    // strings.
    const AccountId account = deposit.customerAccountId.value_or(AccountId());
    const double total = valueOf(deposit.amount) + valueOf(deposit.fee) + valueOf(deposit.agentCommission);
    QVariantMap card;
    card.insert(QStringLiteral("reference"), tr(QStringLiteral("Reference Code")) + QStringLiteral(": ")
                                                 + deposit.externalReferenceId.value_or(QString()));
    // Labelled Amount but shows the total, so 1000, 10 and 5 read as 1015. The currency is
    // translated here, while the price lines print its code.
    card.insert(QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ") + groupedNumber(total)
                                              + QLatin1Char(' ') + tr(currencyOf(deposit)));
    card.insert(QStringLiteral("accountName"), account.displayValue.value_or(QString()));
    card.insert(QStringLiteral("accountNumber"), account.value.value_or(QString()));
    card.insert(QStringLiteral("sender"), deposit.senderName.value_or(QString()));
    // The same test agentDepositReceipt makes, so a card offers to open just when a receipt can be
    // built. Change the two together.
    card.insert(QStringLiteral("opensReceipt"), !deposit.externalReferenceId.value_or(QString()).isEmpty());
    return card;
}

std::optional<AgentDepositReceipt> agentDepositReceipt(const AgentDeposit &deposit, const Translate &tr)
{
    const QString reference = deposit.externalReferenceId.value_or(QString());
    if (reference.isEmpty())
        return std::nullopt;
    const AccountId account = deposit.customerAccountId.value_or(AccountId());
    Receipt fields;
    // The amount goes in without the fee, which has its own field below: 1000 and 10, where the
    // card shows one sum.
    fields.amount = deposit.amount;
    fields.date = deposit.date;
    // A missing id stays missing instead of turning into "0".
    fields.id = deposit.id ? std::optional<QString>(QString::number(*deposit.id)) : std::nullopt;
    fields.receiverNumber = account.value;
    fields.title = tr(QStringLiteral("Transaction Details"));
    fields.receiverName = account.displayValue;
    fields.referenceId = reference;
    fields.fee = deposit.fee;
    // The server keeps the deposits' documents beside the claims'.
    return AgentDepositReceipt{Receipt::init(fields), QStringLiteral("harvest/") + flow::pathSegment(reference)};
}

} // namespace zivra::remittances
