// The transfers feature inside the application: its pages and controllers
// in the route table's catalog, and the adapters of their ports over the
// bank's requests, the popup service, the payees and the one transaction
// flow.
#pragma once

#include "app_domestic_services.h"
#include "transfer_page_services.h"

#include "app_history.h"
#include "app_router.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
class Router;
}

namespace zivra {
class AppController;
class RootApp;
}

namespace zivra::transfers {

class AppTransferAccounts final : public TransferAccounts
{
public:
    QCoro::Task<AccountsResult> fetchAccounts() override;
    QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber) override;
};

class AppTransferLists final : public TransferLists
{
public:
    QCoro::Task<AreasResponse> fetchCurrencyAreas() override;
    QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode) override;
    QCoro::Task<QList<BankCode>> fetchBankCodes() override;
    QCoro::Task<QList<EnumRepresentation>> fetchPaymentFrequencies() override;
};

// The QR scanner page ("/app/qr", the cards feature's) in its domestic
// mode: the digits it closes with.
class AppAccountScanner final : public AccountScanner
{
public:
    bool available() const override { return true; }
    QCoro::Task<std::optional<QString>> scanAccountNumber() override;
};

// The flow controller of the registry; before it is registered nothing
// starts.
class AppTransferFlow final : public TransferFlow
{
public:
    bool start(bool showFavouriteOption, flow::FlowCallback onDone, flow::ProcessPtr process,
               flow::FlowStartOptions options) override;
    bool askPin(std::function<void()> onVerified) override;

    QPointer<state::ControllerRegistry> registry;
};

class AppExchangeApi final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString> area,
                                                              std::optional<QString> currency) override;
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override;
};

class AppFormWindow final : public FormWindow
{
public:
    void dismissKeyboard() override;
    // Online while no application controller says otherwise.
    bool isOnline() const override;
    void showErrorAndLeave(QString message) override;

    QPointer<AppController> app;
};

class AppTransferLocale final : public TransferLocale
{
public:
    QString translate(const QString &key) const override;
    QString languageCode() const override;
};

// Through the accounts' receipt door.
class AppTransferReceipts final : public TransferReceipts
{
public:
    void show(Receipt receipt, QString downloadPath) override;
};

// The home's section page for the route being opened.
class AppTransferPurchases final : public TransferPurchases
{
public:
    BaseController *openSections(QObject *owner) override;
    QUrl sectionsView() const override;

    QPointer<state::Router> router;
};

// The adapters of the forms' and pages' ports, one of each; they live as
// long as the application.
struct TransferAdapters
{
    AppTransferAccounts accounts;
    AppTransferLists lists;
    AppTransferPayees payees;
    AppTransferLocale locale;
    AppPayeePrompts prompts{payees, locale};
    AppAccountScanner scanner;
    AppTransferFlow flow;
    AppExchangeApi exchange;
    AppFormWindow window;
    AppHistory<TransferHistory> history;
    AppTransferReceipts receipts;
    AppTransferPurchases purchases;

    static TransferAdapters &instance();
    TransferPorts forms();
};

void addTransferPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::transfers
