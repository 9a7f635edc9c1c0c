#include "app_payees.h"

#include "desktop_contact_picker.h"
#include "favorites_controller.h"
#include "payees_logging.h"
#include "save_to_group.h"

#include "customer_lookup.h"
#include "lookup_requests.h"
#include "shared_links.h"
#include "transaction_flow_controller.h"

#include "app_context.h"
#include "app_controller.h"
#include "event_bus.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "preferences.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QDateTime>
#include <qcoro/qcorotimer.h>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace zivra::payees {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Payees/");
const QString kEditorRoute = QStringLiteral("/app/groups/add");

QUrl view(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

QPointer<state::ControllerRegistry> &sharedRegistry()
{
    static QPointer<state::ControllerRegistry> registry;
    return registry;
}

state::Router *router()
{
    AppContext *app = AppContext::instance();
    return app ? app->router() : nullptr;
}

bool online()
{
    AppContext *app = AppContext::instance();
    return !app || !app->controller() || app->controller()->networkStatus();
}

QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

PopupCallback answer(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

void dismissKeyboard()
{
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
        if (QQuickItem *item = window->activeFocusItem())
            item->setFocus(false);
    }
}

QCoro::Task<bool> askConsent()
{
    AlertOptions options;
    options.content = view("ContactConsentView");
    options.confirmText = QStringLiteral("Accept");
    options.onConfirm = answer(true);
    const QVariant result = co_await showCustomAlert(options);
    co_return result.toBool();
}

void installContactServices()
{
    ContactServices &services = appContactServices();
    services.consentGiven = [] {
        Preferences *prefs = Preferences::shared();
        return prefs && prefs->boolean(QStringLiteral("acl")).value_or(false);
    };
    services.storeConsent = [] {
        if (Preferences *prefs = Preferences::shared())
            prefs->setBoolean(QStringLiteral("acl"), true);
    };
    services.askConsent = askConsent;
    services.closePopups = [] { closePopups(); };
    if (!services.picker)
        services.picker = std::make_shared<DesktopContactPicker>(view("ContactPickerDialog"));
}

QCoro::Task<QString> askSaveChoice(QString accountNumber, QString title, QString message)
{
    AlertOptions options;
    options.content = view("SaveToGroupView");
    options.contentProperties = {{"title", title}, {"message", message}, {"accountNumber", accountNumber},
                                 {"controller", QVariant::fromValue<QObject *>(payeeGroupsController())}};
    options.closeText = QString();
    const QVariant result = co_await showCustomAlert(options);
    co_return result.toString();
}

QCoro::Task<bool> showGroupsSheet()
{
    OverlayMessage m;
    m.kind = DialogKind::BOTTOMSHEET;
    m.content = view("GroupsListSheet");
    m.contentProperties = {{"controller", QVariant::fromValue<QObject *>(payeeGroupsController())}};
    m.confirmText = QStringLiteral("Choose");
    m.onConfirm = answer(true);
    const QVariant result = co_await showOverlayMessage(std::move(m));
    co_return result.toBool();
}

QCoro::Task<bool> askYes(QString message, bool info)
{
    QVariant result;
    if (info) {
        InfoDialogOptions options;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answer(true);
        result = co_await showInfoDialog(message, options);
    } else {
        SuccessDialogOptions options;
        options.message = message;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answer(true);
        result = co_await showSuccessDialog(options);
    }
    co_return result.toBool();
}

PayeeGroupsController *makeGroupsController()
{
    auto *controller = new PayeeGroupsController(appPayeeGroupsServices());
    state::Router *r = router();
    if (r && r->current() && r->current()->name().startsWith(QLatin1String("/app/groups")))
        controller->setRouteQuery(r->current()->query());
    return controller;
}

FavoritesServices appFavoritesServices()
{
    FavoritesServices s;
    s.fetchFavorites = fetchFavorites;
    s.fetchBillPayment = fetchBillPayment;
    s.isOnline = online;
    s.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
    s.closePopups = [] { closePopups(); };
    s.showError = [](QString message) { QCoro::connect(showErrorAlert(message), qApp, [](QVariant) {}); };
    s.startTransaction = [](flow::ProcessPtr process, std::function<void()> onDone) {
        state::ControllerRegistry *registry = sharedRegistry();
        auto *transactions = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        if (!transactions)
            return false;
        return transactions->startTransaction(false, [onDone](const ApiResponse &) {
            if (onDone)
                onDone();
        }, std::move(process));
    };
    s.openRoute = [](QString route, QVariant argument) {
        if (state::Router *r = router())
            r->push(route, argument);
    };
    s.goBack = [] {
        if (state::Router *r = router(); r && r->currentName() == QLatin1String("/app/favorites"))
            r->back();
    };
    s.today = [] { return QDate::currentDate(); };
    return s;
}

} // namespace

