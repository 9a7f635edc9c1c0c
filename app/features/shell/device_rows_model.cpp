/*
 * Flattens registered devices into display rows and serves them to QML by role. deviceRows
 * replaces every missing value with an empty string up front, so data() only hands out what the
 * row already holds.
 */
#include "device_rows_model.h"

#include <QLocale>

namespace zivra::shell {

QList<DeviceRow> deviceRows(const QList<RegisteredDevice> &devices, const QString &ownKey)
{
    // The fixed English locale keeps the digits and AM/PM the same whatever language the customer
    // uses.
    const QLocale english(QLocale::English);
    QList<DeviceRow> rows;
    rows.reserve(devices.size());
    for (const RegisteredDevice &d : devices) {
        const DeviceInfo terminal = d.terminal.value_or(DeviceInfo());
        DeviceRow row;
        row.date = d.date ? english.toString(*d.date, QStringLiteral("yyyy-MM-dd h:mm AP")) : QString();
        row.deviceModel = terminal.model.value_or(QString());
        row.manufacturer = terminal.manufacturer.value_or(QString());
        row.os = terminal.os.value_or(QString());
        row.osVersion = terminal.osVersion.value_or(QString());
        // Only the device whose key equals ownKey is protected; deleteDeviceAt repeats this
        // comparison before it deletes.
        row.deletable = d.deviceKey.value_or(QString()) != ownKey;
        rows.append(std::move(row));
    }
    return rows;
}

// A valid parent is itself a row, and rows of a flat list have no children.
int DeviceRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant DeviceRowsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid or out-of-range index before at(), which requires a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const DeviceRow &row = m_rows.at(index.row());
    switch (role) {
    case DateRole:
        return row.date;
    case DeviceModelRole:
        return row.deviceModel;
    case ManufacturerRole:
        return row.manufacturer;
    case OsRole:
        return row.os;
    case OsVersionRole:
        return row.osVersion;
    case DeletableRole:
        return row.deletable;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DeviceRowsModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error.
    return {{DateRole, "date"},         {DeviceModelRole, "deviceModel"}, {ManufacturerRole, "manufacturer"},
            {OsRole, "os"},             {OsVersionRole, "osVersion"},     {DeletableRole, "deletable"}};
}

} // namespace zivra::shell
