/*
 * Loads the registered devices, shows them as rows and deletes one after the customer confirms.
 * loadDevices fetches the own key and then the list, setDevices stores the result, and publish
 * rebuilds the rows from m_devices and m_ownKey. Rows and m_devices share one order, so a row's
 * index also finds its device. Each coroutine checks a QPointer after its waits, because the
 * controller may be destroyed meanwhile.
 */
#include "devices_controller.h"

#include <QPointer>

namespace zivra::shell {

DevicesController::DevicesController(DevicesPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_rows(new DeviceRowsModel(this))
{
}

void DevicesController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadDevices(), this, [] {});
}

void DevicesController::publish()
{
    // The rows are replaced before changed() goes out, so listeners read the new list; callers set
    // m_status first for the same reason.
    m_rows->setRows(deviceRows(m_devices, m_ownKey));
    Q_EMIT changed();
}

QCoro::Task<> DevicesController::loadDevices()
{
    QPointer<DevicesController> self(this);
    // A call during a running load returns at once and does not wait for that load's result.
    if (m_loading)
        co_return;
    m_loading = true;
    const QString key = co_await m_ports.api.ownDeviceKey();
    if (!self)
        co_return;
    m_ownKey = key;
    std::optional<QList<RegisteredDevice>> devices = co_await m_ports.api.fetchDevices();
    if (!self)
        co_return;
    m_loading = false;
    setDevices(std::move(devices));
}

void DevicesController::setDevices(std::optional<QList<RegisteredDevice>> devices)
{
    // Offline, the status, devices and rows all stay as they were.
    if (!m_ports.session.isOnline())
        return;
    if (!devices || devices->isEmpty()) {
        m_status = PageState::Empty;
    } else {
        m_devices = *devices;
        m_loaded = true;
        m_status = PageState::Success;
    }
    publish();
}

void DevicesController::reloadDevicesIfEmpty()
{
    // m_loaded turns true with the first non-empty list, and deleteDeviceAt leaves it set, so
    // removing the last device does not cause a reload here.
    if (!m_loaded)
        QCoro::connect(loadDevices(), this, [] {});
}

void DevicesController::deleteDevice(int index)
{
    QCoro::connect(deleteDeviceAt(index), this, [] {});
}

QCoro::Task<> DevicesController::deleteDeviceAt(int index)
{
    QPointer<DevicesController> self(this);
    if (index < 0 || index >= m_devices.size())
        co_return;
    // The key is copied before any wait, since the index may point to another device by the time
    // the customer answers.
    const QString key = m_devices.at(index).deviceKey.value_or(QString());
    if (key == m_ownKey)
        co_return;
    // Nothing is deleted unless the customer answers "Yes".
    SuccessDialogOptions question;
    question.message = QStringLiteral("Are you sure you want to delete?");
    question.confirmText = QStringLiteral("Yes");
    question.onConfirm = []() -> QCoro::Task<QVariant> { co_return true; };
    const QVariant answer = co_await m_ports.popups.showSuccessDialog(std::move(question));
    if (!self || !answer.toBool())
        co_return;
    m_ports.popups.showPleaseWait();
    const ApiResponse response = co_await m_ports.api.deleteDevice(key);
    if (!self)
        co_return;
    // A failed delete shows the server's message and leaves the rows untouched.
    if (!response.isSuccess()) {
        QCoro::connect(m_ports.popups.showErrorAlert(response.errorMessage()), this, [](QVariant) {});
        co_return;
    }
    // The list may have changed meanwhile: remove the device by its key.
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        // With keys A, B, C and B deleted, the loop stops at i = 1 and leaves A, C. If a reload
        // already dropped the key, nothing is removed.
        if (m_devices.at(i).deviceKey.value_or(QString()) == key) {
            m_devices.removeAt(i);
            break;
        }
    }
    if (m_devices.isEmpty())
        m_status = PageState::Empty;
    publish();
    const QString title = response.status && response.status->message ? response.status->message->title.value_or(QString())
                                                                       : QString();
    SuccessDialogOptions done;
    done.message = m_ports.texts.translate(title);
    QCoro::connect(m_ports.popups.showSuccessDialog(std::move(done)), this, [](QVariant) {});
}

} // namespace zivra::shell
