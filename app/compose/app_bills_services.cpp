/*
 * Connects the bill pages to the rest of the application: thin adapters implement the module's
 * port interfaces by forwarding to the request functions, the popups and the transaction flow.
 * They sit in one static BillAdapters together with the catalogue store and the module's
 * configuration, so pages opened later share the same state. startBillModule fills the
 * configuration at start-up, and addBillPages registers routes whose factories build a controller
 * from the adapters when a page opens. The configuration is read at that moment, so a details page
 * built before registration is told that none exists.
 */
#include "app_bills_services.h"

#include "app_payees.h"
#include "app_ports.h"
#include "app_virtual_card_terms.h"

#include "bill_requests.h"
#include "favourite_billers_model.h"
#include "service_details_controller.h"
#include "service_list_controller.h"
#include "subscribers_controller.h"

#include "payee_requests.h"
#include "transaction_flow_controller.h"

#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_environment.h"
#include "current_user.h"
#include "deployment_config.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QDate>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcBillsCompose, "zivra.bills")

namespace zivra::bills {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Bills/");
// Sets the filtered details binding apart from the plain one: both bind the same controller type,
// and only the filtered one carries this tag.
const QString kDetailsTag = QStringLiteral("service_details_controller_filter");

// Builds a page's resource address from its bare name: view("NickNameView") gives
// qrc:/Zivra/Bills/NickNameView.qml.
QUrl view(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

// Falls back to the key itself while no locale strings are loaded, so a text is shown even then.
QString translated(const QString &key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

// Reads the environment on each call instead of keeping the unit, so a change of unit reaches the
// next request. An empty setting counts as RURE_BU.
QString unitInUse()
{
    const QString unit = AppEnvironment::instance().targetEntity;
    return unit.isEmpty() ? QStringLiteral("RURE_BU") : unit;
}

// Only the exact text RURE_IBU selects the Islamic user. Any other unit, the RURE_BU fallback
// included, gets the conventional one.
QString switchUserOf(const QString &unit)
{
    return QString::fromLatin1(unit == QLatin1String("RURE_IBU") ? deployment::kSwitchUserIslamic
                                                                 : deployment::kSwitchUserConventional);
}

// Turns a fixed value into the asynchronous callback a popup expects. The callback holds its own
// copy, so the caller's variable may be gone by the time the button is pressed.
PopupCallback answer(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

// Answers the module's questions about the customer and the banking unit. Nothing is stored here:
// each answer is worked out when asked, from the environment, the clock or the user's profile.
class AppBillsSession final : public BillsSession
{
public:
    QString targetUnit() const override { return unitInUse(); }
    QString today() const override { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    bool isNonCustomer() const override { return isNonCustomerUser(); }
    QString switchUser() const override { return switchUserOf(unitInUse()); }
    // Uses the profile already in memory and never waits for a request. The result is empty when
    // there is no cached profile, when the profile has no phone entry, or when that entry has no
    // value, so callers must accept an empty number.
    QString ownPhone() const override
    {
        const std::optional<UserProfile> &profile = cachedUserProfile();
        if (!profile || !profile->phoneNumber)
            return QString();
        return profile->phoneNumber->value.value_or(QString());
    }
    QCoro::Task<std::optional<CardInfo>> cardApplicant() override
    {
        // Unlike ownPhone this may wait for the profile. The profile is held by value in the
        // coroutine, so the card data is read from a copy that a later change of the cached one
        // does not touch.
        const std::optional<UserProfile> profile = co_await currentUserProfile();
        co_return profile ? profile->cardInfo : std::nullopt;
    }
    // The home keeps no list of the customer's cards yet: every customer
    // is offered the issuance first, the reload one choice away.
    bool holdsVirtualCard() const override { return false; }
    QString imageBase() const override { return selectBaseUrl(apiService().context); }
    QString translate(const QString &key) const override { return translated(key); }
};

// Forwards to the free request functions. Where a method shares its name with one of them, the
// bills:: prefix is essential: without it the name would resolve to the method itself, which would
// then call itself without end.
class AppSwitchServer final : public SwitchServer
{
public:
    QCoro::Task<std::optional<QString>> fetchCatalogueText(QString switchUser) override
    {
        return bills::fetchCatalogueText(std::move(switchUser));
    }
    QCoro::Task<std::optional<SubscriberInquiryResponse>> inquire(TopUpActionCode action, Biller biller, QString number,
                                                                  QVariantMap extras) override
    {
        return inquireSubscriber(std::move(action), std::move(biller), std::move(number), std::move(extras));
    }
    QCoro::Task<std::optional<SubscriberInquiryResponse>> sendSwitchRequest(SubscriberInquiryRequest request) override
    {
        return bills::sendSwitchRequest(std::move(request));
    }
    QCoro::Task<std::optional<QString>> fetchCurrentDate() override { return bills::fetchCurrentDate(); }
};

class AppSubscriberServer final : public SubscriberServer
{
public:
    bool isOnline() const override
    {
        AppContext *app = AppContext::instance();
        // With no application context or no controller yet the answer is online, so a request is
        // attempted rather than held back for lack of a network status.
        return !app || !app->controller() || app->controller()->networkStatus();
    }
    // The unit is looked up at the time of the call, so the billers belong to the unit in use now,
    // not to the one at start-up.
    QCoro::Task<QList<BillerCategory>> fetchBillers() override { return bills::fetchBillers(unitInUse()); }
    QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers() override { return bills::fetchRegisteredBillers(); }
    QCoro::Task<ApiResponse> registerBiller(BillerRegistration registration) override
    {
        return bills::registerBiller(std::move(registration));
    }
    QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed) override
    {
        return bills::updateBillerRelation(std::move(existing), std::move(changed));
    }
    QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration registration) override
    {
        return bills::deleteBillerRelation(std::move(registration));
    }
};

class AppSubscriberDialogs final : public SubscriberDialogs
{
public:
    // Only the Yes button produces true. If the dialog ends without a value, the empty QVariant
    // converts to false, so closing it counts as a refusal and nothing is deleted.
    QCoro::Task<bool> confirmDelete() override
    {
        SuccessDialogOptions options;
        options.message = QStringLiteral("Are you sure you want to delete?");
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = answer(true);
        const QVariant result = co_await AppPorts::instance().popups.showSuccessDialog(options);
        co_return result.toBool();
    }
};

class AppBillPayments final : public BillPayments
{
public:
    // Hands a prepared process to the shared transaction flow. When the registry is gone or holds
    // no flow controller the result is false and onDone is not called, so the caller must not
    // count on onDone for clean-up in that case. Otherwise the result is that of startTransaction.
    bool start(flow::ProcessPtr process, bool showFavouriteOption, bool runFinishHook,
               std::function<void()> onDone) override
    {
        auto *transactions = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        if (!transactions)
            return false;
        flow::FlowStartOptions options;
        options.runFinishHook = runFinishHook;
        // The flow reports with a response, which the bill pages do not need: it is dropped here
        // and only the fact of finishing is passed on. An empty onDone is allowed.
        return transactions->startTransaction(showFavouriteOption, [onDone](const ApiResponse &) {
            if (onDone)
                onDone();
        }, std::move(process), std::move(options));
    }
    QCoro::Task<ApiResponse> postFavourite(TransactionItem item) override
    {
        return payees::postFavourite(std::move(item), TransactionTypes::utilityPayment);
    }

    // Set by addBillPages; until then start() gives false. The QPointer turns null when the
    // registry is destroyed, so this adapter, which lives longer, does not keep a dangling
    // pointer.
    QPointer<state::ControllerRegistry> registry;
};

class AppBillDialogs final : public BillDialogs
{
public:
    // Keeps a reference only, so the terms object must outlive this adapter.
    explicit AppBillDialogs(VirtualCardTerms &terms) : m_terms(terms) {}

    // An empty string stands both for an overlay that could not be shown and for one closed
    // without a name, so callers can't tell the two apart.
    QCoro::Task<QString> askNickName() override
    {
        QPointer<state::OverlayEntry> entry = showOverlayWidget(view("NickNameView"), {}, false);
        if (!entry)
            co_return QString();
        const QVariant result = co_await entry->completion();
        co_return result.toString();
    }
    QCoro::Task<bool> acceptVirtualCardTerms() override { return m_terms.showVirtualCardTerms(); }
    QCoro::Task<QString> showFavouritesSheet(FavouriteBillersModel *sheet) override
    {
        // The list may be destroyed while the sheet is still open. The guarded pointer lets the
        // confirm callback notice this and give an empty number instead of reading a deleted
        // object.
        QPointer<FavouriteBillersModel> model(sheet);
        BottomSheetOptions options;
        options.contentProperties = {{QStringLiteral("favourites"), QVariant::fromValue<QObject *>(sheet)}};
        options.confirmText = QStringLiteral("Choose");
        options.onConfirm = [model]() -> QCoro::Task<QVariant> { co_return model ? model->chosenNumber() : QString(); };
        const QVariant result = co_await AppPorts::instance().popups.showBottomSheet(view("FavouriteBillersSheet"), options);
        // Only a text result is a chosen number. A plain toString() would also convert other
        // types: a result of true would become the text "true" and pass for a number.
        co_return result.typeId() == QMetaType::QString ? result.toString() : QString();
    }
    bool openLink(const QUrl &link) override { return QDesktopServices::openUrl(link); }
    void dismissKeyboard() override
    {
        if (QGuiApplication::inputMethod())
            QGuiApplication::inputMethod()->hide();
        // Hiding the keyboard leaves the text field focused, so the focus is taken off it as well.
        // The cast gives null when no window has focus or when it is not a Qt Quick window, and
        // this step is then skipped.
        if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
            if (QQuickItem *item = window->activeFocusItem())
                item->setFocus(false);
        }
    }

private:
    VirtualCardTerms &m_terms;
};

// The adapters and what the module keeps for the whole run.
struct BillAdapters
{
    LateNavigator navigator;
    AppBillsSession session;
    AppSwitchServer switches;
    AppSubscriberServer subscribers;
    AppSubscriberDialogs subscriberDialogs;
    AppBillPayments payments;
    // The terms dialog the cards' pages show too.
    AppBillDialogs dialogs{AppVirtualCardTerms::instance()};
    // One store for the whole run: successive details pages receive the same one, so what one page
    // leaves in it is there for the next.
    BillCatalogueStore store;
    // Empty until registerBillModule runs. That differs from a configuration whose biller list is
    // empty.
    std::optional<BillModuleConfig> config;

    // Created at first use and kept until the program exits, which lets route factories and pages
    // refer to its members without owning them.
    static BillAdapters &instance()
    {
        static BillAdapters adapters;
        return adapters;
    }

    SubscribersPorts subscribersPorts()
    {
        return {subscribers, session, subscriberDialogs, AppPorts::instance().popups,
                payees::appContactConsent(), payees::appContactPicker()};
    }
    // Put together anew for each details page, so the page sees the configuration as it is on
    // opening. The last value tells whether the module was registered at all, which the empty
    // biller list used as a fallback would not show.
    ServiceDetailsPorts detailsPorts()
    {
        return {switches,
                session,
                store,
                AppPorts::instance().popups,
                navigator,
                subscribers,
                payments,
                dialogs,
                payees::appContactConsent(),
                payees::appContactPicker(),
                config ? config->billers : QList<Biller>(),
                config.has_value()};
    }
};

// The route's parameters and query in one map, and the help link of the
// service entry it was opened with.
QVariantMap currentRouteValues()
{
    // Later sources replace earlier ones under the same key: first the path, then the query, then
    // the help link. A path value service=a opened with the query service=b therefore ends as b.
    // Without a router or a current record the map is empty.
    QVariantMap values;
    state::Router *router = currentRouter();
    state::RouteRecord *record = router ? router->current() : nullptr;
    if (!record)
        return values;
    values = record->params();
    for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
        values.insert(it.key(), it.value());
    // An argument that is no map, or has no such entry, gives an empty text here. It is then
    // ignored, so a help_url from the query survives.
    const QString help = record->argument().toMap().value(QStringLiteral("help_url")).toString();
    if (!help.isEmpty())
        values.insert(QStringLiteral("help_url"), help);
    return values;
}

} // namespace

// Only builds the value; nothing takes effect until it goes to registerBillModule. The two
// functions are kept as callbacks, so they must stay callable for as long as the configuration is
// in use.
BillModuleConfig initBillModuleConfig(QList<Biller> billers, std::function<QString()> switchUser,
                                      std::function<QString(const QString &)> translate)
{
    BillModuleConfig config;
    config.billers = enabledOrAll(billers);
    config.switchUser = std::move(switchUser);
    config.translate = std::move(translate);
    return config;
}

// A second call replaces the earlier configuration as a whole. Pages already open keep the billers
// they were built with.
void registerBillModule(BillModuleConfig config)
{
    BillAdapters::instance().config = std::move(config);
    // The count is read from the stored configuration, since the parameter has just been moved
    // from.
    qCInfo(lcBillsCompose) << "bill module registered with" << BillAdapters::instance().config->billers.size()
                           << "billers";
}

bool billModuleRegistered()
{
    return BillAdapters::instance().config.has_value();
}

void startBillModule()
{
    // The switch user is passed as a function, not as a text: the unit is then looked up on each
    // call, and a change after start-up is followed.
    registerBillModule(initBillModuleConfig(startUpBillers(), [] { return switchUserOf(unitInUse()); }, translated));
}

void addBillPages(RootApp &root, PageCatalog &catalog)
{
    BillAdapters &adapters = BillAdapters::instance();
    // Must be set before a bill page starts a payment, as the payments adapter finds the
    // transaction flow through this registry.
    adapters.payments.registry = root.registry();

    const QString list = QStringLiteral("/app/service/list/:type");
    const QString details = QStringLiteral("/app/service/details/:service");
    const QString filtered = QStringLiteral("/app/service/details/:service/:filter");
    const QString subscribers = QStringLiteral("/app/subscribers");

    RouteRows rows(QStringLiteral("bills"));
    rows.page(subscribers, view("SubscribersPage"));
    rows.page(list, view("ServiceListPage"));
    // Both address forms show the same view; they differ in the filter value and in the binding of
    // their controller below.
    rows.page({details, filtered}, view("ServiceDetailsPage"));
    // The factory runs when the page needs its controller, not here. Capturing adapters by
    // reference holds because the object is static and outlasts this function.
    rows.bind<SubscribersController>(subscribers, [&adapters] {
        auto *controller = new SubscribersController(adapters.subscribersPorts());
        // Loading starts as part of creation, so the subscribers page need not ask for its first
        // load.
        controller->reload();
        return controller;
    });
    rows.bind<ServiceListController>(list, [&adapters] {
        return new ServiceListController(adapters.navigator, currentRouteValues().value(QStringLiteral("type")).toString());
    });
    rows.bind<ServiceDetailsController>(details, [&adapters] {
        return new ServiceDetailsController(adapters.detailsPorts(), currentRouteValues());
    });
    // Builds the controller just as the plain details route does. The filter reaches it through
    // the route values, and the tag keeps the two bindings apart.
    rows.bind<ServiceDetailsController>(filtered, [&adapters] {
        return new ServiceDetailsController(adapters.detailsPorts(), currentRouteValues());
    }, kDetailsTag);
    catalog.add(std::move(rows));
}

} // namespace zivra::bills
