/*
 * Runs the locator's filters as a cascade: services lead to cities, cities to districts, and the
 * three choices to the locations that fill the list model and move the camera. Choosing a filter
 * enters the cascade at its own level and reruns what lies below it. m_loading spans a whole run
 * and turns away new choices meanwhile, so the replies of two runs can't mix; each way out of a
 * run must therefore clear it. The device's position and permission form a separate path, started
 * by the customer or once after the first content.
 */
#include "locator_controller.h"

#include "loans_services.h"
#include "ports.h"
#include "popup_service.h"

#include <QPointer>

namespace zivra::loans {

LocatorController::LocatorController(LocatorServer &server, Popups &popups, DevicePosition &position, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_popups(popups)
    , m_position(position)
{
}

QStringList LocatorController::namesOf(const QList<LocatorOption> &options)
{
    QStringList out;
    for (const LocatorOption &o : options)
        out.append(o.name.value_or(QString()));
    return out;
}

// Returns a copy, and an option without an id when the index is -1 or out of range. The query
// builders read such an option as nothing chosen, so callers need no check of their own.
LocatorOption LocatorController::current(const QList<LocatorOption> &options, int index) const
{
    return index >= 0 && index < options.size() ? options.at(index) : LocatorOption{};
}

QVariantList LocatorController::itemsOf(const QList<LocatorOption> &options)
{
    QVariantList out;
    // The value is the position in the list, not the server's id, so it can go straight back to
    // selectService(), selectCity() or selectDistrict().
    for (int i = 0; i < options.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("text"), options.at(i).name.value_or(QString())}, {QStringLiteral("value"), i}});
    return out;
}

QVariant LocatorController::devicePosition() const
{
    if (!m_device)
        return QVariant();
    return QVariantMap{{QStringLiteral("latitude"), m_device->latitude}, {QStringLiteral("longitude"), m_device->longitude}};
}

void LocatorController::moveToCurrentLocation()
{
    // Ties the completion to this object; the empty callback is there because nothing is left to
    // do afterwards.
    QCoro::connect(locateDevice(), this, [] {});
}

QCoro::Task<> LocatorController::locateDevice()
{
    QPointer<LocatorController> self(this);
    const std::optional<DevicePosition::Point> point = co_await m_position.currentPosition();
    // Without a position both the last known one and the camera stay as they are.
    if (!self || !point)
        co_return;
    m_device = CameraTarget{point->latitude, point->longitude, kDefaultZoom};
    m_camera = *m_device;
    // Two signals, because the device's position and the camera notify separate properties.
    emit positionChanged();
    emit cameraMoved();
}

QCoro::Task<> LocatorController::checkLocationPermission()
{
    QPointer<LocatorController> self(this);
    QString permission = co_await m_position.checkPermission();
    if (!self)
        co_return;
    // Only "denied" can still be asked for. "deniedForever" ends here without a prompt, as do the
    // two granted states.
    if (permission != QLatin1String("denied"))
        co_return;
    permission = co_await m_position.requestPermission();
    if (!self || permission != QLatin1String("denied"))
        co_return;
    // Refused twice: the bank's own words, as they are.
    AlertOptions options;
    options.confirmText = QStringLiteral("منح الصلاحيات");
    // The alert may outlast the controller, so its callback holds a QPointer and checks it.
    QPointer<LocatorController> owner(this);
    options.onConfirm = [owner]() -> QCoro::Task<QVariant> {
        if (owner)
            owner->moveToCurrentLocation();
        co_return QVariant(true);
    };
    co_await m_popups.showErrorAlert(QStringLiteral("يرجى منح صلاحيات الوصول الى الموقع"), options);
}

QString LocatorController::markerIcon() const
{
    return locatorIconPath(current(m_services, m_serviceIndex).id.value_or(0));
}

void LocatorController::start()
{
    // Does nothing once content was loaded or while a run is under way, so repeated calls are
    // harmless. After a failed first run both flags are false and the cascade starts again.
    if (!m_loaded && !m_loading)
        startCascade();
}

void LocatorController::selectService(int index)
{
    if (index >= 0 && index < m_services.size() && !m_loading) {
        // Set before the coroutine starts, so a second choice made while the request is pending is
        // ignored.
        setLoading(true);
        serviceChosen(index);
    }
}

void LocatorController::selectCity(int index)
{
    if (index >= 0 && index < m_cities.size() && !m_loading) {
        setLoading(true);
        cityChosen(index);
    }
}

void LocatorController::selectDistrict(int index)
{
    if (index >= 0 && index < m_districts.size() && !m_loading) {
        // Set here because loadLocations() reads the index; the service and city indexes are set
        // by their own coroutines.
        m_districtIndex = index;
        setLoading(true);
        loadLocations();
    }
}

