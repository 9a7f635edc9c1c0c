#pragma once

// The card pages' layout numbers by window size.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

// The window minus twice the desktop side padding minus 48.
double cardFaceWidth(double windowWidth);
// 150 on the desktop layout, else the width of a page at the 17:9 ratio.
double cardCarouselHeight(double width, double height);
// Share of the carousel one card takes: 0.98 on the desktop layout, else 0.9.
double cardViewportFraction(double width, double height);

class CardLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double faceWidth(double windowWidth) const { return cardFaceWidth(windowWidth); }
    Q_INVOKABLE double carouselHeight(double width, double height) const { return cardCarouselHeight(width, height); }
    Q_INVOKABLE double viewportFraction(double width, double height) const { return cardViewportFraction(width, height); }
};

} // namespace zivra::cards
