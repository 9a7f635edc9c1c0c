/*
 * Adds the cardless withdrawal and virtual wallet pages on top of the adapters the card pages
 * already use. Its own static CardlessAdapters supplies accounts, history, phone contacts and the
 * signed-in profile, and ports() joins these with the shared card ports and PIN pad. The
 * controllers are created when a route opens and take their type or wallet id from its parameters.
 * The PIN pad works only after addCardPages has run, as that call gives it the application.
 */
#include "app_cardless_pages.h"

#include "app_card_services.h"
#include "app_payees.h"
#include "app_transfer_services.h"
#include "cardless_page_controller.h"
#include "cardless_services.h"
#include "cardless_withdrawal_controller.h"
#include "virtual_wallet_controller.h"

#include "app_accounts_cache.h"
#include "app_ports.h"
#include "app_controller.h"
#include "app_router.h"
#include "current_user.h"
#include "history_list_controller.h"
#include "app_history.h"
#include "root_app.h"
#include "route_rows.h"

#include <QPointer>

namespace zivra::cards {

namespace {

QUrl cardlessPageUrl(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Cards/") + QLatin1String(name) + QStringLiteral(".qml"));
}

class AppCustomerAccounts final : public CustomerAccounts
{
public:
    QCoro::Task<QList<Account>> fetchAccounts() override
    {
        // Only the list of accounts is handed on; whatever else the result holds is dropped, so
        // the pages see just the accounts. The zivra:: prefix keeps the method from calling
        // itself.
        const AccountsResult result = co_await zivra::fetchAccounts();
        co_return result.accounts;
    }
};

class AppPhoneContacts final : public PhoneContacts
{
public:
    QCoro::Task<std::optional<QString>> pickPhone() override
    {
        const std::optional<flow::ContactPick> pick = co_await payees::appPhoneContacts().pickPhone();
        // A contact without a number is treated like a cancelled pick, so a value given to the
        // page is never an empty text.
        if (!pick || pick->number.isEmpty())
            co_return std::nullopt;
        co_return pick->number;
    }
};

class AppSignedInProfile final : public SignedInProfile
{
public:
    QCoro::Task<std::optional<UserProfile>> profile() override { return currentUserProfile(); }
};

struct CardlessAdapters
{
    AppCustomerAccounts accounts;
    AppHistory<CardHistory> history;
    AppPhoneContacts contacts;
    AppSignedInProfile profile;

    static CardlessAdapters &instance()
    {
        static CardlessAdapters adapters;
        return adapters;
    }
    // The references point into static objects, so a controller may keep them for its whole life.
    CardlessPorts ports()
    {
        return CardlessPorts{appCardPorts(), appCardPaymentPin(), accounts, history, contacts, profile};
    }
};

// Read when a controller is created, while its route is the one being opened. The text is empty if
// the route gives no type.
QString cardlessRouteType()
{
    return cardRouteParameters().value(QStringLiteral("type")).toString();
}

} // namespace

void addCardlessPages(RootApp &root, PageCatalog &catalog)
{
    CardlessAdapters &adapters = CardlessAdapters::instance();
    // The history adapter needs the controller before a page asks it for entries, so it is set
    // ahead of the routes.
    adapters.history.app = root.controller();

    RouteRows rows(QStringLiteral("cards"));
    rows.page(QStringLiteral("/app/cardLess/:type"), cardlessPageUrl("CardlessPage"))
        .page(QStringLiteral("/app/cardLess/add"), cardlessPageUrl("CardlessForm"))
        .page(QStringLiteral("/app/wallet/virtual/:id/:type"), cardlessPageUrl("VirtualWalletPage"));
    rows.bind<CardlessPageController>(QStringLiteral("/app/cardLess/:type"), [&adapters] {
        return new CardlessPageController(adapters.ports(), cardlessRouteType());
    });
    // Alone, the form has no page to report to: a finished order closes it.
    rows.bind<CardlessWithdrawalController>(QStringLiteral("/app/cardLess/add"), [&adapters] {
        // This path has no type segment, unlike the page route: a type can only come from the
        // query, as in /app/cardLess/add?type=x, and is otherwise empty.
        return new CardlessWithdrawalController(adapters.ports(), cardlessRouteType(), {});
    });
    rows.bind<VirtualWalletController>(QStringLiteral("/app/wallet/virtual/:id/:type"), [&adapters] {
        // Taken once, so that the id and the type come from the same route.
        const QVariantMap parameters = cardRouteParameters();
        return new VirtualWalletController(appCardPorts(), adapters.accounts,
                                           parameters.value(QStringLiteral("id")).toString(),
                                           parameters.value(QStringLiteral("type")).toString());
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::cards