void LocatorController::cycleMapType()
{
    m_mapType = nextMapType(m_mapType);
    emit changed();
}

QCoro::Task<> LocatorController::startCascade()
{
    setLoading(true);
    QPointer<LocatorController> self(this);
    std::optional<QList<LocatorOption>> services =
        co_await m_server.fetchOptions(QStringLiteral("switch/location/services"), QStringLiteral("services"), {});
    if (!self)
        co_return;
    if (!services) {
        fail();
        co_return;
    }
    m_services = std::move(*services);
    if (m_services.isEmpty()) {
        // Nothing to filter: the page shows its empty content.
        m_loaded = true;
        m_pageState = PageState::Success;
        // Must come after m_pageState is set: the changed() it emits is what announces the new
        // state too.
        setLoading(false);
        co_return;
    }
    // Nothing after this await touches a member, so no further check of the controller is needed.
    co_await serviceChosen(0);
}

QCoro::Task<> LocatorController::serviceChosen(int index)
{
    m_serviceIndex = index;
    const std::optional<QJsonObject> query = citiesQuery(current(m_services, index));
    if (!query) {
        setLoading(false);
        co_return;
    }
    QPointer<LocatorController> self(this);
    std::optional<QList<LocatorOption>> cities =
        co_await m_server.fetchOptions(QStringLiteral("switch/location/cities"), QStringLiteral("cities"), *query);
    if (!self)
        co_return;
    if (!cities) {
        fail();
        co_return;
    }
    m_cities = std::move(*cities);
    // The old districts belong to the previous city and must not show beside the new cities.
    m_districts.clear();
    emit changed();
    co_await cityChosen(0);
}

QCoro::Task<> LocatorController::cityChosen(int index)
{
    // The cascade passes 0 without looking at the list. With no cities 0 < 0 fails, the index
    // becomes -1 and the query below is empty.
    m_cityIndex = index < m_cities.size() ? index : -1;
    // No district is preselected: the locations are first fetched for the whole city.
    m_districtIndex = -1;
    const std::optional<QJsonObject> query = districtsQuery(current(m_services, m_serviceIndex), current(m_cities, m_cityIndex));
    if (!query) {
        // No city: the cascade stops on the empty text.
        m_districts.clear();
        m_locations.setEntries({}, 0);
        m_loaded = true;
        m_pageState = PageState::Success;
        setLoading(false);
        co_return;
    }
    QPointer<LocatorController> self(this);
    std::optional<QList<LocatorOption>> districts =
        co_await m_server.fetchOptions(QStringLiteral("switch/location/districts"), QStringLiteral("districts"), *query);
    if (!self)
        co_return;
    if (!districts) {
        fail();
        co_return;
    }
    m_districts = std::move(*districts);
    emit changed();
    co_await loadLocations();
}

QCoro::Task<> LocatorController::loadLocations()
{
    // The three options are copied before the wait, so the camera target below is worked out from
    // the same choice as the request.
    const LocatorOption service = current(m_services, m_serviceIndex);
    const LocatorOption city = current(m_cities, m_cityIndex);
    const LocatorOption district = current(m_districts, m_districtIndex);
    const qint64 serviceId = service.id.value_or(0);
    QPointer<LocatorController> self(this);
    std::optional<QList<LocatorEntry>> entries =
        co_await m_server.fetchLocations(locationsQuery(city, district, service), serviceId);
    if (!self)
        co_return;
    if (!entries) {
        fail();
        co_return;
    }
    // Offline, new results leave the page as it is.
    if (m_server.isOnline() || !m_loaded) {
        m_locations.setEntries(std::move(*entries), serviceId);
        m_loaded = true;
        m_pageState = PageState::Success;
    }
    if (const std::optional<CameraTarget> target = cameraTargetFor(district, city)) {
        m_camera = *target;
        emit cameraMoved();
    }
    // Also announces the page state and the indexes set during the run.
    setLoading(false);
    // Once, when the content first shows.
    if (m_loaded && !m_permissionChecked) {
        // Set before the check starts, so a later load can't begin a second one.
        m_permissionChecked = true;
        // Not awaited, so the load ends without waiting for the customer's answer to the
        // permission request.
        QCoro::connect(checkLocationPermission(), this, [] {});
    }
}

// Leaves m_loaded and m_pageState alone, which lets start() run again if nothing was loaded yet.
void LocatorController::fail()
{
    // The loading ends, what is shown stays, and the customer may try again.
    setLoading(false);
    QCoro::connect(m_popups.showErrorAlert(QStringLiteral("Locations are not available right now"), AlertOptions{}), this,
                   [](QVariant) {});
}

void LocatorController::setLoading(bool loading)
{
    m_loading = loading;
    emit changed();
}

} // namespace zivra::loans
