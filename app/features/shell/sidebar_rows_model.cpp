/*
 * Serves the sidebar's rows to a QML view as a flat list: data() picks one field of a row by role,
 * and roleNames() gives the names delegates bind to. The rows are replaced as a whole through
 * setRows().
 */
#include "sidebar_rows_model.h"

namespace zivra::shell {

// A flat list has no children, so a valid parent must report none.
int SidebarRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SidebarRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const SidebarRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case KindRole:
        return row.kind;
    case DepthRole:
        return row.depth;
    case TitleRole:
        return row.title;
    case IconRole:
        return row.icon;
    case HighlightedRole:
        return row.highlighted;
    case TagRole:
        return row.tag;
    case FixedRole:
        return row.fixed;
    case OpenRole:
        return row.open;
    default:
        return QVariant();
    }
}

// A new role needs an entry here as well as in the enum and in data(), or delegates cannot read it
// by name.
QHash<int, QByteArray> SidebarRowsModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {KindRole, "kind"},
        {DepthRole, "depth"},
        {TitleRole, "title"},
        {IconRole, "icon"},
        {HighlightedRole, "highlighted"},
        {TagRole, "tag"},
        {FixedRole, "fixed"},
        {OpenRole, "open"},
    };
}

} // namespace zivra::shell
