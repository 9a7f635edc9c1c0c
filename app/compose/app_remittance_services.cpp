/*
 * Connects the remittance pages to the rest of the application. addRemittancePages fills in the
 * adapters that need the running application, then registers four pages with a controller factory
 * for each; a factory gives its controller the adapters gathered by ports(). From there a
 * controller's calls go through an adapter to bank requests, the accounts cache, the transaction
 * flow, the receipt view or the contact picker. The adapters are one shared static set, so
 * controllers made at different times use the same objects.
 */
#include "app_remittance_services.h"

#include "agent_deposit_page_controller.h"
#include "app_accounts_services.h"
#include "app_flow_services.h"
#include "app_payees.h"
#include "app_ports.h"
#include "app_transfer_services.h"
#include "claim_page_controller.h"
#include "davel_page_controller.h"
#include "home_controller.h"
#include "home_section_loads.h"
#include "orvo_page_controller.h"
#include "remittance_services.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_history.h"
#include "locale_strings.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"
#include "transaction_flow_controller.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace zivra::remittances {

namespace {

// A bare file name becomes a resource address: "DavelPage" gives
// qrc:/Zivra/Remittances/DavelPage.qml.
QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Remittances/") + QLatin1String(name) + QStringLiteral(".qml"));
}

class AppRemittanceApi final : public RemittanceApi
{
public:
    QCoro::Task<QByteArray> request(QString method, QString path, std::optional<QJsonObject> data) override
    {
        ApiRequestOptions options;
        options.method = std::move(method);
        // Without a body the options keep their default data, so no body stays distinct from an
        // empty JSON object passed in.
        if (data)
            options.data = *data;
        const http::Response reply = co_await apiRequest(std::move(path), std::move(options));
        co_return reply.dataText().toUtf8();
    }
    QString address(const QString &path) const override { return apiUrl(path); }
};

class AppRemittanceAccounts final : public RemittanceAccounts
{
public:
    QCoro::Task<AccountsResult> fetchAccounts() override { return zivra::fetchAccounts(); }
};

// The flow controller of the registry; before it is registered nothing
// starts. The home's reload goes through the flow's own home port.
class AppRemittanceFlow final : public RemittanceFlow
{
public:
    bool start(flow::FlowCallback onDone, flow::ProcessPtr process) override
    {
        flow::TransactionFlowController *controller =
            registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        // False means that nothing was started, either because the registry is gone or has no flow
        // controller, or because the controller itself refused. In the first two cases onDone is
        // dropped without being called.
        return controller && controller->startTransaction(false, std::move(onDone), std::move(process), {});
    }
    void reloadHome() override
    {
        if (home)
            home->reloadHome();
    }

    QPointer<state::ControllerRegistry> registry;
    // Empty until addRemittancePages sets it; until then reloadHome does nothing.
    std::unique_ptr<flow::FlowHome> home;
};

class AppRemittanceReceipts final : public RemittanceReceipts
{
public:
    void show(Receipt receipt, QString documentUrl, std::function<void()> onClosed) override
    {
        accounts::ReceiptOnClose onClose;
        // An empty callback leaves onClose empty too, rather than wrapping a function that would
        // throw when called.
        if (onClosed) {
            onClose = [onClosed]() -> QCoro::Task<QVariant> {
                // Keep this call ahead of any co_await added here: the captured callback belongs
                // to the lambda object, not to the coroutine's frame, and may be gone after a
                // suspension.
                onClosed();
                co_return QVariant();
            };
        }
        accounts::showReceipt(receipt, documentUrl, {}, std::move(onClose));
    }
};

class AppRemittanceContacts final : public RemittanceContacts
{
public:
    QCoro::Task<std::optional<QString>> pickPhone() override
    {
        const std::optional<flow::ContactPick> pick = co_await payees::appPhoneContacts().pickPhone();
        // A pick without a number counts as no pick, so the caller has one case to test and a
        // returned number is not empty.
        if (!pick || pick->number.isEmpty())
            co_return std::nullopt;
        co_return pick->number;
    }
};

class AppRemittanceWindow final : public RemittanceWindow
{
public:
    void dismissKeyboard() override
    {
        if (QGuiApplication::inputMethod())
            QGuiApplication::inputMethod()->hide();
        // Hiding the keyboard leaves the text field focused, so the focus is taken away as well.
        // The cast gives null when no window has the focus or when it is not a Quick window.
        if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
            if (QQuickItem *item = window->activeFocusItem())
                item->setFocus(false);
        }
    }
    // A missing application controller counts as online, so requests are held back just when the
    // controller reports no network.
    bool isOnline() const override { return !app || app->networkStatus(); }
    QString translate(const QString &key) const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
    }
    QString languageCode() const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
    }

    QPointer<AppController> app;
};

