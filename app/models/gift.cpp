/*
 * Reads gifts, gift details, gift requests and sharing blocks from JSON objects into typed
 * records, and writes them back. Each fromJson fills its record key by key and descends into a
 * nested object only when one is there: a request can hold a gift, a gift holds lists of details,
 * and a detail can hold a sharing block. Writing does not mirror reading: some keys are spelled
 * differently, some fields are read but not written, and an unset value is written as null in some
 * places and left out in others. Enum names pass through two tables that serve both directions.
 */
#include "gift.h"

#include "date_text.h"
#include "json_fields.h"

namespace zivra {
namespace {

// The position of a name is its enum value: "eidAladha" stands at index 2, and GiftType(2) is
// eidAladha. Both tables must keep the order of their enums, and the loop bounds 6 and 5 must
// follow when a name is added, or the new name can be written but not read.
const char *const kGiftTypes[] = {"friday", "eidAlfitr", "eidAladha", "engagement", "success", "other"};
const char *const kSharingTypes[] = {"transfer", "account", "gift", "giftRequest", "none"};

// Letter case is left to the caller: gift details ignore it, gifts and gift requests need the
// exact name. What an unknown name means is also left to the caller, so it comes back empty here.
std::optional<GiftType> giftTypeFrom(const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < 6; ++i) {
        if (text.compare(QLatin1String(kGiftTypes[i]), cs) == 0)
            return GiftType(i);
    }
    return std::nullopt;
}

// Goes through the text form, so the name lookup gets text to compare even if the value was not
// sent as a string.
std::optional<QString> typeText(const QJsonObject &obj)
{
    return json::textForm(obj.value(QLatin1String("type")));
}

QJsonValue dateOrNull(const std::optional<QDateTime> &d)
{
    return d ? QJsonValue(formatIsoDateTime(*d)) : QJsonValue(QJsonValue::Null);
}

// Drops entries whose value is null.
QJsonObject withoutNulls(QJsonObject obj)
{
    // erase already returns the entry after the removed one, so the iterator is advanced only when
    // an entry stays; advancing in both cases would skip entries. Only the top level is cleaned: a
    // null inside a nested object remains. The object is taken by value, so the caller's copy
    // keeps its nulls.
    for (auto it = obj.begin(); it != obj.end();) {
        if (it.value().isNull())
            it = obj.erase(it);
        else
            ++it;
    }
    return obj;
}

} // namespace

QString giftTypeName(GiftType t) { return QString::fromLatin1(kGiftTypes[int(t)]); }
QString sharingTypeName(SharingType t) { return QString::fromLatin1(kSharingTypes[int(t)]); }

std::optional<SharingType> readSharingType(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // A value without a text form becomes the empty text, which matches no table name and so ends
    // as none.
    const QString text = json::textForm(v).value_or(QString());
    for (int i = 0; i < 5; ++i) {
        if (text == QLatin1String(kSharingTypes[i]))
            return SharingType(i);
    }
    // The unknown name itself is not kept: "sharingType": "other" is read as none, and toJson then
    // writes "none".
    return SharingType::none;
}

Sharing Sharing::fromJson(const QJsonObject &obj)
{
    Sharing s;
    s.id = json::textForm(obj.value(QLatin1String("id")));
    s.sharingType = readSharingType(obj.value(QLatin1String("sharingType")));
    s.data = json::object(obj.value(QLatin1String("data")));
    s.txnToken = json::text(obj.value(QLatin1String("txn_token")));
    return s;
}

QJsonObject Sharing::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    if (sharingType)
        obj.insert(QStringLiteral("sharingType"), sharingTypeName(*sharingType));
    json::putIfSet(obj, "data", data);
    json::putIfSet(obj, "txn_token", txnToken);
    return obj;
}

GiftDetails GiftDetails::fromJson(const QJsonObject &obj)
{
    GiftDetails d;
    d.id = json::integerFromText(obj.value(QLatin1String("id")));
    d.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    // Unlike in Gift, "FRIDAY" is accepted here as friday. A name that matches nothing leaves the
    // type unset instead of becoming other.
    if (const auto t = typeText(obj))
        d.type = giftTypeFrom(*t, Qt::CaseInsensitive);
    d.partyName = json::text(obj.value(QLatin1String("party_name")));
    d.remarks = json::text(obj.value(QLatin1String("remarks")));
    d.createdAt = readIsoDateTime(obj.value(QLatin1String("created_at")));
    if (const auto p = json::object(obj.value(QLatin1String("payee"))))
        d.payee = Payee::fromJson(*p);
    if (const auto s = json::object(obj.value(QLatin1String("sharing"))))
        d.sharing = Sharing::fromJson(*s);
    // The status of a detail is kept as text, while Gift and GiftRequest read theirs as an
    // integer.
    d.status = json::textForm(obj.value(QLatin1String("status")));
    if (const auto g = json::object(obj.value(QLatin1String("group"))))
        d.group = PayeeGroup::fromJson(*g);
    d.debitAccountId = readIdValue(obj.value(QLatin1String("debit_account_id")));
    d.externalReferenceId = json::textForm(obj.value(QLatin1String("external_reference_id")));
    return d;
}

std::optional<QList<GiftDetails>> GiftDetails::listFromJson(const QJsonValue &v)
{
    return json::objectList<GiftDetails>(v, &GiftDetails::fromJson);
}

