// The favourite payments of the chosen tab, a card each.
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

struct FavoriteCard
{
    QString title;
    QString amount;   // English grouping, no symbol and no decimals
    QString currency; // the code; the view translates it
    QString subtitle;
    QString type;     // the favourite's transaction type
    bool operator==(const FavoriteCard &) const = default;
};

class FavoritesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the favourites page")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { TitleRole = Qt::UserRole + 1, AmountRole, CurrencyRole, SubtitleRole, TypeRole };

    explicit FavoritesModel(QObject *parent = nullptr);

    // Another list replaces the cards; the same one changes nothing.
    void setCards(QList<FavoriteCard> cards);
    const QList<FavoriteCard> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<FavoriteCard> m_cards;
};

} // namespace zivra::payees
