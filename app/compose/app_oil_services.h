// The oil payment page inside the application: its page and controller in
// the route table's catalog, and the adapters of its ports over the bank's
// requests, the accounts, the one transaction flow and the receipt view.
#pragma once

#include "app_transfer_services.h"
#include "oil_services.h"

#include "app_router.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
}

namespace zivra {
class AppController;
class RootApp;
}

namespace zivra::bills {

class AppOilServer final : public OilServer
{
public:
    QCoro::Task<std::optional<OilPaymentCatalog>> fetchCatalog() override;
    QCoro::Task<QList<Account>> fetchAccounts() override;
};

// The flow controller of the registry; before it is registered nothing starts.
class AppOilPayments final : public OilPayments
{
public:
    bool start(OilPaymentOrder order, std::function<void()> onDone) override;

    QPointer<state::ControllerRegistry> registry;
};

class AppOilHistory final : public OilHistory
{
public:
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override;
    void start(HistoryListController *list) override;
    void showReceipt(Receipt receipt, QString downloadPath) override;

    QPointer<AppController> app;
};

class AppOilLocale final : public OilLocale
{
public:
    QString translate(const QString &key) const override;
    QString languageCode() const override;
};

// One of each, as long as the application.
struct OilAdapters
{
    AppOilServer server;
    transfers::AppExchangeApi exchange;
    AppOilPayments payments;
    AppOilHistory history;
    AppOilLocale locale;

    static OilAdapters &instance();
    OilPagePorts ports();
};

void addOilPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::bills
