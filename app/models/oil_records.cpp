/*
 * Turns the oil payment service's JSON into records and back. Reading is lenient: a list element
 * that is not an object is dropped, and a date that cannot be read does not cost the row. Orders
 * and the catalog both read regions through the same region reader, so a change to its keys
 * reaches both.
 */
#include "oil_records.h"

#include "date_text.h"
#include "json_fields.h"

namespace zivra {

namespace {

using json::at;
using json::putAlways;


// Reads each object of an array with R's own fromJson. Elements of other types are skipped, so an
// array of two objects and a number gives two records; a value that is not an array, or a missing
// key, gives an empty list.
template <typename R>
QList<R> readObjects(const QJsonValue &v)
{
    QList<R> out;
    if (!v.isArray())
        return out;
    for (const QJsonValue &e : v.toArray()) {
        if (e.isObject())
            out.append(R::fromJson(e.toObject()));
    }
    return out;
}

} // namespace

OilRegion OilRegion::fromJson(const QJsonObject &obj)
{
    OilRegion r;
    r.id = json::integer(at(obj, "id"));
    r.accountId = json::textForm(at(obj, "accountId"));
    r.name = json::object(at(obj, "name"));
    return r;
}

QJsonObject OilRegion::toJson() const
{
    QJsonObject out;
    json::putIfSet(out, "id", id);
    json::putIfSet(out, "accountId", accountId);
    json::putIfSet(out, "name", name);
    return out;
}

QString OilRegion::localizedName(const QString &languageCode) const
{
    if (!name)
        return QString();
    // Only the exact code "ar" selects Arabic; "ar-EG" or an empty code takes English. A name
    // missing in the selected language gives an empty text, without a try at the other language.
    const QString lang = languageCode == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    return json::text(name->value(lang)).value_or(QString());
}

FuelType FuelType::fromJson(const QJsonObject &obj)
{
    FuelType r;
    r.id = json::textForm(at(obj, "id"));
    r.name = json::textForm(at(obj, "name"));
    return r;
}

QJsonObject FuelType::toJson() const
{
    QJsonObject out;
    putAlways(out, "id", id);
    putAlways(out, "name", name);
    return out;
}

OilPaymentOrder OilPaymentOrder::fromJson(const QJsonObject &obj)
{
    OilPaymentOrder r;
    r.id = json::textForm(at(obj, "id"));
    r.externalReferenceId = json::text(at(obj, "externalReferenceId"));
    r.customerAccountId = readIdValue(at(obj, "customerAccountId"));
    r.amount = readCurrencyAmount(at(obj, "amount"));
    r.fee = readCurrencyAmount(at(obj, "fee"));
    // Checked first because toObject() turns null into an empty object, and the order would then
    // carry a region that was never sent.
    if (at(obj, "region").isObject())
        r.region = OilRegion::fromJson(at(obj, "region").toObject());
    r.remarks = json::text(at(obj, "remarks"));
    r.status = json::integerFromText(at(obj, "status"));
    r.type = json::text(at(obj, "type"));
    // The server's "yyyy-MM-dd HH:mm:ss", or ISO 8601 as the history sends it.
    if (const std::optional<QString> d = json::textForm(at(obj, "date"))) {
        // ISO 8601 goes first; the server's form is tried only when that gives nothing.
        r.date = parseIsoDateTime(*d);
        if (!r.date)
            r.date = parseServerDate(*d);
    }
    return r;
}

QList<OilPaymentOrder> OilPaymentOrder::listFromReply(const QJsonObject &reply)
{
    return readObjects<OilPaymentOrder>(at(reply, "transactions"));
}

QJsonObject OilPaymentOrder::toJson() const
{
    QJsonObject out;
    putAlways(out, "id", id);
    putAlways(out, "externalReferenceId", externalReferenceId);
    // The account id, amount and fee leave their keys out when unset, while an unset date is
    // written as null.
    if (customerAccountId)
        out.insert(QLatin1String("customerAccountId"), customerAccountId->toJson());
    if (amount)
        out.insert(QLatin1String("amount"), amount->toJson());
    if (fee)
        out.insert(QLatin1String("fee"), fee->toJson());
    out.insert(QLatin1String("region"), json::writeRecord(region));
    out.insert(QLatin1String("status"), json::orNull(status));
    putAlways(out, "remarks", remarks);
    putAlways(out, "type", type);
    out.insert(QLatin1String("date"), date ? QJsonValue(formatDateTime(*date)) : QJsonValue(QJsonValue::Null));
    return out;
}

OilPaymentCatalog OilPaymentCatalog::fromJson(const QJsonObject &obj)
{
    OilPaymentCatalog c;
    c.types = readObjects<FuelType>(at(obj, "types"));
    c.regions = readObjects<OilRegion>(at(obj, "regions"));
    return c;
}

QJsonObject OilPaymentCatalog::toJson() const
{
    QJsonObject out;
    out.insert(QLatin1String("types"), json::writeList(types));
    out.insert(QLatin1String("regions"), json::writeList(regions));
    return out;
}

} // namespace zivra
