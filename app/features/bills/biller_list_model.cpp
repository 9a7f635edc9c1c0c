/*
 * Serves a copied list of billers to QML, one row per biller, and replaces it whole through
 * setBillers.
 */
#include "biller_list_model.h"

namespace zivra::bills {

int BillerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_billers.size());
}

QVariant BillerListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Biller &b = m_billers.at(index.row());
    switch (role) {
    case IdRole:
        // Sent as decimal text, the form billerFromRouteText and billerCategory read back.
        return QString::number(b.id);
    case TitleRole:
        return b.title;
    case IconRole:
        return billerIconPath(b);
    case KindRole:
        return b.kind;
    default:
        return {};
    }
}

QHash<int, QByteArray> BillerListModel::roleNames() const
{
    return {{IdRole, "billerId"}, {TitleRole, "title"}, {IconRole, "icon"}, {KindRole, "kind"}};
}

void BillerListModel::setBillers(const QList<Biller> &billers)
{
    // The swap must stay between the reset calls, or attached views would keep indexes into the
    // old list.
    beginResetModel();
    m_billers = billers;
    endResetModel();
}

} // namespace zivra::bills
