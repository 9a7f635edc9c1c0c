#pragma once

// The scanner camera's live picture: the controller keeps the latest
// picture, the preview draws it over its whole area, cut to fit.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CameraPicture : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the scanner")

public:
    using QObject::QObject;

    QImage image() const { return m_image; }
    void show(const QImage &image);
    void clear();

Q_SIGNALS:
    void changed();

private:
    QImage m_image;
};

class CameraPreview : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zivra::cards::CameraPicture *picture READ picture WRITE setPicture NOTIFY pictureChanged FINAL)

public:
    explicit CameraPreview(QQuickItem *parent = nullptr);

    CameraPicture *picture() const { return m_picture; }
    void setPicture(CameraPicture *picture);

Q_SIGNALS:
    void pictureChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<CameraPicture> m_picture;
    QMetaObject::Connection m_changed;
    bool m_newImage = false;
};

// The part of a picture that fills an area without stretching it: all of
// one side, the middle of the other, in the area's proportions. Empty for
// an empty picture or area.
QRectF coverSource(const QSizeF &picture, const QSizeF &area);

} // namespace zivra::cards
