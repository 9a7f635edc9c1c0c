/*
 * Serves asset pictures to QML, filled with one colour or left in their own. An id made by idFor
 * holds the tint and the asset key, and requestImage splits it at the first slash, finds the file,
 * draws it and then lays the colour over it. An id or file that cannot be used gives a null image.
 */
#include "tinted_image_provider.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

namespace zivra {

TintedImageProvider::TintedImageProvider(QString assetsDir)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_assetsDir(QDir::cleanPath(std::move(assetsDir)))
{
}

QString TintedImageProvider::idFor(const QColor &color, const QString &assetKey)
{
    // Pure red gives "ff0000": the leading # is cut off, and HexRgb leaves out any alpha.
    const QString tint = color.isValid() ? color.name(QColor::HexRgb).mid(1) : QStringLiteral("-");
    return tint + QLatin1Char('/') + assetKey;
}

QImage TintedImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const bool ownColours = id.left(slash) == QLatin1String("-");
    const QColor color(QLatin1Char('#') + id.left(slash));
    // The key may come with or without the "assets/" prefix; both lead to the same file.
    QString key = id.mid(slash + 1);
    if (key.startsWith(QLatin1String("assets/")))
        key = key.mid(7);
    // cleanPath resolves any "..", so a key that climbs out of the folder fails the prefix test
    // below. The slash in that test keeps out a sibling folder whose name merely begins the same
    // way.
    const QString path = QDir::cleanPath(m_assetsDir + QLatin1Char('/') + key);
    // Only files inside the assets folder.
    if (slash <= 0 || (!ownColours && !color.isValid()) || !path.startsWith(m_assetsDir + QLatin1Char('/')))
        return {};

    QSvgRenderer svg(path);
    QImage image;
    // 150 by 150 applies when no usable size is asked for. The size matters for SVGs only; another
    // format is loaded at its own size.
    QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(150, 150);
    // One side asked for (sourceSize.height alone): the other from the
    // picture's own proportions.
    const QSize natural = svg.isValid() ? svg.defaultSize() : QSize();
    // A 48 by 24 picture asked for at height 12 becomes 24 by 12. The minimum of 1 keeps a very
    // narrow picture from rounding to an empty image.
    if (!natural.isEmpty() && requestedSize.width() <= 0 && requestedSize.height() > 0)
        wanted = QSize(qMax(1, qRound(double(natural.width()) * requestedSize.height() / natural.height())),
                       requestedSize.height());
    else if (!natural.isEmpty() && requestedSize.height() <= 0 && requestedSize.width() > 0)
        wanted = QSize(requestedSize.width(),
                       qMax(1, qRound(double(natural.height()) * requestedSize.width() / natural.width())));
    if (svg.isValid()) {
        image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // An image takes one active painter at a time, so this one must end before the tint opens
        // its own.
        painter.end();
    } else if (!image.load(path)) {
        return {};
    }
    if (!ownColours) {
        QPainter painter(&image);
        // SourceIn keeps the alpha already drawn and replaces only the colour, so clear areas stay
        // clear and soft edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        painter.end();
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace zivra
