#pragma once

// The cards a page draws as faces, each with what the face shows of it:
// masked until revealed, its balance line, its loading flags.

#include "card.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

// One card as its page holds it.
struct CardFace
{
    Card card;
    bool hidden = true;
    bool balanceLoading = false;
    bool detailsLoading = true;
    bool unblocked = false;
    QString balance; // the balance line's text while revealed
};

class CardFacesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the card page's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1, // masked while hidden, in groups of four
        NameRole,                      // upper-cased
        ExpiryRole,
        CvvRole,
        HasExpiryRole,
        HasCvvRole,
        BalanceRole, // masked while hidden
        CurrencyRole,
        ShowsBalanceRole,
        BalanceLoadingRole,
        HiddenRole,
        VirtualRole, // classification VC
        ClassificationRole,
        DeletableRole,
        TypeRole,   // translated by the view
        StatusRole, // upper-cased
        ProductRole,
        ProviderRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_faces.size()); }
    const QList<CardFace> &faces() const { return m_faces; }
    const CardFace *at(int row) const;
    QList<Card> cards() const;
    // The row of the card with this number; -1 when none.
    int rowOf(const QString &cardNumber) const;

    void setCards(const QList<Card> &cards);
    void update(int row, const std::function<void(CardFace &)> &change);
    void remove(int row);

Q_SIGNALS:
    void countChanged();

private:
    QList<CardFace> m_faces;
};

} // namespace zivra::cards
