/*
 * Declares the list model that QML reads through the image, glyph and tint roles but cannot create
 * itself.
 */
#pragma once

// The icon sheet's tiles: every catalogue picture in order.

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class WalletIconModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the wallet editor")

public:
    // Starts past Qt::UserRole so the values do not collide with Qt's own roles.
    enum Role { ImageRole = Qt::UserRole + 1, GlyphRole, TintRole };

    explicit WalletIconModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zivra::cards
