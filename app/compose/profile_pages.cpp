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
QList<NotificationCount> inboxTabs(HomeController *home)
{
    return home ? home->notificationItems() : QList<NotificationCount>();
}

} // namespace

void addInboxAndProfilePages(RootApp &root, PageCatalog &catalog)
{
    for (const char *name : {"InboxPage", "MailPage", "ProfileMenuPage", "DevicesPage", "ProfilePage", "PasswordEditPage"})
        catalog.pages.insert(QString::fromLatin1(name), page(name));

    ShellAdapters *a = &ShellAdapters::of(root);
    AppPorts *app = &AppPorts::instance();
    catalog.controllers.insert("InboxController", [a, app] {
        return new InboxController(inboxTabs(a->home()),
                                   InboxPorts{*a, *a, *a, *a, *a, app->popups, *a, app->clock, *a});
    });
    catalog.controllers.insert("MailController", [a, app] {
        // The router exists once the route table is built: it is looked up
        // when the page opens.
        state::Router *router = a->router();
        const QVariant argument = router && router->current() ? router->current()->argument() : QVariant();
        return new MailController(argument, MailPorts{*a, app->popups, a->navigator(), *a});
    });
    catalog.controllers.insert("ProfileMenuController", [a] {
        return new ProfileMenuController(ProfileMenuPorts{*a, *a, a->navigator(), *a, *a});
    });
    catalog.controllers.insert("DevicesController", [a, app] {
        return new DevicesController(DevicesPorts{*a, *a, app->popups, *a});
    });
    catalog.controllers.insert("ProfileController", [a] { return new ProfileController(ProfilePorts{*a, *a, *a}); });
    catalog.controllers.insert("PasswordEditController", [a, app] {
        return new PasswordEditController(PasswordEditPorts{*a, app->popups, a->navigator(), *a});
    });
}

} // namespace zivra::shell
