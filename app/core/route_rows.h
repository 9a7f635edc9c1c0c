// A feature's route rows: for each route of the application's table that the
// feature serves, its page and the controllers the route's binding makes.
// The table (app_router.cpp) gives the paths, guards and layout flags; the
// rows give what opens there, and the router checks that each one resolves.
#pragma once

#include "state/registry.h"
#include "state/route.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <type_traits>
#include <utility>

namespace zivra {

// One controller a route binds: the registry key pages and lookups name it
// by, its tag, and how it is made.
struct RouteController
{
    QByteArray type;
    state::ControllerFactory make;
    QString tag;
};

// A controller under its class's own registry key, so the row cannot
// misname it; `make` returns a T *.
template<class T, class Make>
RouteController routeController(Make make, QString tag = {})
{
    static_assert(std::is_convertible_v<std::invoke_result_t<Make &>, T *>, "the factory must make the named class");
    return {state::ControllerRegistry::typeKey<T>(), state::ControllerFactory(std::move(make)), std::move(tag)};
}

// A class that serves several routes, each under its own registry key.
template<class T, class Make>
RouteController routeControllerAs(QByteArray type, Make make, QString tag = {})
{
    static_assert(std::is_convertible_v<std::invoke_result_t<Make &>, T *>, "the factory must make the named class");
    return {std::move(type), state::ControllerFactory(std::move(make)), std::move(tag)};
}

struct RouteRow
{
    QString path;                       // in full, as the table names it: "/app/auth/otp"
    QUrl page;                          // the page's component; empty while it is not built
    QString pageName;                   // the page's QML type
    QList<RouteController> controllers; // made in this order; the last is the page's own
    bool built = true;
    // The feature's own guard, before the table's: it may open a location
    // under another name (a card's number under the card's key).
    std::shared_ptr<state::RouteMiddleware> guard;
};

// One feature's rows. The feature declares them, compose hands them to the
// router through the page catalog.
class RouteRows
{
public:
    explicit RouteRows(QString feature) : m_feature(std::move(feature)) {}

    // Built routes: their page's component.
    RouteRows &page(const QStringList &paths, const QUrl &page);
    RouteRows &page(const QString &path, const QUrl &page) { return this->page(QStringList{path}, page); }
    // A route whose page is not built yet: it opens the "coming soon" page.
    RouteRows &notBuilt(const QString &path, const QString &pageName);

    // A controller of routes this feature declares, under its class's
    // registry key; `make` returns a T *. Made in the order bound: the last
    // is the page's own.
    template<class T, class Make>
    RouteRows &bind(const QStringList &paths, Make make, const QString &tag = {})
    {
        return add(paths, routeController<T>(std::move(make), tag), false);
    }
    template<class T, class Make>
    RouteRows &bind(const QString &path, Make make, const QString &tag = {})
    {
        return bind<T>(QStringList{path}, std::move(make), tag);
    }
    // The same under a key of its own (a class that serves several routes).
    template<class T, class Make>
    RouteRows &bindAs(const QString &path, QByteArray type, Make make, const QString &tag = {})
    {
        return add({path}, routeControllerAs<T>(std::move(type), std::move(make), tag), false);
    }
    // A guard of the feature's own on routes it declares, run before the
    // table's.
    RouteRows &guard(const QStringList &paths, std::shared_ptr<state::RouteMiddleware> guard);

    // A controller this feature adds to a route another feature serves; it
    // is made before that route's own controllers.
    template<class T, class Make>
    RouteRows &alsoOn(const QString &path, Make make, const QString &tag = {})
    {
        return add({path}, routeController<T>(std::move(make), tag), true);
    }

    const QString &feature() const { return m_feature; }
    const QList<RouteRow> &rows() const { return m_rows; }
    // Controllers added to other features' routes (path and controllers only).
    const QList<RouteRow> &additions() const { return m_additions; }
    // Controllers bound to a path this feature never declared.
    const QList<RouteRow> &strays() const { return m_strays; }

private:
    RouteRows &add(const QStringList &paths, const RouteController &controller, bool elsewhere);

    QString m_feature;
    QList<RouteRow> m_rows;
    QList<RouteRow> m_additions;
    QList<RouteRow> m_strays;
};

// The routes of the features still to be built (bills, remittances, the
// gold charts, cards, loans), each declared by its feature's name: all open the
// "coming soon" page. A feature that lands replaces its table here by its own.
QList<RouteRows> plannedRoutes();

} // namespace zivra
