#include "app_transfer_services.h"
#include "app_domestic_services.h"
#include "app_instruction_services.h"

#include "exchange_controller.h"
#include "lookup_requests.h"
#include "app_payees.h"

#include "accounts_cache.h"
#include "app_context.h"
#include "app_ports.h"
#include "app_controller.h"
#include "list_app_binding.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace zivra::transfers {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Transfers/") + QLatin1String(name) + QStringLiteral(".qml"));
}

QString translateKey(const QString &key)
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

void dismissKeyboard()
{
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->hide();
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
        if (QQuickItem *item = window->activeFocusItem())
            item->setFocus(false);
    }
}

QCoro::Task<AreasResponse> currencyAreas() { return flow::fetchCurrencyArea(); }
QCoro::Task<AccountsResult> accounts() { return zivra::fetchAccounts(); }

// The amount steps' limits and quotes from the bank's server.
class AppExchangeApi final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString> area,
                                                              std::optional<QString> currency) override
    {
        return flow::fetchTransactionLimits(std::move(type), std::move(area), std::move(currency));
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        return flow::fetchExchangeRate(std::move(quote));
    }
};

} // namespace

TransferServices appFormServices(QPointer<state::ControllerRegistry> registry, QPointer<AppController> app,
                                 const TransferHooks &hooks)
{
    TransferServices s;
    s.fetchCurrencyArea = currencyAreas;
    s.fetchAccounts = accounts;
    s.fetchPurposes = [](QString task) { return flow::fetchPurposes(std::move(task)); };
    s.lookupCustomerAccounts = hooks.lookupCustomerAccounts;
    s.pickFavouritePayee = hooks.pickFavouritePayee;
    s.askGroupForPayee = hooks.askGroupForPayee;
    static const auto exchangeApi = std::make_shared<AppExchangeApi>();
    s.exchangeApi = exchangeApi;
    s.popups = &AppPorts::instance().popups;
    s.startTransaction = [registry](bool showFavouriteOption, flow::FlowCallback onDone, flow::ProcessPtr process,
                                    flow::FlowStartOptions options) {
        auto *flowController = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        return flowController
            && flowController->startTransaction(showFavouriteOption, std::move(onDone), std::move(process), std::move(options));
    };
    s.showPleaseWait = [] { QCoro::connect(zivra::showPleaseWait(), qApp, [](QVariant) {}); };
    s.closePopups = [] { zivra::closePopups(); };
    s.showError = [](QString message) { QCoro::connect(showErrorAlert(message), qApp, [](QVariant) {}); };
    s.dismissKeyboard = dismissKeyboard;
    s.translate = translateKey;
    s.isOnline = [app] { return !app || app->networkStatus(); };
    addDomesticServices(s);
    return s;
}

QCoro::Task<> askGroupAfterTransfer(Payee payee)
{
    co_await payees::askGroupForPayee(std::move(payee), translateKey(QStringLiteral("Add payee")));
}

QCoro::Task<HistoryReply> historyGet(QString path, HistoryQuery query)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    QJsonObject data;
    for (const auto &[key, value] : query)
        data.insert(key, value);
    options.data = data;
    const http::Response reply = co_await apiRequest(std::move(path), std::move(options));
    co_return HistoryReply{reply.statusCode.value_or(0), reply.dataText().toUtf8()};
}

void addTransferPages(RootApp &root, PageCatalog &catalog, TransferHooks hooks)
{
    RouteRows rows(QStringLiteral("transfers"));
    rows.page({QStringLiteral("/app/transfer/:type"), QStringLiteral("/app/transfer/:type/:code")}, page("TransferPage"));
    addInstructionPages(root, catalog, hooks);

    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());
    QPointer<state::Router> router(root.router());

    rows.bind<TransferPageController>({QStringLiteral("/app/transfer/:type"), QStringLiteral("/app/transfer/:type/:code")},
                                      [app, registry, router, hooks] {
        TransferPageServices services;
        services.forms = appFormServices(registry, app, hooks);
        services.historyRequest = historyGet;
        services.bindHistory = [app](HistoryListController *list) {
            ListAppBinding *binding = bindListToApp(list, app);
            list->start(binding->busLink());
        };
        if (hooks.showReceipt) {
            auto show = hooks.showReceipt;
            services.showReceipt = [show](Receipt receipt, QString path) { show(std::move(receipt), apiUrl(path)); };
        }
        // The route table is built before the router exists: ask for it now.
        state::Router *current = router ? router.data() : (AppContext::instance() ? AppContext::instance()->router() : nullptr);
        QVariantMap parameters;
        QVariant argument;
        if (state::RouteRecord *record = current ? current->current() : nullptr) {
            argument = record->argument();
            parameters = record->params();
            for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
                parameters.insert(it.key(), it.value());
        }
        return new TransferPageController(std::move(services), parameters, argument);
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::transfers
