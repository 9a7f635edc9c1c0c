/*
 * Maps replies about payment instructions, past transfers, bill-payment subscriptions, exchange
 * areas and currencies to records and back to JSON. Small helpers look up a key and convert its
 * value; two templates turn arrays into record lists. Payment instructions need the most work, as
 * their fields may sit at several depths of the reply. The area and currency replies can also be
 * parsed from raw bytes, where unreadable text gives a record with an error message instead of a
 * failure. Most records other than the instruction write their text keys even when unset.
 */
#include "transfer_records.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"
#include "model_environment.h"

#include <QJsonDocument>

namespace zivra {

namespace {

using json::at;
using json::putAlways;
std::optional<QString> textAt(const QJsonObject &obj, const char *key) { return json::text(at(obj, key)); }

// A missing text and a text the parser does not accept both end as an unset date.
std::optional<QDateTime> isoDateAt(const QJsonObject &obj, const char *key)
{
    const std::optional<QString> t = json::text(at(obj, key));
    return t ? parseIsoDateTime(*t) : std::nullopt;
}

// For dates in the server's own format. It reads through textForm and parseServerDate where
// isoDateAt uses text and parseIsoDateTime, so the two are not interchangeable.
std::optional<QDateTime> serverDateAt(const QJsonObject &obj, const char *key)
{
    const std::optional<QString> t = json::textForm(at(obj, key));
    return t ? parseServerDate(*t) : std::nullopt;
}

// Leaves the key to putIfSet, while putAlways is for records whose keys must be present. Which of
// the two a record uses shapes the JSON it produces.
void putText(QJsonObject &out, const char *key, const std::optional<QString> &v) { json::putIfSet(out, key, v); }

using json::putAmount;
using json::putId;

// The separator stays even if a part is missing: no nickname and the name "Aden Mart" give " -
// Aden Mart".
QString joinedName(const std::optional<QString> &nick, const std::optional<QString> &name)
{
    return nick.value_or(QString()) + QStringLiteral(" - ") + name.value_or(QString());
}

// The credit account of an instruction that only names its payee.
std::optional<AccountId> creditFromPayee(const QJsonObject &payee)
{
    // The result is returned as set even when the payee has no account number, so callers should
    // look at its value and not only at whether there is an account.
    AccountId id;
    const QJsonValue domestic = at(payee, "indiaDomesticPayee");
    if (domestic.isObject()) {
        const QJsonObject d = domestic.toObject();
        id.value = textAt(d, "accountNumber");
        // The nickname belongs to the outer payee object in both forms; only the account's number
        // and name move into the nested domestic object.
        id.label = joinedName(textAt(payee, "nickName"), textAt(d, "accountName"));
    } else {
        id.value = textAt(payee, "accountNumber");
        id.label = joinedName(textAt(payee, "nickName"), textAt(payee, "accountName"));
    }
    return id;
}

// R needs a static fromJson that can be called with one object. Entries that are not objects are
// skipped, so the list may be shorter than the array.
template <typename R>
QList<R> readObjects(const QJsonArray &list)
{
    QList<R> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (v.isObject())
            out.append(R::fromJson(v.toObject()));
    }
    return out;
}

// Keeps "no such array" (none) apart from "an empty array" (an empty list); callers that do not
// care replace none themselves.
template <typename R>
std::optional<QList<R>> readObjectsAt(const QJsonObject &obj, const char *key)
{
    const QJsonValue v = at(obj, key);
    if (!v.isArray())
        return std::nullopt;
    return readObjects<R>(v.toArray());
}

// Sets ok on every call, so its earlier value does not matter. Valid JSON with an array at the top
// also counts as a failure, and the returned object is then empty.
QJsonObject parseObject(const QByteArray &text, bool *ok)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

} // namespace

