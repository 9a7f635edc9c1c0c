#include "app_home_services.h"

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
#include "page_header.h"
#include "popup_service.h"
#include "preferences.h"
#include "request_operations.h"
#include "root_app.h"
#include "session_store.h"
#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQuickWindow>

namespace zivra::home {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Home/");

QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

PopupCallback callback(std::function<void()> f)
{
    if (!f)
        return {};
    return [f]() -> QCoro::Task<QVariant> {
        f();
        co_return QVariant();
    };
}

QString translateKey(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

QString languageCode()
{
    return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar") ? QStringLiteral("ar")
                                                                                                       : QStringLiteral("en");
}

double windowWidth()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (qobject_cast<QQuickWindow *>(window))
            return window->width();
    }
    return 0;
}

bool quickAccessAllowed()
{
    Preferences *prefs = Preferences::shared();
    return !prefs || prefs->boolean(QStringLiteral("allow_quick_access")).value_or(true);
}

QList<QPointer<state::OverlayEntry>> &bars()
{
    static QList<QPointer<state::OverlayEntry>> list;
    return list;
}

// The router is made after the pages are added: look it up when needed.
state::Router *currentRouter()
{
    AppContext *app = AppContext::instance();
    return app ? app->router() : nullptr;
}

void navigateTo(const QString &route, const QVariant &argument, bool fromSidebar)
{
    AppContext *app = AppContext::instance();
    if (!app || !app->router())
        return;
    state::Router *router = app->router();
    if (fromSidebar) {
        // The stack becomes the first page with this one on top.
        if (router->currentName() == QUrl(route).path())
            return;
        while (router->depth() > 1)
            router->back();
    }
    router->push(route, argument);
}

QCoro::Task<> showVersionDialog(VersionDialog dialog)
{
    AlertOptions options;
    options.content = page("VersionNotesView");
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

// How the sub-home controllers are wired to the app (set with the pages).
std::function<void(SubHomeController *)> &subHomeSetUp()
{
    static std::function<void(SubHomeController *)> setUp;
    return setUp;
}

// The status story plays in a popup over the window; the player goes with
// the popup, however it closes.
void openStoryPopup(const Story &story, QRectF avatar, QSizeF window, std::function<void()> closed)
{
    if (story.items.value_or(QList<StorySlide>()).isEmpty())
        return; // a story without slides opens nothing
    auto entry = std::make_shared<QPointer<state::OverlayEntry>>();
    StoryPlayer::Environment env;
    env.readWatched = [] {
        Preferences *prefs = Preferences::shared();
        return prefs ? prefs->integer(QStringLiteral("watched_story_status")).value_or(0) : 0;
    };
    env.writeWatched = [](int value) {
        if (Preferences *prefs = Preferences::shared())
            prefs->setInteger(QStringLiteral("watched_story_status"), value);
    };
    env.close = [entry] {
        if (*entry && !(*entry)->isClosed())
            (*entry)->close();
    };
    auto *player = new StoryPlayer(story, avatar, window, std::move(env));
    *entry = showOverlayWidget(page("StoryPopup"), {{"player", QVariant::fromValue<QObject *>(player)}}, true,
                               QColor(Qt::transparent));
    if (!*entry) {
        delete player;
        return;
    }
    player->setParent(entry->data());
    QObject::connect(entry->data(), &state::OverlayEntry::finished, entry->data(), [player, closed] {
        player->close();
        if (closed)
            closed();
    });
}

} // namespace

SubHomeController *makeSectionPageController(state::RouteRecord *route, QObject *parent)
{
    auto *c = new SubHomeController(SubHomeController::SectionPage, route, parent);
    if (subHomeSetUp())
        subHomeSetUp()(c);
    return c;
}

void forgetHomeData()
{
    clearHomeCache();
    QCoro::connect(secureDelete(QStringLiteral("cache_signature")), qApp, [] {});
}

QCoro::Task<QList<TransactionItem>> fetchAccountTransactions(QString accountNumber, TransactionSearchCriteria criteria)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = criteria.toJson();
    // The number is one path segment, whatever it holds.
    const QString path = QStringLiteral("accounts/demandDeposit/")
        + QString::fromLatin1(QUrl::toPercentEncoding(accountNumber)) + QStringLiteral("/transactions");
    const http::Response response = co_await apiRequest(path, options);
    const ApiResponse reply = ApiResponse::fromJson(replyBody(response));
    if (!reply.isSuccess()) {
        QCoro::connect(showErrorAlert(apiErrorMessage(reply)), qApp, [](QVariant) {});
        co_return {};
    }
    co_return reply.items.value_or(QList<TransactionItem>());
}

