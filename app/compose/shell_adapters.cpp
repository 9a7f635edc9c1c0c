/*
 * Serves the shell's controllers from the application's live objects: one adapters object
 * implements their ports by passing calls to the home, the app controller, the router, the
 * preferences and the API requests. The home, controller and router are looked up on each call,
 * not stored, so the object can be created before they exist and most queries fall back to a
 * neutral value while one is missing. Work started from a plain button call is bound to the
 * application object, since no caller waits for it. The remembered popups are the only state that
 * passes from one call to a later one.
 */
#include "shell_adapters.h"

#include "app_shell_services.h"
#include "inbox_targets.h"
#include "mail_controller.h"
#include "payment_history_link.h"
#include "shell_logging.h"

#include "app_home_services.h"
#include "app_ports.h"
#include "home_controller.h"
#include "service_launcher.h"

#include "app_auth_services.h"
#include "auth_services.h"
#include "password_requests.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_environment.h"
#include "app_session.h"
#include "app_theme.h"
#include "current_user.h"
#include "deployment_config.h"
#include "device_info.h"
#include "external_link.h"
#include "locale_strings.h"
#include "logout.h"
#include "mailbox_requests.h"
#include "popup_service.h"
#include "preferences.h"
#include "request_operations.h"
#include "root_app.h"
#include "session_store.h"
#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zivra::shell {

namespace {

// Null until the registry reports the home as created, so asking for it here is no reason to
// expect one; callers handle null as "no home yet".
home::HomeController *homeOf(state::ControllerRegistry *registry)
{
    if (!registry || !registry->isCreated("HomeController"))
        return nullptr;
    return registry->find<home::HomeController>();
}

// The session's cached profile decides; the last home reply's while none
// is cached yet.
bool nonCustomerProfile(home::HomeController *home)
{
    std::optional<UserProfile> profile = cachedUserProfile();
    if (!profile && home && home->homeData())
        profile = home->homeData()->response.userProfile;
    // Unknown roles do not make a non-customer: the answer is true only for a role list that lacks
    // "Customer". An empty list gives true, a missing list false.
    if (!profile || !profile->roles)
        return false;
    return !profile->roles->contains(QStringLiteral("Customer"));
}

QString assetsDir()
{
    // The folder is derived from the address of a known entry: if "packages" resolves to
    // /opt/app/assets/packages, the result is /opt/app/assets. Without a context it is empty.
    AppContext *context = AppContext::instance();
    return context ? QFileInfo(context->assetUrl(QStringLiteral("packages")).toLocalFile()).path() : QString();
}

} // namespace

ShellAdapters::ShellAdapters(RootApp &root, QObject *parent)
    : QObject(parent)
    , m_root(&root)
    , m_navigator(*this)
{
}

ShellAdapters &ShellAdapters::of(RootApp &root)
{
    // The root's controller owns the adapters and also serves as the place to find them. The first
    // call creates them as its direct child, later calls find that child, so features sharing a
    // root share one object. The controller must exist before the first call.
    QObject *owner = root.controller();
    auto *found = owner->findChild<ShellAdapters *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new ShellAdapters(root, owner);
}

home::HomeController *ShellAdapters::home() const
{
    return m_root ? homeOf(m_root->registry()) : nullptr;
}

AppController *ShellAdapters::app() const
{
    return m_root ? m_root->controller() : nullptr;
}

state::Router *ShellAdapters::router() const
{
    return m_root ? m_root->router() : nullptr;
}

// --- session -------------------------------------------------------------------

bool ShellAdapters::isAuthenticated() const
{
    return app() && app()->isAuthenticated();
}

bool ShellAdapters::isCustomer() const
{
    // Not simply the opposite of isNonCustomer: before there is a cached profile or a home, both
    // are false. Once either exists, a profile that is missing or has no roles counts as a
    // customer.
    return !nonCustomerProfile(home()) && (cachedUserProfile() || home());
}

bool ShellAdapters::isNonCustomer() const
{
    return nonCustomerProfile(home());
}

QString ShellAdapters::partyId() const
{
    // A cached id wins even over a different one in the home's last reply; the reply is used only
    // while nothing is cached. An empty string means that neither source knows the party.
    if (const std::optional<QString> cached = cachedPartyId())
        return *cached;
    home::HomeController *h = home();
    if (!h || !h->homeData() || !h->homeData()->response.userProfile)
        return QString();
    const std::optional<IdValue> party = h->homeData()->response.userProfile->partyId;
    return party ? party->value.value_or(QString()) : QString();
}

