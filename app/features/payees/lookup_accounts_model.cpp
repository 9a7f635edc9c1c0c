/*
 * Offers the accounts found by a lookup to QML as a flat list with a label, number and currency
 * per row. The whole list is swapped at once through setRows.
 */
#include "lookup_accounts_model.h"

namespace zivra::payees {

LookupAccountsModel::LookupAccountsModel(QObject *parent) : QAbstractListModel(parent) {}

void LookupAccountsModel::setRows(QList<LookupAccountRow> rows)
{
    if (rows == m_rows)
        return;
    // Must be worked out before m_rows is overwritten; going from two rows to two other rows
    // resets the model without announcing a new count.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int LookupAccountsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LookupAccountsModel::data(const QModelIndex &index, int role) const
{
    // Rejects stale or foreign indexes before at() would go out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LookupAccountRow &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case NumberRole:
        return row.number;
    case CurrencyRole:
        return row.currency;
    default:
        return {};
    }
}

QHash<int, QByteArray> LookupAccountsModel::roleNames() const
{
    return {{LabelRole, "label"}, {NumberRole, "number"}, {CurrencyRole, "currency"}};
}

} // namespace zivra::payees
