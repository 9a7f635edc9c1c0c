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
    return color.name(QColor::HexRgb).mid(1) + QLatin1Char('/') + assetKey;
}

QImage TintedImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor color(QLatin1Char('#') + id.left(slash));
    QString key = id.mid(slash + 1);
    if (key.startsWith(QLatin1String("assets/")))
        key = key.mid(7);
    const QString path = QDir::cleanPath(m_assetsDir + QLatin1Char('/') + key);
    // Only files inside the assets folder.
    if (slash <= 0 || !color.isValid() || !path.startsWith(m_assetsDir + QLatin1Char('/')))
        return {};

    QSvgRenderer svg(path);
    QImage image;
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(150, 150);
    if (svg.isValid()) {
        image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
    } else if (!image.load(path)) {
        return {};
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    if (size)
        *size = image.size();
    return image;
}

} // namespace zivra
