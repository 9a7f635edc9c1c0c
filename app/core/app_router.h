// The application's route table: every named route with its guard and
// layout flags; the features' route rows give each one its page and
// controllers.
#pragma once

#include "route_rows.h"
#include "state/route.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace zivra {

class AppController;

// What the features have registered: one table of route rows each.
struct PageCatalog
{
    QList<RouteRows> features;
    // Opened by a route whose feature declares it not built yet.
    QUrl placeholder;

    void add(RouteRows rows) { features.append(std::move(rows)); }
};

struct AppRoutes
{
    // The top-level entries: /app/landing, /app/location, /app, /app/auth,
    // /app/privacy and /app/settings, with their children.
    QList<state::RouteEntry> entries;
    // Rows that do not resolve: a page that does not exist, a path the
    // table does not have, a route served twice, a controller without a
    // type or a factory. Each such row opens the placeholder page.
    QStringList problems;
    // Routes of the table no feature has a row for (they open the
    // placeholder page too); in the whole application that is a fault.
    QStringList unserved;
};

AppRoutes buildAppRoutes(AppController *controller, const PageCatalog &catalog);

// True when a page's component can be found: a resource or a local file.
bool pageExists(const QUrl &page);

} // namespace zivra