bool ShellAdapters::isOnline() const
{
    // Without an app controller the state is unknown and counts as online, so nothing is held back
    // for lack of a controller.
    return !app() || app()->networkStatus();
}

int ShellAdapters::menuIndex() const
{
    return app() ? app()->menuIndex() : 0;
}

void ShellAdapters::setMenuIndex(int index)
{
    if (app())
        app()->setMenuIndex(index);
}

// --- the home ------------------------------------------------------------------

QList<ServiceItem> ShellAdapters::services() const
{
    home::HomeController *h = home();
    if (!h || !h->homeData())
        return {};
    // A reply without a service list and a home without a reply both give an empty list.
    return h->homeData()->response.services.value_or(QList<ServiceItem>());
}

std::optional<ServiceItem> ShellAdapters::helpSection() const
{
    home::HomeController *h = home();
    if (!h)
        return std::nullopt;
    // The first section of type "help" wins; later ones are not looked at.
    for (const home::HomeSection &section : h->homeSections()) {
        if (section.type() == QLatin1String("help"))
            return section.section;
    }
    return std::nullopt;
}

bool ShellAdapters::loading() const
{
    return home() && home()->loading();
}

int ShellAdapters::unreadCount() const
{
    return home() ? home()->notificationCount() : 0;
}

bool ShellAdapters::notificationsEnabled() const
{
    return home() && home()->notificationsEnabled() == 1;
}

void ShellAdapters::tap()
{
    if (home::HomeController *h = home())
        h->bellTapped();
}

QCoro::Task<> ShellAdapters::applySavedQuickAccess()
{
    // Without a home the task finishes at once and the saved choice is not applied.
    QPointer<home::HomeController> h(home());
    if (h)
        co_await h->applyQuickAccess();
}

void ShellAdapters::refresh()
{
    if (home::HomeController *h = home())
        h->refreshViews();
}

void ShellAdapters::reloadAccounts()
{
    // Forgotten first: a page that asks before the home's reply gets them
    // afresh too; the home's forced load then keeps the new ones.
    appAccounts().clear();
    if (home::HomeController *h = home())
        h->reload(true, false);
}

void ShellAdapters::setUnreadCounts(const QList<NotificationCount> &tabs)
{
    // The home keeps the counts: the bell and the next inbox show them.
    if (home::HomeController *h = home())
        h->setUnreadCounts(tabs);
}

std::optional<QString> ShellAdapters::serviceUrl(const QString &serviceId) const
{
    home::HomeController *h = home();
    if (!h)
        return std::nullopt;
    // A build number of 0 or less is passed on as -1, so the lookup sees one single value for an
    // unknown build: 42 stays 42, 0 becomes -1.
    const int build = AppSession::instance().buildNumber;
    return notificationServiceUrl(h->homeSections(), serviceId, build > 0 ? build : -1);
}

bool ShellAdapters::isRoute(const QString &url) const
{
    state::Router *r = router();
    if (!r)
        return false;
    // The table is read on each call, so the check follows the routes the router holds now;
    // without a router no address is a route.
    QStringList paths;
    for (const state::FlatRoute &route : r->table().routes())
        paths.append(route.path);
    return urlNamesRoute(url, paths);
}

void ShellAdapters::openRoute(const QString &url)
{
    if (state::Router *r = router())
        r->push(url);
}

// --- ways out ------------------------------------------------------------------

void ShellAdapters::openService(const ServiceItem &item)
{
    home::HomeController *h = home();
    // The flag is true here and false in openHelpItem, the one difference between the two. Without
    // a home the launcher gets a default launch state.
    home::serviceLauncher().open(item, true, h ? h->launchState() : home::LaunchState());
}

void ShellAdapters::openHelpItem(const ServiceItem &item)
{
    home::HomeController *h = home();
    home::serviceLauncher().open(item, false, h ? h->launchState() : home::LaunchState());
}

void ShellAdapters::popToHome()
{
    if (state::Router *r = router())
        r->popUntil(QStringLiteral("/app"));
}

