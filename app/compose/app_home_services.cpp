/*
 * Connects the home pages to the application: route rows pair each QML page with a factory for its
 * controller, and the controllers reach the app through small adapters held in one AppHome.
 * addHomePages makes that object and gives its address to the factories, so it has to run before a
 * controller can be built. The adapters look up the router, the registry's controllers or the
 * preferences at call time and fall back to a default when one is absent. The message bars and the
 * service launcher are statics outside AppHome, so they work without a home page.
 */
#include "app_home_services.h"

#include "app_auth_services.h"
#include "logout.h"
#include "app_ports.h"

#include "home_logging.h"
#include "sub_home_controller.h"
#include "exchange_rates_controller.h"
#include "gold_news_details_controller.h"
#include "quick_access_controller.h"
#include "service_search_controller.h"
#include "story_player.h"

#include "app_context.h"
#include "app_controller.h"
#include "app_session.h"
#include "current_user.h"
#include "external_link.h"
#include "locale_strings.h"
#include "page_header_rules.h"
#include "popup_service.h"
#include "preferences.h"
#include "request_operations.h"
#include "root_app.h"
#include "session_store.h"
#include "shared_link_controller.h"
#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"
#include "state/route.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQuickWindow>

namespace zivra::home {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Home/");

// Takes the bare file name: "HomePage" gives qrc:/Zivra/Home/HomePage.qml.
QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

// Adapts a plain function to the coroutine callback that the popup options take. An empty function
// stays an empty callback, so a test for "no action" still works after the conversion.
PopupCallback callback(std::function<void()> f)
{
    if (!f)
        return {};
    // The capture belongs to the lambda object, not to the coroutine's frame, so f has to run
    // before anything suspends. An await placed ahead of it could outlive the captured copy.
    return [f]() -> QCoro::Task<QVariant> {
        f();
        co_return QVariant();
    };
}

// Without a loaded locale the key itself is shown.
QString translateKey(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

// Reduces the locale to the two codes used here: "ar" stays "ar", while another language, or no
// locale at all, gives "en".
QString languageCode()
{
    return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar") ? QStringLiteral("ar")
                                                                                                       : QStringLiteral("en");
}

// The first Qt Quick window among the top-level windows decides; other kinds of window are
// skipped. The result is 0 while there is none, so callers must not divide by it unchecked.
double windowWidth()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (qobject_cast<QQuickWindow *>(window))
            return window->width();
    }
    return 0;
}

// Allowed unless the customer turned it off: a missing preference store and a value that was never
// saved both count as true.
bool quickAccessAllowed()
{
    Preferences *prefs = Preferences::shared();
    return !prefs || prefs->boolean(QStringLiteral("allow_quick_access")).value_or(true);
}

// The bars that were opened and not yet pruned. Entries are held weakly because the overlay may
// delete them at any time, and a closed one stays listed until isMessageBarShowing removes it.
QList<QPointer<state::OverlayEntry>> &bars()
{
    static QList<QPointer<state::OverlayEntry>> list;
    return list;
}

// The router is made after the pages are added: look it up when needed.
void navigateTo(const QString &route, const QVariant &argument, bool fromSidebar)
{
    AppContext *app = AppContext::instance();
    if (!app || !app->router())
        return;
    state::Router *router = app->router();
    // QUrl::path drops a query before the comparison, so "/app/fx?a=1" counts as already open when
    // the current name is "/app/fx", and the stack is left as it is.
    if (fromSidebar) {
        // The stack becomes the first page with this one on top.
        if (router->currentName() == QUrl(route).path())
            return;
        // With home, A and B on the stack and C chosen, two steps back leave home, and the push
        // below makes it home and C. Without this, repeated sidebar choices would pile up pages.
        while (router->depth() > 1)
            router->back();
    }
    router->push(route, argument);
}

