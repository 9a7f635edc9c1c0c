#include "locator_controller.h"

#include "loans_services.h"
#include "ports.h"
#include "popup_service.h"

#include <QPointer>

namespace zivra::loans {

LocatorController::LocatorController(LocatorServer &server, Popups &popups, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_popups(popups)
{
}

QStringList LocatorController::namesOf(const QList<LocatorOption> &options)
{
    QStringList out;
    for (const LocatorOption &o : options)
        out.append(o.name.value_or(QString()));
    return out;
}

LocatorOption LocatorController::current(const QList<LocatorOption> &options, int index) const
{
    return index >= 0 && index < options.size() ? options.at(index) : LocatorOption{};
}

void LocatorController::start()
{
    if (!m_loaded && !m_loading)
        startCascade();
}

void LocatorController::selectService(int index)
{
    if (index >= 0 && index < m_services.size() && !m_loading) {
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
        setLoading(false);
        co_return;
    }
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
    m_districts.clear();
    emit changed();
    co_await cityChosen(0);
}

QCoro::Task<> LocatorController::cityChosen(int index)
{
    m_cityIndex = index < m_cities.size() ? index : -1;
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
    setLoading(false);
}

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
