/*
 * Presents the wallet picture catalogue as a flat, read-only list for views, taking rows straight
 * from the shared catalogue and working out glyph and tint on request.
 */
#include "wallet_icon_model.h"

#include "wallet_icon_catalog.h"

namespace zivra::cards {

WalletIconModel::WalletIconModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int WalletIconModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is one of the tiles, and tiles have no children.
    return parent.isValid() ? 0 : int(walletIconCatalog().size());
}

QVariant WalletIconModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list before at() is called on the catalogue.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WalletIconEntry &entry = walletIconCatalog().at(index.row());
    switch (role) {
    case ImageRole:
    case Qt::DisplayRole:
        return entry.image;
    case GlyphRole:
        return walletIconGlyph(entry.image);
    case TintRole:
        return walletIconTint(entry.image);
    default:
        return {};
    }
}

QHash<int, QByteArray> WalletIconModel::roleNames() const
{
    return {{ImageRole, "image"}, {GlyphRole, "glyph"}, {TintRole, "tint"}};
}

} // namespace zivra::cards
