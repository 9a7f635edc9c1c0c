/*
 * Maps remittance records between server JSON and structs: pass transfers, harvest claims and
 * money-network transfers with their nested blocks. The readers accept more than one spelling for
 * many keys, while the writers produce a single request layout that often leaves out what the
 * server alone reports, such as ids and dates. A pass transfer can hold further pass transfers, so
 * its reading and writing are recursive. List readers give nullopt for an unset list, and the list
 * writers turn that into JSON null.
 */
#include "remittance.h"

#include "date_text.h"
#include "json_fields.h"

namespace zivra {
namespace {

// Unset and empty are kept apart: an unset list becomes JSON null, while a list that is set but
// empty still goes to writeList.
template <typename R>
QJsonValue writeOptionalList(const std::optional<QList<R>> &list)
{
    if (!list)
        return QJsonValue(QJsonValue::Null);
    return json::writeList(*list);
}

QJsonValue idValueOf(const std::optional<AccountId> &id)
{
    return id ? QJsonValue(id->toJson()) : QJsonValue(QJsonValue::Null);
}

} // namespace

PassTransfer PassTransfer::fromJson(const QJsonObject &outer)
{
    // Replies may wrap the transfer in "transferDetails".
    const QJsonObject obj = outer.value(QLatin1String("transferDetails")).isObject()
        ? outer.value(QLatin1String("transferDetails")).toObject()
        : outer;
    // From here on only the inner object counts, so fields that stand beside "transferDetails" in
    // the outer one are ignored. Nested transactions come through this same method and may be
    // wrapped in the same way.
    PassTransfer p;
    p.id = json::integerFromText(json::first(obj, {"pass_id", "id"}));
    p.trackingCode = json::text(json::first(obj, {"trackingCode", "tracking_code"}));
    p.accountId = AccountId::fromJsonObject(obj.value(QLatin1String("account_id")));
    p.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    p.fee = readCurrencyAmount(obj.value(QLatin1String("fee")));
    // Both spellings fill one field, and toJson later writes that field under two keys.
    p.receiverPhone = json::text(json::first(obj, {"receiver_phone", "receiver_mobile"}));
    p.date = readIsoDateTime(obj.value(QLatin1String("date")));
    p.referenceId = json::textForm(json::first(obj, {"referenceId", "reference_id"}));
    p.type = json::text(obj.value(QLatin1String("type")));
    p.senderAccount = json::text(obj.value(QLatin1String("sender_account")));
    p.senderName = json::text(obj.value(QLatin1String("sender_name")));
    p.received = json::integerFromText(obj.value(QLatin1String("received")));
    p.refresh = json::integerFromText(obj.value(QLatin1String("refresh")));
    p.remarks = json::text(obj.value(QLatin1String("remarks")));
    // This leads back into fromJson for each nested record; the depth check in listFromJson is
    // what stops the descent.
    p.transactions = listFromJson(obj.value(QLatin1String("transactions")));
    return p;
}

std::optional<QList<PassTransfer>> PassTransfer::listFromJson(const QJsonValue &v)
{
    // fromJson and listFromJson call each other for nested "transactions", so a deeply nested
    // reply could otherwise exhaust the stack. The guard is a named local so that it lives until
    // the return and spans the nested reads. Past the limit the list reads as unset, and the
    // enclosing transfer is still kept.
    const json::NestingGuard guard;
    if (guard.tooDeep())
        return std::nullopt;
    return json::objectList<PassTransfer>(v, &PassTransfer::fromJson);
}

QJsonValue PassTransfer::listToJson(const std::optional<QList<PassTransfer>> &list)
{
    return writeOptionalList(list);
}

// Writes the request layout, not a mirror of the reply: "account_id" is read but "accountId" is
// written, and the id, date, reference and sender fields are dropped. An object written here
// therefore cannot be read back in full by fromJson. Unset fields are left out instead of being
// written as null.
QJsonObject PassTransfer::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "trackingCode", trackingCode);
    json::putIfSet(obj, "remarks", remarks);
    json::putIfSet(obj, "type", type);
    if (accountId)
        obj.insert(QStringLiteral("accountId"), accountId->toJson());
    json::putIfSet(obj, "receiverPhone", receiverPhone);
    // The same number goes out under both names, so the two keys must stay in step if either one
    // changes.
    json::putIfSet(obj, "receiverMobile", receiverPhone);
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    if (fee)
        obj.insert(QStringLiteral("fee"), fee->toJson());
    if (transactions)
        obj.insert(QStringLiteral("transactions"), json::writeList(*transactions));
    return obj;
}

// Adds the account a second time as "debitAccountId", because a transfer being sent takes money
// from it. The "accountId" key from toJson stays in place.
QJsonObject PassTransfer::toRequestJson() const
{
    QJsonObject obj = toJson();
    if (accountId)
        obj.insert(QStringLiteral("debitAccountId"), accountId->toJson());
    return obj;
}

