/*
 * Connects the gold pages to the bank's requests, the transaction flow, the account reports, the
 * preferences and the router. The adapters sit in one static GoldAdapters; addGoldPages gives them
 * the application first, then takes the ports once and copies them into nearly every route
 * factory. Because those ports are made before any page opens, the adapters look up the router and
 * the registry at each use instead of keeping them. The factories read their path parameters from
 * the route that is current when they run.
 */
#include "app_gold_services.h"

#include <QJsonDocument>
#include "app_accounts_services.h"
#include "app_transfer_services.h"

#include "gold_charts_controller.h"
#include "gold_history_controller.h"
#include "gold_levels_controller.h"
#include "gold_platform_controller.h"
#include "gold_transfer_controller.h"
#include "gold_withdraw_page_controller.h"
#include "transaction_history_controller.h"

#include "exchange_controller.h"
#include "customer_lookup.h"
#include "lookup_requests.h"
#include "transaction_flow_controller.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_ports.h"
#include "history_list_controller.h"
#include "app_history.h"
#include "current_user.h"
#include "locale_strings.h"
#include "preferences.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

namespace zivra::gold {

namespace {

// Shared by the history route's bind and by routeReport(); if the two used different tags, the
// lookup would not find the report.
const QString kReportTag = QStringLiteral("transaction_history_controller");

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Gold/") + QLatin1String(name) + QStringLiteral(".qml"));
}

class AppGoldLookups final : public GoldLookups
{
public:
    QCoro::Task<AreasResponse> fetchCurrencyAreas() override { return flow::fetchCurrencyArea(); }
    // Qualified with zivra::, since the bare name would call this method again without end.
    QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber) override
    {
        return zivra::lookupCustomerAccounts(std::move(customerNumber));
    }
};

class AppGoldFlow final : public GoldFlow
{
public:
    QPointer<RootApp> app;
    // False means the flow did not start: the application, its registry or the flow controller is
    // missing, or the controller refused. In the first three cases the process is destroyed
    // unused.
    bool start(flow::ProcessPtr process, std::function<void()> onDone) override
    {
        auto *flowController = app && app->registry() ? app->registry()->find<flow::TransactionFlowController>() : nullptr;
        // onDone takes no reply, so the page cannot tell from it how the transaction ended; it has
        // to read its data again.
        return flowController
            && flowController->startTransaction(false, [onDone](const ApiResponse &) {
                   if (onDone)
                       onDone();
               }, std::move(process));
    }
};

class AppGoldReports final : public GoldReports
{
public:
    QPointer<RootApp> app;
    // This report is created outside the route table, so onStart is called here by hand. The owner
    // is passed to the constructor as the last argument.
    QObject *openReport(const QString &accountValue, QObject *owner) override
    {
        auto *report = new accounts::TransactionHistoryController(accounts::appAccountsPorts(), accountValue, owner);
        report->onStart();
        return report;
    }
    // Finds the report that the history route bound under the tag; null when there is none, which
    // showAccount accepts.
    QObject *routeReport() override
    {
        return app && app->registry() ? app->registry()->find<accounts::TransactionHistoryController>(kReportTag) : nullptr;
    }
    // The report comes as a plain QObject to keep its type out of the port. Null or an object of
    // another class is ignored.
    void showAccount(QObject *report, const QString &accountValue) override
    {
        if (auto *history = qobject_cast<accounts::TransactionHistoryController *>(report))
            history->selectReportAccount(accountValue);
    }
    QUrl reportView() const override { return QUrl(QStringLiteral("qrc:/Zivra/Accounts/TransactionHistoryPage.qml")); }
};

class AppGoldRoutes final : public GoldRoutes
{
public:
    QPointer<RootApp> app;
    // Only asks whether the location matches a route; without a router nothing resolves.
    bool resolves(const QString &location) const override
    {
        return app && app->router() && app->router()->resolve(location).has_value();
    }
};

class AppGoldText final : public GoldText
{
public:
    QString translate(const QString &key) const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
    }
    QString languageCode() const override
    {
        // Until the strings are loaded the language is "en", while translate() returns its key.
        return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
    }
};

