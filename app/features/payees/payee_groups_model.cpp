/*
 * Serves payee groups as list rows, each row carrying a nested model of its tiles. setGroups()
 * compares the incoming list with the held one, then either resets everything or updates the rows
 * in place. m_groups and m_members run in parallel, entry i of one belonging to entry i of the
 * other, so both are rebuilt together inside the same reset.
 */
#include "payee_groups_model.h"

namespace zivra::payees {

PayeeGroupsModel::PayeeGroupsModel(QObject *parent) : QAbstractListModel(parent) {}

void PayeeGroupsModel::setGroups(QList<PayeeGroupRow> groups)
{
    // Only position index and name decide sameness. Going from groups 0, 1 to 0, 2 resets the
    // model, while a flipped expanded flag does not. Unequal sizes keep the loop from starting, so
    // at(i) stays in range.
    bool sameGroups = groups.size() == m_groups.size();
    for (qsizetype i = 0; sameGroups && i < groups.size(); ++i)
        sameGroups = groups.at(i).groupIndex == m_groups.at(i).groupIndex && groups.at(i).name == m_groups.at(i).name;
    if (!sameGroups) {
        // Read before the move below, after which the old size is gone.
        const bool countChanges = groups.size() != m_groups.size();
        beginResetModel();
        // The old tiles go once the views have let go of them.
        for (PayeeMembersModel *members : std::as_const(m_members))
            members->deleteLater();
        m_members.clear();
        m_groups = std::move(groups);
        for (const PayeeGroupRow &group : std::as_const(m_groups)) {
            auto *members = new PayeeMembersModel(this);
            members->setTiles(group.members);
            m_members.append(members);
        }
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        PayeeGroupRow &shown = m_groups[i];
        // Worked out before the row is overwritten. Tile edits that keep the count are announced
        // by the nested model itself, and MembersRole is left out because its pointer stays the
        // same.
        const bool changes = shown.expanded != groups.at(i).expanded || shown.members.size() != groups.at(i).members.size();
        shown.expanded = groups.at(i).expanded;
        shown.members = groups.at(i).members;
        m_members.at(i)->setTiles(shown.members);
        if (changes) {
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at, {ExpandedRole, CountRole});
        }
    }
}

PayeeMembersModel *PayeeGroupsModel::membersAt(int row) const
{
    return row >= 0 && row < m_members.size() ? m_members.at(row) : nullptr;
}

int PayeeGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant PayeeGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PayeeGroupRow &group = m_groups.at(index.row());
    switch (role) {
    case GroupIndexRole:
        return group.groupIndex;
    case NameRole:
    case Qt::DisplayRole:
        return group.name;
    case ExpandedRole:
        return group.expanded;
    case CountRole:
        return int(group.members.size());
    case MembersRole:
        return QVariant::fromValue(m_members.at(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> PayeeGroupsModel::roleNames() const
{
    return {{GroupIndexRole, "groupIndex"}, {NameRole, "name"}, {ExpandedRole, "expanded"}, {CountRole, "count"},
            {MembersRole, "members"}};
}

} // namespace zivra::payees