// The counterpart of toRequestJson: for a transfer being received, the same account is the one to
// credit, so it is repeated as "creditAccountId". Choosing the wrong one of the two methods would
// swap the account's role.
QJsonObject PassTransfer::toReceiveJson() const
{
    QJsonObject obj = toJson();
    if (accountId)
        obj.insert(QStringLiteral("creditAccountId"), accountId->toJson());
    return obj;
}

// Most keys are accepted in camel case or with underscores, but the sender's and receiver's names
// are looked up with underscores alone.
HarvestClaim HarvestClaim::fromJson(const QJsonObject &obj)
{
    HarvestClaim c;
    c.id = json::integerFromText(obj.value(QLatin1String("id")));
    c.serviceCode = json::integerFromText(json::first(obj, {"serviceCode", "service_code"}));
    c.trackingCode = json::text(json::first(obj, {"trackingCode", "tracking_code"}));
    c.creditAccountId = AccountId::fromJsonObject(json::first(obj, {"creditAccountId", "credit_account_id"}));
    c.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    c.senderPhone = json::text(json::first(obj, {"senderPhone", "sender_phone"}));
    c.date = readIsoDateTime(obj.value(QLatin1String("date")));
    c.referenceId = json::textForm(json::first(obj, {"referenceId", "reference_id"}));
    c.branchId = json::textForm(json::first(obj, {"branchId", "branch_id"}));
    c.name = json::text(obj.value(QLatin1String("name")));
    c.senderName = json::text(obj.value(QLatin1String("sender_name")));
    c.receiverName = json::text(obj.value(QLatin1String("receiver_name")));
    return c;
}

std::optional<QList<HarvestClaim>> HarvestClaim::listFromJson(const QJsonValue &v)
{
    return json::objectList<HarvestClaim>(v, &HarvestClaim::fromJson);
}

QJsonValue HarvestClaim::listToJson(const std::optional<QList<HarvestClaim>> &list)
{
    return writeOptionalList(list);
}

// The four texts and codes are always present, null when unset, while the account and amount
// appear only when set. The id, date, reference and names are not sent.
QJsonObject HarvestClaim::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("serviceCode"), json::orNull(serviceCode)},
        {QStringLiteral("trackingCode"), json::orNull(trackingCode)},
        {QStringLiteral("senderPhone"), json::orNull(senderPhone)},
        {QStringLiteral("branchId"), json::orNull(branchId)},
    };
    if (creditAccountId)
        obj.insert(QStringLiteral("creditAccountId"), idValueOf(creditAccountId));
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    return obj;
}

OrvoPayinData OrvoPayinData::fromJson(const QJsonObject &obj)
{
    OrvoPayinData d;
    d.country_Code = json::text(obj.value(QLatin1String("country_Code")));
    d.amount_Type = json::text(obj.value(QLatin1String("amount_Type")));
    d.payin_Currency_Code = json::text(obj.value(QLatin1String("payin_Currency_Code")));
    // The network sends amounts as texts; a number keeps its digits.
    d.payin_Amount = json::textForm(obj.value(QLatin1String("payin_Amount")));
    d.payout_Currency_Code = json::text(obj.value(QLatin1String("payout_Currency_Code")));
    d.payout_Amount = json::textForm(obj.value(QLatin1String("payout_Amount")));
    d.party_Code = json::text(obj.value(QLatin1String("party_Code")));
    return d;
}

QJsonObject OrvoPayinData::toJson() const
{
    return QJsonObject{
        {QStringLiteral("country_Code"), json::orNull(country_Code)},
        {QStringLiteral("amount_Type"), json::orNull(amount_Type)},
        {QStringLiteral("payin_Currency_Code"), json::orNull(payin_Currency_Code)},
        {QStringLiteral("payin_Amount"), json::orNull(payin_Amount)},
        {QStringLiteral("payout_Currency_Code"), json::orNull(payout_Currency_Code)},
        {QStringLiteral("payout_Amount"), json::orNull(payout_Amount)},
        {QStringLiteral("party_Code"), json::orNull(party_Code)},
    };
}

std::optional<CurrencyAmount> OrvoPayinData::payout() const
{
    bool number = false;
    const double value = payout_Amount.value_or(QString()).toDouble(&number);
    if (!number || payout_Currency_Code.value_or(QString()).isEmpty())
        return std::nullopt;
    CurrencyAmount amount;
    amount.amount = value;
    // The emptiness check above has already ruled out an unset currency, so it can be dereferenced
    // here.
    amount.currency = *payout_Currency_Code;
    return amount;
}

OrvoTrxInfo OrvoTrxInfo::fromJson(const QJsonObject &obj)
{
    OrvoTrxInfo t;
    // The fee is turned into a number even when it arrives as a text, unlike the pay-in and payout
    // amounts, which stay texts.
    t.fee_Amount = json::numberFromText(obj.value(QLatin1String("fee_Amount")));
    t.fee_Currency_Code = json::text(obj.value(QLatin1String("fee_Currency_Code")));
    return t;
}