// One view serves both dialogs, told apart by its properties. The returned task ends when the
// alert's own task does, so a caller can wait for the dialog before going on.
QCoro::Task<> showVersionDialog(VersionDialog dialog)
{
    AlertOptions options;
    options.content = page("VersionNotesView");
    // Any kind other than NewUpdate is presented as release notes, with another glyph and title
    // and an empty subtitle.
    const bool update = dialog.kind == VersionDialog::NewUpdate;
    options.contentProperties = {
        {"glyph", QString(QChar(update ? 0xE62A : 0xE031))},
        {"title", translateKey(update ? QStringLiteral("New Update") : QStringLiteral("What's new in this version"))},
        {"subtitle", update ? translateKey(QStringLiteral("Update now to enjoy the latest features and improvements:")) : QString()},
        {"notes", dialog.text},
    };
    options.closeText = update ? QStringLiteral("Update now") : QStringLiteral("Close");
    co_await showCustomAlert(options);
}

// The status story plays in a popup over the window; the player goes with
// the popup, however it closes.
void openStoryPopup(HomePreferences &preferences, const Story &story, QRectF avatar, QSizeF window,
                    std::function<void()> closed)
{
    if (story.items.value_or(QList<StorySlide>()).isEmpty())
        return; // a story without slides opens nothing
    // The page needs the player as a property, so the player is made before the popup and has no
    // parent yet. Until setParent below, this function owns it.
    auto *player = new StoryPlayer(story, avatar, window, preferences);
    QPointer<state::OverlayEntry> entry = showOverlayWidget(page("StoryPopup"), {{"player", QVariant::fromValue<QObject *>(player)}},
                                                            true, QColor(Qt::transparent));
    // No popup was opened, so nothing will take over the player and it has to be deleted here. The
    // closed callback is not called in this case.
    if (!entry) {
        delete player;
        return;
    }
    // From here the popup entry owns the player and deletes it with itself.
    player->setParent(entry.data());
    // The player asks, the entry closes. The check keeps a request that arrives after the popup
    // was closed by other means from closing it a second time.
    QObject::connect(player, &StoryPlayer::closeRequested, entry.data(), [entry] {
        if (entry && !entry->isClosed())
            entry->close();
    });
    // Runs for every way the entry finishes, not just the player's own request. The raw player
    // pointer is valid here, as the player is a child of the entry that is sending the signal.
    QObject::connect(entry.data(), &state::OverlayEntry::finished, entry.data(), [player, closed] {
        player->close();
        if (closed)
            closed();
    });
}

// Builds the error alert used by the home pages, with an optional action button and an optional
// activation panel.
void showAlertWith(const QString &message, const QString &actionText, std::function<void()> action,
                   const QVariantMap &activation)
{
    AlertOptions options;
    options.closeText = QString();
    // The action is tied to its button text: with an empty text no confirm button is set up and
    // the action is dropped.
    if (!actionText.isEmpty()) {
        options.confirmText = actionText;
        options.onConfirm = callback(std::move(action));
    }
    // The map's "account" is passed on under the name "accountNumber", and "channel" keeps its
    // name. A missing key reaches the panel as an invalid QVariant rather than stopping the alert.
    if (!activation.isEmpty()) {
        options.content = QUrl(QStringLiteral("qrc:/Zivra/Ui/ActivationPrompt.qml"));
        options.contentProperties = {{"accountNumber", activation.value("account")}, {"channel", activation.value("channel")}};
    }
    // The alert runs on its own and the caller continues at once. Its result is ignored, since the
    // action already travels in onConfirm.
    QCoro::connect(showErrorAlert(message, options), qApp, [](QVariant) {});
}

