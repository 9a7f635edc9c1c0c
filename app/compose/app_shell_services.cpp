#include "app_shell_services.h"
#include "profile_pages.h"

#include "navigation_sidebar_controller.h"
#include "payment_history_link.h"
#include "push_messages.h"
#include "settings_controller.h"
#include "shell_page_state.h"
#include "shared_callbacks.h"
#include "shell_logging.h"

#include "accounts_cache.h"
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

// A free coroutine with its arguments by value: a capturing lambda's frame
// reads its captures from the closure, which the settings page may have let
// go while the write is awaited.
QCoro::Task<> storePowerSaving(QPointer<AppController> app, bool enabled)
{
    co_await secureWrite(QStringLiteral("allow_power_saving"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    if (app)
        app->setAllowPowerSaving(enabled);
}

// The home's controller when its route made one; never made here.
HomeController *homeOf(state::ControllerRegistry *registry)
{
    if (!registry || !registry->isCreated("HomeController"))
        return nullptr;
    return registry->find<HomeController>();
}

// The session's cached profile decides; the last home reply's while none
// is cached yet.
bool isNonCustomer(HomeController *home)
{
    std::optional<UserProfile> profile = cachedUserProfile();
    if (!profile && home && home->homeData())
        profile = home->homeData()->response.userProfile;
    if (!profile || !profile->roles)
        return false;
    return !profile->roles->contains(QStringLiteral("Customer"));
}

QString assetsDir()
{
    AppContext *context = AppContext::instance();
    return context ? QFileInfo(context->assetUrl(QStringLiteral("packages")).toLocalFile()).path() : QString();
}

// This device's record as the server keeps it; none when the request failed.
QCoro::Task<std::optional<DeviceInfo>> loadPushSetting()
{
    const DeviceInfo device = co_await getDeviceInfo();
    const QString key = device.deviceKey.value_or(QString());
    if (key.isEmpty())
        co_return std::nullopt;
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    const http::Response reply =
        co_await apiRequest(QStringLiteral("mobileClient/") + QString::fromLatin1(QUrl::toPercentEncoding(key)), options);
    const ApiResponse response = ApiResponse::parse(reply.dataText());
    if (!response.data)
        co_return std::nullopt;
    co_return DeviceInfo::fromJson(*response.data);
}

QCoro::Task<ApiResponse> sendPushPreference(bool allowed)
{
    const QString key = cachedDeviceInfo().deviceKey.value_or(QString());
    const DeviceInfo device = co_await getDeviceInfo(true, true);
    QJsonObject body = device.toJson();
    body.insert(QStringLiteral("pushAllowed"), allowed);
    ApiRequestOptions options;
    options.data = body;
    options.headers.set(QStringLiteral("deviceKey"), key);
    const http::Response reply = co_await apiRequest(QStringLiteral("mobileClient/pushRegistration"), options);
    co_return ApiResponse::parse(reply.dataText());
}

SettingsEnvironment settingsEnvironment(RootApp &root)
{
    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());
    QPointer<state::Router> router(root.router());
    RootApp *rootApp = &root;

    SettingsEnvironment env;
    env.isAuthenticated = [app] { return app && app->isAuthenticated(); };
    env.isCustomer = [registry] { return !isNonCustomer(homeOf(registry)) && (cachedUserProfile() || homeOf(registry)); };
    env.partyId = [registry] {
        if (const std::optional<QString> cached = cachedPartyId())
            return *cached;
        HomeController *home = homeOf(registry);
        if (!home || !home->homeData() || !home->homeData()->response.userProfile)
            return QString();
        const std::optional<IdValue> party = home->homeData()->response.userProfile->partyId;
        return party ? party->value.value_or(QString()) : QString();
    };
    env.themesPartyId = QString::fromUtf8(deployment::kThemesPartyId);
    env.readBool = [](QString key) -> std::optional<bool> {
        Preferences *prefs = Preferences::shared();
        return prefs ? prefs->boolean(key) : std::nullopt;
    };
    env.writeBool = [](QString key, bool value) {
        if (Preferences *prefs = Preferences::shared())
            prefs->setBoolean(key, value);
    };
    env.readString = [](QString key) -> std::optional<QString> {
        Preferences *prefs = Preferences::shared();
        return prefs ? prefs->string(key) : std::nullopt;
    };
    env.currentLanguage = languageCode;
    env.setLanguage = [rootApp, registry](QString language) {
        if (Preferences *prefs = Preferences::shared())
            prefs->setString(QString::fromLatin1(PreferenceKey::Language), language);
        QString error;
        if (!loadTranslations(language, assetsDir(), &error))
            qCWarning(lcShell) << "translations not loaded:" << error;
        rootApp->applyLanguage(language);
        if (HomeController *home = homeOf(registry))
            home->refreshViews();
    };
    env.themeIndex = [] { return int(AppThemeSettings::instance().state); };
    env.setThemeIndex = [rootApp](int index) -> QCoro::Task<> {
        if (Preferences *prefs = Preferences::shared())
            prefs->setInteger(QString::fromLatin1(PreferenceKey::Theme), index);
        rootApp->applyThemeState(index);
        co_return;
    };
    env.powerSaving = [app] { return app && app->allowPowerSaving(); };
    env.setPowerSaving = [app](bool enabled) { return storePowerSaving(app, enabled); };
    env.loadPushSetting = loadPushSetting;
    env.sendPushPreference = sendPushPreference;
    env.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
    env.closePopups = [] { closePopups(); };
    env.applySavedQuickAccess = [registry]() -> QCoro::Task<> {
        if (HomeController *home = homeOf(registry))
            co_await home->applyQuickAccess();
    };
    env.refreshHome = [registry] {
        if (HomeController *home = homeOf(registry))
            home->refreshViews();
    };
    env.push = [router](QString route, QVariant argument) {
        if (router)
            router->push(route, argument);
    };
    env.openPrivacyPolicy = [] {
        const QString path = AppEnvironment::instance().privacyPath;
        if (path.isEmpty())
            return;
        QCoro::connect(openExternalLink(apiUrl(path)), qApp, [](bool) {});
    };
    env.versionName = [] { return AppSession::instance().version; };
    env.buildNumber = [] { return QString::number(AppSession::instance().buildNumber); };
    return env;
}

void askLogout()
{
    AlertOptions options;
    options.confirmText = QStringLiteral("Yes");
    options.onConfirm = []() -> QCoro::Task<QVariant> {
        QCoro::connect(logout(), qApp, [] {});
        co_return QVariant();
    };
    QCoro::connect(showErrorAlert(QStringLiteral("Are you sure about logout?"), options), qApp, [](QVariant) {});
}

SidebarEnvironment sidebarEnvironment(RootApp &root)
{
    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());
    QPointer<state::Router> router(root.router());
    QPointer<AppContext> context(root.context());

    SidebarEnvironment env;
    env.isAuthenticated = [app] { return app && app->isAuthenticated(); };
    env.menuIndex = [app] { return app ? app->menuIndex() : 0; };
    env.setMenuIndex = [app](int index) {
        if (app)
            app->setMenuIndex(index);
    };
    env.homeServices = [registry] {
        HomeController *home = homeOf(registry);
        if (!home || !home->homeData())
            return QList<ServiceItem>();
        return home->homeData()->response.services.value_or(QList<ServiceItem>());
    };
    env.helpSection = [registry]() -> std::optional<ServiceItem> {
        HomeController *home = homeOf(registry);
        if (!home)
            return std::nullopt;
        for (const home::HomeSection &section : home->homeSections()) {
            if (section.type() == QLatin1String("help"))
                return section.section;
        }
        return std::nullopt;
    };
    env.homeLoading = [registry] {
        HomeController *home = homeOf(registry);
        return home && home->loading();
    };
    env.nonCustomer = [registry] { return isNonCustomer(homeOf(registry)); };
    env.storedExpanded = []() -> std::optional<bool> {
        Preferences *prefs = Preferences::shared();
        return prefs ? prefs->boolean(QString::fromLatin1(PreferenceKey::ExpandedSidebar)) : std::nullopt;
    };
    env.storeExpanded = [context](bool expanded) {
        if (Preferences *prefs = Preferences::shared())
            prefs->setBoolean(QString::fromLatin1(PreferenceKey::ExpandedSidebar), expanded);
        if (context)
            context->setSidebarCollapsed(!expanded);
    };
    env.translate = translateKey;
    env.languageCode = languageCode;
    env.openService = [registry](const ServiceItem &item) {
        home::openServiceItem(home::launcherEnvironment(homeOf(registry)), item, true);
    };
    env.openHelpItem = [registry](const ServiceItem &item) {
        home::openServiceItem(home::launcherEnvironment(homeOf(registry)), item, false);
    };
    env.popToHome = [router] {
        if (router)
            router->popUntil(QStringLiteral("/app"));
    };
    env.openGroups = [router] {
        if (!router || router->currentName() == QLatin1String("/app/groups"))
            return;
        // The first page stays: from there the groups go on top.
        if (router->depth() > 1)
            router->replace(QStringLiteral("/app/groups"));
        else
            router->push(QStringLiteral("/app/groups"));
    };
    env.openPaymentHistory = [] { QCoro::connect(openPaymentHistory(appPaymentHistoryPorts(), true), qApp, [] {}); };
    env.askLogout = askLogout;
    env.openSearch = [] { if (AppContext *c = AppContext::instance(); c && c->router()) c->router()->push(QStringLiteral("/app/search")); };
    env.home = [registry]() -> QObject * { return homeOf(registry); };
    return env;
}

