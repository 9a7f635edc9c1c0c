/*
 * Serves a list of value maps to views through named roles. Role numbers are positions in m_roles
 * counted from Qt::UserRole + 1, and data undoes the numbering that roleNames hands out.
 */
#include "gold_list_model.h"

namespace zivra::gold {

GoldListModel::GoldListModel(QByteArrayList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int GoldListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GoldListModel::data(const QModelIndex &index, int role) const
{
    // Qt::UserRole + 1 gives 0, the first name; built-in roles such as Qt::DisplayRole come out
    // negative and yield an empty value.
    const int at = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || at < 0 || at >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(at)));
}

QHash<int, QByteArray> GoldListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

void GoldListModel::setRows(QList<QVariantMap> rows)
{
    // Compared before the move replaces m_rows; swapping three rows for three others emits no
    // countChanged.
    const bool counted = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}

void GoldListModel::updateRow(int row, const QVariantMap &values)
{
    if (row < 0 || row >= m_rows.size())
        return;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_rows[row].insert(it.key(), it.value());
    // No role list is passed, which tells views that every role of the row may have changed.
    Q_EMIT dataChanged(index(row), index(row));
}

} // namespace zivra::gold
