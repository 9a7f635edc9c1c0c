// What the gold pages need from the rest of the application, as small
// ports: compose installs the adapters, tests install fakes
// (tests/features/gold/gold_fakes.h). The ports outlive the controllers.
#pragma once

#include "account.h"
#include "api_response.h"
#include "history_request.h"
#include "exchange_controller.h"
#include "ports.h"
#include "transaction_process.h"
#include "transfer_records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace zivra {
class HistoryListController;
class SecureSettings;
} // namespace zivra

namespace zivra::gold {

// The bank's server for the gold services. None raises: a failed
// transport comes back as its failure body {"status": N, "messages": [...]}.
class GoldServer
{
public:
    virtual ~GoldServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // The customer's accounts (the accounts cache); empty when they could
    // not be loaded.
    virtual QCoro::Task<QList<Account>> fetchAccounts() = 0;
    // A GET sends `data` as its query, other methods as the JSON body. The
    // reply body as an object; a body that is not an object reads as {}.
    virtual QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) = 0;
    // The same, with the body's text as it came (its keys in the server's
    // order; "" when nothing came).
    struct TextReply
    {
        QJsonObject body;
        QString text;
    };
    virtual QCoro::Task<TextReply> sendForText(QString method, QString path, std::optional<QJsonObject> data) = 0;
};

// What a gold account's state works with.
struct GoldStatePorts
{
    GoldServer &server;
    SecureSettings &storage;
};

// The bank's tables and lookups the transfer page asks.
class GoldLookups
{
public:
    virtual ~GoldLookups() = default;
    // The currency areas; none listed when they cannot be read.
    virtual QCoro::Task<AreasResponse> fetchCurrencyAreas() = 0;
    // GET "switch/customerTransfer" with "customerNo": the customer's
    // accounts and party; a failure is the failure reply.
    virtual QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber) = 0;
};

// The one transaction flow: review, PIN where the process asks it,
// confirmation and result.
class GoldFlow
{
public:
    virtual ~GoldFlow() = default;
    // onDone after the flow's success; false when a confirmation is in
    // flight (nothing starts).
    virtual bool start(flow::ProcessPtr process, std::function<void()> onDone) = 0;
};

// The accounts feature's transactions report, shown for a gold account.
class GoldReports
{
public:
    virtual ~GoldReports() = default;
    // The report's controller for the account, started, owned by `owner`.
    virtual QObject *openReport(const QString &accountValue, QObject *owner) = 0;
    // The controller the route "/app/gold/history/:id" bound (none when
    // it bound none).
    virtual QObject *routeReport() = 0;
    // Shows another account in an open report.
    virtual void showAccount(QObject *report, const QString &accountValue) = 0;
    // The report's view: a page with a `controller`, `pageTitle` and
    // `showHeader`.
    virtual QUrl reportView() const = 0;
};

// The customer's language.
class GoldText
{
public:
    virtual ~GoldText() = default;
    // The key itself when the table has no text for it.
    virtual QString translate(const QString &key) const = 0;
    // "en" or "ar".
    virtual QString languageCode() const = 0;
};

// The order history's list.
class GoldHistory
{
public:
    virtual ~GoldHistory() = default;
    // One page: the GET of the path with its query.
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    // Starts the list, bound to the application's refresh events and
    // connection.
    virtual void start(HistoryListController *list) = 0;
};

// Which locations the application's route table opens.
class GoldRoutes
{
public:
    virtual ~GoldRoutes() = default;
    // True when the router resolves the location (path with its query).
    virtual bool resolves(const QString &location) const = 0;
};

// The plain preferences the gold pages keep.
class GoldPreferences
{
public:
    virtual ~GoldPreferences() = default;
    // True once the news disclaimer was accepted ("news_disclaimer").
    virtual bool newsDisclaimerAccepted() const = 0;
    // Stores "news_disclaimer" = true; done when it returns.
    virtual void acceptNewsDisclaimer() = 0;
};

// Who is signed in.
class GoldUser
{
public:
    virtual ~GoldUser() = default;
    // True for a user without the role "Customer" (a guest).
    virtual bool isNonCustomer() const = 0;
};

// Pages opened with an argument.
class GoldPages
{
public:
    virtual ~GoldPages() = default;
    // Opens the location with the argument as its route's argument.
    virtual void openWithArgument(const QString &location, const QVariant &argument) = 0;
};

// What the gold controllers reach. Compose owns the ports; they outlive
// the controllers.
struct GoldPorts
{
    GoldServer &server;
    SecureSettings &storage;
    Popups &popups;
    Navigator &navigator;
    RefreshEvents &events;
    GoldLookups &lookups;
    GoldFlow &flow;
    flow::ExchangeApi &exchange;
    GoldReports &reports;
    GoldRoutes &routes;
    GoldHistory &history;
    GoldText &text;
    GoldPreferences &preferences;
    GoldUser &user;
    GoldPages &pages;

    GoldStatePorts state() const { return {server, storage}; }
};

// The error alert, not waited for.
void showGoldAlert(Popups &popups, const QString &message);

} // namespace zivra::gold
