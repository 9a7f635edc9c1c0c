/*
 * Decides what a tap on a service does and hands the action to the ports. openServiceItem() checks
 * in turn the item's status, whether the accounts are there and the build number, then acts on the
 * kind serviceLinkKind() finds. openAgentItem() is a narrower variant with its own order of
 * checks. A check that fails ends the opening, in some cases with a bar or dialog.
 */
#include "service_launcher.h"

#include "home_logging.h"
#include "home_sections.h"

#include <QUrlQuery>

namespace zivra::home {

ServiceLinkKind serviceLinkKind(const QString &url)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return ServiceLinkKind::none;
    const QUrl parsed(text, QUrl::StrictMode);
    // A text that does not parse strictly counts as having no scheme, so it can still be a route
    // but never a web page, a call or the other app.
    const QString scheme = parsed.isValid() ? parsed.scheme().toLower() : QString();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return parsed.host().isEmpty() ? ServiceLinkKind::none : ServiceLinkKind::web;
    if (scheme == QLatin1String("tel"))
        return ServiceLinkKind::phone;
    if (scheme == QLatin1String("kivapp"))
        return ServiceLinkKind::otherApp;
    if (scheme.isEmpty() && text.startsWith(QLatin1String("/app")))
        return ServiceLinkKind::route;
    return ServiceLinkKind::none;
}

QUrl otherAppLink(const QString &url, const QString &signature)
{
    QUrl link(url);
    if (signature.isEmpty())
        return link;
    QUrlQuery query(link);
    // Without this, a link that already carries a signature would end up with two.
    query.removeAllQueryItems(QStringLiteral("signature"));
    // Encoded by hand so that "+", "&" and "=" stay part of the value: "a+b=" is sent as
    // "a%2Bb%3D".
    query.addQueryItem(QStringLiteral("signature"), QString::fromLatin1(QUrl::toPercentEncoding(signature)));
    link.setQuery(query);
    return link;
}

void openServiceItem(const LauncherPorts &ports, const LaunchState &state, const ServiceItem &item, bool fromSidebar)
{
    // Status 2 never opens the service. Only type "U" offers the upgrade, and only while no other
    // bar is showing.
    if (item.status == 2) {
        if (item.status_type == QStringLiteral("U") && !ports.bars.isShowing()) {
            // The button's callback runs later, so it holds the ports' objects themselves and not
            // the LauncherPorts struct, which may be gone by then.
            ServiceRoutes &routes = ports.routes;
            MessageBars &bars = ports.bars;
            bars.show(QStringLiteral("Upgrade your account"), QStringLiteral("This feature require a bank account"),
                      QStringLiteral("Upgrade Now"), [&routes, &bars] {
                          routes.open(QStringLiteral("/app/profile/upgrade"), {}, false);
                          bars.closeAll();
                      });
        }
        return;
    }
    // Only a signed-in customer without loaded accounts has to wait, and not for items of type
    // "U". Signed out, there are no accounts to wait for.
    const bool mayOpen = state.hasAccounts || item.status_type == QStringLiteral("U") || !ports.session.isAuthenticated();
    if (!mayOpen) {
        if (!ports.bars.isShowing())
            ports.bars.show(QStringLiteral("Please wait.."), QStringLiteral("Until your account loaded!"), QString(), {});
        return;
    }
    ports.bars.closeAll();
    // An item that asks for exactly this build's number opens: with build 120, 120 passes and 121
    // shows the dialog.
    if (item.app_version > ports.session.buildNumber()) {
        ports.dialogs.showInfo(QStringLiteral("Please update the app to last version to use this service!"), QString());
        return;
    }
    const QString url = item.url.value_or(QString());
    switch (serviceLinkKind(url)) {
    case ServiceLinkKind::web:
        ports.links.open(QUrl(url), true, {});
        break;
    case ServiceLinkKind::phone:
        ports.links.open(QUrl(url), false, {});
        break;
    case ServiceLinkKind::otherApp: {
        const QUrl link = otherAppLink(url, state.userSignature);
        const QUrlQuery query(link);
        std::function<void()> onFailure;
        // The install question needs both parameters in the link; with one or neither, onFailure
        // stays empty and a failure shows nothing.
        if (query.hasQueryItem(QStringLiteral("android")) && query.hasQueryItem(QStringLiteral("ios"))) {
            // Looked up first: with the name in it the text is no key.
            QString text = ports.locale.translate(
                QStringLiteral("You do not have %s app installed in your device! do you want to install it now?"));
            text.replace(QStringLiteral("%s"), localizedTitle(item, ports.locale.languageCode()));
            InfoDialogs &dialogs = ports.dialogs;
            // The text is captured by copy because the callback may run after this function has
            // returned.
            onFailure = [&dialogs, text] { dialogs.showInfo(text, QStringLiteral("Yes")); };
        }
        ports.links.open(link, false, onFailure);
        break;
    }
    case ServiceLinkKind::route:
        ports.routes.open(url, QVariant::fromValue(item), fromSidebar);
        // Set whether or not the tap came from the sidebar; an item without an id selects 0.
        ports.routes.setMenuIndex(int(item.id.value_or(0)));
        break;
    case ServiceLinkKind::none:
        qCDebug(lcHome) << "a service without a link it can open";
        break;
    }
}

void openAgentItem(const LauncherPorts &ports, const ServiceItem &item, bool accountsLoaded)
{
    // Unlike openServiceItem(), this waits for the accounts whatever the item's type or the
    // sign-in state.
    if (!accountsLoaded) {
        if (!ports.bars.isShowing())
            ports.bars.show(QStringLiteral("Please wait.."), QStringLiteral("Until your account loaded!"), QString(), {});
        return;
    }
    ports.bars.closeAll();
    // Checked after the bars are closed, so a tap on such an item still clears them.
    if (item.status == 2)
        return;
    if (item.app_version > ports.session.buildNumber()) {
        ports.dialogs.showInfo(QStringLiteral("Please update the app to last version to use this service!"), QString());
        return;
    }
    const QString url = item.url.value_or(QString());
    switch (serviceLinkKind(url)) {
    case ServiceLinkKind::web:
        ports.links.open(QUrl(url), true, {});
        break;
    case ServiceLinkKind::phone:
        ports.links.open(QUrl(url), false, {});
        break;
    case ServiceLinkKind::route:
        ports.routes.open(url, QVariant::fromValue(item), false);
        break;
    // Links to the other app are ignored here without a message.
    case ServiceLinkKind::otherApp:
    case ServiceLinkKind::none:
        break;
    }
}

} // namespace zivra::home
