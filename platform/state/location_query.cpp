/*
 * Reads the part of a location after its first "?" into decoded values; without one the map is
 * empty, and a repeated key keeps its last value.
 */
#include "state/location_query.h"

#include <QUrlQuery>

namespace state {

QVariantMap locationQuery(const QString &location)
{
    QVariantMap values;
    const qsizetype queryAt = location.indexOf(QLatin1Char('?'));
    if (queryAt < 0)
        return values;
    const QUrlQuery query(location.mid(queryAt + 1));
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        values.insert(item.first, item.second);
    return values;
}

} // namespace state
