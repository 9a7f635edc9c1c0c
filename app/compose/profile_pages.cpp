/*
 * Fills one set of route rows with the inbox, mail and profile pages, binds a controller factory
 * to each route and hands the whole set to the catalog. The factories wire their controllers to
 * two shared sources, the shell adapters of this root and the application's ports. They keep
 * pointers to both, while the home's tabs and the router's current page are read only when a
 * factory runs.
 */
#include "profile_pages.h"
#include "shell_adapters.h"

#include "devices_controller.h"
#include "inbox_controller.h"
#include "mail_controller.h"
#include "password_edit_controller.h"
#include "profile_controller.h"
#include "profile_menu_controller.h"

#include "app_ports.h"
#include "home_controller.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

namespace zivra::shell {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Shell/") + QLatin1String(name) + QStringLiteral(".qml"));
}

// The home's boxes as tabs, in the order the home keeps them.
QList<NotificationCount> inboxTabs(home::HomeController *home)
{
    // Without a home the inbox starts with no tabs.
    return home ? home->notificationItems() : QList<NotificationCount>();
}

} // namespace

void addInboxAndProfilePages(RootApp &root, PageCatalog &catalog)
{
    RouteRows rows(QStringLiteral("shell"));
    rows.page(QStringLiteral("/app/profile/notifications"), page("InboxPage"));
    rows.page(QStringLiteral("/app/profile/notifications/create_details_mail"), page("MailPage"));
    rows.page(QStringLiteral("/app/profile"), page("ProfileMenuPage"));
    rows.page(QStringLiteral("/app/profile/devices"), page("DevicesPage"));
    rows.page(QStringLiteral("/app/profile/edit"), page("ProfilePage"));
    rows.page(QStringLiteral("/app/profile/passwordChange"), page("PasswordEditPage"));

    // The factories below capture plain pointers, so the adapters, which belong to the root's
    // controller, must still exist whenever a factory runs.
    ShellAdapters *a = &ShellAdapters::of(root);
    AppPorts *app = &AppPorts::instance();
    rows.bind<InboxController>(QStringLiteral("/app/profile/notifications"), [a, app] {
        // One adapters object fills most places because it implements many of the port interfaces;
        // the position in the braces decides which port it serves, so the order matters.
        return new InboxController(inboxTabs(a->home()),
                                   InboxPorts{*a, *a, *a, *a, *a, app->popups, *a, app->clock, *a, app->events});
    });
    rows.bind<MailController>(QStringLiteral("/app/profile/notifications/create_details_mail"), [a, app] {
        // The router exists once the route table is built: it is looked up
        // when the page opens.
        state::Router *router = a->router();
        // The argument is the one the mail page was pushed with; no router or no current page
        // gives a null one.
        const QVariant argument = router && router->current() ? router->current()->argument() : QVariant();
        return new MailController(argument, MailPorts{*a, app->popups, a->navigator(), *a, app->events});
    });
    rows.bind<ProfileMenuController>(QStringLiteral("/app/profile"), [a, app] {
        return new ProfileMenuController(ProfileMenuPorts{*a, *a, a->navigator(), *a, *a, app->events});
    });
    rows.bind<DevicesController>(QStringLiteral("/app/profile/devices"), [a, app] {
        return new DevicesController(DevicesPorts{*a, *a, app->popups, *a, app->events});
    });
    rows.bind<ProfileController>(QStringLiteral("/app/profile/edit"), [a, app] {
        return new ProfileController(ProfilePorts{*a, *a, *a, app->events});
    });
    rows.bind<PasswordEditController>(QStringLiteral("/app/profile/passwordChange"), [a, app] {
        return new PasswordEditController(PasswordEditPorts{*a, app->popups, a->navigator(), *a, app->events});
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::shell
