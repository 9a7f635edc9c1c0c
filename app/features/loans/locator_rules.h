#pragma once

// Rules of the branch and ATM locator: the filter cascade's queries, where
// the camera goes, and the map types.

#include "locator_records.h"

#include <QList>
#include <QString>
#include <QJsonObject>

#include <optional>

namespace zivra::loans {

// Where the map starts, and stays without a position source.
inline constexpr double kDefaultLatitude = 15.3321472;
inline constexpr double kDefaultLongitude = 44.1974784;
inline constexpr double kDefaultZoom = 16;

// The query parameters of the cascade (ids as texts); none when the step has no id to send, which
// stops the cascade there.
std::optional<QJsonObject> citiesQuery(const LocatorOption &service);
std::optional<QJsonObject> districtsQuery(const LocatorOption &service, const LocatorOption &city);
// "city_id", "district_id", "service_id": each the id, or the empty text.
QJsonObject locationsQuery(const LocatorOption &city, const LocatorOption &district, const LocatorOption &service);

// The first option of a list, or the empty option.
LocatorOption firstOption(const QList<LocatorOption> &options);

struct CameraTarget {
    double latitude = 0;
    double longitude = 0;
    double zoom = kDefaultZoom;
    bool operator==(const CameraTarget &) const = default;
};
// The district's coordinate and zoom, each falling back to the city's, the
// zoom finally to 16; none unless both coordinates are known.
std::optional<CameraTarget> cameraTargetFor(const LocatorOption &district, const LocatorOption &city);

enum class MapType { None, Normal, Satellite, Terrain, Hybrid };
// The next in the order none, normal, satellite, terrain, hybrid, wrapping.
MapType nextMapType(MapType type);
QString mapTypeName(MapType type); // "none", "normal", ...
// Whether the plain map draws its grid: every type but none.
bool mapTypeShowsGrid(MapType type);

} // namespace zivra::loans
