#include "app_router.h"

#include "route_guard.h"

namespace zivra {

namespace {

struct Bind
{
    const char *type;
    const char *tag = nullptr;
};

struct Row
{
    const char *path;
    const char *page;
    QList<Bind> binds;
    int standalone = -1; // -1 not set, 0 false, 1 true
    bool guard = false;
};

class Builder
{
public:
    Builder(AppController *controller, const PageCatalog &catalog)
        : m_controller(controller), m_catalog(catalog) {}

    state::RouteEntry entry(const Row &row) const
    {
        state::RouteEntry e;
        e.path = QString::fromLatin1(row.path);
        const QString page = QString::fromLatin1(row.page);
        auto it = m_catalog.pages.constFind(page);
        if (it != m_catalog.pages.constEnd()) {
            e.page = *it;
        } else {
            e.page = m_catalog.placeholder;
            e.pageProperties.insert(QStringLiteral("pageName"), page);
        }
        if (row.standalone >= 0)
            e.pageProperties.insert(QStringLiteral("standalone"), row.standalone == 1);
        for (const Bind &bind : row.binds) {
            const QByteArray type(bind.type);
            auto factory = m_catalog.controllers.constFind(type);
            if (factory == m_catalog.controllers.constEnd())
                continue;
            e.bindings.append({type, *factory, bind.tag ? QString::fromLatin1(bind.tag) : QString()});
        }
        if (row.guard)
            e.guard = std::make_shared<RouteGuard>(m_controller);
        return e;
    }

