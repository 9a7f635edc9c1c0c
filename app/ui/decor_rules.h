#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace zivra {

// Lightened toward white in the light theme, darkened toward black in the
// dark one; each amount capped at 1.
QColor shadeForTheme(const QColor &color, bool dark, double lightAmount = 0.1, double darkAmount = 0.1);

// The colour of the upgrade offer's pill shadow, before its alpha is set.
QColor pillShadowColour(bool powerSaving, const QColor &primary, bool dark);
// The shadow itself: that colour at alpha 30.
QColor pillShadow(bool powerSaving, const QColor &primary, bool dark);

// The three gradient colours of the plasma backdrop, at the stops 0, 0.3 and 1.3.
std::array<QColor, 3> plasmaColours(bool dark, const QColor &primary, std::optional<QColor> primaryContainer,
                                    const QColor &secondary, std::optional<QColor> tertiary);
QColor plasmaParticleColour(bool dark);
int plasmaParticleSize(bool dark);

// Where a point lies on a flat (Web Mercator) map of the given size whose
// centre shows the centre point; zoom as map services count it (256 pixels
// for the whole world at zoom 0).
QPointF mapScreenPoint(double latitude, double longitude, double centerLatitude, double centerLongitude, double zoom,
                       double width, double height);

// The plain map's zoom after `steps` zoom-button presses or wheel notches
// (negative: out), kept between 3 (a continent) and 20 (a street).
double mapZoomAfter(double zoom, double steps);

// For QML views.
class DecorRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QColor pillShadow(bool powerSaving, const QColor &primary, bool dark) const;
    // Absent colours are passed as undefined.
    Q_INVOKABLE QVariantList plasmaColours(bool dark, const QColor &primary, const QVariant &primaryContainer,
                                           const QColor &secondary, const QVariant &tertiary) const;
    Q_INVOKABLE QColor plasmaParticleColour(bool dark) const;
    Q_INVOKABLE int plasmaParticleSize(bool dark) const;
    Q_INVOKABLE QPointF mapScreenPoint(double latitude, double longitude, double centerLatitude,
                                       double centerLongitude, double zoom, double width, double height) const;
    Q_INVOKABLE double mapZoomAfter(double zoom, double steps) const;
};

} // namespace zivra
