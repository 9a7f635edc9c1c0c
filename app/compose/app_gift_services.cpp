/*
 * Backs the gift pages with the running application: requests, accounts, payees, links, receipts
 * and window state are each handed on to the service that owns them. addGiftPages first stores the
 * registry and the app controller in the one shared GiftAdapters, then adds routes whose factories
 * build a controller from ports() and the route that is current at that moment.
 * registerGiftHandlers connects gift links to the same ports. Registry and controller are held as
 * QPointer, so after either is destroyed the adapters fall back to a null, false or default
 * answer.
 */
#include "app_gift_services.h"

#include "app_accounts_services.h"
#include "app_auth_services.h"
#include "app_flow_services.h"
#include "app_payees.h"
#include "app_ports.h"
#include "app_transfer_services.h"
#include "home_section_loads.h"
#include "links_setup.h"
#include "shared_callbacks.h"

#include "gift_claim_controller.h"
#include "gift_request_controller.h"
#include "gift_request_prompt.h"
#include "gift_send_controller.h"
#include "gifts_controller.h"

#include "home_controller.h"
#include "payee_groups_controller.h"
#include "payee_requests.h"
#include "shared_link_controller.h"
#include "transaction_flow_controller.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "history_list_controller.h"
#include "app_history.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <QCoro/QCoroTimer>

namespace zivra::gifts {

namespace {

// The name is the bare file name without its ending: "GiftsPage" gives
// qrc:/Zivra/Gifts/GiftsPage.qml.
QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Gifts/") + QLatin1String(name) + QStringLiteral(".qml"));
}

// The route being opened: its parameters with its query, and its argument.
struct OpenedRoute
{
    QVariantMap parameters;
    QVariant argument;
};

// Reads the router's current record, so it gives the right answer only while the page's own route
// is current; the route factories call it as they run. Without a router or a record both fields
// stay empty.
OpenedRoute openedRoute()
{
    OpenedRoute opened;
    if (state::Router *router = currentRouter(); router && router->current()) {
        state::RouteRecord *record = router->current();
        opened.argument = record->argument();
        opened.parameters = record->params();
        // The query goes in after the path parameters and insert replaces, so a query value wins
        // over a parameter of the same name: account 11 in the path and account=22 in the query
        // leave 22.
        for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
            opened.parameters.insert(it.key(), it.value());
    }
    return opened;
}

// A missing and an empty "account" both give nullopt, so callers can fall back to another account
// without testing for an empty id.
std::optional<AccountId> accountParameter(const QVariantMap &parameters)
{
    const QString value = parameters.value(QStringLiteral("account")).toString();
    if (value.isEmpty())
        return std::nullopt;
    AccountId id;
    id.value = value;
    // The route carries a single string, so it serves as both the id and the text shown.
    id.displayValue = value;
    return id;
}

// Passes the section loader's path on unchanged, while AppGiftServer puts "switch/" before its
// paths.
class Sections final : public shell::SectionSource
{
public:
    QCoro::Task<ApiResponse> fetch(QString path) override
    {
        const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("GET"), std::move(path), std::nullopt);
        co_return ApiResponse::fromJson(reply.body);
    }
};

// Looked up afresh on each call, since the home can open or close between two uses; null when the
// registry is gone or holds no home.
home::HomeController *findHome(const QPointer<state::ControllerRegistry> &registry)
{
    return registry ? registry->find<home::HomeController>() : nullptr;
}

} // namespace

// Paths are relative to "switch/", so a caller must not include that prefix. The last argument of
// sendJson is true for anything but a GET, which marks the call as one to send once.
QCoro::Task<ApiResponse> AppGiftServer::send(QString method, QString path, std::optional<QJsonObject> data)
{
    // A create, confirm, claim or claim back moves money: never resent.
    const bool read = method == QLatin1String("GET");
    // The method is moved away here, which is why the comparison with GET has to come first.
    const JsonReply reply =
        co_await sendJson(apiService(), std::move(method), QStringLiteral("switch/") + path, std::move(data), !read);
    co_return ApiResponse::fromJson(reply.body);
}

