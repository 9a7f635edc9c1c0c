/*
 * Collects the route rows of one feature through chained calls. page() and notBuilt() create rows,
 * while add() and guard() only look among the rows that exist already, so a path has to be
 * declared before controllers or guards are attached to it.
 */
#include "route_rows.h"

#include <algorithm>

namespace zivra {

RouteRows &RouteRows::page(const QStringList &paths, const QUrl &page)
{
    // The QML type is taken from the file name: "OtpPage.qml" gives "OtpPage".
    QString name = page.fileName();
    if (name.endsWith(QLatin1String(".qml")))
        name.chop(4);
    for (const QString &path : paths)
        m_rows.append({path, page, name, {}, true, {}});
    return *this;
}

RouteRows &RouteRows::notBuilt(const QString &path, const QString &pageName)
{
    m_rows.append({path, QUrl(), pageName, {}, false, {}});
    return *this;
}

RouteRows &RouteRows::add(const QStringList &paths, const RouteController &controller, bool elsewhere)
{
    for (const QString &path : paths) {
        if (elsewhere) {
            m_additions.append({path, QUrl(), QString(), {controller}, true, {}});
            continue;
        }
        // A path without a row goes to the strays, so the mistake can be reported; declaring the
        // page afterwards does not move it back.
        auto row = std::find_if(m_rows.begin(), m_rows.end(), [&path](const RouteRow &r) { return r.path == path; });
        if (row != m_rows.end())
            row->controllers.append(controller);
        else
            m_strays.append({path, QUrl(), QString(), {controller}, true, {}});
    }
    return *this;
}

RouteRows &RouteRows::guard(const QStringList &paths, std::shared_ptr<state::RouteMiddleware> guard)
{
    // Paths without a row are passed over, and a second guard on a path replaces the first.
    for (RouteRow &row : m_rows) {
        if (paths.contains(row.path))
            row.guard = guard;
    }
    return *this;
}

QList<RouteRows> plannedRoutes()
{
    // Every feature serves its pages itself: no row waits for a page.
    return {};
}

} // namespace zivra
