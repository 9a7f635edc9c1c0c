// The payees of one group as the groups page lists them, a tile each.
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

struct PayeeTile
{
    int groupIndex = -1; // the group's position in the loaded list
    int payeeIndex = -1; // the payee's position in its loaded group
    QString dateChip;    // the day it was added, else its transfer mode
    QString typeChip;    // the payee kind's key
    QString bankChip;    // a domestic payee's bank key; "" for the others
    QString title;
    QString subtitle;
    bool operator==(const PayeeTile &) const = default;
};

class PayeeMembersModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the payee groups")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role {
        GroupIndexRole = Qt::UserRole + 1,
        PayeeIndexRole,
        DateChipRole,
        TypeChipRole,
        BankChipRole,
        TitleRole,
        SubtitleRole,
    };

    explicit PayeeMembersModel(QObject *parent = nullptr);

    // The same payees in the same order change in place; any other list
    // replaces the tiles.
    void setTiles(QList<PayeeTile> tiles);
    const QList<PayeeTile> &tiles() const { return m_tiles; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<PayeeTile> m_tiles;
};

} // namespace zivra::payees