// "news_disclaimer" in the plain preferences, shared with every gold page.
class AppGoldPreferences final : public GoldPreferences
{
public:
    // A missing store and a value never written both count as not accepted, so the disclaimer
    // still applies.
    bool newsDisclaimerAccepted() const override
    {
        Preferences *store = Preferences::shared();
        return store && store->boolean(QString::fromLatin1(kNewsDisclaimer)).value_or(false);
    }
    void acceptNewsDisclaimer() override
    {
        // Without a store the acceptance is lost and the next read gives false again. The sync
        // follows at once, so the choice does not wait for a later write.
        if (Preferences *store = Preferences::shared()) {
            store->setBoolean(QString::fromLatin1(kNewsDisclaimer), true);
            store->sync();
        }
    }

private:
    // One constant for reading and writing, so the two cannot drift apart.
    static constexpr const char *kNewsDisclaimer = "news_disclaimer";
};

class AppGoldUser final : public GoldUser
{
public:
    bool isNonCustomer() const override { return isNonCustomerUser(); }
};

class AppGoldPages final : public GoldPages
{
public:
    QPointer<RootApp> app;
    // Does nothing when the application or its router is gone, and the caller is not told.
    void openWithArgument(const QString &location, const QVariant &argument) override
    {
        if (app && app->router())
            app->router()->push(location, argument);
    }
};

// The window's router, found when it is used.
class LateGoldNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    // The using lines above are needed because an override hides the base's other overloads of the
    // same name; without them calls to those forms on this class would not compile.
    QPointer<RootApp> app;

    // A new AppNavigator for each call, so it works with the router of this moment and keeps none
    // between calls.
    void open(const QString &path, const QVariantMap &parameters) override { AppNavigator(router()).open(path, parameters); }
    bool back(const QVariant &result) override
    {
        state::Router *r = router();
        return r && r->back(result);
    }
    // The location is taken by value because the coroutine may outlive the caller's string. With
    // no router the result is an empty QVariant, the same as a page that closes without one.
    QCoro::Task<QVariant> pushForResult(QString location) override
    {
        QPointer<state::Router> r(router());
        if (!r)
            co_return QVariant();
        co_return co_await r->pushForResult(std::move(location));
    }
    void replaceAll(const QString &path) override { AppNavigator(router()).replaceAll(path); }

private:
    state::Router *router() const { return app ? app->router() : nullptr; }
};

// The adapters live as long as the application.
struct GoldAdapters
{
    AppGoldServer server;
    AppGoldLookups lookups;
    AppGoldFlow flow;
    transfers::AppExchangeApi exchange;
    AppGoldReports reports;
    AppGoldRoutes routes;
    AppHistory<GoldHistory> history;
    AppGoldText text;
    AppGoldPreferences preferences;
    AppGoldUser user;
    AppGoldPages pages;
    LateGoldNavigator navigator;

    static GoldAdapters &instance()
    {
        static GoldAdapters adapters;
        return adapters;
    }

    // The arguments go by position, so their order must follow GoldPorts. The navigator is the
    // late one from this struct, since these ports are made before a page opens.
    GoldPorts ports()
    {
        AppPorts &app = AppPorts::instance();
        return GoldPorts{server, app.secure, app.popups, navigator, app.events, lookups, flow, exchange, reports,
                         routes, history, text, preferences, user, pages};
    }
};

} // namespace

// Offline only when a controller exists and says so; a missing context or controller counts as
// online.
bool AppGoldServer::isOnline() const
{
    AppContext *app = AppContext::instance();
    return !app || !app->controller() || app->controller()->networkStatus();
}

QCoro::Task<QList<Account>> AppGoldServer::fetchAccounts()
{
    // Qualified for the same reason as the customer lookup: the bare name is this method. Only the
    // account list of the result is passed on.
    const AccountsResult result = co_await zivra::fetchAccounts();
    co_return result.accounts;
}

// Takes the full path and adds no prefix, so callers write "switch/gold" themselves.
QCoro::Task<QJsonObject> AppGoldServer::send(QString method, QString path, std::optional<QJsonObject> data)
{
    // Only a POST to exactly "switch/gold" is marked to be sent once; a GET of that path or a POST
    // to a longer one is not. It is worked out before method and path are moved away below.
    const bool once = method == QLatin1String("POST") && path == QLatin1String("switch/gold");
    const JsonReply reply = co_await sendJson(apiService(), std::move(method), std::move(path), std::move(data), once);
    co_return reply.body;
}

