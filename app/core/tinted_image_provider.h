// One-colour pictures of the assets painted in a theme colour:
// "image://tinted/<rrggbb>/<asset path>", or drawn in their own colours:
// "image://tinted/-/<asset path>". Drawn on the CPU so every scene graph
// backend shows them; an SVG drawn here needs none of Qt's image-format
// plug-ins (a picture from a file makes Qt Quick open all of them).
#pragma once

#include <QQuickImageProvider>

namespace zivra {

class TintedImageProvider : public QQuickImageProvider
{
public:
    explicit TintedImageProvider(QString assetsDir);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The id for a colour and an asset key; an invalid colour: its own colours.
    static QString idFor(const QColor &color, const QString &assetKey);

private:
    QString m_assetsDir;
};

} // namespace zivra
