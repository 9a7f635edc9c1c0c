/*
 * Connects the transfer forms and pages to the application's requests, router, popups and the
 * shared transaction flow. Most adapters only forward a call; the scanner, the form window and the
 * purchases sections also deal with the router or the focused window. One static set of adapters
 * serves every transfer page, and addTransferPages must point it at the root's objects before a
 * page uses it. A page's controller is built when its route opens, from the ports and from the
 * parameters of the current route record.
 */
#include "app_transfer_services.h"
#include "app_accounts_services.h"
#include "app_home_services.h"
#include "app_instruction_services.h"
#include "transfer_page_controller.h"
#include "sub_home_controller.h"

#include "customer_lookup.h"
#include "exchange_controller.h"
#include "lookup_requests.h"

#include "app_accounts_cache.h"
#include "history_list_controller.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_ports.h"
#include "app_history.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace zivra::transfers {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Transfers/") + QLatin1String(name) + QStringLiteral(".qml"));
}

flow::TransactionFlowController *flowOf(const QPointer<state::ControllerRegistry> &registry)
{
    // Looked up at each call instead of being kept, because the flow controller is registered
    // separately from the pages. A null result makes both callers return false.
    return registry ? registry->find<flow::TransactionFlowController>() : nullptr;
}

QCoro::Task<> alertThenLeave(QString message)
{
    // Held weakly, since the router may be destroyed while the alert is open. The message is a
    // by-value parameter for a similar reason: the coroutine can outlive the caller's string.
    QPointer<state::Router> router(AppContext::instance() ? AppContext::instance()->router() : nullptr);
    co_await showErrorAlert(message);
    if (router)
        router->back();
}

} // namespace

QCoro::Task<AccountsResult> AppTransferAccounts::fetchAccounts()
{
    // The zivra:: prefix matters: without it the name finds this method, which would call itself.
    // The same holds for the lookup below.
    return zivra::fetchAccounts();
}

QCoro::Task<ApiResponse> AppTransferAccounts::lookupCustomerAccounts(QString customerNumber)
{
    return zivra::lookupCustomerAccounts(std::move(customerNumber));
}

QCoro::Task<AreasResponse> AppTransferLists::fetchCurrencyAreas()
{
    return flow::fetchCurrencyArea();
}

QCoro::Task<QList<Purpose>> AppTransferLists::fetchPurposes(QString taskCode)
{
    return flow::fetchPurposes(std::move(taskCode));
}

QCoro::Task<QList<BankCode>> AppTransferLists::fetchBankCodes()
{
    return flow::fetchBankCodes(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<QList<EnumRepresentation>> AppTransferLists::fetchPaymentFrequencies()
{
    return flow::fetchPaymentFrequencies();
}

QCoro::Task<std::optional<QString>> AppAccountScanner::scanAccountNumber()
{
    AppContext *app = AppContext::instance();
    // A local of the coroutine, so it stays alive while the scanner page is open.
    AppNavigator navigator(app ? app->router() : nullptr);
    // The type is checked as well as the text: the string "12345678" is returned, but the same
    // digits held as a number give none.
    const QVariant result = co_await navigator.pushForResult(QStringLiteral("/app/qr?from=domestic"));
    // Closed without a code (back, or replaced by another page): nothing.
    if (result.typeId() != QMetaType::QString || result.toString().isEmpty())
        co_return std::nullopt;
    co_return result.toString();
}

bool AppTransferFlow::start(bool showFavouriteOption, flow::FlowCallback onDone, flow::ProcessPtr process,
                            flow::FlowStartOptions options)
{
    flow::TransactionFlowController *flowController = flowOf(registry);
    // False means either that there is no controller or that it did not start the transaction. The
    // arguments are moved only when a controller exists, as && stops before the call otherwise.
    return flowController
        && flowController->startTransaction(showFavouriteOption, std::move(onDone), std::move(process), std::move(options));
}

bool AppTransferFlow::askPin(std::function<void()> onVerified)
{
    flow::TransactionFlowController *flowController = flowOf(registry);
    return flowController && flowController->askPaymentPin(std::move(onVerified));
}

QCoro::Task<std::optional<TransactionLimits>> AppExchangeApi::fetchLimits(QString type, std::optional<QString> area,
                                                                          std::optional<QString> currency)
{
    return flow::fetchTransactionLimits(std::move(type), std::move(area), std::move(currency));
}

QCoro::Task<ApiResponse> AppExchangeApi::fetchRate(std::shared_ptr<ExchangeRate> quote)
{
    return flow::fetchExchangeRate(std::move(quote));
}

void AppFormWindow::dismissKeyboard()
{
    if (QGuiApplication::inputMethod())
        QGuiApplication::inputMethod()->hide();
    // Hiding the input method leaves the field focused, so its focus is taken away too. With no
    // focused window, or one that is not a Qt Quick window, the cast gives null and this step is
    // skipped.
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())) {
        if (QQuickItem *item = window->activeFocusItem())
            item->setFocus(false);
    }
}