// The home's view of the session. The controller and the registry are held weakly, so each method
// has an answer for when they are gone.
class AppHomeSession final : public HomeSession
{
public:
    AppHomeSession(QPointer<AppController> app, QPointer<state::ControllerRegistry> registry,
                   std::function<QList<Account>(const QList<Account> &)> sort)
        : m_app(std::move(app))
        , m_registry(std::move(registry))
        , m_sort(std::move(sort))
    {
    }
    // A missing controller counts as online but, in the next method, as signed out: requests may
    // still be tried, while customer content stays hidden.
    bool isOnline() const override { return !m_app || m_app->networkStatus(); }
    bool isAuthenticated() const override { return m_app && m_app->isAuthenticated(); }
    // The zivra:: prefix selects the free function. The bare name would find this member and call
    // itself without end; the same holds for the setter below.
    QString cachedPartyId() const override { return zivra::cachedPartyId().value_or(QString()); }
    void setCachedUserProfile(std::optional<UserProfile> profile) override { zivra::setCachedUserProfile(std::move(profile)); }
    QList<Account> sortAndCacheAccounts(const QList<Account> &accounts) override
    {
        // The hook replaces the preparation below entirely, so it has to prepare the accounts
        // itself as well as sort and cache them.
        if (m_sort)
            return m_sort(accounts);
        // The argument is const, so a copy is prepared and returned. The order of the accounts is
        // unchanged on this path.
        QList<Account> prepared = accounts;
        for (Account &account : prepared)
            prepareLoadedAccount(account);
        return prepared;
    }
    bool takeUnlockPending() override
    {
        // The lock is looked up at each call. With no registry or no registered lock, no unlock is
        // pending.
        SessionLock *lock = m_registry ? m_registry->find<SessionLock>() : nullptr;
        return lock && lock->takeUnlockPending();
    }
    // Returns as soon as the logout has been started; code after this call must not assume that
    // the session has ended.
    void signOut() override { QCoro::connect(zivra::logout(), qApp, [] {}); }

private:
    QPointer<AppController> m_app;
    QPointer<state::ControllerRegistry> m_registry;
    std::function<QList<Account>(const QList<Account> &)> m_sort;
};

// Passes the shell's menu index, window width and pinned account through to the app controller and
// the window.
class AppHomeShell final : public HomeShell
{
public:
    AppHomeShell(QPointer<AppController> app, std::function<void()> homeLoaded)
        : m_app(std::move(app))
        , m_homeLoaded(std::move(homeLoaded))
    {
    }
    // The index is -1 without a controller, which no valid menu entry can match.
    int menuIndex() const override { return m_app ? m_app->menuIndex() : -1; }
    void setMenuIndex(int index) override
    {
        if (m_app)
            m_app->setMenuIndex(index);
    }
    // The home:: prefix reaches the free function behind this member of the same name.
    double windowWidth() const override { return home::windowWidth(); }
    void homeLoaded() override
    {
        if (m_homeLoaded)
            m_homeLoaded();
    }
    QString pinnedAccount() const override { return m_app ? m_app->pinnedAccount() : QString(); }
    // The number goes to secure storage first and to the controller when the write is done, so
    // pinnedAccount() may still return the old number right after this call.
    void setPinnedAccount(QString number) override
    {
        // The continuation works on its own weak copy rather than on this object's member, so it
        // captures no `this` and can run after the adapter is gone.
        QPointer<AppController> app = m_app;
        QCoro::connect(AppPorts::instance().secure.write(QStringLiteral("pinnedAccount"), number), qApp, [app, number] {
            if (app)
                app->setPinnedAccount(number);
        });
    }

private:
    QPointer<AppController> m_app;
    std::function<void()> m_homeLoaded;
};

// The home's saved choices. When there is no preference store, reads give the defaults and writes
// are dropped without a message.
class AppHomePreferences final : public HomePreferences
{
public:
    bool quickAccessAllowed() const override { return home::quickAccessAllowed(); }
    void setQuickAccessAllowed(bool allowed) override { setBoolean(QStringLiteral("allow_quick_access"), allowed); }
    // Follows the same rule as quick access: a greeting is shown until a stored false says
    // otherwise.
    bool greetingAllowed() const override
    {
        Preferences *prefs = Preferences::shared();
        return !prefs || prefs->boolean(QStringLiteral("allow_greeting")).value_or(true);
    }
    void setGreetingAllowed(bool allowed) override { setBoolean(QStringLiteral("allow_greeting"), allowed); }
    QString currentStory() const override
    {
        Preferences *prefs = Preferences::shared();
        return prefs ? prefs->string(QStringLiteral("current_story")).value_or(QString()) : QString();
    }
    void setCurrentStory(QString id) override
    {
        if (Preferences *prefs = Preferences::shared())
            prefs->setString(QStringLiteral("current_story"), id);
    }
    // How far the current story was watched, as a count of slides; 0 when nothing has been stored.
    // The stored integer is narrowed to int.
    int watchedStory() const override
    {
        Preferences *prefs = Preferences::shared();
        return prefs ? int(prefs->integer(QStringLiteral("watched_story_status")).value_or(0)) : 0;
    }
    void setWatchedStory(int slides) override
    {
        if (Preferences *prefs = Preferences::shared())
            prefs->setInteger(QStringLiteral("watched_story_status"), slides);
    }

private:
    static void setBoolean(const QString &key, bool value)
    {
        if (Preferences *prefs = Preferences::shared())
            prefs->setBoolean(key, value);
    }
};

