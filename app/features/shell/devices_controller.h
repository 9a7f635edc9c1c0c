// The registered devices: the list (this device cannot be deleted) and
// the deletion after the customer confirms it.
#pragma once

#include "base_controller.h"
#include "device_rows_model.h"
#include "page_state.h"
#include "ports.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the devices page needs of the application, owned by compose.
struct DevicesPorts
{
    ProfileApi &api;
    ShellSession &session;
    Popups &popups;
    ShellTexts &texts;
    RefreshEvents &events;
};

class DevicesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the devices route")
    Q_PROPERTY(int status READ status NOTIFY changed FINAL)
    Q_PROPERTY(zivra::shell::DeviceRowsModel *rows READ rows CONSTANT FINAL)
public:
    explicit DevicesController(DevicesPorts ports, QObject *parent = nullptr);
    void onStart() override;

    int status() const { return m_status; }
    DeviceRowsModel *rows() const { return m_rows; }
    const QList<RegisteredDevice> &devices() const { return m_devices; }
    QString ownDeviceKey() const { return m_ownKey; }

    QCoro::Task<> loadDevices();
    Q_INVOKABLE void reloadDevicesIfEmpty();
    Q_INVOKABLE void deleteDevice(int index);
    QCoro::Task<> deleteDeviceAt(int index);

Q_SIGNALS:
    void changed();

private:
    void setDevices(std::optional<QList<RegisteredDevice>> devices);
    // The rows follow the devices.
    void publish();

    DevicesPorts m_ports;
    DeviceRowsModel *m_rows;
    QList<RegisteredDevice> m_devices;
    QString m_ownKey;
    bool m_loaded = false;
    bool m_loading = false;
    int m_status = PageState::Loading;
};

} // namespace zivra::shell
