/*
 * Presents labelled values to a view as a flat list. setRows takes a complete new list, and the
 * keys alone decide whether the held rows are updated one by one or replaced in a model reset.
 */
#include "detail_rows_model.h"

namespace zivra::accounts {

DetailRowsModel::DetailRowsModel(QObject *parent) : QAbstractListModel(parent) {}

void DetailRowsModel::setRows(QList<AccountDetailRow> rows)
{
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows.at(i).key == m_rows.at(i).key;
    // A row added, removed or moved ends up here, since it changes the size or puts a different
    // key at some position. countChanged follows endResetModel, so its listeners already read the
    // new count.
    if (!sameKeys) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, {LabelRole, ValueRole});
    }
}

int DetailRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DetailRowsModel::data(const QModelIndex &index, int role) const
{
    // Also refuses a row past the end, which keeps at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccountDetailRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> DetailRowsModel::roleNames() const
{
    return {{KeyRole, "key"}, {LabelRole, "label"}, {ValueRole, "value"}};
}

} // namespace zivra::accounts