class AppHomeLocale final : public HomeLocale
{
public:
    QString translate(const QString &key) const override { return translateKey(key); }
    QString languageCode() const override { return home::languageCode(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class AppHomeOverlays final : public HomeOverlays
{
public:
    // Keeps a reference, so the preferences have to outlive this object. AppHome ensures that by
    // declaring them ahead of the overlays.
    explicit AppHomeOverlays(HomePreferences &preferences) : m_preferences(preferences) {}
    void showAlert(QString message, QString actionText, std::function<void()> action, QVariantMap activation) override
    {
        showAlertWith(message, actionText, std::move(action), activation);
    }
    QCoro::Task<> showVersionDialog(VersionDialog dialog) override { return home::showVersionDialog(std::move(dialog)); }
    void openStory(Story story, QRectF avatar, QSizeF window, std::function<void()> closed) override
    {
        openStoryPopup(m_preferences, story, avatar, window, std::move(closed));
    }

private:
    HomePreferences &m_preferences;
};

// Reads the application context at each call instead of keeping a controller, because the launcher
// that holds this object can be made before the home's pages are added.
class AppLaunchSession final : public LaunchSession
{
public:
    bool isAuthenticated() const override
    {
        AppContext *app = AppContext::instance();
        // False until both the context and its controller exist.
        return app && app->controller() && app->controller()->isAuthenticated();
    }
    int buildNumber() const override { return AppSession::instance().buildNumber; }
};

class AppMessageBars final : public MessageBars
{
public:
    bool isShowing() const override { return isMessageBarShowing(); }
    void show(QString title, QString message, QString actionText, std::function<void()> action) override
    {
        showMessageBar(title, message, actionText, std::move(action));
    }
    void closeAll() override { closeMessageBars(); }
};

class AppInfoDialogs final : public InfoDialogs
{
public:
    void showInfo(QString message, QString buttonText) override
    {
        InfoDialogOptions options;
        // An empty text leaves the dialog's default button in place instead of drawing a blank
        // one.
        if (!buttonText.isEmpty())
            options.closeText = buttonText;
        QCoro::connect(showInfoDialog(message, std::move(options)), qApp, [](QVariant) {});
    }
};

class AppExternalLinks final : public ExternalLinks
{
public:
    void open(QUrl link, bool inAppBrowser, std::function<void()> onFailure) override
    {
        ExternalLinkOptions options;
        // Otherwise the mode is left at the default of ExternalLinkOptions.
        if (inAppBrowser)
            options.mode = QStringLiteral("inAppWebView");
        // The plain callback is wrapped as a coroutine, as the options expect. Without a callback
        // the option stays unset.
        if (onFailure) {
            options.onFail = [onFailure]() -> QCoro::Task<> {
                onFailure();
                co_return;
            };
        }
        // FullyEncoded keeps the percent signs: "a%20b" is passed on as it is and not as "a b",
        // which could change the link. The call does not wait for the link to open.
        QCoro::connect(openExternalLink(link.toString(QUrl::FullyEncoded), std::move(options)), qApp, [](bool) {});
    }
};

class AppServiceRoutes final : public ServiceRoutes
{
public:
    void open(QString route, QVariant argument, bool fromSidebar) override { navigateTo(route, argument, fromSidebar); }
    // Without a context or a controller the index is simply not changed.
    void setMenuIndex(int index) override
    {
        if (AppContext *app = AppContext::instance(); app && app->controller())
            app->controller()->setMenuIndex(index);
    }
};

// The launcher over the window's bars, dialogs, links and router; one for
// the application, as the sidebar opens services without a home page.
class AppServiceLauncher final : public HomeLauncher
{
public:
    void open(const ServiceItem &item, bool fromSidebar, LaunchState state) override
    {
        openServiceItem(ports(), state, item, fromSidebar);
    }
    // The launch state is not used for agent items; accountsLoaded is what the free function
    // receives. The home:: prefix is needed to reach that function past this member.
    void openAgentItem(const ServiceItem &item, bool accountsLoaded, LaunchState) override
    {
        home::openAgentItem(ports(), item, accountsLoaded);
    }

private:
    // The ports are gathered from the members at each call, so nothing has to be set up before the
    // first launch.
    LauncherPorts ports() { return LauncherPorts{m_session, m_locale, m_bars, m_dialogs, m_links, m_routes}; }

    AppLaunchSession m_session;
    AppHomeLocale m_locale;
    AppMessageBars m_bars;
    AppInfoDialogs m_dialogs;
    AppExternalLinks m_links;
    AppServiceRoutes m_routes;
};

// The registry's home, when it was made.
class AppHomeDashboard final : public HomeDashboard
{
public:
    explicit AppHomeDashboard(QPointer<state::ControllerRegistry> registry) : m_registry(std::move(registry)) {}
    // The section and rate lists are empty while no home controller is registered, so a search or
    // quick access page opened without a home has nothing to list.
    QList<HomeSection> sections() const override { return home() ? home()->homeSections() : QList<HomeSection>(); }
    QList<RateArea> fxAreas() const override { return home() ? home()->fxAreasModel()->areas() : QList<RateArea>(); }
    QCoro::Task<> applyQuickAccess() override
    {
        if (QPointer<HomeController> h = home())
            co_await h->applyQuickAccess();
    }
    // The home opens the item when it exists, since it has the launch state. Otherwise the
    // application's launcher does it with a default state, and as a call from outside the sidebar.
    void openService(const ServiceItem &item) override
    {
        if (HomeController *h = home())
            h->openServiceItem(item);
        else
            serviceLauncher().open(item, false, LaunchState());
    }
    LaunchState launchState() const override { return home() ? home()->launchState() : LaunchState(); }

private:
    // Found anew at each call and not stored, as the controller may be made later than this
    // adapter or disposed of before it.
    HomeController *home() const { return m_registry ? m_registry->find<HomeController>() : nullptr; }
    QPointer<state::ControllerRegistry> m_registry;
};

// The search page closes only while it is the page on top.
class SearchNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    void open(const QString &path, const QVariantMap &parameters) override { m_router.open(path, parameters); }
    bool back(const QVariant &result) override
    {
        state::Router *router = currentRouter();
        // If another page was pushed over the search, a late request to close would otherwise
        // remove that page. It gets false instead and the stack is untouched.
        if (!router || router->currentName() != QLatin1String("/app/search"))
            return false;
        return m_router.back(result);
    }
    QCoro::Task<QVariant> pushForResult(QString location) override { return m_router.pushForResult(std::move(location)); }
    void replaceAll(const QString &path) override { m_router.replaceAll(path); }

private:
    LateNavigator m_router;
};

// The pay-later page's view of the home: the registry's home controller
// when it was made, and the sign-in feature's activation prompt.
class AppPnplHome final : public PnplHome
{
public:
    explicit AppPnplHome(QPointer<state::ControllerRegistry> registry) : m_registry(std::move(registry)) {}
    // Gives a default configuration in three cases: no home controller, home data not loaded yet,
    // or a reply without a config.
    CustomerConfig customerConfig() const override
    {
        HomeController *h = home();
        if (!h || !h->homeData())
            return CustomerConfig();
        return h->homeData()->response.config.value_or(CustomerConfig());
    }
    // Finishes at once when no home controller is registered; otherwise it waits for the reload to
    // end.
    QCoro::Task<> loadHome() override
    {
        if (QPointer<HomeController> h = home())
            co_await h->loadHome(true, false);
    }
    bool quickAccessAllowed() const override { return home::quickAccessAllowed(); }
    QUrl activationPanelUrl() const override { return auth::accountActivationPanelUrl(); }
    // The account number is not used here, and only the activated callback is set. The parent is
    // handed on to the new controller.
    QObject *createActivation(const QString &, std::function<void()> onActivated, QObject *parent) override
    {
        auth::AccountActivationController::Callbacks callbacks;
        callbacks.onActivated = std::move(onActivated);
        return auth::createAccountActivation(std::move(callbacks), parent);
    }
    HomeController *homeController() const override { return home(); }

private:
    HomeController *home() const { return m_registry ? m_registry->find<HomeController>() : nullptr; }
    QPointer<state::ControllerRegistry> m_registry;
};

// The signed-in shell's link controller takes the bar's pasted codes; it
// is looked up at each paste, as it comes and goes with the session.
class AppCodeCapture final : public flow::CodeCapture
{
public:
    bool available() const override { return flow::SharedLinkController::current() != nullptr; }
    bool holdingCapture() const override
    {
        const flow::SharedLinkController *links = flow::SharedLinkController::current();
        return links && links->holdingCapture();
    }
    // Answers false when there is no link controller, just as when the controller declines the
    // codes.
    bool capture(const QStringList &codes) override
    {
        flow::SharedLinkController *links = flow::SharedLinkController::current();
        return links && links->handleScannedCode(codes, QString());
    }
};

// The home's adapters, made once with its pages; they live as long as the
// application.
struct AppHome
{
    // Members are built in the order of their declarations below, not of this list. The overlays
    // take a reference to the preferences, so moving that member after them would break the rule
    // that it is built first.
    AppHome(QPointer<AppController> app, QPointer<state::ControllerRegistry> registry, const HomeHooks &hooks)
        : launcher(serviceLauncher())
        , api(hooks.fetchAccounts)
        , session(app, registry, hooks.sortAndCacheAccounts)
        , shell(app, hooks.homeLoaded)
        , overlays(preferences)
        , dashboard(registry)
        , pnplHome(registry)
    {
    }

    // Bundles the adapters for a new home controller. The build number is read when the bundle is
    // made, not when AppHome is.
    HomeServices services()
    {
        AppPorts &ports = AppPorts::instance();
        return HomeServices{api, cache, session, shell, preferences, locale, overlays, bars, launcher,
                            ports.secure, ports.popups, navigator, ports.events, ports.clock,
                            codes, AppSession::instance().buildNumber};
    }
    // Shares the reply cache and the session with the main home, so clearing the cache once covers
    // the sub pages too.
    SubHomeServices subHome()
    {
        return SubHomeServices{api, cache, session, locale, overlays, launcher, dashboard, AppPorts::instance().events};
    }
    PnplServices pnpl() { return PnplServices{AppPorts::instance().popups, navigator, pnplHome}; }

    // A reference to the application's one launcher, which is not owned here; the sidebar uses the
    // same object.
    HomeLauncher &launcher;
    AppHomeApi api;
    HomeReplyCache cache;
    AppHomeSession session;
    AppHomeShell shell;
    AppHomePreferences preferences;
    AppHomeLocale locale;
    AppHomeOverlays overlays;
    AppMessageBars bars;
    AppHomeDashboard dashboard;
    AppPnplHome pnplHome;
    AppCodeCapture codes;
    LateNavigator navigator;
    SearchNavigator searchNavigator;
};

// Null until addHomePages has run, which the functions outside that path have to check.
std::unique_ptr<AppHome> &appHome()
{
    static std::unique_ptr<AppHome> home;
    return home;
}

} // namespace

QCoro::Task<http::Response> AppHomeApi::request(QString path, ApiRequestOptions options)
{
    return apiRequest(std::move(path), std::move(options));
}

// Without a hook the answer is nullopt, which a caller can tell apart from an empty list, a
// customer with no accounts.
QCoro::Task<std::optional<QList<Account>>> AppHomeApi::fetchAccounts()
{
    if (!m_fetchAccounts)
        co_return std::nullopt;
    co_return co_await m_fetchAccounts();
}

// The demand-deposit account's latest transactions; a failure shows the
// server's message and gives no rows.
QCoro::Task<QList<TransactionItem>> AppHomeApi::accountTransactions(QString accountNumber, TransactionSearchCriteria criteria)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = criteria.toJson();
    // The number is one path segment, whatever it holds.
    const QString path = QStringLiteral("accounts/demandDeposit/")
        + QString::fromLatin1(QUrl::toPercentEncoding(accountNumber)) + QStringLiteral("/transactions");
    // An account number such as "12/34" gives accounts/demandDeposit/12%2F34/transactions.
    // Unencoded, its slash would split the path and address something else.
    const http::Response response = co_await apiRequest(path, options);
    const ApiResponse reply = ApiResponse::fromJson(replyBody(response));
    // The alert is not awaited, so the empty list is returned while the message is still on
    // screen. From the result alone, a failure looks the same as an account without transactions.
    if (!reply.isSuccess()) {
        QCoro::connect(showErrorAlert(apiErrorMessage(reply)), qApp, [](QVariant) {});
        co_return {};
    }
    co_return reply.items.value_or(QList<TransactionItem>());
}

