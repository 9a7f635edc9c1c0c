// The bill details dialog's tables as one list: per entry a header row
// ("Bill" and its number, with "Select" where the entry offers another
// counter) and one row per key of the entry, in the entry's order.
#pragma once

#include "biller_catalog.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class BillEntriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller's list")

public:
    enum Role { KindRole = Qt::UserRole + 1, LabelRole, ValueRole, EntryRole, SelectableRole, OddRole };

    explicit BillEntriesModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `keyOrders`: each entry's keys in the order the switch wrote them;
    // keys it leaves out follow in the entry's own order.
    void setEntries(const Biller &biller, const QList<QJsonObject> &entries, const QString &subscriberText,
                    const QList<QStringList> &keyOrders = {});
    const QList<QJsonObject> &entries() const { return m_entries; }

private:
    struct Row {
        bool header = false;
        QString label;
        QString value;
        int entry = 0;
        bool selectable = false;
        bool odd = false;
    };
    QList<Row> m_rows;
    QList<QJsonObject> m_entries;
};

} // namespace zivra::bills
