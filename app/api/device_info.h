// This installation as the bank's server knows it (the record is the
// models' DeviceInfo). The device key is derived
// from the machine's identity for this application; nothing secret is sent.
#pragma once

#include <qcoro/qcorotask.h>

#include "service_request.h"

#include <QJsonObject>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

namespace zivra {


// The platform's device information (the four values the record is built from).
struct PlatformDeviceValues
{
    QString deviceId;
    QString productId;
    QString editionId;
    QString displayVersion;
};

// Where the values come from; tests and other platforms replace it.
void setDeviceValuesSource(std::function<PlatformDeviceValues()> source);
// The push-messaging client's token, when one can be fetched.
void setPushTokenSource(std::function<QCoro::Task<std::optional<QString>>()> source);

QCoro::Task<DeviceInfo> getDeviceInfo(bool withPushToken = false, bool refresh = false);
// The cached record (built first when needed), without the push token step.
const DeviceInfo &cachedDeviceInfo();

// This machine's values: an application-specific key from the machine id.
PlatformDeviceValues machineDeviceValues();

// The device key for a machine id. Without one (a system that has none),
// a random id made once per installation and kept in the preferences
// store under "deviceInstallationId".
QString deviceKeyFor(const QByteArray &machineId, QSettings *preferences);

} // namespace zivra
