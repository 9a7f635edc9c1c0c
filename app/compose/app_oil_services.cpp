/*
 * Provides the oil payment page with its ports and adds its route to the catalog. The catalog and
 * accounts come from the bank's server, a payment is handed to the registry's transaction flow,
 * and history and receipts go through the helpers shared with other pages. addOilPages must fill
 * in the registry and the application controller first, since payments and history look them up
 * through the shared adapters.
 */
#include "app_oil_services.h"
#include "app_accounts_services.h"

#include "oil_payment_page_controller.h"

#include "process_kinds.h"
#include "transaction_flow_controller.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_controller.h"
#include "app_environment.h"
#include "app_ports.h"
#include "app_history.h"
#include "locale_strings.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

namespace zivra::bills {

namespace {

QString oilBase()
{
    const QString prefix = AppSettings::instance().servicePrefix;
    // The prefix must bring its own trailing slash: "abc/" gives abc/business/oilPayment, and an
    // empty one gives switch/business/oilPayment.
    return (prefix.isEmpty() ? QStringLiteral("switch/") : prefix) + QStringLiteral("business/oilPayment");
}

} // namespace

QCoro::Task<std::optional<OilPaymentCatalog>> AppOilServer::fetchCatalog()
{
    const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("GET"), oilBase() + QStringLiteral("/create"),
                                              std::nullopt);
    const QJsonValue data = reply.body.value(QLatin1String("data"));
    // A reply whose "data" is missing, null or an array gives no catalog, so the caller can tell
    // it from a catalog that was read.
    if (!data.isObject())
        co_return std::nullopt;
    co_return OilPaymentCatalog::fromJson(data.toObject());
}

QCoro::Task<QList<Account>> AppOilServer::fetchAccounts()
{
    const AccountsResult result = co_await zivra::fetchAccounts();
    co_return result.accounts;
}

bool AppOilPayments::start(OilPaymentOrder order, std::function<void()> onDone)
{
    // Looked up at the time of payment, so the flow controller may be registered after the pages
    // are added. False means that nothing started and onDone will not be called.
    auto *flowController = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
    if (!flowController)
        return false;
    return flowController->startTransaction(
        false, [onDone](const ApiResponse &) {
            // onDone may be an empty function, and calling an empty std::function throws. The
            // reply itself is not passed on.
            if (onDone)
                onDone();
        },
        std::make_shared<flow::OilPaymentProcess>(std::move(order)));
}

QCoro::Task<HistoryReply> AppOilHistory::request(QString path, HistoryQuery query)
{
    return historyGet(std::move(path), std::move(query));
}

void AppOilHistory::start(HistoryListController *list)
{
    startAppHistoryList(list, app);
}

void AppOilHistory::showReceipt(Receipt receipt, QString downloadPath)
{
    // The path arrives relative to the server; apiUrl makes the address the receipt view gets.
    accounts::showReceipt(receipt, apiUrl(downloadPath));
}

QString AppOilLocale::translate(const QString &key) const
{
    return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
}

QString AppOilLocale::languageCode() const
{
    // Passes on whatever code the locale strings report; "en" applies just while there are none.
    return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
}

OilAdapters &OilAdapters::instance()
{
    static OilAdapters adapters;
    return adapters;
}

// Collects the ports anew for each controller, over the same adapters and the popups and events of
// AppPorts.
OilPagePorts OilAdapters::ports()
{
    AppPorts &shared = AppPorts::instance();
    return OilPagePorts{OilPaymentPorts{server, exchange, payments, shared.popups, shared.events, locale}, history};
}

void addOilPages(RootApp &root, PageCatalog &catalog)
{
    OilAdapters &adapters = OilAdapters::instance();
    // Without the registry, start() returns false for every payment.
    adapters.payments.registry = root.registry();
    adapters.history.app = root.controller();

    // The page and its controller are joined by this path, so both calls must use the same string.
    const QString path = QStringLiteral("/app/business/oilPayment");
    RouteRows rows(QStringLiteral("bills"));
    rows.page(path, QUrl(QStringLiteral("qrc:/Zivra/Bills/OilPaymentPage.qml")));
    rows.bind<OilPaymentPageController>(path, [&adapters] { return new OilPaymentPageController(adapters.ports()); });
    catalog.add(std::move(rows));
}

} // namespace zivra::bills
