// The query parameters of a location ("/a?b=c"), decoded as a route's are:
// what a page reads back from the location it was opened with.
#pragma once

#include <QString>
#include <QVariantMap>

namespace state {

QVariantMap locationQuery(const QString &location);

} // namespace state
