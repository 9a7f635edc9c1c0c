/*
 * Flattens the route tree once at construction, then matches locations against the flat list
 * segment by segment. A match picks the most specific route that fits and reads the path
 * parameters and the query from the location. Empty segments are dropped, so "/a//b/" matches the
 * same routes as "/a/b".
 */
#include "state/route_table.h"

#include "state/location_query.h"


namespace state {

static QStringList splitPath(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Puts exactly one slash at the seam: "/app" with "gold" and "/app/" with "/gold" both give
// "/app/gold". A child that is empty or "/" takes its parent's path.
static QString joinPath(const QString &parent, const QString &child)
{
    if (parent.isEmpty())
        return child;
    if (child.isEmpty() || child == QLatin1String("/"))
        return parent;
    QString joined = parent;
    if (!joined.endsWith(QLatin1Char('/')) && !child.startsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    if (joined.endsWith(QLatin1Char('/')) && child.startsWith(QLatin1Char('/')))
        joined.chop(1);
    return joined + child;
}

RouteTable::RouteTable(QList<RouteEntry> roots)
    : m_roots(std::make_shared<QList<RouteEntry>>(std::move(roots)))
{
    for (const RouteEntry &entry : std::as_const(*m_roots))
        flatten(entry, QString(), {});
}

void RouteTable::flatten(const RouteEntry &entry, const QString &parentPath,
                         const QList<std::shared_ptr<RouteMiddleware>> &parentGuards)
{
    FlatRoute flat;
    flat.path = joinPath(parentPath, entry.path);
    flat.segments = splitPath(flat.path);
    // Points into m_roots, which copies of the table share, so the list must not change after
    // flattening.
    flat.entry = &entry;
    if (entry.guard)
        flat.guards.append(entry.guard);
    flat.guards.append(parentGuards);
    // Parents are added before their children, so where both have the same path the parent is met
    // first and wins.
    m_flat.append(flat);
    const auto guards = flat.guards;
    const QString path = flat.path;
    for (const RouteEntry &child : entry.children)
        flatten(child, path, guards);
}

const FlatRoute *RouteTable::find(const QString &pattern) const
{
    for (const FlatRoute &route : m_flat) {
        if (route.path == pattern)
            return &route;
    }
    return nullptr;
}

std::optional<RouteMatch> RouteTable::match(const QString &location) const
{
    const qsizetype queryAt = location.indexOf(QLatin1Char('?'));
    const QString path = queryAt < 0 ? location : location.left(queryAt);
    const QStringList segments = splitPath(path);

    const FlatRoute *best = nullptr;
    for (const FlatRoute &route : m_flat) {
        // Equal lengths also keep the at() calls below in range.
        if (route.segments.size() != segments.size())
            continue;
        bool fits = true;
        for (qsizetype i = 0; i < segments.size() && fits; ++i) {
            const QString &want = route.segments.at(i);
            // Fixed segments are compared as written, with case and before percent-decoding.
            fits = want.startsWith(QLatin1Char(':')) || want == segments.at(i);
        }
        if (!fits)
            continue;
        if (!best) {
            best = &route;
            continue;
        }
        // At the first position where the two differ in kind, a fixed
        // segment wins over a parameter.
        for (qsizetype i = 0; i < segments.size(); ++i) {
            // For "/a/b/c", "/a/b/:y" beats "/a/:x/c": the second segment decides and the third is
            // not looked at. Routes that are alike in every position leave the earlier one in
            // place.
            const bool mineParam = route.segments.at(i).startsWith(QLatin1Char(':'));
            const bool bestParam = best->segments.at(i).startsWith(QLatin1Char(':'));
            if (mineParam != bestParam) {
                if (!mineParam)
                    best = &route;
                break;
            }
        }
    }
    if (!best)
        return std::nullopt;

    RouteMatch match;
    match.route = best;
    match.name = location;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &want = best->segments.at(i);
        // Decoded only after the split, so "x%2Fy" stays one segment and arrives as "x/y".
        if (want.startsWith(QLatin1Char(':')))
            match.params.insert(want.mid(1), QUrl::fromPercentEncoding(segments.at(i).toUtf8()));
    }
    if (queryAt >= 0)
        match.query = locationQuery(location);
    return match;
}

} // namespace state
