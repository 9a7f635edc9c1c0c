/*
 * Gives the loans, locator and bank-request controllers their ports and adds their routes to the
 * catalog. One server object implements the interfaces of all these pages and forwards to the
 * request functions, while smaller adapters cover texts, the PIN pad, the device position and
 * history. addLoansPages must set the registry and the application controller on the shared
 * adapters before the PIN pad and the history can use them; the factories it binds then build the
 * controllers over those adapters and read route parameters as they run.
 */
#include "app_loans_services.h"
#include "money_replies.h"

#include "app_ports.h"
#include "app_transfer_services.h"

#include "bank_requests_page_controller.h"
#include "financing_orders_controller.h"
#include "loan_repayment_controller.h"
#include "loan_request_controller.h"
#include "loan_requests.h"
#include "loans_controller.h"
#include "loans_services.h"
#include "locator_controller.h"

#include "transaction_flow_controller.h"

#include "documents_folder.h"
#include "geolocation_client.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "current_user.h"
#include "history_list_controller.h"
#include "app_history.h"
#include "locale_strings.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QPointer>

namespace zivra::loans {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Loans/");

QUrl page(const char *name)
{
    return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml"));
}

// Reads from the route that is current at the time of the call, so it belongs inside a controller
// factory and not in addLoansPages itself. Without a router or a current route it returns an empty
// string.
QString routeParameter(const char *name)
{
    state::Router *router = currentRouter();
    state::RouteRecord *record = router ? router->current() : nullptr;
    return record ? record->param(QLatin1String(name)) : QString();
}

// Counts as online while there is no application context or controller to ask; networkStatus()
// decides once both exist.
bool online()
{
    AppContext *app = AppContext::instance();
    return !app || !app->controller() || app->controller()->networkStatus();
}

// The bank's server for every loans page; online while the app controller
// says so.
class AppLoansServer final : public FinancingServer,
                             public LoanServer,
                             public LocatorServer,
                             public LoanRequestServer,
                             public RepaymentServer,
                             public BankRequestServer,
                             public AccountsSource
{
public:
    // This one override answers for every base interface that declares isOnline(), so the loans
    // pages cannot disagree about the connection.
    bool isOnline() const override { return online(); }

    QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders() override
    {
        // The namespace qualifier is needed: inside the class the plain name finds this member,
        // which would call itself. The same holds for the other qualified calls below.
        return loans::fetchFinancingOrders();
    }
    QCoro::Task<std::optional<QList<Account>>> fetchLoanAccounts(QString *errorText) override
    {
        return loans::fetchLoanAccounts(errorText);
    }
    QCoro::Task<std::optional<LoanAccount>> fetchLoanAccountDetails(QString id) override
    {
        return loans::fetchLoanAccountDetails(std::move(id));
    }
    QCoro::Task<std::optional<QList<LocatorOption>>> fetchOptions(QString path, QString listKey,
                                                                  QJsonObject query) override
    {
        return fetchLocatorOptions(std::move(path), std::move(listKey), std::move(query));
    }
    QCoro::Task<std::optional<QList<LocatorEntry>>> fetchLocations(QJsonObject query, qint64 serviceId) override
    {
        return loans::fetchLocations(std::move(query), serviceId);
    }
    QCoro::Task<std::optional<FinancingCatalog>> fetchCatalog() override { return fetchFinancingCatalog(); }
    QCoro::Task<ApiResponse> postOrder(FinancingOrder order) override { return postFinancingOrder(std::move(order)); }
    // A repayment moves money: it goes out once, never resent.
    QCoro::Task<ApiResponse> postRepayment(QString path, QJsonObject body) override
    {
        // The parameters are moved into the request, so path and body must not be read after this
        // statement.
        const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("POST"), std::move(path),
                                                  std::move(body), true);
        // The body passes through moneyReplyBody before it is parsed, together with the message
        // for an unknown outcome. postBankRequest, which uses the same kind of POST, parses its
        // body directly.
        co_return ApiResponse::fromJson(moneyReplyBody(reply, kOutcomeUnknownCheckStatement));
    }
    QCoro::Task<std::optional<Party>> fetchMyParty() override { return zivra::fetchMyParty(); }
    QCoro::Task<QList<EnumRepresentation>> fetchEnumeration(QString path) override
    {
        return loans::fetchEnumeration(std::move(path));
    }
    QCoro::Task<QList<BranchLocation>> fetchBranchLocations(QString code) override
    {
        return loans::fetchBranchLocations(std::move(code));
    }
    // One request per order: never resent.
    QCoro::Task<ApiResponse> postBankRequest(QString path, QJsonObject body) override
    {
        const JsonReply reply = co_await sendJson(apiService(), QStringLiteral("POST"), std::move(path),
                                                  std::move(body), true);
        co_return ApiResponse::fromJson(reply.body);
    }
    QCoro::Task<QList<Account>> fetchAccounts() override
    {
        // Just the account list is passed on; whatever else the result holds does not reach the
        // loans pages.
        const AccountsResult result = co_await zivra::fetchAccounts();
        co_return result.accounts;
    }
};

