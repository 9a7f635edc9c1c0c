// The registered devices as a list model: one row per device, in the
// server's order.
#pragma once

#include "locator_records.h"
#include "row_list_model.h"

namespace zivra::shell {

struct DeviceRow
{
    QString date; // "2026-12-01 5:05 PM", in English as the server's records read
    QString deviceModel;
    QString manufacturer;
    QString os;
    QString osVersion;
    // The device in use cannot be deleted from here.
    bool deletable = false;

    bool operator==(const DeviceRow &) const = default;
};

// The devices as rows; `ownKey` is the key of the device in use.
QList<DeviceRow> deviceRows(const QList<RegisteredDevice> &devices, const QString &ownKey);

class DeviceRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registered devices")

public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        DeviceModelRole,
        ManufacturerRole,
        OsRole,
        OsVersionRole,
        DeletableRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<DeviceRow> rows) { replaceRows(m_rows, std::move(rows)); }
    const QList<DeviceRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DeviceRow> m_rows;
};

} // namespace zivra::shell
