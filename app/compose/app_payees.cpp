/*
 * Connects payee groups, favorites and shared account links to the running application.
 * addPayeePages stores the registry that the helpers here rely on and adds the routes;
 * registerPayeeHandlers then lets a shared link open the save prompt. Dialogs, the editor page and
 * the groups list work through one PayeeGroupsController, found in the registry or created on
 * demand, so a prompt can also run away from the groups pages. Adapters look up the router,
 * registry and preferences at each call and fall back to an empty or false answer when these are
 * missing.
 */
#include "app_payees.h"

#include "app_ports.h"
#include "favorites_controller.h"
#include "payees_logging.h"

#include "customer_lookup.h"
#include "lookup_requests.h"
#include "shared_link_controller.h"
#include "transaction_flow_controller.h"

#include "app_context.h"
#include "app_controller.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "preferences.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QDateTime>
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

// Returns a reference so that addPayeePages can assign through it. It is null before that call and
// again once the registry is destroyed, so callers have to test it.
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

// With no application context or controller there is nothing to ask, and the answer is online.
bool online()
{
    AppContext *app = AppContext::instance();
    return !app || !app->controller() || app->controller()->networkStatus();
}

QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

// Makes a confirm callback that yields a fixed value. The dialogs below use answer(true), so a
// confirmed dialog can be told from one that ends without a value, which toBool() reads as false.
PopupCallback answer(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

// The consent prompt over the preferences' "acl", and the desktop's contact
// dialog: a typed name and number, or one contact of a vCard file.
class AppPhoneContacts final : public PhoneContacts, public flow::ContactConsent, public flow::ContactPicker
{
public:
    QCoro::Task<std::optional<flow::ContactPick>> pickPhone() override
    {
        // This object is passed twice, first as the consent and then as the picker, so given(),
        // store(), ask() and pickOne() below are what pickContactPhone works with.
        return flow::pickContactPhone(*this, AppPorts::instance().popups, *this);
    }

    bool given() const override
    {
        Preferences *prefs = Preferences::shared();
        // Missing preferences and a missing "acl" entry both count as consent not given.
        return prefs && prefs->boolean(QStringLiteral("acl")).value_or(false);
    }
    void store() override
    {
        // Without preferences the consent is not kept, and given() goes on returning false.
        if (Preferences *prefs = Preferences::shared())
            prefs->setBoolean(QStringLiteral("acl"), true);
    }
    QCoro::Task<bool> ask() override
    {
        AlertOptions options;
        options.content = view("ContactConsentView");
        options.confirmText = QStringLiteral("Accept");
        options.onConfirm = answer(true);
        const QVariant result = co_await AppPorts::instance().popups.showCustomAlert(options, QUrl());
        co_return result.toBool();
    }

    // The dialog closes with {name, number}; anything else is a cancel.
    QCoro::Task<std::optional<flow::ContactPick>> pickOne() override
    {
        QPointer<state::OverlayEntry> entry = showOverlayWidget(view("ContactPickerDialog"), {}, true);
        // The overlay may not open, for which the entry is null; that counts as a cancel, like a
        // dialog closed without a number.
        if (!entry)
            co_return std::nullopt;
        const QVariant result = co_await entry->completion();
        const QVariantMap picked = result.toMap();
        // Trimmed before the test, so a number of nothing but spaces is a cancel too. An empty
        // name is accepted, since the number alone makes a pick.
        const QString number = picked.value(QStringLiteral("number")).toString().trimmed();
        if (number.isEmpty())
            co_return std::nullopt;
        co_return flow::ContactPick{picked.value(QStringLiteral("name")).toString().trimmed(), number};
    }
};

// Asks a yes-or-no question in the info dialog or the success dialog, as info says. Both branches
// put the same "Yes" and the same value on the confirm button, so the result reads the same way
// for either.
QCoro::Task<bool> askYes(QString message, bool info)
{
    Popups &popups = AppPorts::instance().popups;
    QVariant result;
    if (info) {
        InfoDialogOptions options;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answer(true);
        result = co_await popups.showInfoDialog(message, options);
    } else {
        SuccessDialogOptions options;
        options.message = message;
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answer(true);
        result = co_await popups.showSuccessDialog(options);
    }
    co_return result.toBool();
}

// The server requests of payees; online while the app controller says so.
class AppPayeeServer final : public PayeeServer, public FavoritesServer
{
public:
    bool isOnline() const override { return online(); }
    QCoro::Task<PayeeGroupsReply> fetchGroups(std::optional<QString> type) override
    {
        // The optional type is handed on as it came; this adapter does not replace a missing one.
        return fetchPayeeGroups(std::move(type));
    }
    QCoro::Task<ApiResponse> createGroup(PayeeGroup group) override { return createPayeeGroup(std::move(group)); }
    QCoro::Task<ApiResponse> addPayee(QString groupId, Payee payee) override
    {
        return addPayeeToGroup(std::move(groupId), std::move(payee));
    }
    // Qualified because the member hides the free function of the same name; unqualified, it would
    // call itself. fetchFavorites and fetchBillPayment need it for the same reason.
    QCoro::Task<ApiResponse> confirmPayee(Payee payee) override { return payees::confirmPayee(std::move(payee)); }
    QCoro::Task<ApiResponse> deletePayee(Payee payee) override { return deletePayeeRequest(std::move(payee)); }
    QCoro::Task<ApiResponse> lookupAccounts(QString customerNumber) override
    {
        return lookupCustomerAccounts(std::move(customerNumber));
    }
    QCoro::Task<QList<BankCode>> fetchBanks() override
    {
        // The current time in milliseconds is supplied here, so the interface's callers need not
        // know about it.
        return flow::fetchBankCodes(QDateTime::currentMSecsSinceEpoch());
    }
    QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites() override { return payees::fetchFavorites(); }
    QCoro::Task<ApiResponse> fetchBillPayment(QString id) override { return payees::fetchBillPayment(std::move(id)); }
};

class AppPayeeDialogs final : public PayeeDialogs
{
public:
    QCoro::Task<bool> confirmDelete() override
    {
        return askYes(QStringLiteral("Are you sure you want to delete?"), false);
    }
    QCoro::Task<bool> confirmPartnerName(QString name) override
    {
        // Only the fixed sentences are translated; the name goes in unchanged on a line of its own
        // between them.
        return askYes(tr(QStringLiteral("This account founded in partner bank with this name:")) + QLatin1Char('\n') + name
                          + QLatin1Char('\n') + tr(QStringLiteral("Are you sure you want to add this account?")),
                      true);
    }
    QCoro::Task<QString> askSaveChoice(QString accountNumber, QString title, QString message) override
    {
        AlertOptions options;
        options.content = view("SaveToGroupView");
        // The view gets the shared groups controller, so what it shows and changes is the state
        // the groups pages use. The pointer is null when no registry is set.
        options.contentProperties = {{"title", title}, {"message", message}, {"accountNumber", accountNumber},
                                     {"controller", QVariant::fromValue<QObject *>(payeeGroupsController())}};
        // Set to an empty text explicitly, in place of whatever AlertOptions starts with.
        options.closeText = QString();
        const QVariant result = co_await AppPorts::instance().popups.showCustomAlert(options, QUrl());
        // The choice travels as a string; a dialog that ends without a value gives an empty one.
        co_return result.toString();
    }
    QCoro::Task<bool> showGroupsSheet() override
    {
        OverlayMessage m;
        m.kind = DialogKind::BOTTOMSHEET;
        m.content = view("GroupsListSheet");
        m.contentProperties = {{"controller", QVariant::fromValue<QObject *>(payeeGroupsController())}};
        m.confirmText = QStringLiteral("Choose");
        m.onConfirm = answer(true);
        // The sheet answers just whether "Choose" was confirmed. Which group was picked is not in
        // this result, so it has to be read from the controller given to the view.
        const QVariant result = co_await showOverlayMessage(std::move(m));
        co_return result.toBool();
    }
};

// The editor's route; it closes only while it is the page shown.
class AppPayeeEditorPage final : public PayeeEditorPage
{
public:
    QCoro::Task<QVariant> open() override
    {
        QPointer<state::Router> r = router();
        if (!r)
            co_return QVariant();
        // Waits for the editor route's result, which close() supplies through back(result).
        // Without a router the caller gets an invalid QVariant at once.
        co_return co_await r->pushForResult(kEditorRoute);
    }
    void close(const QVariant &result) override
    {
        // The name check keeps a late close from going back from some other page that has come to
        // the front meanwhile.
        if (state::Router *r = router(); r && r->currentName() == kEditorRoute)
            r->back(result);
    }
    void dismissKeyboard() override
    {
        // There may be no focused window, or one that is not a Quick window; the cast gives null
        // for both and nothing happens. Taking the focus from the active item is what ends text
        // input.
        if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
            if (QQuickItem *item = window->activeFocusItem())
                item->setFocus(false);
        }
    }
};

