// The gold views' layout numbers, for QML; the rules are gold_display's.
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static double servicesSpacing(double windowWidth, int count);
    // The row's width: its items and gaps, at most the room there is.
    Q_INVOKABLE static double servicesWidth(double room, int count, double itemWidth, double spacing);
    Q_INVOKABLE static double levelsItemSide(double windowWidth, int count, bool isBadge);
    // The score plot's height: 300 on a window wider than 700, else 175.
    Q_INVOKABLE static double scorePlotHeight(double windowWidth);
    // The karat name's sweep on the cards' gold gradient, every colour
    // legible on both its ends.
    Q_INVOKABLE static QVariantList karatSweep(bool darkScheme);
    // An ink made legible for text on both ends of the gold gradient.
    Q_INVOKABLE static QColor legibleOnGold(const QColor &ink);
    // The gold cards' gradient, its two ends.
    static QList<QColor> cardGradient();
};

} // namespace zivra::gold