PayeeGroupsServices appPayeeGroupsServices()
{
    PayeeGroupsServices s;
    s.fetchGroups = fetchPayeeGroups;
    s.createGroup = createPayeeGroup;
    s.addPayee = addPayeeToGroup;
    s.confirmPayee = confirmPayee;
    s.deletePayee = deletePayeeRequest;
    s.lookupAccounts = lookupCustomerAccounts;
    s.fetchBanks = [] { return flow::fetchBankCodes(QDateTime::currentMSecsSinceEpoch()); };
    s.isOnline = online;
    s.isPopupOpen = [] { return isPopupOpen(); };
    s.showPleaseWait = [] { QCoro::connect(showPleaseWait(), qApp, [](QVariant) {}); };
    s.closePopups = [] { closePopups(); };
    s.showError = [](QString message) { QCoro::connect(showErrorAlert(message), qApp, [](QVariant) {}); };
    s.confirmDelete = [] { return askYes(QStringLiteral("Are you sure you want to delete?"), false); };
    s.confirmPartnerName = [](QString name) {
        return askYes(tr(QStringLiteral("This account founded in partner bank with this name:")) + QLatin1Char('\n') + name
                          + QLatin1Char('\n') + tr(QStringLiteral("Are you sure you want to add this account?")),
                      true);
    };
    s.openEditor = []() -> QCoro::Task<QVariant> {
        state::Router *r = router();
        if (!r)
            co_return QVariant();
        co_return co_await r->pushForResult(kEditorRoute);
    };
    s.closeEditor = [](QVariant result) {
        if (state::Router *r = router(); r && r->currentName() == kEditorRoute)
            r->back(result);
    };
    s.askSaveChoice = askSaveChoice;
    s.answerPrompt = [](QString choice) { closePopups(choice); };
    s.showGroupsSheet = showGroupsSheet;
    s.wait = [](int ms) -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); };
    s.pickContact = [] { return pickContactPhone(appContactServices()); };
    s.broadcast = [](int code) { EventBus::instance().broadcast(RefreshEvent(code)); };
    s.dismissKeyboard = dismissKeyboard;
    return s;
}

PayeeGroupsController *payeeGroupsController()
{
    state::ControllerRegistry *registry = sharedRegistry();
    if (!registry)
        return nullptr;
    if (auto *existing = registry->find<PayeeGroupsController>())
        return existing;
    registry->lazyPut("PayeeGroupsController", QString(), [] { return makeGroupsController(); });
    return registry->find<PayeeGroupsController>();
}

QCoro::Task<QVariant> askGroupForPayee(Payee payee, QString title, std::optional<QString> message)
{
    PayeeGroupsController *controller = payeeGroupsController();
    if (!controller)
        co_return QVariant();
    co_return co_await controller->askGroupForPayee(std::move(payee), std::move(title), std::move(message));
}

void promptSaveSharedAccount(Payee payee)
{
    const QString shared = payee.accountName.value_or(QString()).isEmpty() ? payee.nickName.value_or(QString())
                                                                            : *payee.accountName;
    const QString message = tr(QStringLiteral("An account number has been shared with you by:")) + QLatin1Char('\n') + shared;
    QCoro::connect(askGroupForPayee(std::move(payee), tr(QStringLiteral("Our dear customer")), message), qApp,
                   [](QVariant) {});
}

void addPayeePages(RootApp &root, PageCatalog &catalog)
{
    sharedRegistry() = root.registry();
    installContactServices();
    RouteRows rows(QStringLiteral("payees"));
    rows.page(QStringLiteral("/app/groups"), view("PayeeGroupsPage"));
    rows.page(QStringLiteral("/app/groups/add"), view("PayeeGroupFormPage"));
    rows.page(QStringLiteral("/app/favorites"), view("FavoritesPage"));
    rows.bind<PayeeGroupsController>({QStringLiteral("/app/groups"), QStringLiteral("/app/groups/add")},
                                     [] { return makeGroupsController(); });
    rows.bind<FavoritesController>(QStringLiteral("/app/favorites"),
                                   [] { return new FavoritesController(appFavoritesServices()); });
    catalog.add(std::move(rows));
}

void registerPayeeHandlers(RootApp &root)
{
    state::ControllerRegistry *registry = root.registry();
    auto *links = registry ? registry->find<flow::SharedLinkController>() : nullptr;
    if (!links)
        return;
    // A shared account becomes a payee the customer may keep; nothing in the
    // link marks it verified but the customer's own choice in the prompt.
    links->setAccountHandler([](const ApiResponse &reply) {
        Payee payee = Payee::fromJson(reply.data.value_or(QJsonObject()));
        payee.isPreVerified = false;
        promptSaveSharedAccount(std::move(payee));
    });
}

} // namespace zivra::payees
