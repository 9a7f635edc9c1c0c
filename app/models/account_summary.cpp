/*
 * Converts account summaries and branch locations between the server's JSON and typed structs. A
 * summary reads its items through AccountTypeSummary, which collects the totals into a map driven
 * by one fixed key list, while a branch reads its coordinates and address as nested objects.
 * Writing follows the same nesting back out. Simple fields are written through a null-aware
 * helper, whereas nested objects are left out when they are not set.
 */
#include "account_summary.h"

#include "json_fields.h"

namespace zivra {

// The one place that decides which totals are read. A new server total needs only its key added
// here, since reading loops over this list and writing loops over the map. The list is built on
// the first call and then shared, so callers may keep the reference.
const QStringList &AccountTypeSummary::totalKeys()
{
    static const QStringList keys = {
        QStringLiteral("totalAvailableBalance"), QStringLiteral("totalActiveAvailableBalance"),
        QStringLiteral("totalActiveNegativeBalance"), QStringLiteral("totalClosedAvailableBalance"),
        QStringLiteral("totalDormantAvailableBalance"), QStringLiteral("totalISLAvailableBalance"),
        QStringLiteral("totalISLActiveAvailableBalance"), QStringLiteral("totalISLActiveNegativeBalance"),
        QStringLiteral("totalISLClosedAvailableBalance"), QStringLiteral("totalISLDormantAvailableBalance"),
        QStringLiteral("totalCurrentBalance"), QStringLiteral("totalActiveCurrentBalance"),
        QStringLiteral("totalActiveNegativeCurrentBalance"), QStringLiteral("totalDormantCurrentBalance"),
        QStringLiteral("totalISLCurrentBalance"), QStringLiteral("totalISLActiveCurrentBalance"),
        QStringLiteral("totalISLActiveNegativeCurrentBalance"), QStringLiteral("totalISLDormantCurrentBalance"),
        QStringLiteral("totalMaturityAmount"), QStringLiteral("totalInvestmentAmount"),
        QStringLiteral("totalActiveMaturityAmount"), QStringLiteral("totalClosedMaturityAmount"),
        QStringLiteral("totalDormantMaturityAmount"), QStringLiteral("totalActiveInvestmentAmount"),
        QStringLiteral("totalClosedInvestmentAmount"), QStringLiteral("totalDormantInvestmentAmount"),
        QStringLiteral("totalISLMaturityAmount"), QStringLiteral("totalISLInvestmentAmount"),
        QStringLiteral("totalISLActiveMaturityAmount"), QStringLiteral("totalISLClosedMaturityAmount"),
        QStringLiteral("totalISLDormantMaturityAmount"), QStringLiteral("totalISLActiveInvestmentAmount"),
        QStringLiteral("totalISLClosedInvestmentAmount"), QStringLiteral("totalISLDormantInvestmentAmount"),
        QStringLiteral("totalOutstandingBalance"), QStringLiteral("totalBorrowings"),
        QStringLiteral("totalActiveOutstandingBalance"), QStringLiteral("totalClosedOutstandingBalance"),
        QStringLiteral("totalDormantOutstandingBalance"), QStringLiteral("totalActiveBorrowings"),
        QStringLiteral("totalClosedBorrowings"), QStringLiteral("totalDormantBorrowings"),
        QStringLiteral("totalISLOutstandingBalance"), QStringLiteral("totalISLBorrowings"),
        QStringLiteral("totalISLActiveOutstandingBalance"), QStringLiteral("totalISLClosedOutstandingBalance"),
        QStringLiteral("totalISLDormantOutstandingBalance"), QStringLiteral("totalISLActiveBorrowings"),
        QStringLiteral("totalISLClosedBorrowings"), QStringLiteral("totalISLDormantBorrowings"),
    };
    return keys;
}

// A total the server did not send comes back as nullopt, not as a zero amount, so callers can tell
// "not reported" from "nothing there".
std::optional<CurrencyAmount> AccountTypeSummary::total(const QString &key) const
{
    const auto it = totals.constFind(key);
    if (it == totals.constEnd())
        return std::nullopt;
    return *it;
}

AccountTypeSummary AccountTypeSummary::fromJson(const QJsonObject &obj)
{
    AccountTypeSummary s;
    s.accountType = json::text(obj.value(QLatin1String("accountType")));
    s.party = AccountId::fromJsonObject(obj.value(QLatin1String("party")));
    s.partyName = json::text(obj.value(QLatin1String("partyName")));
    s.count = json::integer(obj.value(QLatin1String("count")));
    // A key whose value gives no amount gets no map entry. The totals lie beside "accountType" and
    // "count" in the same object, not in a nested one, hence the lookup on obj itself.
    for (const QString &key : totalKeys()) {
        if (const auto amount = readCurrencyAmount(obj.value(key)))
            s.totals.insert(key, *amount);
    }
    return s;
}

QJsonObject AccountTypeSummary::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("accountType"), json::orNull(accountType)},
        {QStringLiteral("partyName"), json::orNull(partyName)},
        {QStringLiteral("count"), json::orNull(count)},
    };
    // Unlike the three fields above, a missing party leaves its key out altogether.
    if (party)
        obj.insert(QStringLiteral("party"), party->toJson());
    // Totals go back to the top level, where fromJson looks for them. Inserting replaces an equal
    // key, so a total stored by hand under a name such as "count" would overwrite that field. One
    // stored under a key outside totalKeys() is written but not read back.
    for (auto it = totals.begin(); it != totals.end(); ++it)
        obj.insert(it.key(), it.value().toJson());
    return obj;
}