class AppFavoritePayments final : public FavoritePayments
{
public:
    bool start(flow::ProcessPtr process, std::function<void()> onDone) override
    {
        // The implicit conversion from QPointer gives null for a destroyed registry, so a payment
        // started too early or too late returns false and onDone is not called.
        state::ControllerRegistry *registry = sharedRegistry();
        auto *transactions = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        if (!transactions)
            return false;
        return transactions->startTransaction(false, [onDone](const ApiResponse &) {
            // onDone may be empty, and calling an empty std::function throws.
            if (onDone)
                onDone();
        }, std::move(process));
    }
    void openForm(const QString &route, const QVariant &argument) override
    {
        if (state::Router *r = router())
            r->push(route, argument);
    }
    void leavePage() override
    {
        // Goes back just from the favorites page itself; if the customer has already moved on, the
        // current page stays.
        if (state::Router *r = router(); r && r->currentName() == QLatin1String("/app/favorites"))
            r->back();
    }
    QDate today() const override { return QDate::currentDate(); }
};

// The adapters live as long as the application.
struct PayeeAdapters
{
    // One server object serves both the groups and the favorites, as it implements both
    // interfaces.
    AppPayeeServer server;
    AppPayeeDialogs dialogs;
    AppPayeeEditorPage editor;
    AppPhoneContacts contacts;
    AppFavoritePayments payments;