void showMessageBar(const QString &title, const QString &message, const QString &actionText, std::function<void()> action)
{
    // Through the popup service, as every overlay entry: the lock screen
    // closes the bar and refuses new ones while it is up.
    PopupService *popups = PopupService::instance();
    if (!popups)
        return;
    auto holder = std::make_shared<std::function<void()>>(std::move(action));
    state::OverlayEntry *entry = popups->showMessageBar(
        page("MessageBar"),
        {{"title", translateKey(title)}, {"message", translateKey(message)}, {"actionText", translateKey(actionText)}},
        500);
    if (!entry)
        return;
    bars().append(entry);
    QObject::connect(entry, &state::OverlayEntry::finished, entry, [holder](const QVariant &result) {
        if (result.toString() == QLatin1String("action") && *holder)
            (*holder)();
    });
}

bool isMessageBarShowing()
{
    bars().removeIf([](const QPointer<state::OverlayEntry> &e) { return !e || e->isClosed(); });
    return !bars().isEmpty();
}

void closeMessageBars()
{
    const auto open = bars();
    bars().clear();
    for (const auto &entry : open) {
        if (entry && !entry->isClosed())
            entry->close();
    }
}

LauncherEnvironment launcherEnvironment(HomeController *home)
{
    QPointer<HomeController> h(home);
    LauncherEnvironment env;
    env.buildNumber = AppSession::instance().buildNumber;
    env.isAuthenticated = [] {
        AppContext *app = AppContext::instance();
        return app && app->controller() && app->controller()->isAuthenticated();
    };
    env.hasAccounts = [h] { return h && !h->accountIds().isEmpty(); };
    env.userSignature = [h] {
        if (!h || !h->homeData() || !h->homeData()->response.userProfile)
            return QString();
        return h->homeData()->response.userProfile->userSignature.value_or(QString());
    };
    env.languageCode = languageCode;
    env.translate = translateKey;
    env.isMessageBarShowing = isMessageBarShowing;
    env.closeMessageBars = closeMessageBars;
    env.showMessageBar = [](QString title, QString message, QString actionText, std::function<void()> action) {
        showMessageBar(title, message, actionText, std::move(action));
    };
    env.showInfoDialog = [](QString message, QString buttonText) {
        InfoDialogOptions options;
        if (!buttonText.isEmpty())
            options.closeText = buttonText;
        QCoro::connect(showInfoDialog(message, std::move(options)), qApp, [](QVariant) {});
    };
    env.openExternalLink = [](QUrl link, bool inAppBrowser, std::function<void()> onFailure) {
        ExternalLinkOptions options;
        if (inAppBrowser)
            options.mode = QStringLiteral("inAppWebView");
        if (onFailure) {
            options.onFail = [onFailure]() -> QCoro::Task<> {
                onFailure();
                co_return;
            };
        }
        QCoro::connect(openExternalLink(link.toString(QUrl::FullyEncoded), std::move(options)), qApp, [](bool) {});
    };
    env.navigate = [](QString route, QVariant argument, bool fromSidebar) { navigateTo(route, argument, fromSidebar); };
    env.setMenuIndex = [](int index) {
        if (AppContext *app = AppContext::instance(); app && app->controller())
            app->controller()->setMenuIndex(index);
    };
    return env;
}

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
    // Its controller is built, its page not yet.
    rows.notBuilt(QStringLiteral("/app/pnpl/:id"), QStringLiteral("PNPLPage"));

    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());

    // A page header's help video opens as any service link does.
    PageHeaderRules::instance()->setLinkOpener([](const QString &link) {
        QCoro::connect(openExternalLink(link, ExternalLinkOptions{}), qApp, [](bool) {});
    });

    // A sign-in or a sign-out starts from a fresh home: the visitor's
    // sections and signature never stand for the customer's.
    if (app) {
        QObject::connect(app, &AppController::authenticatedChanged, app, [] { forgetHomeData(); });
    }

    rows.bind<HomeController>(QStringLiteral("/app"), [app, hooks, registry] {
        HomeEnvironment env;
        env.buildNumber = AppSession::instance().buildNumber;
        env.isOnline = [app] { return !app || app->networkStatus(); };
        env.isAuthenticated = [app] { return app && app->isAuthenticated(); };
        env.pinnedAccount = [app] { return app ? app->pinnedAccount() : QString(); };
        env.setMenuIndex = [app](int index) {
            if (app)
                app->setMenuIndex(index);
        };
        env.windowWidth = windowWidth;
        env.quickAccessAllowed = quickAccessAllowed;
        env.homeLoaded = hooks.homeLoaded;
        env.takeUnlockPending = [registry] {
            SessionLock *lock = registry ? registry->find<SessionLock>() : nullptr;
            return lock && lock->takeUnlockPending();
        };
        env.setCachedUserProfile = [](std::optional<UserProfile> profile) { setCachedUserProfile(std::move(profile)); };
        env.sortAndCacheAccounts = hooks.sortAndCacheAccounts ? hooks.sortAndCacheAccounts : [](const QList<Account> &list) {
            QList<Account> prepared = list;
            for (Account &account : prepared)
                prepareLoadedAccount(account);
            return prepared;
        };
        env.fetchAccountTransactions = fetchAccountTransactions;
        env.showAlert = [](QString message, QString actionText, std::function<void()> action, QVariantMap activation) {
            AlertOptions options;
            options.closeText = QString();
            if (!actionText.isEmpty()) {
                options.confirmText = actionText;
                options.onConfirm = callback(std::move(action));
            }
            if (!activation.isEmpty()) {
                options.content = QUrl(QStringLiteral("qrc:/Zivra/Ui/ActivationPrompt.qml"));
                options.contentProperties = {{"accountNumber", activation.value("account")},
                                             {"channel", activation.value("channel")}};
            }
            QCoro::connect(showErrorAlert(message, options), qApp, [](QVariant) {});
        };
        env.showVersionDialog = showVersionDialog;
        env.isPopupOpen = [] { return isPopupOpen(); };
        env.closeMessageBars = closeMessageBars;
        env.translate = translateKey;
        env.languageCode = languageCode;
        env.greetingAllowed = [] {
            Preferences *prefs = Preferences::shared();
            return !prefs || prefs->boolean(QStringLiteral("allow_greeting")).value_or(true);
        };
        env.setGreetingAllowed = [](bool allowed) {
            if (Preferences *prefs = Preferences::shared())
                prefs->setBoolean(QStringLiteral("allow_greeting"), allowed);
        };
        env.setQuickAccessAllowed = [](bool allowed) {
            if (Preferences *prefs = Preferences::shared())
                prefs->setBoolean(QStringLiteral("allow_quick_access"), allowed);
        };
        env.setPinnedAccount = [app](QString number) {
            QCoro::connect(secureWrite(QStringLiteral("pinnedAccount"), number), qApp, [app, number] {
                if (app)
                    app->setPinnedAccount(number);
            });
        };
        env.isMessageBarShowing = isMessageBarShowing;
        env.showMessageBar = [](QString title, QString message, QString actionText, std::function<void()> action) {
            showMessageBar(title, message, actionText, std::move(action));
        };
        env.navigate = [](QString route) { navigateTo(route, {}, false); };
        env.currentStory = [] {
            Preferences *prefs = Preferences::shared();
            return prefs ? prefs->string(QStringLiteral("current_story")).value_or(QString()) : QString();
        };
        env.setCurrentStory = [](QString id) {
            if (Preferences *prefs = Preferences::shared())
                prefs->setString(QStringLiteral("current_story"), id);
        };
        env.watchedStory = [] {
            Preferences *prefs = Preferences::shared();
            return prefs ? prefs->integer(QStringLiteral("watched_story_status")).value_or(0) : 0;
        };
        env.setWatchedStory = [](int value) {
            if (Preferences *prefs = Preferences::shared())
                prefs->setInteger(QStringLiteral("watched_story_status"), value);
        };
        env.openStory = openStoryPopup;
        env.openServiceItem = [](HomeController *home, const ServiceItem &item, bool fromSidebar) {
            openServiceItem(launcherEnvironment(home), item, fromSidebar);
        };
        auto *controller = new HomeController(std::move(env));
        return controller;
    });

    const auto setUp = [registry, app](SubHomeController *c) {
        c->setHomeFinder([registry] { return registry ? registry->find<HomeController>() : nullptr; });
        c->setText(translateKey, languageCode);
        c->setOnline([app] { return !app || app->networkStatus(); });
        c->setAlert([](QString message, QString actionText, std::function<void()> action) {
            AlertOptions options;
            options.closeText = QString();
            if (!actionText.isEmpty()) {
                options.confirmText = actionText;
                options.onConfirm = callback(std::move(action));
            }
            QCoro::connect(showErrorAlert(message, options), qApp, [](QVariant) {});
        });
    };
    subHomeSetUp() = setUp;
    const auto subHome = [setUp](SubHomeController::Kind kind) {
        state::Router *router = currentRouter();
        auto *c = new SubHomeController(kind, router ? router->current() : nullptr);
        setUp(c);
        return c;
    };
    rows.bind<SubHomeController>(QStringLiteral("/app/home/sub/:id"), [subHome] { return subHome(SubHomeController::SubHome); });
    rows.bindAs<SubHomeController>(QStringLiteral("/app/pnpl/:id"), "PNPLController", [subHome, hooks] {
        SubHomeController *c = subHome(SubHomeController::Pnpl);
        c->setAccountsFetcher(hooks.fetchAccounts);
        return c;
    });
    rows.bindAs<SubHomeController>(QStringLiteral("/app/agent/:id"), "AgentHomeController", [subHome, hooks, registry] {
        SubHomeController *c = subHome(SubHomeController::Agent);
        c->setAccountsFetcher(hooks.fetchAccounts);
        c->setAgentOpener([registry](const ServiceItem &item, bool accountsLoaded) {
            auto *home = registry ? registry->find<HomeController>() : nullptr;
            openAgentItem(launcherEnvironment(home), item, accountsLoaded);
        });
        return c;
    });
    rows.bind<ExchangeRatesController>(QStringLiteral("/app/fx"), [registry, app] {
        return new ExchangeRatesController([registry] { return registry ? registry->find<HomeController>() : nullptr; },
                                           [app] { return !app || app->networkStatus(); });
    });
    rows.bind<GoldNewsDetailsController>(QStringLiteral("/app/gold/newsDetails"), [app] {
        state::Router *router = currentRouter();
        GoldNewsDetailsController::Environment env;
        env.online = [app] { return !app || app->networkStatus(); };
        env.languageCode = languageCode;
        return new GoldNewsDetailsController(router && router->current() ? router->current()->argument() : QVariant(),
                                             std::move(env));
    });
    // The search keeps its matches between openings: it is registered
    // without an owner, so its route's binding finds it and never disposes
    // of it.
    const auto serviceSearch = [registry]() -> ServiceSearchController * {
        ServiceSearchController::Environment env;
        env.candidates = [registry] {
            HomeController *home = registry ? registry->find<HomeController>() : nullptr;
            return home ? quickAccessCandidates(home->homeSections()) : QList<ServiceItem>();
        };
        env.languageCode = languageCode;
        env.translate = translateKey;
        env.close = [](QVariant result) {
            if (state::Router *router = currentRouter(); router && router->currentName() == QLatin1String("/app/search"))
                router->back(result);
        };
        env.open = [registry](const ServiceItem &item) {
            HomeController *home = registry ? registry->find<HomeController>() : nullptr;
            openServiceItem(launcherEnvironment(home), item, false);
        };
        return new ServiceSearchController(std::move(env));
    };
    rows.bind<ServiceSearchController>(QStringLiteral("/app/search"), serviceSearch);
    if (registry)
        registry->lazyPut("ServiceSearchController", QString(), serviceSearch);

    rows.bind<QuickAccessController>(QStringLiteral("/app/quickAccess"), [registry, app] {
        auto *c = new QuickAccessController([registry] { return registry ? registry->find<HomeController>() : nullptr; });
        c->setText(translateKey, languageCode);
        c->setOnline([app] { return !app || app->networkStatus(); });
        c->setClose([] {
            if (state::Router *router = currentRouter())
                router->back();
        });
        return c;
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::home