    // Children's paths are given in full and stored relative to the parent.
    state::RouteEntry child(const state::RouteEntry &parent, const QString &parentPath, const Row &row) const
    {
        Q_UNUSED(parent)
        state::RouteEntry e = entry(row);
        e.path = e.path.mid(parentPath.size());
        return e;
    }

private:
    AppController *m_controller;
    const PageCatalog &m_catalog;
};

} // namespace

QList<state::RouteEntry> buildAppRoutes(AppController *controller, const PageCatalog &catalog)
{
    const Builder b(controller, catalog);
    const QString appPath = QStringLiteral("/app");
    const QString authPath = QStringLiteral("/app/auth");

    auto under = [&b](state::RouteEntry &parent, const QString &parentPath, std::initializer_list<Row> rows) {
        for (const Row &row : rows)
            parent.children.append(b.child(parent, parentPath, row));
    };

    state::RouteEntry landing = b.entry({"/app/landing", "LandingSlidesPage", {{"LandingController"}}, 0, true});
    state::RouteEntry location = b.entry({"/app/location", "LocatorPage", {{"LocatorController"}}});
    state::RouteEntry privacy = b.entry({"/app/privacy", "PrivacyPage", {{"PrivacyController"}}, 1});
    state::RouteEntry settings = b.entry({"/app/settings", "SettingsPage", {{"SettingsController"}}});

    state::RouteEntry auth = b.entry({"/app/auth", "SignInPage", {{"SignInController"}}, -1, true});
    auth.rootNavigator = true;
    under(auth, authPath, {
        {"/app/auth/otp", "OtpPage", {{"SignInController", "otp_controller"}}},
        {"/app/auth/register", "RegistrationPage", {{"RegistrationController"}}},
        {"/app/auth/guest", "GuestRegistrationPage", {{"GuestRegistrationController"}}, 1},
        {"/app/auth/recovery", "PasswordRecoveryPage", {{"PasswordRecoveryController"}}, 1},
        {"/app/auth/firstLoginFlow", "FirstLoginFlowPage", {{"FirstLoginFlowController"}}, -1, true},
    });

    // The home's controller last: it is the page's own.
    state::RouteEntry app = b.entry({"/app", "HomePage", {{"ShellPageState"}, {"HomeController"}}, -1, true});
    app.rootNavigator = true;
    under(app, appPath, {
        {"/app/home/sub/:id", "SubHomePage", {{"SubHomeController"}}},
        {"/app/quickAccess", "QuickAccessPage", {{"QuickAccessController"}}},
        {"/app/search", "ServiceSearchPage", {{"ServiceSearchController"}}},
        {"/app/account/:id", "AccountDetailsPage", {{"AccountDetailsController"}}},
        {"/app/currency/add/:currency", "OpenCurrencyAccountPage", {{"OpenCurrencyAccountController"}}},
    });

    state::RouteEntry notifications = b.child(app, appPath, {"/app/profile/notifications", "InboxPage", {{"InboxController"}}});
    under(notifications, QStringLiteral("/app/profile/notifications"), {
        {"/app/profile/notifications/create_details_mail", "MailPage", {{"MailController"}}},
    });
    app.children.append(notifications);

    state::RouteEntry profile = b.child(app, appPath, {"/app/profile", "ProfileMenuPage", {{"ProfileMenuController"}}});
    under(profile, QStringLiteral("/app/profile"), {
        {"/app/profile/devices", "DevicesPage", {{"DevicesController"}}},
        {"/app/profile/edit", "ProfilePage", {{"ProfileController"}}},
        {"/app/profile/passwordChange", "PasswordEditPage", {{"PasswordEditController"}}},
        {"/app/profile/upgrade", "AccountUpgradePage", {{"AccountUpgradeController"}}},
    });
    app.children.append(profile);

    under(app, appPath, {
        {"/app/reports/transactions/:id", "TransactionHistoryPage",
         {{"TransactionHistoryController", "transaction_history_controller"}}, 1},
        {"/app/favorites", "FavoritesPage", {{"FavoritesController"}}},
        {"/app/subscribers", "SubscribersPage", {{"SubscribersController"}}},
    });

    state::RouteEntry groups = b.child(app, appPath, {"/app/groups", "PayeeGroupsPage", {{"PayeeGroupsController"}}});
    under(groups, QStringLiteral("/app/groups"), {
        {"/app/groups/add", "PayeeGroupFormPage", {{"PayeeGroupsController"}}},
    });
    app.children.append(groups);

    under(app, appPath, {
        {"/app/service/list/:type", "ServiceListPage", {{"ServiceListController"}}},
        {"/app/service/details/:service", "ServiceDetailsPage", {{"ServiceDetailsController"}}},
        {"/app/service/details/:service/:filter", "ServiceDetailsPage",
         {{"ServiceDetailsController", "service_details_controller_filter"}}},
        {"/app/pnpl/:id", "PNPLPage", {{"PNPLController"}}},
        {"/app/davel", "DavelPage", {{"DavelPageController"}}},
        {"/app/fx", "ExchangeRatesPage", {{"ExchangeRatesController"}}},
        {"/app/harvest", "ClaimMoneyPage", {{"ClaimMoneyPageController"}}},
        {"/app/agent/deposit", "AgentDepositPage", {{"AgentDepositPageController"}}},
        {"/app/agent/:id", "AgentHomePage", {{"AgentHomeController"}}},
        {"/app/cardLess/:type", "CardlessPage", {{"CardlessPageController"}}},
        {"/app/cardLess/add", "CardlessWithdrawalPage", {{"CardlessWithdrawalController"}}, 1},
        {"/app/instruction", "StandingInstructionsPage", {{"StandingInstructionsPageController"}}},
    });

    state::RouteEntry gold = b.child(app, appPath, {"/app/gold", "GoldPlatformPage", {{"GoldPlatformController"}}});
    under(gold, QStringLiteral("/app/gold"), {
        {"/app/gold/withdraw/:account", "GoldWithdrawalPage", {{"GoldWithdrawalPageController"}}},
        {"/app/gold/level/:account", "GoldLevelPage", {{"GoldLevelController"}}},
        {"/app/gold/history/:id", "GoldHistoryPage", {}},
        {"/app/gold/charts/:goldAccount/:linkedAccount", "GoldChartsPage", {{"GoldChartsController"}}, 1},
    });
    app.children.append(gold);

    under(app, appPath, {
        {"/app/gold/newsDetails", "GoldNewsDetailsPage", {{"GoldNewsDetailsController"}}},
        {"/app/wallet/virtual/:id/:type", "VirtualWalletPage", {{"VirtualWalletController"}}},
    });

    state::RouteEntry loans = b.child(app, appPath, {"/app/eLoan", "LoansPage", {{"LoansController"}}});
    under(loans, QStringLiteral("/app/eLoan"), {
        {"/app/eLoan/repayment/:loanAccountId", "LoanRepaymentPage", {{"LoanRepaymentController"}}},
        {"/app/eLoan/add", "LoanRequestPage", {{"LoanRequestController"}}},
        {"/app/eLoan/orders", "LoanOrdersPage", {{"LoanOrdersController"}}},
    });
    app.children.append(loans);

    state::RouteEntry virtualCards = b.child(app, appPath, {"/app/virtualCards", "VirtualCardsPage", {{"VirtualCardController"}}});
    under(virtualCards, QStringLiteral("/app/virtualCards"), {
        {"/app/virtualCards/transactions/:cardNumber", "CardTransactionsPage", {{"CardTransactionsController"}}, 1},
    });
    app.children.append(virtualCards);

    under(app, appPath, {
        {"/app/cards/details/:cardNumber", "CardDetailsPage", {{"CardDetailsController"}}},
        {"/app/cards/transfer/:cardNumber", "CardTransferPage", {{"CardTransferController"}}},
        {"/app/sharing/account", "ShareAccountPage", {{"ShareAccountController"}}},
        {"/app/sharing/invoice", "InvoicePage", {{"InvoiceController"}}},
        {"/app/invoice/viewer/:type", "InvoiceViewerPage", {{"InvoiceViewerController"}}},
        {"/app/sharing/merchant", "MerchantPaymentPage", {{"MerchantPaymentController"}}},
        {"/app/qr", "QrScannerPage", {{"QrScannerController"}}},
    });

    state::RouteEntry gift = b.child(app, appPath, {"/app/gift", "GiftsPage", {{"GiftsController"}}});
    under(gift, QStringLiteral("/app/gift"), {
        {"/app/gift/send", "GiftSendPage", {{"GiftsController"}, {"GiftSendController"}}, 1},
        {"/app/gift/request", "GiftRequestPage", {{"GiftRequestController"}}},
        {"/app/gift/claim", "GiftClaimPage", {{"GiftsController"}, {"GiftClaimController"}}},
    });
    app.children.append(gift);

    under(app, appPath, {
        {"/app/requests/:type", "BankRequestsPage", {{"BankRequestsPageController"}}},
        {"/app/requests", "BankRequestsPage", {{"BankRequestsPageController"}}},
        {"/app/transfer/gold/:process/:from/:to", "GoldTransferPage", {{"GoldTransferController"}}},
        {"/app/transfer/orvoMoney", "OrvoMoneyPage", {{"OrvoMoneyPageController"}}},
        {"/app/transfer/group/:type", "GroupTransferPage", {{"GroupTransferController"}}, 1},
        {"/app/transfer/:type", "TransferPage", {{"TransferPageController"}}},
        {"/app/transfer/:type/:code", "TransferPage", {{"TransferPageController"}}},
        {"/app/business/oilPayment", "OilPaymentPage", {{"OilPaymentPageController"}}},
    });

    return {landing, location, app, auth, privacy, settings};
}

} // namespace zivra