// Sent once whatever the method. The accounts cache is dropped whatever the status, because a
// failed reply does not prove that no money moved.
QCoro::Task<GiftServer::MoneyReply> AppGiftServer::sendMoney(QString method, QString path, std::optional<QJsonObject> data)
{
    const JsonReply reply =
        co_await sendJson(apiService(), std::move(method), QStringLiteral("switch/") + path, std::move(data), true);
    // Money may have moved: the next page that shows balances reads them again.
    forgetCachedAccounts();
    // The flag tells a definite answer from an unknown outcome: 200 and 422 give true, while 0,
    // 500 and 503 give false.
    co_return MoneyReply{ApiResponse::fromJson(reply.body), reply.status != 0 && reply.status < 500};
}

QCoro::Task<std::optional<ServiceItem>> AppGiftServer::partnerSection(QVariantMap routeParameters)
{
    Sections source;
    std::optional<ServiceItem> found;
    // The loader hands its item to a callback that writes into this coroutine's local. That
    // reference stays valid because the loader is awaited here; do not detach it. Without a call
    // the result is nullopt, and a second item would replace the first.
    co_await shell::loadGiftsHomeSection(source, std::move(routeParameters), [&found](ServiceItem item) { found = item; },
                                         [] {});
    co_return found;
}

QCoro::Task<AccountsResult> AppGiftAccounts::fetchAccounts()
{
    // The zivra:: qualifier matters: the bare name would find this method and call itself.
    return zivra::fetchAccounts();
}

QCoro::Task<> AppGiftAccounts::reloadHome()
{
    // The lambda holds its own QPointer copy rather than this, so it does not depend on the
    // adapter while the reload is awaited. The port itself stays alive in the coroutine frame
    // until loadHome ends.
    QPointer<state::ControllerRegistry> held = registry;
    auto home = flow::flowHome([held]() { return findHome(held); });
    co_await home->loadHome();
}

CustomerConfig AppGiftAccounts::customerConfig() const
{
    QPointer<state::ControllerRegistry> held = registry;
    // The port is a temporary that lives until the end of this statement; the settings leave it by
    // value.
    return flow::flowHome([held]() { return findHome(held); })->customerConfig();
}

QCoro::Task<QList<PayeeGroup>> AppGiftPayees::fetchPeerGroups()
{
    const payees::PayeeGroupsReply reply = co_await payees::fetchPayeeGroups(QStringLiteral("PEERTOPEER"));
    co_return reply.groups;
}

QCoro::Task<QVariant> AppGiftPayees::openAddPayee(PayeeGroup group, Payee payee, bool direct)
{
    payees::PayeeGroupsController *editor = payees::payeeGroupsController();
    if (!editor)
        co_return QVariant();
    // The editor can be destroyed while its popup is awaited, so it is watched from here on and an
    // answer that arrives after its end becomes an empty QVariant.
    QPointer<payees::PayeeGroupsController> held(editor);
    const QVariant result = co_await editor->openAddPayee(std::move(group), PayeeType::PEERTOPEER, std::move(payee), direct);
    if (!held)
        co_return QVariant();
    co_return result;
}

QCoro::Task<std::optional<std::pair<QString, QString>>> AppGiftPayees::pickContactPhone()
{
    const std::optional<flow::ContactPick> picked = co_await payees::appPhoneContacts().pickPhone();
    if (!picked)
        co_return std::nullopt;
    // The order is name first, number second; both are strings, so a swap would still compile.
    co_return std::make_pair(picked->name, picked->number);
}

QString AppGiftLinks::sharingLink(const QString &token) const
{
    return flow::appSharingLink(token);
}

void AppGiftLinks::shareText(const QString &text)
{
    flow::shareAppText(text);
}

