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
    query.removeAllQueryItems(QStringLiteral("signature"));
    query.addQueryItem(QStringLiteral("signature"), QString::fromLatin1(QUrl::toPercentEncoding(signature)));
    link.setQuery(query);
    return link;
}

void openServiceItem(const LauncherEnvironment &env, const ServiceItem &item, bool fromSidebar)
{
    const auto barShowing = [&env] { return env.isMessageBarShowing && env.isMessageBarShowing(); };
    if (item.status == 2) {
        if (item.status_type == QStringLiteral("U") && !barShowing() && env.showMessageBar) {
            auto navigate = env.navigate;
            auto close = env.closeMessageBars;
            env.showMessageBar(QStringLiteral("Upgrade your account"), QStringLiteral("This feature require a bank account"),
                               QStringLiteral("Upgrade Now"), [navigate, close] {
                                   if (navigate)
                                       navigate(QStringLiteral("/app/profile/upgrade"), {}, false);
                                   if (close)
                                       close();
                               });
        }
        return;
    }
    const bool mayOpen = (env.hasAccounts && env.hasAccounts()) || item.status_type == QStringLiteral("U")
        || !(env.isAuthenticated && env.isAuthenticated());
    if (!mayOpen) {
        if (!barShowing() && env.showMessageBar)
            env.showMessageBar(QStringLiteral("Please wait.."), QStringLiteral("Until your account loaded!"), QString(), {});
        return;
    }
    if (env.closeMessageBars)
        env.closeMessageBars();
    if (item.app_version > env.buildNumber) {
        if (env.showInfoDialog)
            env.showInfoDialog(QStringLiteral("Please update the app to last version to use this service!"), QString());
        return;
    }
    const QString url = item.url.value_or(QString());
    switch (serviceLinkKind(url)) {
    case ServiceLinkKind::web:
        if (env.openExternalLink)
            env.openExternalLink(QUrl(url), true, {});
        break;
    case ServiceLinkKind::phone:
        if (env.openExternalLink)
            env.openExternalLink(QUrl(url), false, {});
        break;
    case ServiceLinkKind::otherApp: {
        const QUrl link = otherAppLink(url, env.userSignature ? env.userSignature() : QString());
        const QUrlQuery query(link);
        std::function<void()> onFailure;
        if (query.hasQueryItem(QStringLiteral("android")) && query.hasQueryItem(QStringLiteral("ios"))) {
            const QString title = localizedTitle(item, env.languageCode ? env.languageCode() : QStringLiteral("en"));
            auto info = env.showInfoDialog;
            auto translate = env.translate;
            onFailure = [info, translate, title] {
                if (!info)
                    return;
                const auto translated = [&translate](const QString &key) { return translate ? translate(key) : key; };
                // Looked up first: with the name in it the text is no key.
                QString text = translated(QStringLiteral("You do not have %s app installed in your device! do you want to install it now?"));
                info(text.replace(QStringLiteral("%s"), title), QStringLiteral("Yes"));
            };
        }
        if (env.openExternalLink)
            env.openExternalLink(link, false, onFailure);
        break;
    }
    case ServiceLinkKind::route:
        if (env.navigate)
            env.navigate(url, QVariant::fromValue(item), fromSidebar);
        if (env.setMenuIndex)
            env.setMenuIndex(int(item.id.value_or(0)));
        break;
    case ServiceLinkKind::none:
        qCDebug(lcHome) << "a service without a link it can open";
        break;
    }
}

void openAgentItem(const LauncherEnvironment &env, const ServiceItem &item, bool accountsLoaded)
{
    if (!accountsLoaded) {
        if (!(env.isMessageBarShowing && env.isMessageBarShowing()) && env.showMessageBar)
            env.showMessageBar(QStringLiteral("Please wait.."), QStringLiteral("Until your account loaded!"), QString(), {});
        return;
    }
    if (env.closeMessageBars)
        env.closeMessageBars();
    if (item.status == 2)
        return;
    if (item.app_version > env.buildNumber) {
        if (env.showInfoDialog)
            env.showInfoDialog(QStringLiteral("Please update the app to last version to use this service!"), QString());
        return;
    }
    const QString url = item.url.value_or(QString());
    switch (serviceLinkKind(url)) {
    case ServiceLinkKind::web:
        if (env.openExternalLink)
            env.openExternalLink(QUrl(url), true, {});
        break;
    case ServiceLinkKind::phone:
        if (env.openExternalLink)
            env.openExternalLink(QUrl(url), false, {});
        break;
    case ServiceLinkKind::route:
        if (env.navigate)
            env.navigate(url, QVariant::fromValue(item), false);
        break;
    case ServiceLinkKind::otherApp:
    case ServiceLinkKind::none:
        break;
    }
}

} // namespace zivra::home
