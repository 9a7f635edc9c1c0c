/*
 * Presents the favourite cards to QML as a flat, read-only list. The owner hands over a complete
 * list through setCards, which replaces the rows by a model reset, and views read them by role.
 */
#include "favorites_model.h"

namespace zivra::payees {

FavoritesModel::FavoritesModel(QObject *parent) : QAbstractListModel(parent) {}

void FavoritesModel::setCards(QList<FavoriteCard> cards)
{
    // Equal lists return early, sparing views a reset that would discard their delegates.
    if (cards == m_cards)
        return;
    // Compared before the move, because afterwards both sizes would be the new one.
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int FavoritesModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant FavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FavoriteCard &card = m_cards.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return card.title;
    case AmountRole:
        return card.amount;
    case CurrencyRole:
        return card.currency;
    case SubtitleRole:
        return card.subtitle;
    case TypeRole:
        return card.type;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoritesModel::roleNames() const
{
    return {{TitleRole, "title"}, {AmountRole, "amount"}, {CurrencyRole, "currency"}, {SubtitleRole, "subtitle"},
            {TypeRole, "type"}};
}

} // namespace zivra::payees