// Status, instruction id and payment type are taken from the outer object; the remaining fields
// come from the innermost details object found.
PaymentInstruction PaymentInstruction::fromJson(const QJsonObject &obj)
{
    PaymentInstruction r;
    r.status = ResponseStatus::fromEnvelope(obj);
    r.instructionId = textAt(obj, "instructionId");
    r.paymentType = textAt(obj, "paymentType");

    // Starts from the reply itself, so a flat instruction without any wrapper is read by the same
    // code. If both wrappers are present, "transferDetails" wins.
    QJsonObject details = obj;
    if (at(obj, "transferDetails").isObject())
        details = at(obj, "transferDetails").toObject();
    else if (at(obj, "payoutDetails").isObject())
        details = at(obj, "payoutDetails").toObject();
    // Second step down. In {"transferDetails": {"instructionDetails": {"amount": ...},
    // "payeeDetails": {...}}} details becomes the middle object and fields the inner one. Both are
    // needed below, as the payee sits beside the instruction and not inside it.
    const QJsonObject fields =
        at(details, "instructionDetails").isObject() ? at(details, "instructionDetails").toObject() : details;

    r.amount = readCurrencyAmount(at(fields, "amount"));
    r.payeeId = textAt(fields, "payeeId");
    r.debitAccountId = AccountId::fromJsonObject(at(fields, "debitAccountId"));
    r.creditAccountId = AccountId::fromJsonObject(at(fields, "creditAccountId"));
    if (!r.creditAccountId && at(details, "payeeDetails").isObject())
        r.creditAccountId = creditFromPayee(at(details, "payeeDetails").toObject());
    r.freqDays = json::integer(at(fields, "freqDays"));
    r.freqMonths = json::integer(at(fields, "freqMonths"));
    r.freqYears = json::integer(at(fields, "freqYears"));
    r.instances = json::textForm(at(fields, "instances"));
    r.frequency = textAt(fields, "frequency");
    r.startDate = isoDateAt(fields, "startDate");
    r.endDate = isoDateAt(fields, "endDate");
    r.nextExecutionDate = isoDateAt(fields, "nextExecutionDate");
    r.externalReferenceNumber = textAt(fields, "externalReferenceNumber");
    r.type = textAt(fields, "type");
    r.purpose = textAt(fields, "purpose");
    r.remarks = textAt(fields, "remarks");
    return r;
}

QList<PaymentInstruction> PaymentInstruction::listFromJson(const QJsonArray &list)
{
    return readObjects<PaymentInstruction>(list);
}

// Writes a flat object of the instruction's own fields. The status, instruction id and payment
// type that came with the reply are not part of it.
QJsonObject PaymentInstruction::toJson() const
{
    QJsonObject out;
    putAmount(out, "amount", amount);
    putText(out, "payeeId", payeeId);
    putId(out, "debitAccountId", debitAccountId);
    putId(out, "creditAccountId", creditAccountId);
    json::putIfSet(out, "freqDays", freqDays);
    json::putIfSet(out, "freqMonths", freqMonths);
    json::putIfSet(out, "freqYears", freqYears);
    putText(out, "frequency", frequency);
    putText(out, "instances", instances);
    // Dates are guarded here by hand because they are formatted first, and formatting needs a
    // value.
    if (startDate)
        out.insert(QLatin1String("startDate"), formatDate(*startDate));
    if (endDate)
        out.insert(QLatin1String("endDate"), formatDate(*endDate));
    if (nextExecutionDate)
        out.insert(QLatin1String("nextExecutionDate"), formatDate(*nextExecutionDate));
    putText(out, "externalReferenceNumber", externalReferenceNumber);
    putText(out, "type", type);
    putText(out, "purpose", purpose);
    putText(out, "remarks", remarks);
    return out;
}

// Gives the text to show for a failed instruction. The general text is used only if the status or
// its message is missing.
QString PaymentInstruction::errorMessage() const
{
    if (status && status->message) {
        const ApiProblem &p = *status->message;
        // The title is preferred whenever it is set, even if it is empty; the detail serves only
        // when there is no title. With neither, the result is an empty text and not the general
        // one, so callers should be ready for that.
        const std::optional<QString> text = p.title ? p.title : p.detail;
        // Decoding comes before trimming, so blanks that decoding brings out at the ends are
        // removed too.
        return decodeHtmlEntities(text.value_or(QString())).trimmed();
    }
    return modelTranslate(QStringLiteral("Unknown error"));
}

