/*
 * Turns a claim into the texts the customer sees: a history card, a receipt and the look-up
 * summary. These are plain functions without state; the caller supplies the translation, and
 * missing fields become empty texts or defaults.
 */
#include "claim_rules.h"

#include "flow_services.h"
#include "formatting.h"

#include <QLocale>

namespace zivra::remittances {

QVariantMap harvestHistoryCard(const HarvestClaim &claim, const Translate &tr, const QString &languageCode)
{
    const CurrencyAmount amount = claim.amount.value_or(CurrencyAmount());
    // A claim without an amount shows zero in YER, and an amount without a currency is also
    // labelled YER.
    const QString currency = amount.currency.isEmpty() ? QStringLiteral("YER") : amount.currency;
    return {
        {QStringLiteral("sender"), tr(QStringLiteral("Sender")) + QStringLiteral(": ") + claim.senderPhone.value_or(QString())},
        {QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ") + groupedNumber(amount.amount.value_or(0.0))
                                       + QLatin1Char(' ') + tr(currency)},
        {QStringLiteral("time"), tr(QStringLiteral("Time")) + QStringLiteral(": ") + (claim.date ? formatTime12h(*claim.date, languageCode) : QString())},
        {QStringLiteral("toAccount"), claim.creditAccountId ? claim.creditAccountId->value.value_or(QString()) : QString()},
        {QStringLiteral("reference"), claim.trackingCode.value_or(QString())},
    };
}

HarvestReceipt harvestReceipt(const HarvestClaim &claim, const Translate &tr)
{
    Receipt fields;
    // The id serves both as the receipt's id and as the end of its document path; without one,
    // both are built from an empty text.
    const QString id = claim.id ? QString::number(*claim.id) : QString();
    fields.id = id;
    fields.title = tr(QStringLiteral("Transaction Details"));
    fields.amount = claim.amount;
    fields.date = claim.date;
    // Without a credit account the receiver fields keep their defaults.
    if (claim.creditAccountId) {
        fields.receiverNumber = claim.creditAccountId->value;
        fields.receiverName = claim.creditAccountId->displayText();
    }
    // This is the claim's referenceId, whereas the history card's "reference" shows the tracking
    // code.
    fields.referenceId = claim.referenceId;
    fields.remarks = tr(QStringLiteral("Claim Money")) + QLatin1Char(' ') + tr(QStringLiteral("through")) + QLatin1Char(' ')
        + tr(claim.name.value_or(QString()));
    // Only the sender's name is known here, so it goes into the debit account's place as display
    // text without an account value.
    IdValue sender;
    sender.displayValue = claim.senderName.value_or(QString());
    fields.debitAccountId = sender;
    return HarvestReceipt{Receipt::init(fields), QStringLiteral("harvest/receipt/") + flow::pathSegment(id)};
}

QString harvestLookupSummary(const HarvestClaim &found, const Translate &tr)
{
    const CurrencyAmount amount = found.amount.value_or(CurrencyAmount());
    // Gives three lines, for sender, amount and receiver. A missing name leaves its label
    // standing, so the number of lines stays the same.
    return tr(QStringLiteral("Sender")) + QStringLiteral(" : ") + found.senderName.value_or(QString()) + QLatin1Char('\n')
        + tr(QStringLiteral("Amount")) + QStringLiteral(" : ") + formatAmountWithCurrency(amount, tr) + QLatin1Char('\n') + tr(QStringLiteral("Receiver")) + QStringLiteral(" : ")
        + found.receiverName.value_or(QString());
}

} // namespace zivra::remittances
