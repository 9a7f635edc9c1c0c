/*
 * Reads the locator's filter options and places, turns places into map markers, and converts
 * registered devices and card requests to and from JSON. A place goes through readLocatorEntry
 * first, which keeps it even without a position; locatorMarkers then passes it to
 * markerForLocation, which drops what cannot be drawn. The numeric service id chosen by the caller
 * decides both the kind and the icon. The card helpers at the end look up cards and their
 * functions without changing them.
 */
#include "locator_records.h"

#include "date_text.h"
#include "json_fields.h"

#include <algorithm>
#include <cmath>

namespace zivra {

namespace {

using json::at;

// Elements that are not objects are skipped, so the result can be shorter than the list and its
// positions need not match those in the JSON.
template <typename R>
QList<R> readObjects(const QJsonArray &list)
{
    QList<R> out;
    for (const QJsonValue &v : list) {
        if (v.isObject())
            out.append(R::fromJson(v.toObject()));
    }
    return out;
}

} // namespace

LocatorOption LocatorOption::fromJson(const QJsonObject &obj)
{
    LocatorOption o;
    o.id = json::integer(at(obj, "id"));
    o.name = json::text(at(obj, "name"));
    // Goes through the text form so that a coordinate sent as 15.35 and one sent as "15.35" both
    // read as the same number.
    o.latitude = json::numberFromText(at(obj, "latitude"));
    o.longitude = json::numberFromText(at(obj, "longitude"));
    o.mapsZoom = json::numberFromText(at(obj, "maps_zoom"));
    return o;
}

QList<LocatorOption> LocatorOption::listFromJson(const QJsonArray &list)
{
    return readObjects<LocatorOption>(list);
}

QJsonObject LocatorOption::toJson() const
{
    QJsonObject out;
    out.insert(QLatin1String("id"), json::orNull(id));
    out.insert(QLatin1String("name"), json::orNull(name));
    out.insert(QLatin1String("latitude"), json::orNull(latitude));
    out.insert(QLatin1String("longitude"), json::orNull(longitude));
    out.insert(QLatin1String("maps_zoom"), json::orNull(mapsZoom));
    return out;
}

// With address "Main St" and phones "1 , 2" the result is "Main St,1 , 2"; without phones it is
// the address alone, with no trailing comma.
QString LocatorEntry::contactText() const
{
    QStringList parts{address};
    if (!phones.isEmpty())
        parts.append(phones);
    return parts.join(QLatin1Char(','));
}

std::optional<QString> locatorKind(qint64 serviceId)
{
    switch (serviceId) {
    case 4:
        return QStringLiteral("ATM");
    case 3:
        return QStringLiteral("BANK");
    case 2:
        return QStringLiteral("WU");
    default:
        return std::nullopt;
    }
}

// Maps the same ids as locatorKind but separately: a new service has to be added to both, or its
// places get a kind without an icon or the reverse.
QString locatorIconPath(qint64 serviceId)
{
    const QString name = serviceId == 4 ? QStringLiteral("atm")
        : serviceId == 3                ? QStringLiteral("bank")
        : serviceId == 2                ? QStringLiteral("wu")
                                        : QString();
    // Stops before the path is built; otherwise an unknown service would get
    // "assets/images/icons/.png".
    if (name.isEmpty())
        return {};
    return QStringLiteral("assets/images/icons/") + name + QStringLiteral(".png");
}

std::optional<LocatorMarker> markerForLocation(const LocatorEntry &entry, const QString &iconPath)
{
    const std::optional<GeoCoordinate> &g = entry.location.geoCoordinate;
    if (!g || !g->latitude || !g->longitude)
        return std::nullopt;
    LocatorMarker m;
    m.id = entry.location.id.value_or(QString());
    // Latitude 95 becomes 90. The longitude wraps instead: 190 gives 370, then 10, 370, 10 and
    // finally -170. The second fmod is there for values below -180, because fmod keeps the sign of
    // its input: -190 gives -10, then 350, 350 and finally 170.
    m.latitude = std::clamp(*g->latitude, -90.0, 90.0);
    // Into [-180, 180): a longitude past the date line names the same meridian.
    m.longitude = std::fmod(std::fmod(*g->longitude + 180.0, 360.0) + 360.0, 360.0) - 180.0;
    m.title = entry.location.name.value_or(QString());
    m.text = entry.contactText();
    m.iconPath = iconPath;
    return m;
}

LocatorEntry readLocatorEntry(const QJsonObject &entry, qint64 serviceId)
{
    LocatorEntry e;
    // The text form lets a numeric id 12 and a text id "12" give the same value.
    e.location.id = json::textForm(at(entry, "id"));
    e.location.name = json::text(at(entry, "name"));
    // The kind comes from the service that was asked for; the entry's own JSON is not consulted.
    e.location.type = locatorKind(serviceId);
    const std::optional<double> lat = json::numberFromText(at(entry, "latitude"));
    const std::optional<double> lon = json::numberFromText(at(entry, "longitude"));
    // One coordinate is enough to keep a position here. markerForLocation later refuses a
    // half-filled one, so such a place stays in the list but gets no marker.
    if (lat || lon) {
        GeoCoordinate g;
        g.latitude = lat;
        g.longitude = lon;
        e.location.geoCoordinate = g;
    }
    e.address = json::textForm(at(entry, "address")).value_or(QString());
    QStringList phones;
    for (const char *key : {"phone1", "phone2", "mobile1", "mobile2"}) {
        const std::optional<QString> p = json::textForm(at(entry, key));
        if (p && !p->isEmpty())
            phones.append(*p);
    }
    e.phones = phones.join(QStringLiteral(" , "));
    e.zoom = json::numberFromText(at(entry, "zoom"));
    return e;
}

// Places without both coordinates are dropped, so a marker's index is not its entry's index; match
// them by id instead.
QList<LocatorMarker> locatorMarkers(const QList<LocatorEntry> &entries, qint64 serviceId)
{
    QList<LocatorMarker> out;
    const QString icon = locatorIconPath(serviceId);
    for (const LocatorEntry &e : entries) {
        if (const std::optional<LocatorMarker> m = markerForLocation(e, icon))
            out.append(*m);
    }
    return out;
}

RegisteredDevice RegisteredDevice::fromJson(const QJsonObject &obj)
{
    RegisteredDevice d;
    d.id = json::integer(at(obj, "id"));
    d.deviceKey = json::textForm(at(obj, "device_key"));
    if (at(obj, "terminal").isObject())
        d.terminal = DeviceInfo::fromJson(at(obj, "terminal").toObject());
    if (const std::optional<QString> t = json::textForm(at(obj, "date")))
        d.date = parseServerDate(*t);
    return d;
}

QList<RegisteredDevice> RegisteredDevice::listFromJson(const QJsonArray &list)
{
    return readObjects<RegisteredDevice>(list);
}

QJsonObject RegisteredDevice::toJson() const
{
    QJsonObject out;
    json::putIfSet(out, "id", id);
    json::putIfSet(out, "device_key", deviceKey);
    if (terminal)
        out.insert(QLatin1String("terminal"), terminal->toJson());
    // Written from the parsed value, so the text may differ from the one the server sent.
    if (date)
        out.insert(QLatin1String("date"), formatDateTime(*date));
    return out;
}

// The source card number and transaction type are written even when empty; the other keys appear
// only when set.
QJsonObject CardTransactionRequest::toJson() const
{
    QJsonObject out;
    out.insert(QLatin1String("sourceCardNumber"), sourceCardNumber);
    out.insert(QLatin1String("transactionType"), transactionType);
    json::putIfSet(out, "amount", amount);
    json::putIfSet(out, "currency", currency);
    json::putIfSet(out, "sourceExpiryDate", sourceExpiryDate);
    json::putIfSet(out, "sourceCVV", sourceCVV);
    json::putIfSet(out, "destCardNumber", destCardNumber);
    json::putIfSet(out, "remarks", remarks);
    json::putIfSet(out, "msisdn", msisdn);
    json::putIfSet(out, "fromdate", fromdate);
    json::putIfSet(out, "todate", todate);
    return out;
}

QList<QPair<int, int>> buildCardActions(const std::optional<QList<std::optional<CardFunctions>>> &functions)
{
    int count = 0;
    if (functions) {
        for (CardFunctions f : {CardFunctions::create, CardFunctions::reload, CardFunctions::history}) {
            // Asks whether each function is present, so duplicates and empty elements do not raise
            // the count: {create, create, empty} counts as 1.
            if (functions->contains(std::optional<CardFunctions>(f)))
                ++count;
        }
    }
    // The number of cells is not the number of functions: one or two functions give two cells,
    // three give four, and none gives an empty grid.
    switch (count) {
    case 1:
        return {{2, 4}, {2, 4}};
    case 2:
        return {{2, 2}, {2, 2}};
    case 3:
        return {{2, 2}, {1, 2}, {1, 2}, {1, 2}};
    default:
        return {};
    }
}

std::optional<Card> findCardByNumber(const QList<Card> &cards, const QString &cardNumber)
{
    for (const Card &c : cards) {
        // The stored number is turned into text, so the match is exact: "0123" does not find card
        // 123. The first match wins, and cards without a number are passed over.
        if (c.cardNumber && QString::number(*c.cardNumber) == cardNumber)
            return c;
    }
    return std::nullopt;
}

// False when the card has no function list. The wanted function is wrapped in an optional because
// the list's elements are optional; empty elements do not match.
bool cardHasFunction(const Card &card, CardFunctions function)
{
    return card.functions && card.functions->contains(std::optional<CardFunctions>(function));
}

} // namespace zivra