// An empty text leaves the clipboard as it was and shows no bar, so the user is not told of a copy
// that did not happen. The bar stays for 2000 ms.
void AppGiftLinks::copyText(const QString &text, const QString &barText)
{
    if (text.isEmpty())
        return;
    flow::AppClipboard().copy(text);
    flow::AppFlowOverlays().showBar(QUrl(QStringLiteral("qrc:/Zivra/Core/ReferenceCopiedBar.qml")),
                                    {{QStringLiteral("text"), barText}}, 2000);
}

// The argument travels with the pushed route, where openedRoute() reads it back for the new page.
// Without a router nothing opens.
void AppGiftLinks::openWithArgument(const QString &location, const QVariant &argument)
{
    if (state::Router *router = currentRouter())
        router->push(location, argument);
}

void AppGiftLinks::resolveLink(const QString &token)
{
    auto *links = registry ? registry->find<flow::SharedLinkController>() : nullptr;
    if (!links || token.isEmpty())
        return;
    // Nobody waits for the result and the callback ignores the reply; gift links come back through
    // the handlers set in registerGiftHandlers.
    runDetached(links->resolveSharedLink([](const ApiResponse &) {}, token));
}

// False means that no PIN was asked, either because there is no flow controller or because it
// declined. Without a controller onVerified is dropped uncalled.
bool AppGiftLinks::askPin(std::function<void()> onVerified)
{
    auto *flowController = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
    return flowController && flowController->askPaymentPin(std::move(onVerified));
}

bool AppGiftLinks::showReceipt(const Receipt &receipt, const QString &documentPath, const QVariantMap &query,
                               std::function<void()> onClosed)
{
    return accounts::showReceipt(receipt, apiUrl(documentPath), query,
                                 [onClosed = std::move(onClosed)]() -> QCoro::Task<QVariant> {
                                     // The capture lives in the closure, not in the coroutine
                                     // frame. That works because nothing suspends before onClosed
                                     // is used; a co_await placed above it would need the closure
                                     // to be kept alive.
                                     if (onClosed)
                                         onClosed();
                                     co_return QVariant();
                                 });
}

GiftLinks::Activation AppGiftLinks::activation(const QString &, const CustomerConfig &, std::function<void()> onActivated,
                                               QObject *parent)
{
    auth::AccountActivationController::Callbacks callbacks;
    callbacks.onActivated = std::move(onActivated);
    return Activation{auth::accountActivationPanelUrl(), auth::createAccountActivation(std::move(callbacks), parent)};
}

// Hiding the keyboard alone would leave the text field focused, so the focus is taken away as
// well.
void AppGiftWindow::dismissKeyboard()
{
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->hide();
    // The focus window may be null or no Quick window; the cast gives null for both and the step
    // is skipped.
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
        if (QQuickItem *item = window->activeFocusItem())
            item->setFocus(false);
    }
}

// Without a controller the answer is online, so an unknown state does not read as a lost
// connection.
bool AppGiftWindow::isOnline() const
{
    return !app || app->networkStatus();
}

// True only when the inset is clear at both ends of a 100 ms wait; one that comes back in between
// and is still there at the second look gives false.
QCoro::Task<bool> AppGiftWindow::isViewInsetCleared()
{
    if (!shell::isViewInsetCleared())
        co_return false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(100);
    // The timer is already running here, so there is a timeout to wait for, and it lives in the
    // coroutine frame meanwhile.
    co_await timer;
    co_return shell::isViewInsetCleared();
}

// Falls back to the key itself until the strings are loaded.
QString AppGiftWindow::translate(const QString &key) const
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

GiftAdapters &GiftAdapters::instance()
{
    static GiftAdapters adapters;
    return adapters;
}

// Call this when a page or prompt opens, not at registration: it takes the router that is current
// now.
GiftPorts GiftAdapters::ports()
{
    AppPorts &shared = AppPorts::instance();
    // Static so that it outlives the call. There is one navigator for all callers, and each call
    // points it at the current router.
    static AppNavigator navigator(nullptr);
    navigator = AppNavigator(currentRouter());
    return GiftPorts{server,       accounts, payees,        links,         window,      histories,
                     transfers::TransferAdapters::instance().exchange, shared.popups, navigator, shared.events, shared.clock};
}