// Returns the reply twice, parsed and as text. QJsonObject sorts its keys, so {"b":1,"a":2} would
// be walked as a, b; only the text still has b first.
QCoro::Task<GoldServer::TextReply> AppGoldServer::sendForText(QString method, QString path, std::optional<QJsonObject> data)
{
    // As sendJson sends it; the text is kept for the order of its keys.
    ApiClient client = ApiClient::init(apiService());
    // The same condition as in send(); change both together.
    client.sendOnce = method == QLatin1String("POST") && path == QLatin1String("switch/gold");
    if (data) {
        // A GET carries its data in the query, any other method in the body.
        if (method == QLatin1String("GET"))
            client.query = data->toVariantMap();
        else
            client.body = *data;
    }
    const http::Response reply = co_await client.send(path, method);
    const QString text = reply.dataText();
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // A reply that is no JSON object, such as an array or broken text, gives an empty object,
    // while the text is still handed over.
    co_return TextReply{doc.isObject() ? doc.object() : QJsonObject(), text};
}

void addGoldPages(RootApp &root, PageCatalog &catalog)
{
    // The pointers are filled in before any factory can run. They are QPointers, so a destroyed
    // application reads as null in the adapters.
    GoldAdapters &adapters = GoldAdapters::instance();
    QPointer<RootApp> app(&root);
    adapters.flow.app = app;
    adapters.reports.app = app;
    adapters.routes.app = app;
    adapters.navigator.app = app;
    adapters.pages.app = app;
    adapters.history.app = root.controller();
    const GoldPorts ports = adapters.ports();
    // Reads the current route at each call, not now, so a factory must run while its own route is
    // current. Without an application, router or record the map is empty and each parameter
    // becomes an empty string.
    const auto params = [app]() -> QVariantMap {
        state::RouteRecord *r = app && app->router() ? app->router()->current() : nullptr;
        return r ? r->params() : QVariantMap();
    };

    RouteRows rows(QStringLiteral("gold"));
    rows.page(QStringLiteral("/app/gold"), page("GoldPlatformPage"))
        .page(QStringLiteral("/app/gold/withdraw/:account"), page("GoldWithdrawPage"))
        .page(QStringLiteral("/app/gold/level/:account"), page("GoldLevelsPage"))
        .page(QStringLiteral("/app/gold/history/:id"), page("GoldHistoryTab"))
        .page(QStringLiteral("/app/gold/charts/:goldAccount/:linkedAccount"), page("GoldChartsPage"))
        .page(QStringLiteral("/app/transfer/gold/:process/:from/:to"), page("GoldTransferPage"));

    rows.bind<GoldPlatformController>(QStringLiteral("/app/gold"), [ports] { return new GoldPlatformController(ports); });
    rows.bind<GoldWithdrawPageController>(QStringLiteral("/app/gold/withdraw/:account"), [ports, params] {
        return new GoldWithdrawPageController(ports, params().value(QStringLiteral("account")).toString());
    });
    rows.bind<GoldLevelsController>(QStringLiteral("/app/gold/level/:account"), [ports, params] {
        return new GoldLevelsController(ports, params().value(QStringLiteral("account")).toString());
    });
    // The accounts' report under its tag, as the reports route binds it;
    // the gold page shows it under the platform's title.
    rows.bind<accounts::TransactionHistoryController>(QStringLiteral("/app/gold/history/:id"), [params] {
        // Built without an owner, unlike the one from openReport().
        return new accounts::TransactionHistoryController(accounts::appAccountsPorts(),
                                                          params().value(QStringLiteral("id")).toString());
    }, kReportTag);
    // A second controller on the same path as the report above. It has no use for the id itself,
    // and can reach the tagged report through routeReport().
    rows.bind<GoldHistoryController>(QStringLiteral("/app/gold/history/:id"), [ports] { return new GoldHistoryController(ports); });
    rows.bind<GoldChartsController>(QStringLiteral("/app/gold/charts/:goldAccount/:linkedAccount"), [ports, params] {
        // One copy of the map serves both reads: /app/gold/charts/11/22 gives goldAccount 11 and
        // linkedAccount 22.
        const QVariantMap p = params();
        return new GoldChartsController(ports, p.value(QStringLiteral("goldAccount")).toString(),
                                        p.value(QStringLiteral("linkedAccount")).toString());
    });
    // The names in value() must match those in the path; a misspelt one gives an empty string, not
    // an error. For the last two parts 11/22, from is 11 and to is 22.
    rows.bind<GoldTransferController>(QStringLiteral("/app/transfer/gold/:process/:from/:to"), [ports, params] {
        const QVariantMap p = params();
        return new GoldTransferController(ports, p.value(QStringLiteral("process")).toString(),
                                          p.value(QStringLiteral("from")).toString(), p.value(QStringLiteral("to")).toString());
    });
    // Comes last because the rows are moved into the catalog; a bind added below this line would
    // miss it.
    catalog.add(std::move(rows));
}

} // namespace zivra::gold
