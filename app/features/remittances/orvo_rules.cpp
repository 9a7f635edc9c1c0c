/*
 * Turns accounts, quotes and transfers into the values the Orvo pages send and show, without
 * making requests or keeping state. In a send, orvoQuoteRequest words the question, the success
 * and error checks read the reply, and orvoTransfer joins request, reply and typed details into
 * the transfer to confirm. In the history, a listed transfer becomes a card, a receipt or a status
 * text. Blocks from the network may be absent, so reads of them have fallbacks such as empty text,
 * zero or YER.
 */
#include "orvo_rules.h"

#include "account_filters.h"
#include "flow_services.h"
#include "formatting.h"
#include "html_entities.h"
#include "json_fields.h"
#include "remittance_accounts.h"

#include <QJsonDocument>

namespace zivra::remittances {

QList<Account> orvoSendAccounts(const QList<Account> &accounts)
{
    QList<Account> out;
    for (const Account &account : accounts) {
        if (isActiveCashAccount(account) && account.hasService(AccountService::rvm))
            out.append(account);
    }
    return out;
}

// With a YER account and a payout in YER, 10000 is set as both payinAmt and payoutAmt under type
// I. With a payout in USD, 100 is set as payoutAmt alone under type O, which leaves the paid-in
// amount for the quote to tell.
OrvoQuoteRequest orvoQuoteRequest(const Account &account, const QString &payoutCurrency, const QString &amount,
                                  const QString &refNo)
{
    const AccountId id = account.id.value_or(AccountId());
    OrvoQuoteRequest request;
    request.productCode = QString::fromLatin1(kOrvoProduct);
    request.payinCurrency = accountCurrency(id);
    request.payoutCurrency = payoutCurrency;
    request.payoutAmt = amount;
    request.amountType = QStringLiteral("O");
    request.countryCode = id.branchCode();
    request.refNo = refNo;
    if (request.payinCurrency == payoutCurrency) {
        request.payinAmt = amount;
        request.amountType = QStringLiteral("I");
    }
    return request;
}

// A reply without a status, or without a message inside it, counts as failed, so an incomplete
// reply does not move the form on.
bool orvoQuoteSucceeded(const OrvoServiceResponse &quote)
{
    return quote.status && quote.status->message && quote.status->message->code == QLatin1String("0");
}

QString orvoQuoteError(const OrvoServiceResponse &quote, const Translate &tr)
{
    const QString text = envelopeErrorMessage(quote.status, quote.messages);
    return tr(text);
}

// Reads the quote's raw block afresh on each call, so there is no parsed copy to keep in step when
// the quote changes.
std::optional<OrvoPayinQuote> orvoPayin(const OrvoServiceResponse &quote)
{
    return quote.payinInfo ? OrvoPayinQuote::fromJson(*quote.payinInfo) : std::nullopt;
}

std::optional<OrvoFieldVersions> orvoFields(const OrvoServiceResponse &quote)
{
    return quote.fieldsOptions ? OrvoFieldVersions::fromJson(*quote.fieldsOptions) : std::nullopt;
}

namespace {

// A number as the network's text fields carry it: "10000", "12.5".
QString numberText(double value)
{
    // The f format keeps large values out of exponent form, 10000000 rather than 1e+07. The
    // shortest precision writes the fewest digits that read back as the same number, so 12.5 gets
    // no trailing zeros.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString infoText(const std::optional<QJsonObject> &info, const char *key)
{
    return info ? json::textForm(info->value(QLatin1String(key))).value_or(QString()) : QString();
}

} // namespace

OrvoMoneyTransfer orvoTransfer(const OrvoQuoteRequest &request, const OrvoServiceResponse &quote, const OrvoTyped &typed)
{
    const std::optional<OrvoPayinQuote> payin = orvoPayin(quote);
    OrvoMoneyTransfer transfer;
    transfer.productCode = QString::fromLatin1(kOrvoProduct);
    OrvoPayinData data;
    data.country_Code = QString::fromLatin1(kOrvoCountry);
    data.amount_Type = request.amountType;
    data.payin_Currency_Code = request.payinCurrency;
    // Without a quoted amount the field stays unset; writing 0 would state a price the network did
    // not give.
    if (payin && payin->payin_Amount)
        data.payin_Amount = numberText(*payin->payin_Amount);
    data.payout_Currency_Code = request.payoutCurrency;
    data.payout_Amount = request.payoutAmt;
    data.party_Code = QString::fromLatin1(kOrvoParty);
    transfer.payinData = data;
    OrvoTrxInfo trx;
    if (payin) {
        trx.fee_Amount = payin->fee_Amount;
        trx.fee_Currency_Code = payin->fee_Currency_Code;
    }
    transfer.trxInfo = trx;
    OrvoPayinInfo info;
    info.purpose = QStringLiteral("S");
    info.payin_Notes = typed.note;
    info.message_to_Beneficiary = typed.message;
    // OrvoTyped carries nothing for these three, so they are set to empty text.
    info.agent_Unique_Tracking_Code = QString();
    info.relation_Code = QString();
    info.puropose_Of_Remittance = QString();
    transfer.payinInfo = info;
    // The transfer's reference is the description in the quote's reply, not the reference the
    // request carried. HTML entities are decoded first, so an escaped ampersand becomes a plain
    // one.
    transfer.refNo = decodeHtmlEntities(quote.resultDesc.value_or(QString()));
    const std::optional<OrvoFieldVersions> fields = orvoFields(quote);
    transfer.senderInfo = orvoSenderInfo(fields ? fields->senderFields.value_or(QList<Field>()) : QList<Field>(),
                                         typed.accountNumber);
    transfer.receiverInfo = orvoReceiverInfo(typed.receiverFields);
    // The written form read back: what the flow sends is what a reader sees.
    return OrvoMoneyTransfer::fromJson(transfer.toJson());
}

QString orvoStatusKey(OrvoMoneyStatus status)
{
    // The enum's number is the index, so the names must stay in the order of its values: entry 0
    // is empty and entry 7 is PAID. A number outside the ten entries gives empty text instead of
    // reading past the table.
    static const char *const names[] = {"",         "NEW",  "ONHOLD", "AVAILABLE", "SUSPENDED",
                                        "CANCELED", "AGED", "PAID",   "RETURNED",  "ROUTED"};
    const int at = int(status);
    return at >= 0 && at < int(std::size(names)) ? QString::fromLatin1(names[at]) : QString();
}

bool orvoCanQuery(const OrvoMoneyTransfer &transfer)
{
    return transfer.checkEnabled == 1 && transfer.status != OrvoMoneyStatus::PAID
        && !transfer.refNo.value_or(QString()).isEmpty();
}

QVariantMap orvoHistoryCard(const OrvoMoneyTransfer &transfer, const Translate &tr, const QString &languageCode)
{
    QVariantMap card;
    QString badgeKind;
    // PAID and ROUTED share one badge kind but keep their own words. Other states leave the kind
    // empty, and then the badge text is empty too.
    if (transfer.status == OrvoMoneyStatus::PAID || transfer.status == OrvoMoneyStatus::ROUTED)
        badgeKind = QStringLiteral("paid");
    else if (transfer.status == OrvoMoneyStatus::CANCELED)
        badgeKind = QStringLiteral("canceled");
    card.insert(QStringLiteral("badge"), badgeKind.isEmpty() ? QString() : tr(orvoStatusKey(transfer.status)));
    card.insert(QStringLiteral("badgeKind"), badgeKind);

    const OrvoPayinData payin = transfer.payinData.value_or(OrvoPayinData());
    const double paidIn = payin.payin_Amount.value_or(QString()).toDouble();
    const double fee = transfer.trxInfo ? transfer.trxInfo->fee_Amount.value_or(0.0) : 0.0;
    // The dereference is reached only with a non-empty code, since an unset one reads as empty and
    // takes YER.
    const QString currency = payin.payin_Currency_Code.value_or(QString()).isEmpty() ? QStringLiteral("YER")
                                                                                        : *payin.payin_Currency_Code;
    // The card shows the amount and the fee as one sum: 10000 paid in with a fee of 150 gives
    // 10150. The receipt lists the two apart.
    card.insert(QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ") + groupedNumber(paidIn + fee)
                                              + QLatin1Char(' ') + tr(currency));
    card.insert(QStringLiteral("time"), tr(QStringLiteral("Sent time")) + QStringLiteral(": ")
                                            + (transfer.createdAt ? formatTime12h(*transfer.createdAt, languageCode) : QString()));
    card.insert(QStringLiteral("receiverName"), infoText(transfer.receiverInfo, "receiver_Full_Name").simplified());
    card.insert(QStringLiteral("receiverPhone"), infoText(transfer.receiverInfo, "receiver_Mobile"));
    card.insert(QStringLiteral("reference"), transfer.refNo.value_or(QString()));
    card.insert(QStringLiteral("canQuery"), orvoCanQuery(transfer));
    return card;
}

std::optional<OrvoReceipt> orvoReceipt(const OrvoMoneyTransfer &transfer, const Translate &tr)
{
    // The reference serves both as the remittance number on the receipt and as the last part of
    // the document path, so nothing is built without it.
    const QString reference = transfer.refNo.value_or(QString());
    if (reference.isEmpty())
        return std::nullopt;
    const OrvoPayinData payin = transfer.payinData.value_or(OrvoPayinData());
    const OrvoPayinInfo info = transfer.payinInfo.value_or(OrvoPayinInfo());
    Receipt fields;
    fields.id = transfer.id;
    fields.title = tr(QStringLiteral("Funds transfer")) + QLatin1Char(' ') + tr(QStringLiteral("through")) + QStringLiteral(" (")
        + tr(QStringLiteral("Orvo Money")) + QLatin1Char(')');
    // The note, then the message; no blank lines for texts not given.
    const QString remarks =
        (tr(info.payin_Notes.value_or(QString())) + QLatin1Char('\n') + tr(info.message_to_Beneficiary.value_or(QString()))).trimmed();
    if (!remarks.isEmpty())
        fields.remarks = remarks;
    fields.date = transfer.createdAt;
    CurrencyAmount amount;
    amount.amount = payin.payin_Amount.value_or(QString()).toDouble();
    amount.currency = payin.payin_Currency_Code.value_or(QString()).isEmpty() ? QStringLiteral("YER") : *payin.payin_Currency_Code;
    fields.amount = amount;
    CurrencyAmount fee;
    fee.amount = transfer.trxInfo ? transfer.trxInfo->fee_Amount.value_or(0.0) : 0.0;
    fee.currency = amount.currency;
    fields.fee = fee;
    fields.payout = payin.payout();
    fields.remittanceId = reference;
    fields.receiverName = infoText(transfer.receiverInfo, "receiver_Full_Name").simplified();
    fields.receiverNumber = infoText(transfer.receiverInfo, "receiver_Mobile");
    IdValue sender;
    sender.value = infoText(transfer.senderInfo, "sender_Account_No");
    sender.displayValue = sender.value;
    fields.debitAccountId = sender;
    return OrvoReceipt{Receipt::init(fields), QStringLiteral("orvomoney/") + flow::pathSegment(reference)};
}

QString orvoStatusText(OrvoMoneyStatus status, const Translate &tr)
{
    if (status == OrvoMoneyStatus::NONE)
        return QString();
    // For PAID this gives the label, a line break and then the word in square brackets, with label
    // and word translated apart.
    return tr(QStringLiteral("Remittance status")) + QStringLiteral("\n[ ") + tr(orvoStatusKey(status)) + QStringLiteral(" ]");
}

} // namespace zivra::remittances