AccountSummary AccountSummary::fromJson(const QJsonObject &obj)
{
    AccountSummary s;
    s.items = json::objectList<AccountTypeSummary>(obj.value(QLatin1String("items")), &AccountTypeSummary::fromJson);
    return s;
}

QJsonObject AccountSummary::toJson() const
{
    QJsonObject obj;
    // Without a list the result is an empty object; a list that is set but empty still writes its
    // key.
    if (items)
        obj.insert(QStringLiteral("items"), json::writeList(*items));
    return obj;
}

// Each coordinate is read on its own, so one may be set without the other. Check both before
// placing a point on a map.
GeoCoordinate GeoCoordinate::fromJson(const QJsonObject &obj)
{
    GeoCoordinate g;
    g.latitude = json::number(obj.value(QLatin1String("latitude")));
    g.longitude = json::number(obj.value(QLatin1String("longitude")));
    return g;
}

QJsonObject GeoCoordinate::toJson() const
{
    return QJsonObject{
        {QStringLiteral("latitude"), json::orNull(latitude)},
        {QStringLiteral("longitude"), json::orNull(longitude)},
    };
}

// Reads each field independently, so a partly filled branch still yields a record and callers must
// check the optionals they need.
BranchLocation BranchLocation::fromJson(const QJsonObject &obj)
{
    BranchLocation b;
    b.version = json::integer(obj.value(QLatin1String("version")));
    b.generatedPackageId = json::boolean(obj.value(QLatin1String("generatedPackageId")));
    b.auditSequence = json::integer(obj.value(QLatin1String("auditSequence")));
    b.id = json::textForm(obj.value(QLatin1String("id")));
    b.name = json::text(obj.value(QLatin1String("name")));
    b.type = json::text(obj.value(QLatin1String("type")));
    b.radius = json::number(obj.value(QLatin1String("radius")));
    // An empty "geoCoordinate" object still sets the member, with both numbers absent. A set
    // geoCoordinate therefore does not prove that a position is known.
    if (const auto geo = json::object(obj.value(QLatin1String("geoCoordinate"))))
        b.geoCoordinate = GeoCoordinate::fromJson(*geo);
    b.postalAddress = readPostalAddress(obj.value(QLatin1String("postalAddress")));
    // The address may come directly or one level down, inside "branchAddress". The direct one
    // wins, and the nested one is tried only when the first lookup gave nothing. The type check
    // skips a "branchAddress" that is not an object.
    if (!b.postalAddress) {
        const QJsonValue branch = obj.value(QLatin1String("branchAddress"));
        if (branch.isObject())
            b.postalAddress = readPostalAddress(branch.toObject().value(QLatin1String("postalAddress")));
    }
    b.distanceFromUser = json::number(obj.value(QLatin1String("distanceFromUser")));
    return b;
}

std::optional<QList<BranchLocation>> BranchLocation::listFromJson(const QJsonValue &v)
{
    return json::objectList<BranchLocation>(v, &BranchLocation::fromJson);
}

// The address is written under the top-level "postalAddress" even when it was read from
// "branchAddress". fromJson tries that key first, so it is found again on reading back.
QJsonObject BranchLocation::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("version"), json::orNull(version)},
        {QStringLiteral("generatedPackageId"), json::orNull(generatedPackageId)},
        {QStringLiteral("auditSequence"), json::orNull(auditSequence)},
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("name"), json::orNull(name)},
        {QStringLiteral("type"), json::orNull(type)},
        {QStringLiteral("radius"), json::orNull(radius)},
        {QStringLiteral("distanceFromUser"), json::orNull(distanceFromUser)},
    };
    if (geoCoordinate)
        obj.insert(QStringLiteral("geoCoordinate"), geoCoordinate->toJson());
    if (postalAddress)
        obj.insert(QStringLiteral("postalAddress"), postalAddress->toJson());
    return obj;
}

} // namespace zivra