class AppRemittanceSections final : public RemittanceSections
{
    class Source final : public shell::SectionSource
    {
    public:
        QCoro::Task<ApiResponse> fetch(QString path) override
        {
            const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("GET"), std::move(path), std::nullopt);
            co_return ApiResponse::fromJson(reply.body);
        }
    };

public:
    QCoro::Task<std::optional<ServiceItem>> homeSection(QVariantMap routeParameters) override
    {
        // The source and the result live in this coroutine's frame and the callback writes to
        // found by reference, so the load must be awaited here, not handed on. If the callback
        // does not run, the result is nullopt; if it ran twice, the later section would stay.
        Source source;
        std::optional<ServiceItem> found;
        co_await shell::loadHomeSectionById(source, std::move(routeParameters), [&found](ServiceItem item) { found = item; });
        co_return found;
    }
};

// The opened route's parameters with its query.
QVariantMap openedParameters()
{
    QVariantMap parameters;
    AppContext *app = AppContext::instance();
    state::Router *router = app ? app->router() : nullptr;
    if (router && router->current()) {
        state::RouteRecord *record = router->current();
        parameters = record->params();
        // Query values are inserted after the path parameters and replace those of the same name.
        for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
            parameters.insert(it.key(), it.value());
    }
    return parameters;
}

// One of each, as long as the application.
struct RemittanceAdapters
{
    AppRemittanceApi api;
    AppRemittanceAccounts accounts;
    AppRemittanceFlow flow;
    transfers::AppExchangeApi exchange;
    AppRemittanceReceipts receipts;
    AppRemittanceContacts contacts;
    AppHistory<RemittanceHistory> history;
    AppRemittanceWindow window;
    AppRemittanceSections sections;
    // Found when used: the router does not exist yet when the routes are
    // added.
    LateNavigator navigator;

    static RemittanceAdapters &instance()
    {
        static RemittanceAdapters adapters;
        return adapters;
    }
    RemittancePorts ports()
    {
        AppPorts &shared = AppPorts::instance();
        // The braces fill the fields by position, so this order has to follow the declaration of
        // RemittancePorts.
        return RemittancePorts{api,    accounts, flow,          exchange,      receipts,  contacts,
                               history, window,  shared.popups, shared.events, navigator, sections};
    }
};

} // namespace

void addRemittancePages(RootApp &root, PageCatalog &catalog)
{
    RemittanceAdapters &adapters = RemittanceAdapters::instance();
    adapters.flow.registry = root.registry();
    QPointer<state::ControllerRegistry> homes(root.registry());
    // The home is passed as a lookup, not as a pointer: the home controller is searched for when
    // the function is called, and the QPointer makes it answer null once the registry is
    // destroyed.
    adapters.flow.home = flow::flowHome([homes]() -> home::HomeController * { return homes ? homes->find<home::HomeController>() : nullptr; });
    adapters.history.app = root.controller();
    adapters.window.app = root.controller();

    RouteRows rows(QStringLiteral("remittances"));
    rows.page(QStringLiteral("/app/davel"), page("DavelPage"))
        .page(QStringLiteral("/app/harvest"), page("ClaimMoneyPage"))
        .page(QStringLiteral("/app/transfer/orvoMoney"), page("OrvoMoneyPage"))
        .page(QStringLiteral("/app/agent/deposit"), page("AgentDepositPage"));
    // The path must match the one given to page above. Capturing adapters by reference works
    // because the set is static and outlives this function.
    rows.bind<DavelPageController>(QStringLiteral("/app/davel"),
                                   [&adapters] { return new DavelPageController(adapters.ports()); });
    rows.bind<ClaimMoneyPageController>(QStringLiteral("/app/harvest"), [&adapters] {
        // Read inside the factory, so the parameters are those of the route current when the
        // controller is made, not of the moment the pages are added.
        return new ClaimMoneyPageController(adapters.ports(), openedParameters());
    });
    rows.bind<OrvoMoneyPageController>(QStringLiteral("/app/transfer/orvoMoney"),
                                       [&adapters] { return new OrvoMoneyPageController(adapters.ports()); });
    rows.bind<AgentDepositPageController>(QStringLiteral("/app/agent/deposit"),
                                          [&adapters] { return new AgentDepositPageController(adapters.ports()); });
    catalog.add(std::move(rows));
}

} // namespace zivra::remittances
