/*
 * Holds a flat list of choices for a view and hands each row out by role. New data enters as a
 * whole list through setRows, which compares it with the held one and either resets the model or
 * signals the rows that differ.
 */
#include "choice_list_model.h"

namespace zivra::accounts {

ChoiceListModel::ChoiceListModel(QObject *parent) : QAbstractListModel(parent) {}

void ChoiceListModel::setRows(QList<ChoiceRow> rows)
{
    // The size test comes first because the loop reads both lists at the same i.
    bool sameChoices = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameChoices && i < rows.size(); ++i)
        sameChoices = rows.at(i).key == m_rows.at(i).key && rows.at(i).number == m_rows.at(i).number;
    if (!sameChoices) {
        // Taken before the move, while both sizes can still be compared.
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    // With keys A, B and C held and the selection moved from A to C, rows 0 and 2 are signalled
    // and row 1 is skipped.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at, {LabelRole, DetailRole, SelectedRole});
    }
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChoiceRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case NumberRole:
        return row.number;
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case DetailRole:
        return row.detail;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChoiceListModel::roleNames() const
{
    return {{KeyRole, "key"}, {NumberRole, "number"}, {LabelRole, "label"}, {DetailRole, "detail"},
            {SelectedRole, "selected"}};
}

} // namespace zivra::accounts
