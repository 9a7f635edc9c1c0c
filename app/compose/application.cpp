#include "application.h"

#include "app_accounts_services.h"
#include "app_bills_services.h"
#include "app_auth_services.h"
#include "app_gift_services.h"
#include "app_card_services.h"
#include "app_sharing_services.h"
#include "app_cardless_pages.h"
#include "app_gold_services.h"
#include "app_home_services.h"
#include "app_loans_services.h"
#include "app_oil_services.h"
#include "app_payees.h"
#include "app_remittance_services.h"
#include "app_shell_services.h"
#include "app_transfer_services.h"
#include "auth_services.h"
#include "unlock_controller.h"

#include "app_flow_services.h"
#include "app_ports.h"
#include "links_setup.h"
#include "api_picture_source.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_environment.h"
#include "app_theme.h"
#include "remote_image.h"
#include "kit_palette.h"
#include "kit_text.h"
#include "locale_notifier.h"
#include "locale_strings.h"
#include "state/router.h"

#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AccountsPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_BillsPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_HomePlugin)
Q_IMPORT_QML_PLUGIN(Zivra_LoansPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_FlowPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_GiftsPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_GoldPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_PayeesPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_RemittancesPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_TransfersPlugin)

namespace zivra {

namespace {

// The kit's views follow the application's language (the root's theme
// feeds the kit's palette itself).
void connectKit(RootApp &)
{
    KitText::instance()->setStrings(LocaleStrings::current());
    auto *notifier = static_cast<LocaleNotifier *>(LocaleStrings::notifier());
    QObject::connect(notifier, &LocaleNotifier::currentChanged, KitText::instance(),
                     [] { KitText::instance()->setStrings(LocaleStrings::current()); });
}

// Pictures of the bank's server follow the server in use and carry the
// target unit, through the API client's pinned connection; installed before
// the first view loads.
void installPictures(RootApp &root)
{
    if (QQmlEngine *engine = root.engine())
        forms::installRemoteImages(*engine, ApiPictureSource::instance());
}

// The home fills the session's accounts cache and reads it back; a failed
// fetch (its alert already shown) gives no list rather than an empty one.
home::HomeHooks homeHooks()
{
    home::HomeHooks hooks;
    hooks.sortAndCacheAccounts = [](const QList<Account> &accounts) { return sortAndCacheAccounts(accounts); };
    hooks.fetchAccounts = []() -> QCoro::Task<std::optional<QList<Account>>> {
        AccountsResult result = co_await fetchAccounts();
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    };
    return hooks;
}

AppFeatures buildFeatures()
{
    AppFeatures features;

    // Sign-in and onboarding: the pages exist from the start, the shell and
    // the unlock object once the route table and the API client are ready.
    auto auth = auth::appAuthContext();
    features.addPages = [auth](RootApp &root, PageCatalog &catalog) {
        connectKit(root);
        installPictures(root);
        auth::addAuthPages(catalog, auth, root.registry());
        home::addHomePages(root, catalog, homeHooks());
        accounts::addAccountsPages(root, catalog);
        payees::addPayeePages(root, catalog);
        shell::addShellPages(root, catalog);
        transfers::addTransferPages(root, catalog);
        gifts::addGiftPages(root, catalog);
        bills::addBillPages(root, catalog);
        remittances::addRemittancePages(root, catalog);
        loans::addLoansPages(root, catalog);
        bills::addOilPages(root, catalog);
        cards::addCardPages(root, catalog);
        cards::addSharingPages(root, catalog);
        cards::addCardlessPages(root, catalog);
        gold::addGoldPages(root, catalog);
        for (RouteRows &planned : plannedRoutes())
            catalog.add(std::move(planned));
    };
    features.registerGlobalControllers = [auth](RootApp &root) {
        auth::connectAuthShell(*auth, root.controller(), root.router());
        auth::registerUnlockController(auth, root.registry(), root.controller());
        // Every money movement runs through the one flow controller; its
        // receipts open through the accounts' receipt door.
        auto *transactions = flow::registerTransactionFlow(
            flow::appFlowPorts(root.registry(), root.router(), accounts::flowReceipts()), root.registry());
        flow::registerSharedLinks(root.registry(), root.router(), transactions);
        payees::registerPayeeHandlers(root);
        gifts::registerGiftHandlers(root);
        shell::registerShellControllers(root);
    };
    // The bill module's configuration, made once the API client is set up.
    features.sessionStart = [] { bills::startBillModule(); };
    features.everyRoute = true;
    features.lockScreen = auth::lockScreenUrl();
    features.sidebar = shell::sidebarUrl();
    return features;
}

} // namespace

AppFeatures applicationFeatures()
{
    return buildFeatures();
}

bool startApplication(const engine::AppLaunch &launch, ServerSettings server)
{
    return appMain(launch, std::move(server), buildFeatures());
}

} // namespace zivra