// Returns null while the home's pages have not been added, so the caller has to check before using
// it.
SubHomeController *makeSectionPageController(state::RouteRecord *route, QObject *parent)
{
    if (!appHome())
        return nullptr;
    return new SubHomeController(SubHomeController::SectionPage, route, appHome()->subHome(), parent);
}

QUrl sectionPageView()
{
    return page("ExternalTransferView");
}

// The cached replies go at once, while the stored signature is removed in the background and may
// still be readable for a moment after the return.
void forgetHomeData()
{
    if (appHome())
        appHome()->cache.clear();
    QCoro::connect(AppPorts::instance().secure.remove(QStringLiteral("cache_signature")), qApp, [] {});
}

void showMessageBar(const QString &title, const QString &message, const QString &actionText, std::function<void()> action)
{
    // Through the popup service, as every overlay entry: the lock screen
    // closes the bar and refuses new ones while it is up.
    PopupService *popups = PopupService::instance();
    // Without the service no bar is shown and the action is lost, with no sign to the caller.
    if (!popups)
        return;
    // The signal's handler shares ownership of the action, so it stays alive after this function
    // returns and for as long as the connection does.
    auto holder = std::make_shared<std::function<void()>>(std::move(action));
    state::OverlayEntry *entry = popups->showMessageBar(
        page("MessageBar"),
        {{"title", translateKey(title)}, {"message", translateKey(message)}, {"actionText", translateKey(actionText)}},
        500);
    if (!entry)
        return;
    // Recorded so that isMessageBarShowing and closeMessageBars can find it. A refused bar has
    // already returned above and is not counted.
    bars().append(entry);
    // The action runs when the bar finishes with the result "action". Any other result just ends
    // the bar, and an empty function is skipped.
    QObject::connect(entry, &state::OverlayEntry::finished, entry, [holder](const QVariant &result) {
        if (result.toString() == QLatin1String("action") && *holder)
            (*holder)();
    });
}

