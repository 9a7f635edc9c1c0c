/*
 * Builds the device record from four platform values and keeps it in one process-wide state, from
 * which both getters serve it. Replacing the source of the values drops the record, so the next
 * read builds it anew. The push token is not part of the build: it is written into the cached
 * record when a caller asks for it, and a rebuild starts without it.
 */
#include "device_info.h"

#include "api_log.h"
#include "api_service.h"
#include "simple_stages.h"

#include "deployment_config.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSysInfo>

namespace zivra {

namespace {

// The source is never empty, as the setter puts the machine's own values in place of an empty one,
// so the build calls it unchecked. The push token source may be empty and is tested before use.
struct DeviceState
{
    std::optional<DeviceInfo> cached;
    std::function<PlatformDeviceValues()> source = machineDeviceValues;
    std::function<QCoro::Task<std::optional<QString>>()> pushToken;
};

DeviceState &state()
{
    static DeviceState s;
    return s;
}

DeviceInfo build()
{
    const PlatformDeviceValues values = state().source();
    DeviceInfo info;
    info.deviceKey = values.deviceId;
    info.model = values.productId;
    info.manufacturer = values.editionId;
    info.osVersion = values.displayVersion;
    // The server sees these two as fixed texts.
    info.os = QStringLiteral("ANDROID");
    info.brand = QStringLiteral("Deza");
    return info;
}

} // namespace

PlatformDeviceValues machineDeviceValues()
{
    // The raw machine id is not handed out; the key is a digest of it
    // bound to this application, stable across runs.
    QByteArray machineId = QSysInfo::machineUniqueId();
    if (machineId.isEmpty()) {
        // The file ends in a line break; trimming it keeps it out of the digest. If the file
        // cannot be read, the id stays empty.
        QFile file(QStringLiteral("/etc/machine-id"));
        if (file.open(QIODevice::ReadOnly))
            machineId = file.readAll().trimmed();
    }
    PlatformDeviceValues values;
    // The store comes from the default service's context. Before the set-up has filled it, this
    // pointer is null.
    values.deviceId = deviceKeyFor(machineId, apiService().context.preferences.get());
    values.productId = QSysInfo::prettyProductName();
    values.editionId = QSysInfo::productType();
    values.displayVersion = QSysInfo::productVersion();
    return values;
}

QString deviceKeyFor(const QByteArray &machineId, QSettings *preferences)
{
    // SHA-256 gives 64 hex digits, of which the first 32 are the key. The same machine id always
    // gives the same key, and the preferences are not touched.
    if (!machineId.isEmpty())
        return QString::fromLatin1(
            QCryptographicHash::hash(machineId + '/' + deployment::kAppId, QCryptographicHash::Sha256).toHex().left(32));
    // A digest of nothing but the application id would be every such
    // machine's key.
    const QString key = QStringLiteral("deviceInstallationId");
    if (preferences) {
        const QString stored = preferences->value(key).toString();
        if (!stored.isEmpty())
            return stored;
    }
    const QString made = QString::fromLatin1(PayloadCipher::randomKey(16).toHex());
    if (preferences) {
        preferences->setValue(key, made);
        // Written out at once: if the process died before the settings saved themselves, the next
        // run would make a different key.
        preferences->sync();
    } else {
        qCWarning(lcApi) << "no machine id and no preferences store: the device key lasts for this run only";
    }
    return made;
}

void setDeviceValuesSource(std::function<PlatformDeviceValues()> source)
{
    state().source = source ? std::move(source) : machineDeviceValues;
    state().cached.reset();
}

void setPushTokenSource(std::function<QCoro::Task<std::optional<QString>>()> source)
{
    state().pushToken = std::move(source);
}

// The reference follows the cache, so a refresh changes what it shows.
const DeviceInfo &cachedDeviceInfo()
{
    if (!state().cached)
        state().cached = build();
    return *state().cached;
}

QCoro::Task<DeviceInfo> getDeviceInfo(bool withPushToken, bool refresh)
{
    if (!state().cached || refresh)
        state().cached = build();
    if (withPushToken && state().pushToken) {
        const auto token = co_await state().pushToken();
        // When no token comes back, one fetched earlier stays in the record.
        if (token)
            state().cached->registrationToken = token;
        else
            apiDebug() << "DeviceInfo: no registration token";
    }
    // A copy: co_return of the shared lvalue would move out of the cache.
    DeviceInfo copy = *state().cached;
    co_return copy;
}

} // namespace zivra
