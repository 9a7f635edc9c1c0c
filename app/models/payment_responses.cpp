/*
 * Reads the replies to payment requests into typed responses and writes those responses back as
 * JSON or text. Raw text first becomes an object, with a substitute error reply when it cannot be
 * parsed, and then goes to the matching fromJson. The responses built on PaymentResponse share
 * readCommonFields, which also brings several status layouts into one ResponseStatus. Readers
 * don't report failure: a detail that is missing or has an unusable type ends up as none. Writers
 * differ in whether they omit such a detail or write it as null, so check the one you change.
 */
#include "payment_responses.h"

#include "api_response.h"
#include "json_fields.h"
#include "model_environment.h"

#include <QJsonDocument>

namespace zivra {

namespace {

using json::at;
using json::putAlways;


QJsonValue statusValue(const std::optional<ResponseStatus> &s)
{
    return s ? QJsonValue(s->toJson()) : QJsonValue(QJsonValue::Null);
}

// Stricter than readCommonFields: just an object under "status" counts, with no fallback to other
// keys.
std::optional<ResponseStatus> statusAt(const QJsonObject &obj)
{
    const QJsonValue v = at(obj, "status");
    if (!v.isObject())
        return std::nullopt;
    return ResponseStatus::fromJson(v.toObject());
}

// The object check matters because Payee::fromJson does not fail; given an empty object it would
// return a payee with status "ACT" instead of none.
std::optional<Payee> payeeAt(const QJsonObject &obj, const char *key)
{
    const QJsonValue v = at(obj, key);
    if (!v.isObject())
        return std::nullopt;
    return Payee::fromJson(v.toObject());
}

QString compactText(const QJsonObject &obj)
{
    // QJsonDocument writes UTF-8, hence fromUtf8.
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// A read-back text as an object; text that is not a JSON object reads as a
// reply that only says "Unknown error".
QJsonObject readBackObject(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Valid JSON can still be an array: "[1]" parses without error but fails isObject and takes
    // the fallback below.
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return doc.object();
    return QJsonObject{{QStringLiteral("messages"),
                        QJsonArray{modelTranslate(QStringLiteral("Unknown error"))}}};
}

// Follows the keys one level at a time and gives none as soon as a step before the last is not an
// object. For {"transaction", "debit_amount"} it opens "transaction" in obj, then hands whatever
// lies under "debit_amount" to readCurrencyAmount, even if the key is absent.
std::optional<CurrencyAmount> amountAtPath(const QJsonObject &obj, std::initializer_list<const char *> path)
{
    QJsonValue v = obj;
    for (const char *key : path) {
        if (!v.isObject())
            return std::nullopt;
        v = v.toObject().value(QLatin1String(key));
    }
    return readCurrencyAmount(v);
}

} // namespace

// Overwrites all the common members, so nothing from an earlier read survives. Members of the
// derived responses are not touched.
void PaymentResponse::readCommonFields(const QJsonObject &obj)
{
    paymentId = json::textForm(at(obj, "paymentId"));
    data = json::object(at(obj, "data"));
    paymentType = json::text(at(obj, "paymentType"));
    externalReferenceId = json::text(at(obj, "externalReferenceId"));
    referenceNumber = json::text(at(obj, "referenceNumber"));
    messages = json::textList(at(obj, "messages"));

    const QJsonValue s = at(obj, "status");
    // The order of these branches decides which layout wins. With no usable "status", a
    // result_Code is taken before a top-level "message" object. For example {"result_Code": "12",
    // "result_Desc": "Limit"} gives a message with code "12" and "Limit" as both title and detail.
    // This happens for any code, so a status being present does not by itself mean an error.
    if ((s.isUndefined() || s.isNull()) && json::has(obj, "result_Code")) {
        ApiProblem problem;
        problem.code = json::textForm(at(obj, "result_Code"));
        problem.title = json::textForm(at(obj, "result_Desc"));
        problem.detail = problem.title;
        ResponseStatus rs;
        rs.message = problem;
        status = rs;
    } else if (s.isDouble()) {
        // A numeric status has no ResponseStatus form and reads as none, even when result_Code or
        // "message" is present.
        status.reset();
    } else if (s.isObject()) {
        status = ResponseStatus::fromJson(s.toObject());
    } else if ((s.isUndefined() || s.isNull()) && at(obj, "message").isObject()) {
        // The reply has no status wrapper but carries the "message" object itself, so the whole
        // reply is read as the status.
        status = ResponseStatus::fromJson(obj);
    } else {
        // Reached by a status of another type, such as text, and by a reply that has none of the
        // layouts above.
        status.reset();
    }
}

QJsonObject PaymentResponse::toJson() const
{
    QJsonObject out;
    putAlways(out, "paymentId", paymentId);
    // The key stays in the output without a status too, with null as its value.
    out.insert(QLatin1String("status"), statusValue(status));
    out.insert(QLatin1String("data"), json::orNull(data));
    out.insert(QLatin1String("messages"), json::orNull(messages));
    putAlways(out, "paymentType", paymentType);
    putAlways(out, "externalReferenceId", externalReferenceId);
    putAlways(out, "referenceNumber", referenceNumber);
    return out;
}

QString PaymentResponse::toText() const { return compactText(toJson()); }

TransferDetails TransferDetails::fromJson(const QJsonObject &obj)
{
    TransferDetails d;
    d.partyId = readIdValue(at(obj, "partyId"));
    d.amount = readCurrencyAmount(at(obj, "amount"));
    d.valueDate = json::text(at(obj, "valueDate"));
    d.remarks = json::text(at(obj, "remarks"));
    d.purpose = json::text(at(obj, "purpose"));
    d.debitAccountId = AccountId::fromJsonObject(at(obj, "debitAccountId"));
    d.status = json::text(at(obj, "status"));
    d.payeeId = json::text(at(obj, "payeeId"));
    d.adhocPayment = json::boolean(at(obj, "adhocPayment"));
    return d;
}

QJsonObject TransferDetails::toJson() const
{
    QJsonObject out;
    // The party, amount and debit account are left out when none.
    if (partyId)
        out.insert(QLatin1String("partyId"), partyId->toJson());
    if (amount)
        out.insert(QLatin1String("amount"), amount->toJson());
    putAlways(out, "valueDate", valueDate);
    putAlways(out, "remarks", remarks);
    putAlways(out, "purpose", purpose);
    // The cast makes the call look up toJson in the base IdValue rather than in AccountId.
    if (debitAccountId)
        out.insert(QLatin1String("debitAccountId"), static_cast<const IdValue &>(*debitAccountId).toJson());
    putAlways(out, "status", status);
    putAlways(out, "payeeId", payeeId);
    out.insert(QLatin1String("adhocPayment"), json::orNull(adhocPayment));
    return out;
}

InternalTransferReadResponse InternalTransferReadResponse::fromJson(const QJsonObject &obj)
{
    InternalTransferReadResponse r;
    r.status = statusAt(obj);
    r.paymentId = json::textForm(at(obj, "paymentId"));
    // "payoutDetails" stands in only when "transferDetails" is absent or null. A transferDetails
    // of another type, such as text, blocks the fallback and leaves the member none. Whichever key
    // was used, toJson writes "transferDetails".
    QJsonValue details = at(obj, "transferDetails");
    if (details.isUndefined() || details.isNull())
        details = at(obj, "payoutDetails");
    if (details.isObject())
        r.transferDetails = TransferDetails::fromJson(details.toObject());
    r.payeeDetails = payeeAt(obj, "payeeDetails");
    r.paymentType = json::text(at(obj, "paymentType"));
    return r;
}

QJsonObject InternalTransferReadResponse::toJson() const
{
    QJsonObject out;
    if (status)
        out.insert(QLatin1String("status"), status->toJson());
    putAlways(out, "paymentId", paymentId);
    if (transferDetails)
        out.insert(QLatin1String("transferDetails"), transferDetails->toJson());
    if (payeeDetails)
        out.insert(QLatin1String("payeeDetails"), payeeDetails->toJson());
    putAlways(out, "paymentType", paymentType);
    return out;
}

PayeeReadResponse PayeeReadResponse::fromJson(const QJsonObject &obj)
{
    PayeeReadResponse r;
    r.status = statusAt(obj);
    r.payeeDTO = payeeAt(obj, "payeeDTO");
    return r;
}

QJsonObject PayeeReadResponse::toJson() const
{
    QJsonObject out;
    if (status)
        out.insert(QLatin1String("status"), status->toJson());
    if (payeeDTO)
        out.insert(QLatin1String("payeeDTO"), payeeDTO->toJson());
    return out;
}

TransferReadResponse TransferReadResponse::fromJsonText(const QByteArray &text)
{
    // Needs a named object, because fromJson takes a non-const reference and may insert into it.
    QJsonObject obj = readBackObject(text);
    return fromJson(obj);
}

// May change the caller's object: a domestic reply is copied under the internal key so that one
// reader serves both. Pass a copy if the original must stay as received.
TransferReadResponse TransferReadResponse::fromJson(QJsonObject &obj)
{
    const QJsonValue internal = at(obj, "internalTransferReadResponse");
    if (internal.isUndefined() || internal.isNull()) {
        const QJsonValue domestic = at(obj, "domesticPayoutReadResponse");
        // Inserting an undefined value into a QJsonObject removes the key, so an absent domestic
        // reply is skipped. A null one is copied and then reads as none.
        if (!domestic.isUndefined())
            obj.insert(QStringLiteral("internalTransferReadResponse"), domestic);
    }
    TransferReadResponse r;
    // Looked up again because the step above may have filled this key; the earlier value would
    // miss a domestic reply.
    const QJsonValue i = at(obj, "internalTransferReadResponse");
    if (i.isObject())
        r.internalTransferReadResponse = InternalTransferReadResponse::fromJson(i.toObject());
    const QJsonValue p = at(obj, "payeeReadResponse");
    if (p.isObject())
        r.payeeReadResponse = PayeeReadResponse::fromJson(p.toObject());
    r.readCommonFields(obj);
    return r;
}

QJsonObject TransferReadResponse::toJson() const
{
    // Starts from the common keys, then adds the two nested replies where they exist.
    QJsonObject out = PaymentResponse::toJson();
    if (internalTransferReadResponse)
        out.insert(QLatin1String("internalTransferReadResponse"), internalTransferReadResponse->toJson());
    if (payeeReadResponse)
        out.insert(QLatin1String("payeeReadResponse"), payeeReadResponse->toJson());
    return out;
}

SelfTransferReadResponse SelfTransferReadResponse::fromJsonText(const QByteArray &text)
{
    return fromJson(readBackObject(text));
}

SelfTransferReadResponse SelfTransferReadResponse::fromJson(const QJsonObject &obj)
{
    SelfTransferReadResponse r;
    r.readCommonFields(obj);
    r.transferDetails = json::object(at(obj, "transferDetails"));
    return r;
}

QJsonObject SelfTransferReadResponse::toJson() const
{
    // Writes three keys and does not build on PaymentResponse::toJson, so status, messages and the
    // other common members are not in this output.
    QJsonObject out;
    putAlways(out, "paymentId", paymentId);
    out.insert(QLatin1String("transferDetails"), json::orNull(transferDetails));
    putAlways(out, "paymentType", paymentType);
    return out;
}

QString SelfTransferReadResponse::toText() const
{
    // Missing parts print as the word null, and the separator before the closing bracket is part
    // of the format. With paymentId "P1" and nothing else the result is
    // "SelfTransferReadResponse[paymentId=P1, transferDetails=null, paymentType=null, ]".
    const QString null = QStringLiteral("null");
    return QStringLiteral("SelfTransferReadResponse[paymentId=") + paymentId.value_or(null)
        + QStringLiteral(", transferDetails=") + (transferDetails ? compactText(*transferDetails) : null)
        + QStringLiteral(", paymentType=") + paymentType.value_or(null) + QStringLiteral(", ]");
}

OrvoServiceResponse OrvoServiceResponse::fromJson(const QJsonObject &obj)
{
    OrvoServiceResponse r;
    r.readCommonFields(obj);
    // readCommonFields may already have turned the same two keys into a status; here they are also
    // kept as plain texts, whatever "status" holds.
    r.resultCode = json::textForm(at(obj, "result_Code"));
    r.resultDesc = json::textForm(at(obj, "result_Desc"));
    r.payinInfo = json::object(at(obj, "payin_Info"));
    // The key has a double l here and in toJson; the two spellings must stay the same for a
    // written response to be read back.
    r.settlementInfo = json::object(at(obj, "settllement_Info"));
    r.fieldsOptions = json::object(at(obj, "fields_Options"));
    return r;
}

QJsonObject OrvoServiceResponse::toJson() const
{
    QJsonObject out;
    putAlways(out, "result_Code", resultCode);
    putAlways(out, "result_Desc", resultDesc);
    json::putIfSet(out, "payin_Info", payinInfo);
    json::putIfSet(out, "settllement_Info", settlementInfo);
    json::putIfSet(out, "fields_Options", fieldsOptions);
    const QJsonObject common = PaymentResponse::toJson();
    // insert replaces an existing key, but none of the common names matches one written above, so
    // the merge loses nothing.
    for (auto it = common.begin(); it != common.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

ExchangeTransfer ExchangeTransfer::fromJson(const QJsonObject &outer)
{
    // Accepts the transfer either bare or wrapped in "transferDetails". Once a wrapper object is
    // found, fields beside it are ignored.
    const QJsonObject obj =
        outer.contains(QLatin1String("transferDetails")) && at(outer, "transferDetails").isObject()
        ? at(outer, "transferDetails").toObject()
        : outer;
    ExchangeTransfer t;
    t.id = json::textForm(at(obj, "id"));
    t.debitAccount = AccountId::fromJsonObject(at(obj, "debit_account_id"));
    t.creditAccount = AccountId::fromJsonObject(at(obj, "credit_account_id"));
    t.feeAccount = AccountId::fromJsonObject(at(obj, "fee_account_id"));
    t.amount = readCurrencyAmount(at(obj, "amount"));
    t.fee = readCurrencyAmount(at(obj, "fee"));
    // The rates and totals lie several levels deep, and a gap in a path leaves just that amount
    // none. The "fee" under "exchange_rate" is separate from the top-level "fee" read above.
    t.rate = amountAtPath(obj, {"exchange_rate", "amount", "rate"});
    t.debitAmount = amountAtPath(obj, {"transaction", "debit_amount"});
    t.creditAmount = amountAtPath(obj, {"transaction", "credit_amount"});
    t.feeRate = amountAtPath(obj, {"exchange_rate", "fee", "debit", "rate"});
    t.feeTotal = amountAtPath(obj, {"exchange_rate", "fee", "debit", "total"});
    t.remarks = json::text(at(obj, "remarks"));
    t.status = json::integerFromText(at(obj, "status"));
    return t;
}

QJsonObject ExchangeTransfer::toJson() const
{
    QJsonObject out;
    // The names written here differ from those fromJson reads: "debit_account_id" becomes
    // "debitAccountId", and the nested amounts become flat keys such as "feeTotal". This output is
    // therefore not input for fromJson.
    json::putId(out, "debitAccountId", debitAccount);
    json::putId(out, "creditAccountId", creditAccount);
    json::putId(out, "feeAccountId", feeAccount);
    json::putAmount(out, "amount", amount);
    json::putAmount(out, "fee", fee);
    json::putAmount(out, "amountRate", rate);
    json::putAmount(out, "debitAmount", debitAmount);
    json::putAmount(out, "creditAmount", creditAmount);
    json::putAmount(out, "feeRate", feeRate);
    json::putAmount(out, "feeTotal", feeTotal);
    putAlways(out, "remarks", remarks);
    // The number goes out as text, so 3 becomes "3"; without a status the key holds null.
    out.insert(QStringLiteral("status"), status ? QJsonValue(QString::number(*status)) : QJsonValue(QJsonValue::Null));
    return out;
}

} // namespace zivra
