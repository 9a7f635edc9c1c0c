/*
 * Puts the settings page and the home's shell state into the catalog and keeps the sidebar in step
 * with the rest of the application. The page rows hold factories that run later, when a route
 * needs its controller. registerShellControllers connects the sidebar to the menu index, the
 * sign-in state, the language and the router's stack, so the root's controller, registry and
 * router must exist by then. Controllers tied to a route are reached through the registry and
 * watched by weak pointers, as they can vanish between two signals.
 */
#include "app_shell_services.h"
#include "profile_pages.h"
#include "shell_adapters.h"

#include "navigation_sidebar_controller.h"
#include "payment_history_link.h"
#include "push_messages.h"
#include "settings_controller.h"
#include "shell_page_state.h"
#include "shared_callbacks.h"
#include "shell_logging.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_environment.h"
#include "app_session.h"
#include "app_theme.h"
#include "current_user.h"
#include "deployment_config.h"
#include "device_info.h"
#include "external_link.h"
#include "request_operations.h"
#include "session_store.h"

#include "app_context.h"
#include "app_controller.h"
#include "app_home_services.h"
#include "app_ports.h"
#include "home_controller.h"
#include "locale_strings.h"
#include "logout.h"
#include "popup_service.h"
#include "preferences.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

namespace zivra::shell {

namespace {
const QString kModule = QStringLiteral("qrc:/Zivra/Shell/");
QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

// The home's controller when its route made one; never made here.
home::HomeController *homeOf(state::ControllerRegistry *registry)
{
    // find() can build a bound controller that does not exist yet, as the ShellPageState lookup
    // below relies on, so creation is checked first. A cleared registry pointer ends here as well.
    if (!registry || !registry->isCreated("HomeController"))
        return nullptr;
    return registry->find<home::HomeController>();
}

SidebarPorts sidebarPorts(ShellAdapters &a)
{
    // One object serves several ports, and its position alone decides which port it fills. A port
    // added to the struct needs its argument at the same place here.
    return SidebarPorts{a, a, a, a, a, a, a, a, a, a, a.navigator(), AppPorts::instance().events};
}

SettingsPorts settingsPorts(ShellAdapters &a)
{
    AppPorts &ports = AppPorts::instance();
    return SettingsPorts{a, a, a, a, a, a, a, a, a, ports.secure, ports.popups, ports.events};
}

} // namespace

PushPorts appPushPorts(RootApp &root)
{
    ShellAdapters &adapters = ShellAdapters::of(root);
    return PushPorts{adapters, adapters};
}

QString translateKey(const QString &key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

QString languageCode()
{
    // Narrows the language to two codes: "ar" stays "ar", while "en", "fr" or no loaded strings
    // all give "en".
    return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar")
        ? QStringLiteral("ar")
        : QStringLiteral("en");
}

void addShellPages(RootApp &root, PageCatalog &catalog)
{
    addInboxAndProfilePages(root, catalog);
    RouteRows rows(QStringLiteral("shell"));
    rows.page(QStringLiteral("/app/settings"), page("SettingsPage"));
    // The factories below run after this function has returned, so they copy this pointer; the
    // adapters must outlive them.
    ShellAdapters *adapters = &ShellAdapters::of(root);
    rows.bind<SettingsController>(QStringLiteral("/app/settings"),
                                  [adapters] { return new SettingsController(settingsPorts(*adapters)); });
    // The shell's state of the home page lives on the home's route.
    rows.alsoOn<ShellPageState>(QStringLiteral("/app"), [adapters] {
        return new ShellPageState(ShellPagePorts{*adapters, AppPorts::instance().clock, AppPorts::instance().events});
    });
    catalog.add(std::move(rows));
}

void registerShellControllers(RootApp &root)
{
    ShellAdapters &adapters = ShellAdapters::of(root);
    auto *sidebar = new NavigationSidebarController(sidebarPorts(adapters));
    QPointer<AppContext> context(root.context());
    // expandedChanged reports later changes only, so the starting state is copied once by hand: an
    // expanded sidebar sets collapsed to false.
    if (context)
        context->setSidebarCollapsed(!sidebar->expanded());
    QObject::connect(sidebar, &NavigationSidebarController::expandedChanged, sidebar, [context, sidebar] {
        if (context)
            context->setSidebarCollapsed(!sidebar->expanded());
    });
    QPointer<NavigationSidebarController> guard(sidebar);
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    AppController *app = root.controller();
    QObject::connect(app, &AppController::menuIndexChanged, sidebar, rebuild);
    QObject::connect(app, &AppController::authenticatedChanged, sidebar, rebuild);
    // Connected by name, so renaming either the signal or the slot still compiles and fails only
    // at run time.
    QObject::connect(LocaleStrings::notifier(), SIGNAL(currentChanged()), sidebar, SLOT(rebuild()));
    // The home's controller comes and goes with its route: follow the one
    // there is (its loads and replies).
    auto watched = std::make_shared<QPointer<home::HomeController>>();
    QPointer<state::ControllerRegistry> registry(root.registry());
    ShellAdapters *shared = &adapters;
    // Acts only on a home controller it has not seen yet; further signals return early while the
    // same one lives. When that one is destroyed the QPointer in watched becomes null, so the next
    // home is followed even if it is allocated at the same address.
    const auto follow = [guard, watched, registry, shared] {
        home::HomeController *home = homeOf(registry);
        if (!guard || !home || watched->data() == home)
            return;
        *watched = home;
        // Nothing waits for the result, and each new home controller schedules the registration
        // again.
        QCoro::connect(schedulePushRegistration(*shared, AppPorts::instance().clock), qApp, [] {});
        // With the sidebar as receiver, Qt drops these connections when either side is destroyed,
        // which is why guard is used unchecked inside.
        QObject::connect(home, &home::HomeController::loadingChanged, guard, [guard] { guard->rebuild(); });
        QObject::connect(home, &home::HomeController::homeDataChanged, guard, [guard] { guard->rebuild(); });
        // Signals sent before the connections were made are lost, so what the home already holds
        // is taken in now.
        guard->rebuild();
    };
    QObject::connect(app, &AppController::menuIndexChanged, sidebar, follow);
    QObject::connect(root.router(), &state::Router::stackChanged, sidebar, follow);
    QPointer<state::Router> routes(root.router());
    QObject::connect(root.router(), &state::Router::stackChanged, sidebar, [guard, routes] {
        if (guard && routes)
            guard->followRoute(routes->currentName());
    });
    // The first page's state starts with its page (and goes with it).
    QPointer<state::Router> router(root.router());
    QObject::connect(root.router(), &state::Router::stackChanged, sidebar, [router, registry] {
        if (!router || !registry || registry->isCreated("ShellPageState"))
            return;
        // The whole stack is searched, not just its top: "/app" may lie beneath another page, such
        // as "/app/settings".
        for (QObject *record : router->recordObjects()) {
            if (record->property("name").toString() == QLatin1String("/app")) {
                // The result is dropped on purpose: the lookup makes the registry build the state
                // with the factory bound in addShellPages.
                registry->find<ShellPageState>();
                return;
            }
        }
    });
    root.registry()->put(sidebar, {}, true);

    // The failed accounts fetch's "Try again": one forced home load.
    appAccounts().onRetry = [registry] { retryAccountsLoad(homeOf(registry)); };
}

QUrl sidebarUrl() { return page("NavigationSidebar"); }

} // namespace zivra::shell