// The date is read in the server's format, unlike the dates of a payment instruction.
TransferRecord TransferRecord::fromJson(const QJsonObject &obj)
{
    TransferRecord r;
    r.id = textAt(obj, "id");
    r.referenceId = textAt(obj, "referenceId");
    r.debitAccountId = readIdValue(at(obj, "debitAccountId"));
    r.amount = readCurrencyAmount(at(obj, "amount"));
    r.fee = readCurrencyAmount(at(obj, "fee"));
    r.receiverNumber = textAt(obj, "receiverNumber");
    r.receiverName = textAt(obj, "receiverName");
    r.bankCode = textAt(obj, "bankCode");
    r.service = textAt(obj, "service");
    r.type = textAt(obj, "type");
    r.remarks = textAt(obj, "remarks");
    r.date = serverDateAt(obj, "date");
    return r;
}

// A reply without a "transactions" array gives an empty list, so the caller cannot tell it from a
// customer with no transfers.
QList<TransferRecord> TransferRecord::listFromReply(const QJsonObject &reply)
{
    return readObjectsAt<TransferRecord>(reply, "transactions").value_or(QList<TransferRecord>{});
}

QJsonObject TransferRecord::toJson() const
{
    QJsonObject out;
    putAlways(out, "id", id);
    putAlways(out, "referenceId", referenceId);
    putId(out, "debitAccountId", debitAccountId);
    putAmount(out, "amount", amount);
    putAmount(out, "fee", fee);
    putAlways(out, "receiverNumber", receiverNumber);
    putAlways(out, "receiverName", receiverName);
    putAlways(out, "bankCode", bankCode);
    putAlways(out, "service", service);
    putAlways(out, "remarks", remarks);
    putAlways(out, "type", type);
    // An unset date is written as an explicit null, which keeps the key in the object. The cast to
    // QJsonValue on both sides gives the conditional one common type.
    out.insert(QLatin1String("date"), date ? QJsonValue(formatDateTime(*date)) : QJsonValue(QJsonValue::Null));
    return out;
}

BillPaymentSubscription BillPaymentSubscription::fromJson(const QJsonObject &obj)
{
    BillPaymentSubscription r;
    r.partyId = textAt(obj, "partyId");
    r.id = textAt(obj, "id");
    r.payeeId = textAt(obj, "payeeId");
    r.amount = readCurrencyAmount(at(obj, "amount"));
    r.debitAccountId = AccountId::fromJsonObject(at(obj, "debitAccountId"));
    r.remarks = textAt(obj, "remarks");
    r.payeeAccountName = textAt(obj, "payeeAccountName");
    r.relationshipNumber = textAt(obj, "relationshipNumber");
    r.billerCategory = textAt(obj, "billerCategory");
    // The key's spelling is the one used on the wire. The writer below uses the same one, so a
    // change must be made in both places or the type is lost between writing and reading.
    r.transactionType = textAt(obj, "transctionType");
    r.purpose = textAt(obj, "purpose");
    r.payeeNickName = textAt(obj, "payeeNickName");
    r.payeeGroupId = textAt(obj, "payeeGroupId");
    r.otherPurposeText = textAt(obj, "otherPurposeText");
    r.creditAccountId = AccountId::fromJsonObject(at(obj, "creditAccountId"));
    return r;
}

QList<BillPaymentSubscription> BillPaymentSubscription::listFromJson(const QJsonArray &list)
{
    return readObjects<BillPaymentSubscription>(list);
}

// Text keys go through putAlways, the amount and the two accounts through their own helpers.
QJsonObject BillPaymentSubscription::toJson() const
{
    QJsonObject out;
    putAlways(out, "partyId", partyId);
    putAlways(out, "id", id);
    putAlways(out, "payeeId", payeeId);
    putAmount(out, "amount", amount);
    putId(out, "debitAccountId", debitAccountId);
    putAlways(out, "remarks", remarks);
    putAlways(out, "payeeAccountName", payeeAccountName);
    putAlways(out, "relationshipNumber", relationshipNumber);
    putAlways(out, "billerCategory", billerCategory);
    putAlways(out, "transctionType", transactionType);
    putAlways(out, "purpose", purpose);
    putAlways(out, "payeeNickName", payeeNickName);
    putAlways(out, "payeeGroupId", payeeGroupId);
    putAlways(out, "otherPurposeText", otherPurposeText);
    putId(out, "creditAccountId", creditAccountId);
    return out;
}