// Prunes before it answers, as finished bars do not remove themselves. With one deleted, one
// closed and one open entry, the list shrinks to one and the result is true.
bool isMessageBarShowing()
{
    bars().removeIf([](const QPointer<state::OverlayEntry> &e) { return !e || e->isClosed(); });
    return !bars().isEmpty();
}

void closeMessageBars()
{
    // Works on a copy with the list already emptied. Closing a bar can run handlers that show
    // another one; that bar is added to the fresh list, neither upsetting this loop nor being
    // closed by it.
    const auto open = bars();
    bars().clear();
    for (const auto &entry : open) {
        if (entry && !entry->isClosed())
            entry->close();
    }
}

// Made at the first call and the same object from then on, so the reference may be kept.
HomeLauncher &serviceLauncher()
{
    static AppServiceLauncher launcher;
    return launcher;
}

// Fills the route rows in three steps: the pages, the AppHome that the factories rely on, then the
// controller bindings. The finished rows go to the catalog last.
void addHomePages(RootApp &root, PageCatalog &catalog, HomeHooks hooks)
{
    RouteRows rows(QStringLiteral("home"));
    rows.page(QStringLiteral("/app"), page("HomePage"));
    rows.page(QStringLiteral("/app/home/sub/:id"), page("SubHomePage"));
    rows.page(QStringLiteral("/app/agent/:id"), page("AgentHomePage"));
    rows.page(QStringLiteral("/app/quickAccess"), page("QuickAccessPage"));
    rows.page(QStringLiteral("/app/fx"), page("ExchangeRatesPage"));
    rows.page(QStringLiteral("/app/search"), page("ServiceSearchPage"));
    rows.page(QStringLiteral("/app/gold/newsDetails"), page("GoldNewsDetailsPage"));
    rows.page(QStringLiteral("/app/pnpl/:id"), page("PnplPage"));

    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());
    appHome() = std::make_unique<AppHome>(app, registry, hooks);
    // The factories below capture this raw pointer, so the AppHome must stay in place for as long
    // as their routes can be opened.
    AppHome *home = appHome().get();

    // A page header's help video opens as any service link does.
    PageHeaderRules::instance()->setLinkOpener([](const QString &link) {
        QCoro::connect(openExternalLink(link, ExternalLinkOptions{}), qApp, [](bool) {});
    });

    // A sign-in or a sign-out starts from a fresh home: the visitor's
    // sections and signature never stand for the customer's.
    if (app) {
        QObject::connect(app, &AppController::authenticatedChanged, app, [] { forgetHomeData(); });
    }

    rows.bind<HomeController>(QStringLiteral("/app"), [home] { return new HomeController(home->services()); });

    // Evaluated when a controller is made, not now, because the router does not exist yet at this
    // point. It gives null if there is still no router.
    const auto routeOf = []() -> state::RouteRecord * {
        state::Router *router = currentRouter();
        return router ? router->current() : nullptr;
    };
    // Captures by value, as the factories that copy it are called long after this function has
    // returned.
    const auto subHome = [home, routeOf](SubHomeController::Kind kind) {
        return new SubHomeController(kind, routeOf(), home->subHome());
    };
    rows.bind<SubHomeController>(QStringLiteral("/app/home/sub/:id"), [subHome] { return subHome(SubHomeController::SubHome); });
    // The pay-later page uses the same controller class through another constructor, which also
    // takes the pay-later services. It is bound under its own name, as the agent page is.
    rows.bindAs<SubHomeController>(QStringLiteral("/app/pnpl/:id"), "PNPLController", [home, routeOf] {
        return new SubHomeController(routeOf(), home->subHome(), home->pnpl());
    });
    rows.bindAs<SubHomeController>(QStringLiteral("/app/agent/:id"), "AgentHomeController",
                                   [subHome] { return subHome(SubHomeController::Agent); });
    rows.bind<ExchangeRatesController>(QStringLiteral("/app/fx"),
                                       [home] { return new ExchangeRatesController(home->dashboard, home->session, AppPorts::instance().events); });
    rows.bind<GoldNewsDetailsController>(QStringLiteral("/app/gold/newsDetails"), [home, routeOf] {
        state::RouteRecord *route = routeOf();
        // Without a current route the controller receives an empty argument.
        return new GoldNewsDetailsController(route ? route->argument() : QVariant(), home->session, home->locale,
                                             AppPorts::instance().events);
    });
    // The search keeps its matches between openings: it is registered
    // without an owner, so its route's binding finds it and never disposes
    // of it.
    const auto serviceSearch = [home]() -> ServiceSearchController * {
        return new ServiceSearchController(home->dashboard, home->locale, home->searchNavigator);
    };
    rows.bind<ServiceSearchController>(QStringLiteral("/app/search"), serviceSearch);
    // Uses the same factory as the route's binding, so the controller is built alike whichever of
    // the two makes it.
    if (registry)
        registry->lazyPut("ServiceSearchController", QString(), serviceSearch);

    rows.bind<QuickAccessController>(QStringLiteral("/app/quickAccess"), [home] {
        return new QuickAccessController(QuickAccessController::Services{home->dashboard, home->session, home->locale,
                                                                         AppPorts::instance().secure, home->navigator,
                                                                         AppPorts::instance().events});
    });
    // The rows are moved away here, so further pages or bindings have to be added above this line.
    catalog.add(std::move(rows));
}

} // namespace zivra::home