// The pointers are set before the routes are added because the factories use the adapters.
// Capturing them by reference is fine, since instance() returns a static object. A path must read
// the same in its page and bind rows.
void addGiftPages(RootApp &root, PageCatalog &catalog)
{
    GiftAdapters &adapters = GiftAdapters::instance();
    adapters.accounts.registry = root.registry();
    adapters.links.registry = root.registry();
    adapters.window.app = root.controller();
    adapters.histories.app = root.controller();

    RouteRows rows(QStringLiteral("gifts"));
    rows.page(QStringLiteral("/app/gift"), page("GiftsPage"))
        .page(QStringLiteral("/app/gift/send"), page("GiftSendPage"))
        .page(QStringLiteral("/app/gift/claim"), page("GiftClaimPage"))
        .page(QStringLiteral("/app/gift/request"), page("GiftRequestPage"));

    rows.bind<GiftsController>(QStringLiteral("/app/gift"), [&adapters] {
        return new GiftsController(adapters.ports(), openedRoute().parameters);
    });
    rows.bind<GiftSendController>(QStringLiteral("/app/gift/send"), [&adapters] {
        const OpenedRoute opened = openedRoute();
        return new GiftSendController(adapters.ports(), opened.parameters, accountParameter(opened.parameters));
    });
    rows.bind<GiftClaimController>(QStringLiteral("/app/gift/claim"), [&adapters] {
        const OpenedRoute opened = openedRoute();
        std::optional<GiftDetails> gift;
        // Only an argument that is exactly a QVariantMap is read as a gift; with any other type,
        // or none, the controller gets nullopt.
        if (opened.argument.metaType() == QMetaType::fromType<QVariantMap>())
            gift = GiftDetails::fromJson(QJsonObject::fromVariantMap(opened.argument.toMap()));
        return new GiftClaimController(adapters.ports(), gift, accountParameter(opened.parameters));
    });
    // The request form reads the gifts home's account below it (or its own
    // "account"); "Re Request" hands the earlier request as the argument.
    QPointer<state::ControllerRegistry> registry(root.registry());
    rows.bind<GiftRequestController>(QStringLiteral("/app/gift/request"), [&adapters, registry] {
        const OpenedRoute opened = openedRoute();
        std::optional<GiftRequest> prefill;
        if (opened.argument.metaType() == QMetaType::fromType<QVariantMap>())
            prefill = GiftRequest::fromJson(QJsonObject::fromVariantMap(opened.argument.toMap()));
        std::optional<AccountId> account = accountParameter(opened.parameters);
        // The route's own account goes first: with account=22 in the route and 11 on the gifts
        // home, 22 is used. The home is looked up when the form opens, and without one the account
        // stays empty.
        if (GiftsController *home = registry ? registry->find<GiftsController>() : nullptr; home && !account)
            account = home->account();
        return new GiftRequestController(adapters.ports(), prefill, account);
    });
    catalog.add(std::move(rows));
}

// The shared-link controller must be in the registry before this runs; otherwise no handler is set
// and nothing reports it.
void registerGiftHandlers(RootApp &root)
{
    state::ControllerRegistry *registry = root.registry();
    auto *links = registry ? registry->find<flow::SharedLinkController>() : nullptr;
    if (!links)
        return;
    // The ports are fetched when a link arrives, not here, so the claim opens on the router of
    // that moment.
    links->setGiftHandler([](const ApiResponse &reply) {
        runDetached(openGiftClaim(GiftAdapters::instance().ports(), reply));
    });
    links->setGiftRequestHandler([](const ApiResponse &reply) {
        // This test must stay ahead of the show call below, which dereferences the optional.
        if (!reply.giftRequest) {
            AppPorts::instance().popups.showErrorAlert(
                QStringLiteral("Can't handle this type of link/qr, please update the app!"));
            return;
        }
        GiftRequestPrompt::show(GiftAdapters::instance().ports(), *reply.giftRequest);
    });
}

} // namespace zivra::gifts
