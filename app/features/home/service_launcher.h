// Opening a service item: the upgrade and "please wait" bars, the version
// gate, then by the parsed link: the in-app browser for web pages, the
// launcher for "tel:" and the bank's other app, or one of the app's routes.
#pragma once

#include "home_services.h"
#include "service_item.h"

#include <QUrl>
#include <QVariant>

#include <functional>

namespace zivra::home {

enum class ServiceLinkKind { none, web, phone, otherApp, route };

// By the link's scheme only: http and https are web pages, "tel" a phone
// call, "kivapp" the other app, a path below "/app" a route; any other
// scheme (file, javascript, ...) opens nothing.
ServiceLinkKind serviceLinkKind(const QString &url);

// The other app's link with the customer's "signature" set (replacing one
// the link carries); without a signature the link is unchanged.
QUrl otherAppLink(const QString &url, const QString &signature);

// The session and the build, asked each time a service opens.
class LaunchSession
{
public:
    virtual ~LaunchSession() = default;
    // False before a sign-in and after a sign-out.
    virtual bool isAuthenticated() const = 0;
    // This build's number: a service that asks for a higher one needs an update.
    virtual int buildNumber() const = 0;
};

// A dialog with one button, not awaited.
class InfoDialogs
{
public:
    virtual ~InfoDialogs() = default;
    // `buttonText` "" keeps the dialog's own close text.
    virtual void showInfo(QString message, QString buttonText) = 0;
};

// Links that leave the app's pages: web pages, phone calls, the other app.
class ExternalLinks
{
public:
    virtual ~ExternalLinks() = default;
    // In the in-app browser when asked; `onFailure` runs when nothing could
    // open the link (an empty one: a failure shows nothing).
    virtual void open(QUrl link, bool inAppBrowser, std::function<void()> onFailure) = 0;
};

// The app's own pages as a service opens them.
class ServiceRoutes
{
public:
    virtual ~ServiceRoutes() = default;
    // Pushed; from the sidebar the first page with this one on top (nothing
    // when it is the page shown).
    virtual void open(QString route, QVariant argument, bool fromSidebar) = 0;
    // The sidebar's selected entry (-1 for none).
    virtual void setMenuIndex(int index) = 0;
};

// The launcher's ports. Compose owns them; they outlive every opening.
struct LauncherPorts
{
    LaunchSession &session;
    HomeLocale &locale;
    MessageBars &bars;
    InfoDialogs &dialogs;
    ExternalLinks &links;
    ServiceRoutes &routes;
};

// `state`: the accounts and signature of the home that opens it.
void openServiceItem(const LauncherPorts &ports, const LaunchState &state, const ServiceItem &item,
                     bool fromSidebar = false);
// The agent page's own opener: no upgrade prompt, no other app, no sidebar.
void openAgentItem(const LauncherPorts &ports, const ServiceItem &item, bool accountsLoaded);

} // namespace zivra::home
