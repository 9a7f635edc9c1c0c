/*
 * Draws the latest camera image through the Qt Quick scene graph. CameraPicture announces a new
 * image, CameraPreview marks it and requests a repaint, and updatePaintNode then uploads the
 * texture and crops it with coverSource.
 */
#include "camera_preview.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace zivra::cards {

void CameraPicture::show(const QImage &image)
{
    m_image = image;
    Q_EMIT changed();
}

void CameraPicture::clear()
{
    if (m_image.isNull())
        return;
    m_image = QImage();
    Q_EMIT changed();
}

CameraPreview::CameraPreview(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void CameraPreview::setPicture(CameraPicture *picture)
{
    if (picture == m_picture)
        return;
    // Without this, the previous picture would go on triggering repaints.
    disconnect(m_changed);
    m_picture = picture;
    if (m_picture) {
        m_changed = connect(m_picture, &CameraPicture::changed, this, [this] {
            m_newImage = true;
            update();
        });
    }
    m_newImage = true;
    update();
    Q_EMIT pictureChanged();
}

QSGNode *CameraPreview::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const QImage image = m_picture ? m_picture->image() : QImage();
    const QRectF source = coverSource(image.size(), size());
    if (image.isNull() || source.isEmpty() || !window()) {
        // Returning null after deleting the node takes the old image off the screen.
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The node then frees its texture when it is replaced or the node is deleted.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture, so one is needed even if the image has not changed.
        m_newImage = true;
    }
    if (m_newImage) {
        node->setTexture(window()->createTextureFromImage(image));
        m_newImage = false;
    }
    // Set on every pass, since a resize changes the crop without a new image.
    node->setRect(boundingRect());
    node->setSourceRect(source);
    return node;
}

QRectF coverSource(const QSizeF &picture, const QSizeF &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // The larger ratio leaves no gaps: a 1280x720 picture in a 400x400 area shows its middle
    // 720x720, starting at x = 280.
    const qreal scale = qMax(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

} // namespace zivra::cards