// An unset type compares unequal to any text, so such a subscription counts as no bill payment.
// The code is the same one that stands for utilityPayment in the transaction type table.
bool BillPaymentSubscription::isBillPayment() const
{
    return transactionType == QStringLiteral("BILLPAYMENT");
}

ExchangeArea ExchangeArea::fromJson(const QJsonObject &obj)
{
    ExchangeArea r;
    r.areaId = textAt(obj, "areaId");
    r.areaName = textAt(obj, "areaName");
    r.branchCode = textAt(obj, "branchCode");
    // Both permissions are kept as the server's texts and not turned into booleans, so code that
    // tests them must compare texts.
    r.allowExchange = textAt(obj, "allowExchange");
    r.allowMultiCurrency = textAt(obj, "allowMultiCurrency");
    return r;
}

QJsonObject ExchangeArea::toJson() const
{
    QJsonObject out;
    putAlways(out, "areaId", areaId);
    putAlways(out, "areaName", areaName);
    putAlways(out, "branchCode", branchCode);
    putAlways(out, "allowExchange", allowExchange);
    putAlways(out, "allowMultiCurrency", allowMultiCurrency);
    return out;
}

// The areas stay unset if the reply has no such array, which differs from a reply that lists none.
AreasResponse AreasResponse::fromJson(const QJsonObject &obj)
{
    AreasResponse r;
    r.areas = readObjectsAt<ExchangeArea>(obj, "areas");
    return r;
}

// Does not report failure by its return type: on unreadable text the areas are unset and messages
// holds one translated entry. Callers have to check messages before they take missing areas for an
// answer.
AreasResponse AreasResponse::parse(const QByteArray &text)
{
    bool ok = false;
    const QJsonObject obj = parseObject(text, &ok);
    if (!ok) {
        AreasResponse r;
        r.messages = QStringList{modelTranslate(QStringLiteral("Unknown error"))};
        return r;
    }
    return fromJson(obj);
}

QJsonObject AreasResponse::toJson() const
{
    QJsonObject out;
    // An empty list is still written as an empty array; only an unset one drops the key. The
    // messages of a failed parse are not written.
    if (areas)
        out.insert(QLatin1String("areas"), json::writeList(*areas));
    return out;
}

CurrencyCode CurrencyCode::fromJson(const QJsonObject &obj)
{
    CurrencyCode r;
    r.code = textAt(obj, "code");
    r.description = textAt(obj, "description");
    r.type = textAt(obj, "type");
    return r;
}

QJsonObject CurrencyCode::toJson() const
{
    QJsonObject out;
    putAlways(out, "code", code);
    putAlways(out, "description", description);
    putAlways(out, "type", type);
    return out;
}

CurrencyListResponse CurrencyListResponse::fromJson(const QJsonObject &obj)
{
    CurrencyListResponse r;
    // Here the status is a nested object read by itself, whereas a payment instruction hands its
    // whole reply to fromEnvelope. A "status" of another type, such as a plain text, is ignored
    // and leaves the field unset.
    if (at(obj, "status").isObject())
        r.status = ResponseStatus::fromJson(at(obj, "status").toObject());
    r.currencyList = readObjectsAt<CurrencyCode>(obj, "currencyList");
    return r;
}

// Follows the same rule as the parser for areas: text that is no JSON object gives a record with
// one message and neither status nor list.
CurrencyListResponse CurrencyListResponse::parse(const QByteArray &text)
{
    bool ok = false;
    const QJsonObject obj = parseObject(text, &ok);
    if (!ok) {
        CurrencyListResponse r;
        r.messages = QStringList{modelTranslate(QStringLiteral("Unknown error"))};
        return r;
    }
    return fromJson(obj);
}

// Status and list are written independently, so a reply with only a status keeps that shape.
QJsonObject CurrencyListResponse::toJson() const
{
    QJsonObject out;
    if (status)
        out.insert(QLatin1String("status"), status->toJson());
    if (currencyList)
        out.insert(QLatin1String("currencyList"), json::writeList(*currencyList));
    return out;
}

} // namespace zivra
