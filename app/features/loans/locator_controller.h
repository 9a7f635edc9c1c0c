#pragma once

// The branch and ATM locator: the service, city and district filters, the
// locations in a list and on the map, the camera and the map type.

#include "locator_entry_list_model.h"
#include "locator_rules.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class Popups;
}

namespace zivra::loans {

class DevicePosition;
class LocatorServer;

class LocatorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(QStringList serviceNames READ serviceNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList cityNames READ cityNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList districtNames READ districtNames NOTIFY changed FINAL)
    // The same lists as {text, value}: the name over its index.
    Q_PROPERTY(QVariantList serviceItems READ serviceItems NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList cityItems READ cityItems NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList districtItems READ districtItems NOTIFY changed FINAL)
    Q_PROPERTY(int serviceIndex READ serviceIndex NOTIFY changed FINAL)
    Q_PROPERTY(int cityIndex READ cityIndex NOTIFY changed FINAL)
    Q_PROPERTY(int districtIndex READ districtIndex NOTIFY changed FINAL)
    Q_PROPERTY(zivra::loans::LocatorEntryListModel *locations READ locations CONSTANT FINAL)
    Q_PROPERTY(double cameraLatitude READ cameraLatitude NOTIFY cameraMoved FINAL)
    Q_PROPERTY(double cameraLongitude READ cameraLongitude NOTIFY cameraMoved FINAL)
    Q_PROPERTY(double cameraZoom READ cameraZoom NOTIFY cameraMoved FINAL)
    Q_PROPERTY(QString mapType READ mapType NOTIFY changed FINAL)
    Q_PROPERTY(bool showsGrid READ showsGrid NOTIFY changed FINAL)
    // The markers' picture by the selected service, an asset path; empty
    // for the map's plain marker.
    Q_PROPERTY(QString markerIcon READ markerIcon NOTIFY changed FINAL)
    // {latitude, longitude} of the device once it gave one, else null.
    Q_PROPERTY(QVariant devicePosition READ devicePosition NOTIFY positionChanged FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    LocatorController(LocatorServer &server, Popups &popups, DevicePosition &position, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    bool loading() const { return m_loading; }
    QStringList serviceNames() const { return namesOf(m_services); }
    QStringList cityNames() const { return namesOf(m_cities); }
    QStringList districtNames() const { return namesOf(m_districts); }
    QVariantList serviceItems() const { return itemsOf(m_services); }
    QVariantList cityItems() const { return itemsOf(m_cities); }
    QVariantList districtItems() const { return itemsOf(m_districts); }
    int serviceIndex() const { return m_serviceIndex; }
    int cityIndex() const { return m_cityIndex; }
    int districtIndex() const { return m_districtIndex; }
    LocatorEntryListModel *locations() { return &m_locations; }
    double cameraLatitude() const { return m_camera.latitude; }
    double cameraLongitude() const { return m_camera.longitude; }
    double cameraZoom() const { return m_camera.zoom; }
    QString mapType() const { return mapTypeName(m_mapType); }
    bool showsGrid() const { return mapTypeShowsGrid(m_mapType); }
    QString markerIcon() const;
    QVariant devicePosition() const;

    // Loads the services and runs the cascade from the first; "Try again"
    // while nothing was loaded.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectService(int index);
    Q_INVOKABLE void selectCity(int index);
    Q_INVOKABLE void selectDistrict(int index);
    Q_INVOKABLE void cycleMapType();
    // "My location": the device's position, the camera on it.
    Q_INVOKABLE void moveToCurrentLocation();

    // The awaitable forms, for the tests.
    QCoro::Task<> checkLocationPermission();
    QCoro::Task<> locateDevice();

signals:
    void changed();
    void cameraMoved();
    void positionChanged();

private:
    static QStringList namesOf(const QList<LocatorOption> &options);
    static QVariantList itemsOf(const QList<LocatorOption> &options);
    QCoro::Task<> startCascade();
    QCoro::Task<> serviceChosen(int index);
    QCoro::Task<> cityChosen(int index);
    QCoro::Task<> loadLocations();
    void fail();
    void setLoading(bool loading);
    LocatorOption current(const QList<LocatorOption> &options, int index) const;

    LocatorServer &m_server;
    Popups &m_popups;
    DevicePosition &m_position;
    std::optional<CameraTarget> m_device;
    bool m_permissionChecked = false;
    LocatorEntryListModel m_locations;
    QList<LocatorOption> m_services, m_cities, m_districts;
    int m_serviceIndex = -1, m_cityIndex = -1, m_districtIndex = -1;
    CameraTarget m_camera{kDefaultLatitude, kDefaultLongitude, kDefaultZoom};
    MapType m_mapType = MapType::Normal;
    PageState m_pageState = PageState::Loading;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace zivra::loans