    static PayeeAdapters &instance()
    {
        static PayeeAdapters adapters;
        return adapters;
    }
};

// Creates a controller and, on a route beginning with /app/groups, gives it that route's query.
// The check matters because payeeGroupsController may ask for one on any page: opened from
// /app/favorites, that page's query must not reach the groups.
PayeeGroupsController *makeGroupsController()
{
    auto *controller = new PayeeGroupsController(appPayeeGroupsPorts());
    state::Router *r = router();
    if (r && r->current() && r->current()->name().startsWith(QLatin1String("/app/groups")))
        controller->setRouteQuery(r->current()->query());
    return controller;
}

} // namespace

// Builds the ports over the shared adapters, so a controller made by the route and one made on
// demand use the same dialogs, editor and contacts.
PayeeGroupsPorts appPayeeGroupsPorts()
{
    PayeeAdapters &a = PayeeAdapters::instance();
    AppPorts &ports = AppPorts::instance();
    return PayeeGroupsPorts{a.server, ports.popups, a.dialogs, a.editor, a.contacts, ports.events, ports.clock};
}

FavoritesPorts appFavoritesPorts()
{
    PayeeAdapters &a = PayeeAdapters::instance();
    return FavoritesPorts{a.server, a.payments, AppPorts::instance().popups, AppPorts::instance().events};
}

// This and the two functions below return the same object, each as a different interface, so the
// consent is shared between them.
PhoneContacts &appPhoneContacts()
{
    return PayeeAdapters::instance().contacts;
}