void ShellAdapters::openGroups()
{
    // Asking for the groups while they are the current page does nothing, which prevents a second
    // copy on the stack. With three pages open, replace keeps the depth at three; with one, push
    // makes it two.
    state::Router *r = router();
    if (!r || r->currentName() == QLatin1String("/app/groups"))
        return;
    // The first page stays: from there the groups go on top.
    if (r->depth() > 1)
        r->replace(QStringLiteral("/app/groups"));
    else
        r->push(QStringLiteral("/app/groups"));
}

void ShellAdapters::open(bool replace)
{
    // The task runs on after this call returns; the application object is its context, so it does
    // not depend on the page that asked.
    QCoro::connect(openPaymentHistory(*this, AppPorts::instance().popups, replace), qApp, [] {});
}

QCoro::Task<std::optional<QList<Account>>> ShellAdapters::fetchAccounts()
{
    // The qualified name picks the free function; the bare one would find this method and call
    // itself. A failure gives no value, which callers can tell from a customer with an empty
    // account list.
    const AccountsResult result = co_await zivra::fetchAccounts();
    if (result.failure)
        co_return std::nullopt;
    co_return result.accounts;
}

void ShellAdapters::navigate(const QString &route, bool replace)
{
    // Only the path of the wanted route is compared: asking for "/app/x?tab=1" while the current
    // name is "/app/x" does nothing, so a new query alone does not reopen the page.
    state::Router *r = router();
    if (!r || r->currentName() == QUrl(route).path())
        return;
    // The first page is never replaced: from there the history goes on top.
    if (replace && r->depth() > 1)
        r->replace(route);
    else
        r->push(route);
}

void ShellAdapters::ask()
{
    AlertOptions options;
    options.confirmText = QStringLiteral("Yes");
    // Logout starts only on "Yes". The callback answers at once with a null value and does not
    // wait for the logout, which goes on under the application object.
    options.onConfirm = []() -> QCoro::Task<QVariant> {
        QCoro::connect(zivra::logout(), qApp, [] {});
        co_return QVariant();
    };
    QCoro::connect(AppPorts::instance().popups.showErrorAlert(QStringLiteral("Are you sure about logout?"), options),
                   qApp, [](QVariant) {});
}

void ShellAdapters::openInApp(const QString &url)
{
    ExternalLinkOptions options;
    options.mode = QStringLiteral("inAppWebView");
    QCoro::connect(openExternalLink(url, std::move(options)), qApp, [](bool) {});
}

void ShellAdapters::openPrivacyPolicy()
{
    // An empty path means there is no policy to show, and nothing is opened; otherwise apiUrl
    // turns the path into the address to open.
    const QString path = AppEnvironment::instance().privacyPath;
    if (path.isEmpty())
        return;
    QCoro::connect(openExternalLink(apiUrl(path)), qApp, [](bool) {});
}

QCoro::Task<QVariant> ShellAdapters::openMailPage(QString type, std::optional<MailboxMessage> message)
{
    // The caller waits until the mail page closes and gets that page's result; without a router it
    // gets a null value at once.
    QPointer<state::Router> r(router());
    if (!r)
        co_return QVariant();
    co_return co_await r->pushForResult(QStringLiteral("/app/profile/notifications/create_details_mail"),
                                        mailPageArgument(type, message));
}

// --- stores and texts ----------------------------------------------------------

std::optional<bool> ShellAdapters::boolean(const QString &key) const
{
    // No value means that the key or the store is missing, which differs from a stored false;
    // callers choose the default.
    Preferences *prefs = Preferences::shared();
    return prefs ? prefs->boolean(key) : std::nullopt;
}

void ShellAdapters::setBoolean(const QString &key, bool value)
{
    if (Preferences *prefs = Preferences::shared())
        prefs->setBoolean(key, value);
}

std::optional<QString> ShellAdapters::string(const QString &key) const
{
    Preferences *prefs = Preferences::shared();
    return prefs ? prefs->string(key) : std::nullopt;
}

QString ShellAdapters::translate(const QString &key) const
{
    return translateKey(key);
}

QString ShellAdapters::languageCode() const
{
    // The namespace is needed: the bare name would find this method and recurse without end.
    return shell::languageCode();
}

QDateTime ShellAdapters::now() const
{
    return QDateTime::currentDateTime();
}

// --- appearance ----------------------------------------------------------------