bool AppFormWindow::isOnline() const
{
    return !app || app->networkStatus();
}

void AppFormWindow::showErrorAndLeave(QString message)
{
    // This can return while the alert is still open, so the caller must not assume that the page
    // has been left.
    runDetached(alertThenLeave(std::move(message)));
}

QString AppTransferLocale::translate(const QString &key) const
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

QString AppTransferLocale::languageCode() const
{
    // Passes the code on as it is, unlike the shell's languageCode, which narrows it to "ar" or
    // "en".
    return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
}

void AppTransferReceipts::show(Receipt receipt, QString downloadPath)
{
    accounts::showReceipt(receipt, apiUrl(downloadPath));
}

BaseController *AppTransferPurchases::openSections(QObject *owner)
{
    // The stored router may be null, because the pages are added before the router exists; the
    // application context supplies it then.
    state::Router *current = router ? router.data() : (AppContext::instance() ? AppContext::instance()->router() : nullptr);
    // The top record is taken as the route being opened, so this must run while that route is
    // current. With no router or no record the result is null, which the caller has to expect.
    state::RouteRecord *record = current ? current->current() : nullptr;
    return record ? home::makeSectionPageController(record, owner) : nullptr;
}

QUrl AppTransferPurchases::sectionsView() const
{
    return home::sectionPageView();
}

TransferAdapters &TransferAdapters::instance()
{
    static TransferAdapters adapters;
    return adapters;
}

TransferPorts TransferAdapters::forms()
{
    // The order is that of TransferPorts, not of TransferAdapters: locale is fourth among the
    // adapters but ninth here.
    return TransferPorts{accounts, lists,    payees, prompts, scanner, flow,
                         exchange, window,   locale, AppPorts::instance().popups, AppPorts::instance().events};
}

void addTransferPages(RootApp &root, PageCatalog &catalog)
{
    TransferAdapters &adapters = TransferAdapters::instance();
    // The adapters outlive a root, so each call points them at the new root's objects. Those of
    // the flow, the window and the purchases are QPointers, which become null when the old objects
    // are destroyed.
    adapters.flow.registry = root.registry();
    adapters.window.app = root.controller();
    adapters.history.app = root.controller();
    adapters.purchases.router = root.router();

    RouteRows rows(QStringLiteral("transfers"));
    rows.page({QStringLiteral("/app/transfer/:type"), QStringLiteral("/app/transfer/:type/:code")}, page("TransferPage"));
    addInstructionPages(root, catalog);

    // The factory runs after this function has returned. It can capture adapters by reference
    // because that object is static, but it needs its own weak pointer to the router.
    QPointer<state::Router> router(root.router());
    rows.bind<TransferPageController>({QStringLiteral("/app/transfer/:type"), QStringLiteral("/app/transfer/:type/:code")},
                                      [router, &adapters] {
        // The route table is built before the router exists: ask for it now.
        state::Router *current = router ? router.data() : (AppContext::instance() ? AppContext::instance()->router() : nullptr);
        QVariantMap parameters;
        QVariant argument;
        if (state::RouteRecord *record = current ? current->current() : nullptr) {
            argument = record->argument();
            parameters = record->params();
            // The query is merged after the path and insert() replaces, so it wins on equal names:
            // "/app/transfer/a?type=b&x=1" gives type "b" and x "1".
            for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
                parameters.insert(it.key(), it.value());
        }
        const TransferPagePorts ports{adapters.forms(), adapters.history, adapters.receipts, adapters.purchases};
        return new TransferPageController(ports, parameters, argument);
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::transfers
