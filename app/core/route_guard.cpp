/*
 * Decides which route opens in place of the one asked for, and puts the home menu back on its
 * first entry when the home route comes into view. RouteGuard reads three flags from the
 * AppController and passes them to guardRedirect, which depends on nothing but the name and those
 * flags. AppRouteObserver takes the route that is now in view and hands its name to
 * resetHomeTabOnAppRoute. Both classes hold the controller through a QPointer, so they must cope
 * with a null one.
 */
#include "route_guard.h"

#include "app_controller.h"
#include "api_log.h"
#include "core_logging.h"

#include <QUrl>

namespace zivra {

// The order of the tests is the rule: privacy comes before everything, then the landing page, the
// sign-in pages and the rest. A target must settle under the same flags, or redirects would
// circle. With privacy accepted, landing pending and nobody signed in, "/app/gift" gives
// "/app/auth", that gives "/app/landing", and that one is shown.
std::optional<QString> guardRedirect(const QString &route, const GuardFlags &flags)
{
    static const QString privacy = QStringLiteral("/app/privacy");
    static const QString landing = QStringLiteral("/app/landing");
    static const QString home = QStringLiteral("/app");
    static const QStringList signInPages = {
        QStringLiteral("/app/auth"), QStringLiteral("/app/auth/register"), QStringLiteral("/app/auth/guest"),
        QStringLiteral("/app/auth/otp"), QStringLiteral("/app/auth/recovery"),
    };

    if (!flags.privacyAccepted)
        return route == privacy ? std::nullopt : std::optional<QString>(privacy);
    if (route == landing)
        return flags.landingPending ? std::nullopt : std::optional<QString>(home);
    if (signInPages.contains(route)) {
        if (flags.authenticated)
            return home;
        if (flags.landingPending)
            return landing;
        return std::nullopt;
    }
    // This name is never shown itself; it stands for "/app/gift" once signed in.
    if (route == QLatin1String("/app/transfer/gifts_tabs_screen"))
        return flags.authenticated ? QStringLiteral("/app/gift") : QStringLiteral("/app/auth");
    if (route != home)
        return flags.authenticated ? std::nullopt : std::optional<QString>(QStringLiteral("/app/auth"));
    // Home needs no sign-in here; only a pending landing page diverts it.
    return flags.landingPending ? std::optional<QString>(landing) : std::nullopt;
}

QString maskedRoute(const QString &route)
{
    return maskUrl(QUrl(route, QUrl::TolerantMode));
}

RouteGuard::RouteGuard(AppController *controller)
    : m_controller(controller)
{
}

std::optional<QString> RouteGuard::redirect(const QString &name)
{
    // Without a controller the flags stay false, so every route but the privacy page leads to the
    // privacy page.
    GuardFlags flags;
    if (m_controller) {
        flags.privacyAccepted = m_controller->privacyAccepted();
        flags.landingPending = m_controller->landingPending();
        flags.authenticated = m_controller->isAuthenticated();
    }
    // Masked by the one list of secret names, card numbers wherever they are.
    qCDebug(lcGuard).noquote() << "redirect >>> route: " + maskedRoute(name) + " - is authenticated:"
                                  + (flags.authenticated ? QStringLiteral("true") : QStringLiteral("false"));
    return guardRedirect(name, flags);
}

void resetHomeTabOnAppRoute(const QString &routeName, AppController *controller)
{
    // An index of -1 is left alone, while 3, for example, becomes 0.
    if (controller && routeName == QLatin1String("/app") && controller->menuIndex() != -1)
        controller->setMenuIndex(0);
}

AppRouteObserver::AppRouteObserver(AppController *controller)
    : m_controller(controller)
{
}

void AppRouteObserver::didPush(state::RouteRecord *route, state::RouteRecord *)
{
    if (route)
        resetHomeTabOnAppRoute(route->name(), m_controller);
}

void AppRouteObserver::didPop(state::RouteRecord *popped, state::RouteRecord *uncovered)
{
    // After a pop the route in view is the uncovered one, so its name counts and not the popped
    // one's.
    if (popped && uncovered)
        resetHomeTabOnAppRoute(uncovered->name(), m_controller);
}

void AppRouteObserver::didReplace(state::RouteRecord *route, state::RouteRecord *)
{
    if (route)
        resetHomeTabOnAppRoute(route->name(), m_controller);
}

} // namespace zivra