void ShellAdapters::setLanguage(const QString &language)
{
    // The order matters: the texts are loaded before the language is applied and the home
    // refreshed, so that both work with the new texts. A failed load is only logged; the choice
    // stays stored and is still applied.
    if (Preferences *prefs = Preferences::shared())
        prefs->setString(QString::fromLatin1(PreferenceKey::Language), language);
    QString error;
    if (!loadTranslations(language, assetsDir(), &error))
        qCWarning(lcShell) << "translations not loaded:" << error;
    if (m_root)
        m_root->applyLanguage(language);
    if (home::HomeController *h = home())
        h->refreshViews();
}

int ShellAdapters::themeIndex() const
{
    return int(AppThemeSettings::instance().state);
}

QCoro::Task<> ShellAdapters::setThemeIndex(int index)
{
    // Nothing is awaited, so the index is stored and applied before the caller gets the task back;
    // co_return only makes this a coroutine, as the interface asks.
    if (Preferences *prefs = Preferences::shared())
        prefs->setInteger(QString::fromLatin1(PreferenceKey::Theme), index);
    if (m_root)
        m_root->applyThemeState(index);
    co_return;
}

bool ShellAdapters::powerSaving() const
{
    return app() && app()->allowPowerSaving();
}

void ShellAdapters::applyPowerSaving(bool enabled)
{
    if (AppController *a = app())
        a->setAllowPowerSaving(enabled);
}

QString ShellAdapters::versionName() const
{
    return AppSession::instance().version;
}

QString ShellAdapters::buildNumber() const
{
    return QString::number(AppSession::instance().buildNumber);
}

QString ShellAdapters::themesPartyId() const
{
    return QString::fromUtf8(deployment::kThemesPartyId);
}

// --- requests ------------------------------------------------------------------

QCoro::Task<std::optional<DeviceInfo>> ShellAdapters::loadPushSetting()
{
    // No value covers three cases alike: a device without a key, for which no request is sent, a
    // reply without data, and so any failure that leaves the data out.
    const DeviceInfo device = co_await getDeviceInfo();
    const QString key = device.deviceKey.value_or(QString());
    if (key.isEmpty())
        co_return std::nullopt;
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    // The key becomes one segment of the path, so reserved characters are encoded; "a/b" is sent
    // as "a%2Fb" and does not split the path.
    const http::Response reply =
        co_await apiRequest(QStringLiteral("mobileClient/") + QString::fromLatin1(QUrl::toPercentEncoding(key)), options);
    const ApiResponse response = ApiResponse::parse(reply.dataText());
    if (!response.data)
        co_return std::nullopt;
    co_return DeviceInfo::fromJson(*response.data);
}

QCoro::Task<ApiResponse> ShellAdapters::sendPushPreference(bool allowed)
{
    // The key is read from the cache before the device info is requested anew, so the header
    // carries the key known until now while the body carries the awaited info. Without a cached
    // key the header is empty.
    const QString key = cachedDeviceInfo().deviceKey.value_or(QString());
    const DeviceInfo device = co_await getDeviceInfo(true, true);
    QJsonObject body = device.toJson();
    // Inserted after the conversion, so the customer's choice replaces any value the device info
    // brought under the same name.
    body.insert(QStringLiteral("pushAllowed"), allowed);
    ApiRequestOptions options;
    options.data = body;
    options.headers.set(QStringLiteral("deviceKey"), key);
    const http::Response reply = co_await apiRequest(QStringLiteral("mobileClient/pushRegistration"), options);
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<QList<MailboxMessage>> ShellAdapters::fetchMailbox(std::optional<QString> code, int from, QString msgFlag)
{
    return zivra::fetchMailbox(std::move(code), from, std::move(msgFlag));
}

QCoro::Task<QStringList> ShellAdapters::sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages)
{
    return zivra::sendReadStatus(std::move(code), std::move(messages));
}

QCoro::Task<ApiResponse> ShellAdapters::sendMail(QString text, std::optional<MailboxMessage> replyTo,
                                                 std::optional<QString> subject)
{
    return zivra::sendMail(std::move(text), std::move(replyTo), std::move(subject));
}

QCoro::Task<std::optional<QList<RegisteredDevice>>> ShellAdapters::fetchDevices()
{
    return zivra::fetchDevices();
}

QCoro::Task<ApiResponse> ShellAdapters::deleteDevice(QString deviceKey)
{
    return deleteRegisteredDevice(std::move(deviceKey));
}

QCoro::Task<QString> ShellAdapters::ownDeviceKey()
{
    const DeviceInfo info = co_await getDeviceInfo();
    co_return info.deviceKey.value_or(QString());
}