QJsonObject OrvoTrxInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("fee_Amount"), json::orNull(fee_Amount)},
        {QStringLiteral("fee_Currency_Code"), json::orNull(fee_Currency_Code)},
    };
}

OrvoPayinInfo OrvoPayinInfo::fromJson(const QJsonObject &obj)
{
    OrvoPayinInfo i;
    i.purpose = json::text(obj.value(QLatin1String("purpose")));
    i.payin_Notes = json::text(obj.value(QLatin1String("payin_Notes")));
    i.message_to_Beneficiary = json::text(obj.value(QLatin1String("message_to_Beneficiary")));
    i.agent_Unique_Tracking_Code = json::text(obj.value(QLatin1String("agent_Unique_Tracking_Code")));
    i.relation_Code = json::text(obj.value(QLatin1String("relation_Code")));
    // The spelling of this key must match the one in toJson; changing it in one place alone would
    // lose the value on a round trip.
    i.puropose_Of_Remittance = json::text(obj.value(QLatin1String("puropose_Of_Remittance")));
    return i;
}

QJsonObject OrvoPayinInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("purpose"), json::orNull(purpose)},
        {QStringLiteral("payin_Notes"), json::orNull(payin_Notes)},
        {QStringLiteral("message_to_Beneficiary"), json::orNull(message_to_Beneficiary)},
        {QStringLiteral("agent_Unique_Tracking_Code"), json::orNull(agent_Unique_Tracking_Code)},
        {QStringLiteral("relation_Code"), json::orNull(relation_Code)},
        {QStringLiteral("puropose_Of_Remittance"), json::orNull(puropose_Of_Remittance)},
    };
}

// Each nested block is optional: one that is absent or not an object stays unset, and the rest of
// the transfer is still read.
OrvoMoneyTransfer OrvoMoneyTransfer::fromJson(const QJsonObject &obj)
{
    OrvoMoneyTransfer t;
    t.id = json::textForm(obj.value(QLatin1String("id")));
    t.productCode = json::text(obj.value(QLatin1String("product_Code")));
    if (const auto d = json::object(json::first(obj, {"payin_Data", "payin_data"})))
        t.payinData = OrvoPayinData::fromJson(*d);
    if (const auto d = json::object(json::first(obj, {"trx_Info", "trx_info"})))
        t.trxInfo = OrvoTrxInfo::fromJson(*d);
    if (const auto d = json::object(json::first(obj, {"payin_Info", "payin_info"})))
        t.payinInfo = OrvoPayinInfo::fromJson(*d);
    // Sender and receiver are kept as raw JSON objects, so toJson hands back their keys unchanged,
    // including ones this code knows nothing about.
    t.senderInfo = json::object(json::first(obj, {"sender_Info", "sender_info"}));
    t.receiverInfo = json::object(json::first(obj, {"receiver_Info", "receiver_info"}));
    t.refNo = json::textForm(json::first(obj, {"refNo", "external_reference_id"}));
    t.type = json::text(obj.value(QLatin1String("type")));
    const auto status = json::integerFromText(obj.value(QLatin1String("check_status")));
    // The range check comes before the cast so that an unknown number never becomes an enum value;
    // the status then keeps its initial value. ROUTED serves as the upper bound, so a status added
    // after it would be ignored until this line is changed.
    if (status && *status >= 0 && *status <= int(OrvoMoneyStatus::ROUTED))
        t.status = OrvoMoneyStatus(*status);
    // A missing or unreadable flag counts as 1, while an explicit 0 is kept.
    t.checkEnabled = json::integerFromText(obj.value(QLatin1String("check_enabled"))).value_or(1);
    t.createdAt = readIsoDateTime(obj.value(QLatin1String("created_at")));
    return t;
}

std::optional<QList<OrvoMoneyTransfer>> OrvoMoneyTransfer::listFromJson(const QJsonValue &v)
{
    return json::objectList<OrvoMoneyTransfer>(v, &OrvoMoneyTransfer::fromJson);
}

QJsonValue OrvoMoneyTransfer::listToJson(const std::optional<QList<OrvoMoneyTransfer>> &list)
{
    return writeOptionalList(list);
}

// Writes the product code and reference even when unset, as null, and adds each block only when it
// is set. The id, type, status, check flag and creation time stay out. Block keys use the first
// spelling that fromJson tries.
QJsonObject OrvoMoneyTransfer::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("product_Code"), json::orNull(productCode)},
        {QStringLiteral("refNo"), json::orNull(refNo)},
    };
    if (payinData)
        obj.insert(QStringLiteral("payin_Data"), payinData->toJson());
    if (trxInfo)
        obj.insert(QStringLiteral("trx_Info"), trxInfo->toJson());
    if (payinInfo)
        obj.insert(QStringLiteral("payin_Info"), payinInfo->toJson());
    if (senderInfo)
        obj.insert(QStringLiteral("sender_Info"), *senderInfo);
    if (receiverInfo)
        obj.insert(QStringLiteral("receiver_Info"), *receiverInfo);
    return obj;
}

} // namespace zivra
