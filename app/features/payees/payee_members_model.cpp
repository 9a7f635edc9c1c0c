/*
 * Serves a list of payee tiles as rows with one role per tile field. setTiles() is the one way in:
 * it resets the model when the payees differ and otherwise signals just the rows whose content
 * changed, so a view can keep its delegates and scroll position.
 */
#include "payee_members_model.h"

namespace zivra::payees {

PayeeMembersModel::PayeeMembersModel(QObject *parent) : QAbstractListModel(parent) {}

void PayeeMembersModel::setTiles(QList<PayeeTile> tiles)
{
    // A payee is identified by its group and payee index alone. A new title under the same pair is
    // an in-place change; the same pairs in another order are a reset.
    bool samePayees = tiles.size() == m_tiles.size();
    for (qsizetype i = 0; samePayees && i < tiles.size(); ++i)
        samePayees = tiles.at(i).groupIndex == m_tiles.at(i).groupIndex && tiles.at(i).payeeIndex == m_tiles.at(i).payeeIndex;
    if (!samePayees) {
        const bool countChanges = tiles.size() != m_tiles.size();
        beginResetModel();
        m_tiles = std::move(tiles);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // Compares every field, so an unchanged tile causes no repaint.
        if (tiles.at(i) == m_tiles.at(i))
            continue;
        m_tiles[i] = tiles.at(i);
        const QModelIndex at = index(int(i));
        // Without a role list the signal tells views to reread all roles of the row.
        Q_EMIT dataChanged(at, at);
    }
}

int PayeeMembersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant PayeeMembersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PayeeTile &tile = m_tiles.at(index.row());
    switch (role) {
    case GroupIndexRole:
        return tile.groupIndex;
    case PayeeIndexRole:
        return tile.payeeIndex;
    case DateChipRole:
        return tile.dateChip;
    case TypeChipRole:
        return tile.typeChip;
    case BankChipRole:
        return tile.bankChip;
    case TitleRole:
    case Qt::DisplayRole:
        return tile.title;
    case SubtitleRole:
        return tile.subtitle;
    default:
        return {};
    }
}

QHash<int, QByteArray> PayeeMembersModel::roleNames() const
{
    return {{GroupIndexRole, "groupIndex"}, {PayeeIndexRole, "payeeIndex"}, {DateChipRole, "dateChip"},
            {TypeChipRole, "typeChip"},     {BankChipRole, "bankChip"},     {TitleRole, "title"},
            {SubtitleRole, "subtitle"}};
}

} // namespace zivra::payees