QCoro::Task<std::optional<Party>> ShellAdapters::fetchMyParty()
{
    return zivra::fetchMyParty();
}

QCoro::Task<std::optional<QString>> ShellAdapters::changePassword(QString current, QString changed)
{
    // The result is an error text, and no value means success. Without an authentication context
    // or its API client no request is sent and a general text is returned.
    const auto context = auth::appAuthContext();
    if (!context || !context->api)
        co_return QStringLiteral("Unknown error");
    const auth::AuthReply reply = co_await auth::changePassword(context->api, current, changed);
    if (reply.isSuccess())
        co_return std::nullopt;
    co_return reply.errorMessage();
}

// --- popups --------------------------------------------------------------------

void ShellAdapters::remember()
{
    // Takes a snapshot that replaces the earlier one; closeRemembered later closes just these
    // popups and leaves those opened in between alone. The weak pointers allow an entry to be
    // deleted meanwhile.
    PopupService *popups = PopupService::instance();
    m_remembered = popups ? popups->openEntries() : QList<QPointer<state::OverlayEntry>>();
}

void ShellAdapters::closeRemembered()
{
    // The list is emptied before the first close, so a second call, even one made while an entry
    // is closing, finds nothing to close again. Entries already deleted or closed are skipped.
    const QList<QPointer<state::OverlayEntry>> open = std::exchange(m_remembered, {});
    for (const auto &entry : open) {
        if (entry && !entry->isClosed())
            entry->close();
    }
}

// --- push messages -------------------------------------------------------------

bool ShellAdapters::sessionInitialized() const
{
    return AppSession::initialized();
}

QCoro::Task<QString> ShellAdapters::deviceKey()
{
    return ownDeviceKey();
}

void ShellAdapters::logout()
{
    QCoro::connect(zivra::logout(), qApp, [] {});
}

QCoro::Task<bool> ShellAdapters::isLoggedIn()
{
    return zivra::isLoggedIn();
}

bool ShellAdapters::isLocked() const
{
    // Without an app controller the session counts as locked, the cautious answer, unlike
    // isOnline, which assumes the favourable one.
    return !app() || app()->locked();
}

bool ShellAdapters::homeReady() const
{
    // A home that exists but has no reply yet is not ready; its data must have arrived.
    home::HomeController *h = home();
    return h && h->homeData().has_value();
}

QCoro::Task<std::optional<NotificationSummary>> ShellAdapters::fetchNotificationSummary()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    // Only the notification part of the reply is kept. If it is absent the result has no value,
    // which setHomeSummary ignores, so the shown counts stay.
    const http::Response reply = co_await apiRequest(QStringLiteral("switch/notification/count"), options);
    co_return ApiResponse::parse(reply.dataText()).notification;
}

void ShellAdapters::setHomeSummary(std::optional<NotificationSummary> summary)
{
    home::HomeController *h = home();
    // The boxes' counts with the total, so the bell and the inbox's tabs
    // agree; a failed request proves nothing and changes nothing.
    if (h && summary)
        h->setNotificationSummary(*summary);
}

std::optional<QString> ShellAdapters::storedToken() const
{
    return string(QStringLiteral("fcm_token"));
}

QCoro::Task<bool> ShellAdapters::cloudUserSignedIn()
{
    // The cloud authentication client has no signed-in user here.
    co_return false;
}

// --- the router ----------------------------------------------------------------

void ShellAdapters::CurrentRouter::open(const QString &path, const QVariantMap &parameters)
{
    // The navigator is made for this one call around the router of the moment, so a controller may
    // keep its CurrentRouter port from before the router existed.
    AppNavigator(m_adapters.router()).open(path, parameters);
}

bool ShellAdapters::CurrentRouter::back(const QVariant &result)
{
    return AppNavigator(m_adapters.router()).back(result);
}

QCoro::Task<QVariant> ShellAdapters::CurrentRouter::pushForResult(QString location)
{
    // The router is used directly here because the caller waits for the opened page's result;
    // without a router the wait ends at once with a null value.
    QPointer<state::Router> r(m_adapters.router());
    if (!r)
        co_return QVariant();
    co_return co_await r->pushForResult(std::move(location));
}

void ShellAdapters::CurrentRouter::replaceAll(const QString &path)
{
    AppNavigator(m_adapters.router()).replaceAll(path);
}

} // namespace zivra::shell
