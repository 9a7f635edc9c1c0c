// Which route is shown when a guarded route is asked for, and the reset of
// the selected menu entry when the home route comes back into view.
#pragma once

#include "state/route.h"
#include "state/router.h"

#include <QPointer>

namespace zivra {

class AppController;

struct GuardFlags
{
    bool privacyAccepted = false;
    bool landingPending = false;
    bool authenticated = false;
};

// The decision by exact route name; nothing means "show it".
std::optional<QString> guardRedirect(const QString &route, const GuardFlags &flags);

// A route as a log line may show it: the values of its query parameters
// with secret names masked, and card numbers wherever they stand.
QString maskedRoute(const QString &route);

class RouteGuard : public state::RouteMiddleware
{
public:
    explicit RouteGuard(AppController *controller);
    std::optional<QString> redirect(const QString &name) override;

private:
    QPointer<AppController> m_controller;
};

void resetHomeTabOnAppRoute(const QString &routeName, AppController *controller);

class AppRouteObserver : public state::RouteObserver
{
public:
    explicit AppRouteObserver(AppController *controller);
    void didPush(state::RouteRecord *route, state::RouteRecord *previous) override;
    void didPop(state::RouteRecord *popped, state::RouteRecord *uncovered) override;
    void didReplace(state::RouteRecord *route, state::RouteRecord *old) override;

private:
    QPointer<AppController> m_controller;
};

} // namespace zivra
