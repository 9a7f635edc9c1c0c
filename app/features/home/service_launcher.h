// Opening a service item: the upgrade and "please wait" bars, the version
// gate, then by the parsed link: the in-app browser for web pages, the
// launcher for "tel:" and the bank's other app, or one of the app's routes.
#pragma once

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

struct LauncherEnvironment
{
    int buildNumber = 1;
    std::function<bool()> isAuthenticated;
    std::function<bool()> hasAccounts;
    std::function<QString()> userSignature;
    std::function<QString()> languageCode;
    std::function<QString(QString key)> translate;
    std::function<bool()> isMessageBarShowing;
    std::function<void()> closeMessageBars;
    // title, message, action text (may be empty), action
    std::function<void(QString, QString, QString, std::function<void()>)> showMessageBar;
    std::function<void(QString message, QString buttonText)> showInfoDialog;
    // link, in the in-app browser; failure: the action (may be empty)
    std::function<void(QUrl, bool inAppBrowser, std::function<void()> onFailure)> openExternalLink;
    // push, or in sidebar mode the first page with this one on top
    std::function<void(QString route, QVariant argument, bool fromSidebar)> navigate;
    std::function<void(int)> setMenuIndex;
};

void openServiceItem(const LauncherEnvironment &env, const ServiceItem &item, bool fromSidebar = false);
// The agent page's own opener: no upgrade prompt, no other app, no sidebar.
void openAgentItem(const LauncherEnvironment &env, const ServiceItem &item, bool accountsLoaded);

} // namespace zivra::home
