#pragma once

// The branch and ATM locator: the service, city and district filters, the
// locations in a list and on the map, the camera and the map type.

#include "locator_entry_list_model.h"
#include "locator_rules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class Popups;
}

namespace zivra::loans {

class LocatorServer;

class LocatorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(PageState pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(QStringList serviceNames READ serviceNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList cityNames READ cityNames NOTIFY changed FINAL)
    Q_PROPERTY(QStringList districtNames READ districtNames NOTIFY changed FINAL)
    Q_PROPERTY(int serviceIndex READ serviceIndex NOTIFY changed FINAL)
    Q_PROPERTY(int cityIndex READ cityIndex NOTIFY changed FINAL)
    Q_PROPERTY(int districtIndex READ districtIndex NOTIFY changed FINAL)
    Q_PROPERTY(zivra::loans::LocatorEntryListModel *locations READ locations CONSTANT FINAL)
    Q_PROPERTY(double cameraLatitude READ cameraLatitude NOTIFY cameraMoved FINAL)
    Q_PROPERTY(double cameraLongitude READ cameraLongitude NOTIFY cameraMoved FINAL)
    Q_PROPERTY(double cameraZoom READ cameraZoom NOTIFY cameraMoved FINAL)
    Q_PROPERTY(QString mapType READ mapType NOTIFY changed FINAL)
    Q_PROPERTY(bool showsGrid READ showsGrid NOTIFY changed FINAL)

public:
    enum class PageState { Loading, Success };
    Q_ENUM(PageState)

    LocatorController(LocatorServer &server, Popups &popups, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    bool loading() const { return m_loading; }
    QStringList serviceNames() const { return namesOf(m_services); }
    QStringList cityNames() const { return namesOf(m_cities); }
    QStringList districtNames() const { return namesOf(m_districts); }
    int serviceIndex() const { return m_serviceIndex; }
    int cityIndex() const { return m_cityIndex; }
    int districtIndex() const { return m_districtIndex; }
    LocatorEntryListModel *locations() { return &m_locations; }
    double cameraLatitude() const { return m_camera.latitude; }
    double cameraLongitude() const { return m_camera.longitude; }
    double cameraZoom() const { return m_camera.zoom; }
    QString mapType() const { return mapTypeName(m_mapType); }
    bool showsGrid() const { return mapTypeShowsGrid(m_mapType); }

    // Loads the services and runs the cascade from the first; "Try again"
    // while nothing was loaded.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectService(int index);
    Q_INVOKABLE void selectCity(int index);
    Q_INVOKABLE void selectDistrict(int index);
    Q_INVOKABLE void cycleMapType();

signals:
    void changed();
    void cameraMoved();

private:
    static QStringList namesOf(const QList<LocatorOption> &options);
    QCoro::Task<> startCascade();
    QCoro::Task<> serviceChosen(int index);
    QCoro::Task<> cityChosen(int index);
    QCoro::Task<> loadLocations();
    void fail();
    void setLoading(bool loading);
    LocatorOption current(const QList<LocatorOption> &options, int index) const;

    LocatorServer &m_server;
    Popups &m_popups;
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
