/*
 * Serves a list of card actions to a view, one row per action, and pairs each with a grid tile
 * taken from a second list at the same row. setActions replaces both lists inside a model reset,
 * and data then answers each role from the two entries of the row asked for.
 */
#include "card_actions_model.h"

namespace zivra::cards {

int CardActionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_actions.size());
}

QVariant CardActionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CardAction &action = m_actions.at(index.row());
    // The layout may be shorter than the actions: with three actions and two tiles, the third row
    // falls back to a 1 by 1 tile.
    const QPair<int, int> tile = index.row() < m_layout.size() ? m_layout.at(index.row()) : QPair<int, int>(1, 1);
    switch (role) {
    case LabelRole:
        return action.label;
    case IconRole:
        return action.icon;
    case MirroredRole:
        return action.mirrored;
    case RowSpanRole:
        return tile.first;
    case ColumnSpanRole:
        return tile.second;
    case TagRole:
        return action.tag;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardActionsModel::roleNames() const
{
    return {{LabelRole, "label"}, {IconRole, "icon"},       {MirroredRole, "mirrored"},
            {RowSpanRole, "rowSpan"}, {ColumnSpanRole, "columnSpan"}, {TagRole, "tag"}};
}

void CardActionsModel::setActions(QList<CardAction> actions, QList<QPair<int, int>> layout)
{
    // Both lists change within one reset, so a view does not read new actions against old tiles.
    beginResetModel();
    m_actions = std::move(actions);
    m_layout = std::move(layout);
    endResetModel();
}

} // namespace zivra::cards