PushEnvironment pushEnvironment(RootApp &root)
{
    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());
    PushEnvironment env;
    env.sessionInitialized = [] { return AppSession::initialized(); };
    env.deviceKey = []() -> QCoro::Task<QString> {
        const DeviceInfo device = co_await getDeviceInfo();
        co_return device.deviceKey.value_or(QString());
    };
    env.logout = [] { QCoro::connect(logout(), qApp, [] {}); };
    env.isLoggedIn = [] { return isLoggedIn(); };
    env.isLocked = [app] { return !app || app->locked(); };
    env.homeReady = [registry] {
        HomeController *home = homeOf(registry);
        return home && home->homeData().has_value();
    };
    env.fetchNotificationSummary = []() -> QCoro::Task<std::optional<NotificationSummary>> {
        ApiRequestOptions options;
        options.method = QStringLiteral("GET");
        const http::Response reply = co_await apiRequest(QStringLiteral("switch/notification/count"), options);
        co_return ApiResponse::parse(reply.dataText()).notification;
    };
    env.setHomeSummary = [registry](std::optional<NotificationSummary> summary) {
        HomeController *home = homeOf(registry);
        if (!home)
            return;
        // The boxes' counts with the total, so the bell and the inbox's tabs
        // agree; a failed request proves nothing and changes nothing.
        if (summary)
            home->setNotificationSummary(*summary);
    };
    return env;
}

} // namespace