flow::ContactConsent &appContactConsent()
{
    return PayeeAdapters::instance().contacts;
}

flow::ContactPicker &appContactPicker()
{
    return PayeeAdapters::instance().contacts;
}

// Returns null until addPayeePages has set the registry. An existing controller is reused, because
// a second one would have its own state and the dialogs would no longer match the page.
PayeeGroupsController *payeeGroupsController()
{
    state::ControllerRegistry *registry = sharedRegistry();
    if (!registry)
        return nullptr;
    if (auto *existing = registry->find<PayeeGroupsController>())
        return existing;
    // lazyPut takes a factory rather than an object, so the controller is obtained through the
    // find that follows.
    registry->lazyPut("PayeeGroupsController", QString(), [] { return makeGroupsController(); });
    return registry->find<PayeeGroupsController>();
}

// The arguments are taken by value because the coroutine can outlive the caller's own variables.
// Without a controller the result is an invalid QVariant and no prompt appears.
QCoro::Task<QVariant> askGroupForPayee(Payee payee, QString title, std::optional<QString> message)
{
    PayeeGroupsController *controller = payeeGroupsController();
    if (!controller)
        co_return QVariant();
    co_return co_await controller->askGroupForPayee(std::move(payee), std::move(title), std::move(message));
}

void promptSaveSharedAccount(Payee payee)
{
    // An account name that is missing or empty is replaced by the nickname, which may be empty
    // too. The dereference is reached just for a non-empty name, so the optional holds a value
    // there.
    const QString shared = payee.accountName.value_or(QString()).isEmpty() ? payee.nickName.value_or(QString())
                                                                            : *payee.accountName;
    // The sharer's name must be read before the payee is moved into the call below.
    const QString message = tr(QStringLiteral("An account number has been shared with you by:")) + QLatin1Char('\n') + shared;
    // This function is not a coroutine, so the task is connected to the application object instead
    // of awaited. The answer is ignored here.
    QCoro::connect(askGroupForPayee(std::move(payee), tr(QStringLiteral("Our dear customer")), message), qApp,
                   [](QVariant) {});
}

void addPayeePages(RootApp &root, PageCatalog &catalog)
{
    // Has to happen before payeeGroupsController or a favorite payment is used; both find nothing
    // without it.
    sharedRegistry() = root.registry();
    RouteRows rows(QStringLiteral("payees"));
    rows.page(QStringLiteral("/app/groups"), view("PayeeGroupsPage"));
    rows.page(QStringLiteral("/app/groups/add"), view("PayeeGroupFormPage"));
    rows.page(QStringLiteral("/app/favorites"), view("FavoritesPage"));
    // The list and the form are bound to the same controller type and the same factory, which also
    // picks up the query of either route.
    rows.bind<PayeeGroupsController>({QStringLiteral("/app/groups"), QStringLiteral("/app/groups/add")},
                                     [] { return makeGroupsController(); });
    rows.bind<FavoritesController>(QStringLiteral("/app/favorites"),
                                   [] { return new FavoritesController(appFavoritesPorts()); });
    catalog.add(std::move(rows));
}

// The SharedLinkController must already be in the registry when this runs. Otherwise it returns
// without setting a handler, and it does not try again later.
void registerPayeeHandlers(RootApp &root)
{
    state::ControllerRegistry *registry = root.registry();
    auto *links = registry ? registry->find<flow::SharedLinkController>() : nullptr;
    if (!links)
        return;
    // A shared account becomes a payee the customer may keep; nothing in the
    // link marks it verified but the customer's own choice in the prompt.
    links->setAccountHandler([](const ApiResponse &reply) {
        // A reply without data is parsed as an empty object, so the prompt still appears, with
        // whatever an empty payee holds.
        Payee payee = Payee::fromJson(reply.data.value_or(QJsonObject()));
        // Set after parsing, so it replaces any value that fromJson took from the reply.
        payee.isPreVerified = false;
        promptSaveSharedAccount(std::move(payee));
    });
}

} // namespace zivra::payees
