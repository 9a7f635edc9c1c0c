// The gifts feature inside the application: its pages and controllers in
// the route table's catalog, the adapters of its ports over the bank's
// requests, the payees' editor and contacts, the flow's PIN, links and
// clipboard, the accounts' receipt door and the shell's sub-home load, and
// the shared-link controller's gift and gift-request handlers.
#pragma once

#include "gift_services.h"

#include "app_history.h"
#include "app_router.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
}

namespace zivra {
class AppController;
class RootApp;
} // namespace zivra

namespace zivra::gifts {

class AppGiftServer final : public GiftServer
{
public:
    QCoro::Task<ApiResponse> send(QString method, QString path, std::optional<QJsonObject> data) override;
    QCoro::Task<MoneyReply> sendMoney(QString method, QString path, std::optional<QJsonObject> data) override;
    QCoro::Task<std::optional<ServiceItem>> partnerSection(QVariantMap routeParameters) override;
};

class AppGiftAccounts final : public GiftAccounts
{
public:
    QCoro::Task<AccountsResult> fetchAccounts() override;
    QCoro::Task<> reloadHome() override;
    CustomerConfig customerConfig() const override;

    QPointer<state::ControllerRegistry> registry;
};

class AppGiftPayees final : public GiftPayees
{
public:
    QCoro::Task<QList<PayeeGroup>> fetchPeerGroups() override;
    QCoro::Task<QVariant> openAddPayee(PayeeGroup group, Payee payee, bool direct) override;
    QCoro::Task<std::optional<std::pair<QString, QString>>> pickContactPhone() override;
};

class AppGiftLinks final : public GiftLinks
{
public:
    QString sharingLink(const QString &token) const override;
    void shareText(const QString &text) override;
    void copyText(const QString &text, const QString &barText) override;
    void openWithArgument(const QString &location, const QVariant &argument) override;
    void resolveLink(const QString &token) override;
    bool askPin(std::function<void()> onVerified) override;
    bool showReceipt(const Receipt &receipt, const QString &documentPath, const QVariantMap &query,
                     std::function<void()> onClosed) override;
    Activation activation(const QString &accountNumber, const CustomerConfig &config, std::function<void()> onActivated,
                          QObject *parent) override;

    QPointer<state::ControllerRegistry> registry;
};

class AppGiftWindow final : public GiftWindow
{
public:
    void dismissKeyboard() override;
    bool isOnline() const override;
    QCoro::Task<bool> isViewInsetCleared() override;
    QString translate(const QString &key) const override;

    QPointer<AppController> app;
};

// The adapters of the gift pages' ports, one of each; they live as long as
// the application.
struct GiftAdapters
{
    AppGiftServer server;
    AppGiftAccounts accounts;
    AppGiftPayees payees;
    AppGiftLinks links;
    AppGiftWindow window;
    AppHistory<GiftHistories> histories;

    static GiftAdapters &instance();
    GiftPorts ports();
};

void addGiftPages(RootApp &root, PageCatalog &catalog);
// The shared-link controller's handlers of gift and gift-request links.
void registerGiftHandlers(RootApp &root);

} // namespace zivra::gifts
