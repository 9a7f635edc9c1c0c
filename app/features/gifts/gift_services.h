// What the gift pages reach outside themselves, as small ports: compose
// installs the adapters (app/compose/app_gift_services.cpp), tests install
// fakes (tests/features/gifts/gift_fakes.h). The ports outlive every page.
#pragma once

#include "accounts_cache.h"
#include "clock.h"
#include "history_request.h"
#include "api_response.h"
#include "customer_config.h"
#include "exchange_controller.h"
#include "flow_services.h"
#include "payee.h"
#include "ports.h"
#include "receipt.h"
#include "service_item.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zivra {
class HistoryListController;
}

namespace zivra::gifts {

// The bank's gift services.
class GiftServer
{
public:
    virtual ~GiftServer() = default;
    // A request under the service prefix ("switch/"): a GET sends `data` as
    // its query, other methods as the JSON body. The reply as an envelope;
    // a transport failure is a failure reply.
    virtual QCoro::Task<ApiResponse> send(QString method, QString path, std::optional<QJsonObject> data) = 0;
    // The same for a request that moves money; `answered` is false when its
    // answer was lost, came too late or was a server error (it may have
    // been done). The default knows no more than send().
    struct MoneyReply
    {
        ApiResponse reply;
        bool answered = true;
    };
    virtual QCoro::Task<MoneyReply> sendMoney(QString method, QString path, std::optional<QJsonObject> data)
    {
        MoneyReply sent;
        sent.reply = co_await send(std::move(method), std::move(path), std::move(data));
        co_return sent;
    }
    // The first "section" of the sub-home named by the route's "homeId";
    // none without one or when the sub-home has none.
    virtual QCoro::Task<std::optional<ServiceItem>> partnerSection(QVariantMap routeParameters) = 0;
};

// The customer's accounts and the home that shows their balances.
class GiftAccounts
{
public:
    virtual ~GiftAccounts() = default;
    // The demand-deposit accounts; a failed fetch has shown its alert.
    virtual QCoro::Task<AccountsResult> fetchAccounts() = 0;
    // A forced reload of the home's balances, awaited.
    virtual QCoro::Task<> reloadHome() = 0;
    // The customer settings of the last home load (activation channels).
    virtual CustomerConfig customerConfig() const = 0;
};

// The payees feature's groups, editor and contact picker.
class GiftPayees
{
public:
    virtual ~GiftPayees() = default;
    // The customer's person-to-person groups; empty on failure.
    virtual QCoro::Task<QList<PayeeGroup>> fetchPeerGroups() = 0;
    // The payee editor for the group (a new or local group creates it) with
    // the payee; `direct` saves without showing the editor. The saved Payee,
    // a created group's id (text), or nothing when the customer gave up.
    virtual QCoro::Task<QVariant> openAddPayee(PayeeGroup group, Payee payee, bool direct) = 0;
    // A phone number from the contacts; none when nothing was picked.
    virtual QCoro::Task<std::optional<std::pair<QString, QString>>> pickContactPhone() = 0;
};

// Links, the PIN and the views other features own.
class GiftLinks
{
public:
    virtual ~GiftLinks() = default;
    // The link of a shared token on the server in use; empty without a token.
    virtual QString sharingLink(const QString &token) const = 0;
    // Shares a text the desktop way (the clipboard and its bar).
    virtual void shareText(const QString &text) = 0;
    // Copies a text with the bar that says what was copied.
    virtual void copyText(const QString &text, const QString &barText) = 0;
    // Opens a page with a route argument (a record's JSON as a map).
    virtual void openWithArgument(const QString &location, const QVariant &argument) = 0;
    // Resolves a token as a scanned link would be.
    virtual void resolveLink(const QString &token) = 0;
    // The payment PIN pad; onVerified after an accepted PIN. False when no
    // pad could be shown.
    virtual bool askPin(std::function<void()> onVerified) = 0;
    // The accounts feature's receipt view of a server document (its path
    // under the API, and its query); onClosed runs once when it goes. False
    // when it could not be shown (onClosed never runs then).
    virtual bool showReceipt(const Receipt &receipt, const QString &documentPath, const QVariantMap &query,
                             std::function<void()> onClosed) = 0;
    // The dormant account's activation prompt for an alert: its view and
    // controller (none when the channel offers none).
    struct Activation
    {
        QUrl view;
        QObject *controller = nullptr;
    };
    virtual Activation activation(const QString &accountNumber, const CustomerConfig &config,
                                  std::function<void()> onActivated, QObject *parent) = 0;
};

// The window the page is on.
class GiftWindow
{
public:
    virtual ~GiftWindow() = default;
    virtual void dismissKeyboard() = 0;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // True when no on-screen keyboard covers the view 100 ms after a change
    // of the window's metrics (false at once while one does).
    virtual QCoro::Task<bool> isViewInsetCleared() = 0;
    // The key itself when the table has no text for it.
    virtual QString translate(const QString &key) const = 0;
};

// A history list's requests and its start on the app's bus.
class GiftHistories
{
public:
    virtual ~GiftHistories() = default;
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    virtual void start(HistoryListController *list) = 0;
};

// What every gift page reaches. Compose owns the ports; they outlive the
// pages.
struct GiftPorts
{
    GiftServer &server;
    GiftAccounts &accounts;
    GiftPayees &payees;
    GiftLinks &links;
    GiftWindow &window;
    GiftHistories &histories;
    flow::ExchangeApi &exchange;
    Popups &popups;
    Navigator &navigator;
    RefreshEvents &events;
    Clock &clock;
};

// Starts a step without waiting for it; the step checks that its
// controller still exists after every wait.
inline void runDetached(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

} // namespace zivra::gifts