QJsonObject GiftDetails::toJson() const
{
    // An unset type or creation date still gets its key, with null as the value, whereas
    // Sharing::toJson leaves an unset sharingType out.
    return QJsonObject{
        {QStringLiteral("sharing"), json::writeRecord(sharing)},
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("status"), json::orNull(status)},
        {QStringLiteral("group"), json::writeRecord(group)},
        {QStringLiteral("debit_account_id"), json::writeRecord(debitAccountId)},
        {QStringLiteral("type"), type ? QJsonValue(giftTypeName(*type)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("party_name"), json::orNull(partyName)},
        {QStringLiteral("amount"), json::writeRecord(amount)},
        {QStringLiteral("remarks"), json::orNull(remarks)},
        {QStringLiteral("payee"), json::writeRecord(payee)},
        {QStringLiteral("created_at"), dateOrNull(createdAt)},
    };
}

Gift Gift::fromJson(const QJsonObject &obj)
{
    Gift g;
    g.id = json::textForm(obj.value(QLatin1String("id")));
    g.groupId = json::textForm(obj.value(QLatin1String("groupId")));
    if (const auto group = json::object(obj.value(QLatin1String("group"))))
        g.group = PayeeGroup::fromJson(*group);
    g.debitAccountId = AccountId::fromJsonObject(obj.value(QLatin1String("debit_account_id")));
    g.date = readIsoDateTime(obj.value(QLatin1String("date")));
    // The scheduled time is looked up under two spellings, and parseServerDate gets the empty text
    // when neither yields any. The plain date above has one spelling and goes through the ISO
    // reader instead.
    g.atDate = parseServerDate(json::textForm(json::first(obj, {"atDate", "at_date"})).value_or(QString()));
    g.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    g.remarks = json::text(obj.value(QLatin1String("remarks")));
    // The exact spelling is required: "Friday" leaves the type unset here, though a detail would
    // accept it.
    if (const auto t = typeText(obj))
        g.type = giftTypeFrom(*t, Qt::CaseSensitive);
    g.status = json::integerFromText(obj.value(QLatin1String("status")));
    g.payees = GiftDetails::listFromJson(obj.value(QLatin1String("payees")));
    g.transactions = GiftDetails::listFromJson(obj.value(QLatin1String("transactions")));
    return g;
}

// Leaves out group, payees, dayItems and the two view flags, so a gift written and read again
// loses them. The debit account is written as debitAccountId although fromJson reads
// debit_account_id.
QJsonObject Gift::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("groupId"), json::orNull(groupId)},
        {QStringLiteral("debitAccountId"), json::writeRecord(debitAccountId)},
        {QStringLiteral("amount"), json::writeRecord(amount)},
        {QStringLiteral("remarks"), json::orNull(remarks)},
        {QStringLiteral("type"), type ? QJsonValue(giftTypeName(*type)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("transactions"), transactions ? QJsonValue(json::writeList(*transactions)) : QJsonValue(QJsonValue::Null)},
    };
    // From here on a key appears only when its field is set, in contrast to type and transactions
    // above, which are written as null. A scheduled time goes out through the minutes format, not
    // the ISO one used for date.
    json::putIfSet(obj, "id", id);
    if (date)
        obj.insert(QStringLiteral("date"), formatIsoDateTime(*date));
    if (atDate)
        obj.insert(QStringLiteral("atDate"), formatDateTimeMinutes(*atDate));
    json::putIfSet(obj, "status", status);
    json::putIfSet(obj, "giftRequestId", giftRequestId);
    return obj;
}

GiftRequest GiftRequest::fromJson(const QJsonObject &obj)
{
    GiftRequest r;
    r.id = json::integerFromText(obj.value(QLatin1String("id")));
    r.rn = json::textForm(obj.value(QLatin1String("rn")));
    r.partyName = json::text(obj.value(QLatin1String("partyName")));
    r.partyPhone = json::textForm(obj.value(QLatin1String("partyPhone")));
    r.remarks = json::text(obj.value(QLatin1String("remarks")));
    r.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    r.sender = readIdValue(obj.value(QLatin1String("sender")));
    // A type that is present always gives a value: an unknown or differently cased name such as
    // "Friday" becomes other. Without the key the type stays unset, so the two cases can be told
    // apart.
    if (json::has(obj, "type")) {
        const QString t = typeText(obj).value_or(QString());
        r.type = giftTypeFrom(t, Qt::CaseSensitive).value_or(GiftType::other);
    }
    r.status = json::integerFromText(obj.value(QLatin1String("status")));
    r.date = readIsoDateTime(obj.value(QLatin1String("date")));
    if (const auto g = json::object(obj.value(QLatin1String("gift"))))
        r.gift = Gift::fromJson(*g);
    if (const auto s = json::object(obj.value(QLatin1String("sharing"))))
        r.sharing = Sharing::fromJson(*s);
    return r;
}

QJsonObject GiftRequest::toJson() const
{
    // The single date field is written twice, as createdAt and as date; fromJson reads only date.
    // Amount and sender lose their own null entries, but are themselves written as null when
    // unset.
    return QJsonObject{
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("partyName"), json::orNull(partyName)},
        {QStringLiteral("partyPhone"), json::orNull(partyPhone)},
        {QStringLiteral("remarks"), json::orNull(remarks)},
        {QStringLiteral("createdAt"), dateOrNull(date)},
        {QStringLiteral("amount"), amount ? QJsonValue(withoutNulls(amount->toJson())) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("sender"), sender ? QJsonValue(withoutNulls(sender->toJson())) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("type"), type ? QJsonValue(giftTypeName(*type)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("status"), json::orNull(status)},
        {QStringLiteral("rn"), json::orNull(rn)},
        {QStringLiteral("date"), dateOrNull(date)},
        {QStringLiteral("gift"), gift ? QJsonValue(gift->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("sharing"), json::writeRecord(sharing)},
    };
}

} // namespace zivra
