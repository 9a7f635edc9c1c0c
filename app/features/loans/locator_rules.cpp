/*
 * Holds the locator's decisions as plain functions without state: which query a choice leads to,
 * where the camera goes and how the map type advances. A query builder that returns nothing tells
 * the caller to stop the cascade there.
 */
#include "locator_rules.h"

namespace zivra::loans {

namespace {

// Ids are sent as decimal text, not as JSON numbers: 7 becomes "7".
QString idText(const LocatorOption &option)
{
    return option.id ? QString::number(*option.id) : QString();
}

} // namespace

std::optional<QJsonObject> citiesQuery(const LocatorOption &service)
{
    // Tests for a missing id, not for zero: an id of 0 still makes a query.
    if (!service.id)
        return std::nullopt;
    QJsonObject q;
    q.insert(QStringLiteral("service_id"), idText(service));
    return q;
}

std::optional<QJsonObject> districtsQuery(const LocatorOption &service, const LocatorOption &city)
{
    if (!service.id || !city.id)
        return std::nullopt;
    QJsonObject q;
    q.insert(QStringLiteral("service_id"), idText(service));
    q.insert(QStringLiteral("city_id"), idText(city));
    return q;
}

// Unlike the other two builders it always gives a query; an option without an id sends empty text
// under its key.
QJsonObject locationsQuery(const LocatorOption &city, const LocatorOption &district, const LocatorOption &service)
{
    QJsonObject q;
    q.insert(QStringLiteral("city_id"), idText(city));
    q.insert(QStringLiteral("district_id"), idText(district));
    q.insert(QStringLiteral("service_id"), idText(service));
    return q;
}

LocatorOption firstOption(const QList<LocatorOption> &options)
{
    return options.isEmpty() ? LocatorOption{} : options.first();
}

std::optional<CameraTarget> cameraTargetFor(const LocatorOption &district, const LocatorOption &city)
{
    // The district wins where it has a value and the city fills in. A coordinate of 0 counts as
    // present, since only a missing one falls through.
    const std::optional<double> lat = district.latitude ? district.latitude : city.latitude;
    const std::optional<double> lon = district.longitude ? district.longitude : city.longitude;
    if (!lat || !lon)
        return std::nullopt;
    // With no district zoom and a city zoom of 12 the result is 12; with neither it is
    // kDefaultZoom.
    const double zoom = district.mapsZoom.value_or(city.mapsZoom.value_or(kDefaultZoom));
    return CameraTarget{*lat, *lon, zoom};
}

// Five steps lead back to the start: normal, satellite, terrain, hybrid, none, normal.
MapType nextMapType(MapType type)
{
    switch (type) {
    case MapType::None:
        return MapType::Normal;
    case MapType::Normal:
        return MapType::Satellite;
    case MapType::Satellite:
        return MapType::Terrain;
    case MapType::Terrain:
        return MapType::Hybrid;
    case MapType::Hybrid:
        return MapType::None;
    }
    // Reached only by a value outside the enumerators.
    return MapType::Normal;
}

QString mapTypeName(MapType type)
{
    switch (type) {
    case MapType::None:
        return QStringLiteral("none");
    case MapType::Normal:
        return QStringLiteral("normal");
    case MapType::Satellite:
        return QStringLiteral("satellite");
    case MapType::Terrain:
        return QStringLiteral("terrain");
    case MapType::Hybrid:
        return QStringLiteral("hybrid");
    }
    return {};
}

bool mapTypeShowsGrid(MapType type)
{
    return type != MapType::None;
}

} // namespace zivra::loans
