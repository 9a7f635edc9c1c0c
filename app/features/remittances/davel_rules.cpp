/*
 * Turns remittances and server replies into what the pages display: card values, receipts and
 * message lines. passHistoryCard and passReceipt both start from currentTransaction and fall back
 * to the remittance itself, then choose their labels and fields by the type of the entry they got.
 * Accounts and amounts come from that entry, while the date comes from the remittance around it.
 * The functions keep no state, and texts are translated through the function the caller passes in.
 */
#include "davel_rules.h"

#include "flow_services.h"
#include "formatting.h"

#include <QLocale>

namespace zivra::remittances {

namespace {

// Only the first letter ends up in upper case, whatever the translation used: "RECEIVE" and
// "receive" both become "Receive". An empty text stays empty.
QString capitalised(const QString &text)
{
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString typeOf(const PassTransfer &transfer)
{
    return transfer.type.value_or(QString());
}

// An absent account and an account without a value both give an empty string, so callers need no
// checks of their own.
QString accountValue(const PassTransfer &transfer)
{
    return transfer.accountId ? transfer.accountId->value.value_or(QString()) : QString();
}

} // namespace

QString groupedNumber(double value)
{
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(value, 'f', QLocale::FloatingPointShortest);
}

// Each level of the reply may be absent, and any gap gives an empty string. As that differs from
// "0", a reply without a status is not taken for a success.
QString resultCode(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

std::optional<PassTransfer> currentTransaction(const PassTransfer &remittance)
{
    for (const PassTransfer &transaction : remittance.transactions.value_or(QList<PassTransfer>())) {
        // A transaction without a type is passed over. Without that test it would match a
        // remittance that has no type either, since two empty optionals compare equal.
        if (transaction.type && transaction.type == remittance.type)
            return transaction;
    }
    return std::nullopt;
}

QVariantMap passHistoryCard(const PassTransfer &remittance, const Translate &tr, const QString &languageCode)
{
    // own is kept apart from shown because canQuery below needs to know whether a transaction was
    // really found, which the fallback hides.
    const std::optional<PassTransfer> own = currentTransaction(remittance);
    const PassTransfer shown = own.value_or(remittance);
    const QString type = typeOf(shown);
    const bool claim = type == QLatin1String("claim");
    const bool received = remittance.received.value_or(0) == 1;

    QVariantMap card;
    // received is tested first, so a received entry has that badge even when its type is refund.
    // Both keys are written in every case, which gives the card the same set of keys for each
    // entry.
    if (received) {
        card.insert(QStringLiteral("badge"), tr(QStringLiteral("Received")).toUpper());
        card.insert(QStringLiteral("badgeKind"), QStringLiteral("received"));
    } else if (type == QLatin1String("refund")) {
        card.insert(QStringLiteral("badge"), tr(QStringLiteral("Canceled")).toUpper());
        card.insert(QStringLiteral("badgeKind"), QStringLiteral("canceled"));
    } else {
        card.insert(QStringLiteral("badge"), QString());
        card.insert(QStringLiteral("badgeKind"), QString());
    }
    QString tag;
    if (claim)
        tag = tr(QStringLiteral("Receive"));
    else if (type == QLatin1String("refund") || type == QLatin1String("payment"))
        tag = tr(QStringLiteral("Send"));
    // A type other than claim, refund or payment leaves the tag empty.
    card.insert(QStringLiteral("tag"), capitalised(tag));
    card.insert(QStringLiteral("tagKind"), claim ? QStringLiteral("claim") : QString());

    card.insert(QStringLiteral("reference"),
                tr(QStringLiteral("Reference Id")) + QStringLiteral(": ") + shown.trackingCode.value_or(QString()));
    // An entry without an amount shows 0, and one without a currency shows YER, so the line reads
    // "Amount: 0 YER" before translation.
    const CurrencyAmount amount = shown.amount.value_or(CurrencyAmount());
    const QString currency = amount.currency.isEmpty() ? QStringLiteral("YER") : amount.currency;
    card.insert(QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ")
                                              + groupedNumber(amount.amount.value_or(0.0)) + QLatin1Char(' ') + tr(currency));
    card.insert(QStringLiteral("time"), tr(QStringLiteral("Time")) + QStringLiteral(": ")
                                            + (remittance.date ? formatTime12h(*remittance.date, languageCode) : QString()));
    // A claim is told from the receiving side: the first pair is the account credited, the second
    // the sender as "name - (account)". Other types name the account debited and then the
    // receiver's phone.
    card.insert(QStringLiteral("firstLabel"), tr(claim ? QStringLiteral("To Account") : QStringLiteral("From Account")) + QStringLiteral(":  "));
    card.insert(QStringLiteral("firstValue"), accountValue(shown));
    card.insert(QStringLiteral("secondLabel"), tr(claim ? QStringLiteral("From") : QStringLiteral("To")) + QStringLiteral(":  "));
    card.insert(QStringLiteral("secondValue"),
                claim ? shown.senderName.value_or(QString()) + QStringLiteral(" - (") + shown.senderAccount.value_or(QString())
                        + QLatin1Char(')')
                      : shown.receiverPhone.value_or(QString()));
    // All three conditions must hold: a payment found among the transactions with received equal
    // to 1 is refused, and so is a payment entry that has no transaction of its own.
    card.insert(QStringLiteral("canQuery"), own.has_value() && type == QLatin1String("payment") && !received);
    card.insert(QStringLiteral("opensReceipt"), type != QLatin1String("refund"));
    return card;
}

// Translates one history entry into receipt fields. The id, amount, fee and references come from
// the shown transaction, the date and remarks from the remittance. A refund ends here without a
// receipt, in line with the card's opensReceipt.
std::optional<PassReceipt> passReceipt(const PassTransfer &remittance, const Translate &tr)
{
    const PassTransfer shown = currentTransaction(remittance).value_or(remittance);
    const QString type = typeOf(shown);
    if (type == QLatin1String("refund"))
        return std::nullopt;
    const bool claim = type == QLatin1String("claim");
    Receipt fields;
    // A missing id stays missing; it is not turned into a number such as 0.
    fields.id = shown.id ? std::optional<QString>(QString::number(*shown.id)) : std::nullopt;
    fields.title = tr(claim ? QStringLiteral("Claim Money") : QStringLiteral("Send Money")) + QLatin1Char(' ')
        + tr(QStringLiteral("through")) + QLatin1Char(' ') + tr(QStringLiteral("Davel"));
    fields.amount = shown.amount;
    fields.fee = shown.fee;
    fields.date = remittance.date;
    fields.remarks = remittance.remarks;
    fields.referenceId = shown.referenceId;
    fields.remittanceId = shown.trackingCode;
    // In a claim the customer's own account is the receiver and the other party's account is the
    // debit side. In the other types accountId is the debit side and the receiver is known by
    // phone.
    if (claim) {
        fields.receiverNumber = accountValue(shown);
        fields.receiverName = shown.accountId ? std::optional<QString>(shown.accountId->displayText()) : std::nullopt;
        IdValue sender;
        sender.displayValue = shown.senderName.value_or(QString());
        sender.value = shown.senderAccount.value_or(QString());
        fields.debitAccountId = sender;
        // Someone else's account: named by its holder, not by its branch.
        if (!shown.senderName.value_or(QString()).trimmed().isEmpty())
            fields.senderName = shown.senderName;
    } else {
        fields.receiverNumber = shown.receiverPhone;
        // Without an account the debit side stays unset, so an absent account is not confused with
        // an empty one.
        if (shown.accountId) {
            IdValue sender;
            sender.displayValue = shown.accountId->displayValue;
            sender.value = shown.accountId->value;
            fields.debitAccountId = sender;
        }
    }
    // pathSegment is applied to the reference alone, so the slash after "pass" stays a separator.
    return PassReceipt{Receipt::init(fields), QStringLiteral("pass/") + flow::pathSegment(shown.referenceId.value_or(QString()))};
}

// With the title "Done", reference A1 and external reference B2 the untranslated lines are Done,
// Reference Number, A1, Host Reference Number, B2. Without B2 the last label still appears when
// hostReferenceAlways is true, with nothing under it; otherwise both lines are left out.
QString successLines(const ApiResponse &reply, bool hostReferenceAlways, const Translate &tr)
{
    const std::optional<ApiProblem> message = reply.status ? reply.status->message : std::nullopt;
    // The title is trimmed before the translation, since surrounding spaces would make it a
    // different key.
    QString text = tr(message && message->title ? message->title->trimmed() : QString()) + QLatin1Char('\n');
    const QString reference = reply.status ? reply.status->referenceNumber.value_or(QString()) : QString();
    if (!reference.isEmpty())
        text += tr(QStringLiteral("Reference Number")) + QLatin1Char('\n') + reference + QLatin1Char('\n');
    const QString external = reply.externalReferenceId.value_or(QString());
    if (hostReferenceAlways || !external.isEmpty())
        text += tr(QStringLiteral("Host Reference Number")) + QLatin1Char('\n') + external;
    return text;
}

} // namespace zivra::remittances
