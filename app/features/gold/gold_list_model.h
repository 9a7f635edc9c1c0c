// The rows a gold view lists (bars, services, transactions, closing
// prices, accounts): each row's values under the model's role names. The
// controller that owns the model refills it; delegates only read it.
#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gold controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    GoldListModel(QByteArrayList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // Replaces every row; a key that names no role is ignored.
    void setRows(QList<QVariantMap> rows);
    // Changes the values of one row in place.
    void updateRow(int row, const QVariantMap &values);
    const QVariantMap &row(int index) const { return m_rows.at(index); }

Q_SIGNALS:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace zivra::gold
