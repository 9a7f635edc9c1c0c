// The pictures a goal wallet may carry, in the order the picker shows
// them. A wallet stores the picture's file name only.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zivra::cards {

struct WalletIconEntry
{
    QString image;        // the file name stored in a wallet, ".png" included
    QStringList keywords; // words describing the picture
    QString category;     // empty where none is known
};

// 272 rows, built on first use and never changed.
const QList<WalletIconEntry> &walletIconCatalog();
// The file name without ".png", hyphens as blanks.
QString firstKeyword(const QString &image);
// Whether the name is one of the catalogue's pictures: a name from the
// server that is not never becomes a picture path.
bool isCatalogImage(const QString &image);

// How a picture is drawn: an icon code point of the font on a tinted
// disc, both chosen by the picture's name (none for a name the catalogue
// does not hold).
QString walletIconGlyph(const QString &image);
QString walletIconTint(const QString &image);

} // namespace zivra::cards