QString translateKey(const QString &key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

QString languageCode()
{
    return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar")
        ? QStringLiteral("ar")
        : QStringLiteral("en");
}

void addShellPages(RootApp &root, PageCatalog &catalog)
{
    addInboxAndProfilePages(root, catalog);
    RouteRows rows(QStringLiteral("shell"));
    rows.page(QStringLiteral("/app/settings"), page("SettingsPage"));
    RootApp *rootApp = &root;
    rows.bind<SettingsController>(QStringLiteral("/app/settings"),
                               [rootApp] { return new SettingsController(settingsEnvironment(*rootApp)); });
    // The shell's state of the home page lives on the home's route.
    rows.alsoOn<ShellPageState>(QStringLiteral("/app"), [] {
        ShellPageServices services;
        services.rememberOpenPopups = [] {
            PopupService *popups = PopupService::instance();
            const auto open = popups ? popups->openEntries() : QList<QPointer<state::OverlayEntry>>();
            return std::function<void()>([open] {
                for (const auto &entry : open) {
                    if (entry && !entry->isClosed())
                        entry->close();
                }
            });
        };
        return new ShellPageState(std::move(services));
    });
    catalog.add(std::move(rows));
}

void registerShellControllers(RootApp &root)
{
    auto *sidebar = new NavigationSidebarController(sidebarEnvironment(root));
    if (root.context())
        root.context()->setSidebarCollapsed(!sidebar->expanded());
    QPointer<NavigationSidebarController> guard(sidebar);
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    AppController *app = root.controller();
    QObject::connect(app, &AppController::menuIndexChanged, sidebar, rebuild);
    QObject::connect(app, &AppController::authenticatedChanged, sidebar, rebuild);
    QObject::connect(LocaleStrings::notifier(), SIGNAL(currentChanged()), sidebar, SLOT(rebuild()));
    // The home's controller comes and goes with its route: follow the one
    // there is (its loads and replies).
    auto watched = std::make_shared<QPointer<HomeController>>();
    QPointer<state::ControllerRegistry> registry(root.registry());
    const auto follow = [guard, watched, registry] {
        HomeController *home = homeOf(registry);
        if (!guard || !home || watched->data() == home)
            return;
        *watched = home;
        PushRegistrationPorts ports;
        ports.storedToken = []() -> std::optional<QString> {
            Preferences *prefs = Preferences::shared();
            return prefs ? prefs->string(QStringLiteral("fcm_token")) : std::nullopt;
        };
        // The cloud authentication client has no signed-in user here.
        ports.cloudUserSignedIn = []() -> QCoro::Task<bool> { co_return false; };
        QCoro::connect(schedulePushRegistration(ports), qApp, [] {});
        QObject::connect(home, &HomeController::loadingChanged, guard, [guard] { guard->rebuild(); });
        QObject::connect(home, &HomeController::homeDataChanged, guard, [guard] { guard->rebuild(); });
        guard->rebuild();
    };
    QObject::connect(app, &AppController::menuIndexChanged, sidebar, follow);
    QObject::connect(root.router(), &state::Router::stackChanged, sidebar, follow);
    // The first page's state starts with its page (and goes with it).
    QPointer<state::Router> router(root.router());
    QObject::connect(root.router(), &state::Router::stackChanged, sidebar, [router, registry] {
        if (!router || !registry || registry->isCreated("ShellPageState"))
            return;
        for (QObject *record : router->recordObjects()) {
            if (record->property("name").toString() == QLatin1String("/app")) {
                registry->find<ShellPageState>();
                return;
            }
        }
    });
    root.registry()->put(sidebar, {}, true);

    // The failed accounts fetch's "Try again": one forced home load.
    AccountsCache::shared().onRetry = [registry] { retryAccountsLoad(homeOf(registry)); };
    setAppPushEnvironment(pushEnvironment(root));
}

QUrl sidebarUrl() { return page("NavigationSidebar"); }

} // namespace zivra::shell
