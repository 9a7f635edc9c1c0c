// A tree of route entries flattened into full paths with inherited guards,
// and the matching of a location against it.
#pragma once

#include "state/route.h"

#include <QStringList>

namespace state {

struct FlatRoute
{
    QString path;      // full pattern, e.g. "/app/gold/level/:account"
    QStringList segments;
    const RouteEntry *entry = nullptr;
    // Own guard first, then the parents', nearest first.
    QList<std::shared_ptr<RouteMiddleware>> guards;
};

struct RouteMatch
{
    const FlatRoute *route = nullptr;
    QString name;        // the location as requested
    QVariantMap params;  // path parameters by name
    QVariantMap query;   // query parameters
};

class RouteTable
{
public:
    RouteTable() = default;
    explicit RouteTable(QList<RouteEntry> roots);

    const QList<FlatRoute> &routes() const { return m_flat; }
    const FlatRoute *find(const QString &pattern) const;
    // The best route for a location: static segments beat parameters at the
    // first position where candidates differ.
    std::optional<RouteMatch> match(const QString &location) const;

private:
    void flatten(const RouteEntry &entry, const QString &parentPath,
                 const QList<std::shared_ptr<RouteMiddleware>> &parentGuards);

    // Owns the entries so the flat list can point into it.
    std::shared_ptr<QList<RouteEntry>> m_roots;
    QList<FlatRoute> m_flat;
};

} // namespace state
