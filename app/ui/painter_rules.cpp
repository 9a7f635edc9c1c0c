/*
 * Computes the arcs of the stories ring and hands them to QML as maps; it also compares and prints
 * the network picture source.
 */
#include "painter_rules.h"

namespace zivra {

QList<RingSegment> storyRingSegments(int segments, int unwatched)
{
    QList<RingSegment> ring;
    if (segments <= 0)
        return ring;
    constexpr double gap = 15;
    // Four segments sweep 90 - 15 = 75 degrees each and start at 270, 0, 90 and 180. A single
    // segment closes the circle without a gap.
    const double sweep = segments == 1 ? 360 : 360.0 / segments - gap;
    for (int i = 0; i < segments; ++i) {
        double start = i * (gap + sweep) + 270;
        while (start >= 360)
            start -= 360;
        ring.append({start, sweep, i < unwatched});
    }
    return ring;
}

bool SvgNetworkSource::operator==(const SvgNetworkSource &other) const
{
    return url == other.url && headers == other.headers;
}

QString SvgNetworkSource::toString() const
{
    return QStringLiteral("MySvgNetworkLoader(") + url.toString() + QLatin1Char(')');
}

QVariantList PainterRules::storyRingSegments(int segments, int unwatched) const
{
    QVariantList list;
    // The zivra:: prefix is needed, as the member of the same name hides the free function.
    for (const RingSegment &segment : zivra::storyRingSegments(segments, unwatched))
        list.append(QVariantMap{{QStringLiteral("startDegrees"), segment.startDegrees},
                                {QStringLiteral("sweepDegrees"), segment.sweepDegrees},
                                {QStringLiteral("firstColour"), segment.firstColour}});
    return list;
}

} // namespace zivra
