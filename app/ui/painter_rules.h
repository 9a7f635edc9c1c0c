#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// One arc of the stories ring, in degrees clockwise from the top.
struct RingSegment {
    double startDegrees = 0; // on the drawing's clock: 270 is the top
    double sweepDegrees = 0;
    bool firstColour = false;
    bool operator==(const RingSegment &) const = default;
};

// n equal segments separated by 15-degree gaps; the first `unwatched` in
// the first colour.
QList<RingSegment> storyRingSegments(int segments, int unwatched);

// The source of a vector picture loaded from a web address: equal to
// another only with the same address and the same headers.
struct SvgNetworkSource {
    QUrl url;
    QMap<QString, QString> headers;
    bool operator==(const SvgNetworkSource &other) const;
    QString toString() const;
};

// The painters' numbers for QML views.
class PainterRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // [{ startDegrees, sweepDegrees, firstColour }]
    Q_INVOKABLE QVariantList storyRingSegments(int segments, int unwatched) const;
};

} // namespace zivra
