/*
 * Gives the card pages their server, home data, PIN pad, catalogue, texts and navigation through
 * small adapters kept in one static CardAdapters. addCardPages points the home and PIN adapters at
 * the running application, then registers the routes and the factories of their controllers.
 * Routes to a single card carry a key instead of the card number; the factories turn it back into
 * the number through the same CardRouteKeys object that guards those routes. Other pages of the
 * module borrow the ports, the PIN pad and the server through the functions near the end.
 */
#include "app_card_services.h"

#include "money_replies.h"

#include "card_route_keys.h"
#include "card_services_controller.h"
#include "card_transactions_controller.h"
#include "card_transfer_controller.h"
#include "virtual_card_controller.h"

#include "bill_requests.h"
#include "home_controller.h"
#include "transaction_flow_controller.h"

#include "api_service.h"
#include "app_context.h"
#include "app_environment.h"
#include "app_controller.h"
#include "app_ports.h"
#include "locale_strings.h"
#include "request_operations.h"
#include "root_app.h"
#include "app_router.h"
#include "route_rows.h"
#include "state/registry.h"
#include "state/router.h"

#include <QPointer>

namespace zivra::cards {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Cards/") + QLatin1String(name) + QStringLiteral(".qml"));
}

class AppCardServer final : public CardServer
{
public:
    bool isOnline() const override
    {
        AppContext *app = AppContext::instance();
        // Before the application has a controller the card pages count as online, so requests are
        // tried instead of refused.
        return !app || !app->controller() || app->controller()->networkStatus();
    }
    // The once flag does two things: it is passed on to the sender, and it decides how the reply
    // is read. A request sent once has its reply go through moneyReplyBody; for others the body is
    // returned as it came.
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data, bool once) override
    {
        const JsonReply reply = co_await sendJson(apiService(), std::move(method), std::move(path), std::move(data), once);
        co_return once ? moneyReplyBody(reply) : reply.body;
    }
};

class AppHomeCards final : public HomeCards
{
public:
    QPointer<RootApp> app;
    // Reads what the home page has already loaded and sends no request. No value means that there
    // is no home data to consult; an empty list means that the home's reply arrived but named no
    // cards. Callers should keep the two cases apart.
    std::optional<QList<Card>> lastCards() const override
    {
        state::ControllerRegistry *registry = app ? app->registry() : nullptr;
        home::HomeController *home = registry ? registry->find<home::HomeController>() : nullptr;
        if (!home || !home->homeData())
            return std::nullopt;
        return home->homeData()->response.cards.value_or(QList<Card>());
    }
};

class AppPaymentPin final : public PaymentPin
{
public:
    QPointer<RootApp> app;
    // A false result can mean that there was no flow to ask. In that case onVerified is never
    // called, so the caller must not wait for it.
    bool ask(std::function<void()> onVerified) override
    {
        state::ControllerRegistry *registry = app ? app->registry() : nullptr;
        auto *flow = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        return flow && flow->askPaymentPin(std::move(onVerified));
    }
};

// The bill payments' catalogue and registrations, for the cards' kinds.
class AppCardCatalogue final : public CardCatalogue
{
public:
    QCoro::Task<QList<BillerCategory>> fetchBillers() override
    {
        return bills::fetchBillers(AppEnvironment::instance().targetEntity);
    }
    QCoro::Task<ApiResponse> registerCard(BillerRegistration registration) override
    {
        return bills::registerBiller(std::move(registration));
    }
};

class AppCardLocale final : public CardLocale
{
public:
    QString translate(const QString &key) const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key;
    }
    // English is the language while no locale strings are loaded, matching translate(), which then
    // returns the bare key.
    QString languageCode() const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
    }
    QDate today() const override { return QDate::currentDate(); }
};

// The adapters live as long as the application.
struct CardAdapters
{
    AppCardServer server;
    AppHomeCards home;
    AppPaymentPin pin;
    AppCardCatalogue catalogue;
    AppCardLocale locale;
    LateNavigator navigator;
    // The card pages' keys for the numbers their routes would carry.
    std::shared_ptr<CardRouteKeys> keys = std::make_shared<CardRouteKeys>();

    static CardAdapters &instance()
    {
        static CardAdapters adapters;
        return adapters;
    }
    // Gathers what the card controllers have in common. The home, the PIN pad and the catalogue
    // are left out and handed separately to the controllers that need them.
    CardPorts ports()
    {
        AppPorts &app = AppPorts::instance();
        return CardPorts{server, app.popups, navigator, app.events, app.clock, locale};
    }
};

} // namespace

CardPorts appCardPorts()
{
    return CardAdapters::instance().ports();
}

// The reference stays valid for the whole run, but the pad can't be asked before addCardPages has
// set its application: until then ask() returns false.
PaymentPin &appCardPaymentPin()
{
    return CardAdapters::instance().pin;
}

CardServer &appCardServer()
{
    return CardAdapters::instance().server;
}

QVariantMap cardRouteParameters()
{
    return currentRouteParameters();
}

void addCardPages(RootApp &root, PageCatalog &catalog)
{
    CardAdapters &adapters = CardAdapters::instance();
    // Both adapters reach the registry through the root, so without these two lines the last cards
    // would be missing and the PIN could not be asked. Their guarded pointers turn null if the
    // root is destroyed first.
    adapters.home.app = &root;
    adapters.pin.app = &root;

    RouteRows rows(QStringLiteral("cards"));
    const QString transactions = QStringLiteral("/app/virtualCards/transactions/:cardKey");
    const QString details = QStringLiteral("/app/cards/details/:cardKey");
    const QString transfer = QStringLiteral("/app/cards/transfer/:cardKey");
    // The guard covers the three routes with a cardKey in their path. The management page names no
    // card and is left unguarded.
    rows.page(QStringLiteral("/app/virtualCards"), page("CardsManagementPage"))
        .page(transactions, page("CardTransactionsPage"))
        .page(details, page("CardServicesPage"))
        .page(transfer, page("CardTransferPage"))
        .guard({transactions, details, transfer}, adapters.keys);
    // Resolves the key when a controller is being created, because only then is the route being
    // opened known. Calling it during registration would read some other route or none.
    const auto cardNumber = [&adapters] {
        return adapters.keys->numberOf(currentRouteParameters().value(QStringLiteral("cardKey")).toString());
    };
    rows.bind<VirtualCardController>(QStringLiteral("/app/virtualCards"),
                                     [&adapters] { return new VirtualCardController(adapters.ports(), adapters.catalogue); });
    rows.bind<CardTransactionsController>(transactions, [&adapters, cardNumber] {
        return new CardTransactionsController(adapters.ports(), cardNumber());
    });
    rows.bind<CardServicesController>(details, [&adapters, cardNumber] {
        return new CardServicesController(adapters.ports(), adapters.home, cardNumber());
    });
    rows.bind<CardTransferController>(transfer, [&adapters, cardNumber] {
        return new CardTransferController(adapters.ports(), adapters.pin, cardNumber());
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::cards
