#pragma once

// The operations of the selected card as the actions bar lays them out:
// each with its tile of the 4-column grid.

#include "card_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardActionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by VirtualCardController")

public:
    enum Role {
        LabelRole = Qt::UserRole + 1, // a text key
        IconRole,
        MirroredRole, // flipped in right-to-left
        RowSpanRole,
        ColumnSpanRole,
        TagRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The actions with the tile pattern of their count.
    void setActions(QList<CardAction> actions, QList<QPair<int, int>> layout);
    const QList<CardAction> &actions() const { return m_actions; }
    const QList<QPair<int, int>> &layout() const { return m_layout; }

private:
    QList<CardAction> m_actions;
    QList<QPair<int, int>> m_layout;
};

} // namespace zivra::cards