class AppLoansText final : public LoansText
{
public:
    QString translate(const QString &key) const override
    {
        // Until the locale strings exist, the key itself is the text shown, so keys have to be
        // readable English.
        return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
    }
    QString languageCode() const override
    {
        const QString code = LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QString();
        // Narrows the language to two values: "ar" stays "ar", while "fr" or the empty code of
        // missing locale strings becomes "en".
        return code == QLatin1String("ar") ? code : QStringLiteral("en");
    }
};

// The transaction flow's PIN pad.
class AppPaymentPin final : public PaymentPin
{
public:
    QPointer<state::ControllerRegistry> registry;
    // Returns false when the registry is gone or holds no flow controller; onVerified is then
    // dropped without being called, so the caller must check the result.
    bool ask(QString amountText, std::function<void()> onVerified) override
    {
        auto *flow = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        return flow && flow->askPaymentPin(std::move(onVerified), amountText);
    }
};

// The geolocation plug-in's answers.
class AppDevicePosition final : public DevicePosition
{
public:
    QCoro::Task<QString> checkPermission() override
    {
        // The client is a local of this coroutine, so the call is awaited here: the client then
        // lives until the answer has arrived. Returning the inner task directly would destroy it
        // first. The two methods below follow the same pattern.
        plugins::GeolocationClient client(platformMessenger());
        co_return co_await client.checkPermission();
    }
    QCoro::Task<QString> requestPermission() override
    {
        plugins::GeolocationClient client(platformMessenger());
        co_return co_await client.requestPermission();
    }
    QCoro::Task<std::optional<Point>> currentPosition() override
    {
        plugins::GeolocationClient client(platformMessenger());
        const std::optional<plugins::GeolocationClient::Point> point = co_await client.currentPosition();
        if (!point)
            co_return std::nullopt;
        // Copies the plug-in's point into the port's own type, latitude first; swapping the two
        // would compile and give a wrong place.
        co_return Point{point->latitude, point->longitude};
    }
};

// The adapters live as long as the application.
struct LoansAdapters
{
    AppLoansServer server;
    AppLoansText text;
    AppPaymentPin pin;
    AppHistory<RequestHistory> history;
    LateNavigator navigator;
    AppDevicePosition position;

    static LoansAdapters &instance()
    {
        // Created on first use, which may come from addLoansPages or from appRepaymentServer; both
        // get the same set.
        static LoansAdapters adapters;
        return adapters;
    }
};

} // namespace

// Hands out the same server object the loans pages use. The reference stays valid because the
// adapters are static.
RepaymentServer &appRepaymentServer()
{
    return LoansAdapters::instance().server;
}

void addLoansPages(RootApp &root, PageCatalog &catalog)
{
    LoansAdapters &a = LoansAdapters::instance();
    // The PIN pad refuses every request until it has the registry. The adapter holds it in a
    // QPointer, which turns null if the registry is destroyed.
    a.pin.registry = root.registry();
    a.history.app = root.controller();
    AppPorts &ports = AppPorts::instance();

    RouteRows rows(QStringLiteral("loans"));
    rows.page(QStringLiteral("/app/location"), page("LocatorPage"));
    rows.page(QStringLiteral("/app/eLoan"), page("LoansPage"));
    rows.page(QStringLiteral("/app/eLoan/repayment/:loanAccountId"), page("LoanRepaymentPage"));
    rows.page(QStringLiteral("/app/eLoan/add"), page("LoanRequestPage"));
    rows.page(QStringLiteral("/app/eLoan/orders"), page("FinancingOrdersPage"));
    // Both patterns show the same page, with or without a type in the path. The bind call below
    // has to list the same two patterns.
    rows.page({QStringLiteral("/app/requests/:type"), QStringLiteral("/app/requests")}, page("BankRequestsPage"));

    // The factories run after this function has returned. They capture references to the objects
    // that the instance() calls gave, not to locals of this function.
    rows.bind<LocatorController>(QStringLiteral("/app/location"),
                                 [&a, &ports] { return new LocatorController(a.server, ports.popups, a.position); });
    rows.bind<LoansController>(QStringLiteral("/app/eLoan"), [&a] { return new LoansController(a.server, a.navigator); });
    rows.bind<FinancingOrdersController>(QStringLiteral("/app/eLoan/orders"),
                                         [&a] { return new FinancingOrdersController(a.server); });
    rows.bind<LoanRequestController>(QStringLiteral("/app/eLoan/add"), [&a, &ports] {
        return new LoanRequestController(LoanRequestPorts{a.server, ports.popups, a.navigator, a.text});
    });
    rows.bind<LoanRepaymentController>(QStringLiteral("/app/eLoan/repayment/:loanAccountId"), [&a, &ports] {
        // The server stands in three places because the repayment page takes three separate
        // interfaces and this one object implements them.
        return new LoanRepaymentController(
            LoanRepaymentPorts{a.server, a.server, a.server, a.pin, ports.popups, a.navigator, a.text},
            routeParameter("loanAccountId"));
    });
    rows.bind<BankRequestsPageController>({QStringLiteral("/app/requests/:type"), QStringLiteral("/app/requests")},
                                          [&a, &ports] {
        // The request form has its own group of ports, nested here into those of the page, which
        // add the history and the events.
        const BankRequestPorts form{a.server, a.server, ports.popups, ports.clock, a.text};
        return new BankRequestsPageController(BankRequestsPorts{form, a.history, ports.events}, routeParameter("type"));
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::loans
