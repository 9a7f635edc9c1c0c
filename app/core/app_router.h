// The application's route table: every named route, its page, the
// controllers its binding registers and its guard.
#pragma once

#include "state/route.h"

#include <QHash>
#include <QUrl>

namespace zivra {

class AppController;

// What the features have built: page components by page name and
// controller factories by type. A page not in it opens the placeholder page
// (titled with the route's path); a controller not in it is not bound.
struct PageCatalog
{
    QHash<QString, QUrl> pages;
    QHash<QByteArray, state::ControllerFactory> controllers;
    QUrl placeholder;
};

// The top-level entries: /app/landing, /app/location, /app, /app/auth,
// /app/privacy and /app/settings, with their children.
QList<state::RouteEntry> buildAppRoutes(AppController *controller, const PageCatalog &catalog);

} // namespace zivra
