// What the remittance pages reach outside themselves, as small ports:
// compose installs the adapters (app/compose/app_remittance_services.cpp),
// tests install fakes (tests/features/remittances/remittance_fakes.h). The
// ports outlive every page.
#pragma once

#include "accounts_cache.h"
#include "exchange_controller.h"
#include "history_request.h"
#include "ports.h"
#include "receipt.h"
#include "service_item.h"
#include "transaction_flow_controller.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace zivra {
class HistoryListController;
}

namespace zivra::remittances {

// The bank's server as the remittance pages reach it.
class RemittanceApi
{
public:
    virtual ~RemittanceApi() = default;
    // A GET sends `data` as its query (a nested value as JSON text), other
    // methods as the JSON body. The reply body as it came: a transport
    // failure is its failure body {"status": N, "messages": [...]}.
    virtual QCoro::Task<QByteArray> request(QString method, QString path, std::optional<QJsonObject> data) = 0;
    // The absolute address of a service path (a receipt's document).
    virtual QString address(const QString &path) const = 0;
};

// The customer's demand-deposit accounts; a failed fetch has shown its alert.
class RemittanceAccounts
{
public:
    virtual ~RemittanceAccounts() = default;
    virtual QCoro::Task<AccountsResult> fetchAccounts() = 0;
};

// The one transaction flow, and the home it reloads.
class RemittanceFlow
{
public:
    virtual ~RemittanceFlow() = default;
    // Runs the process; onDone after its success. False when nothing
    // started (a confirmation in flight, no flow).
    virtual bool start(flow::FlowCallback onDone, flow::ProcessPtr process) = 0;
    // A forced reload of the home's balances, not awaited.
    virtual void reloadHome() = 0;
};

// The receipt view.
class RemittanceReceipts
{
public:
    virtual ~RemittanceReceipts() = default;
    // Opens the receipt with its document's address; onClosed (may be
    // empty) runs once when the view goes.
    virtual void show(Receipt receipt, QString documentUrl, std::function<void()> onClosed) = 0;
};

// One phone number from the customer's contacts.
class RemittanceContacts
{
public:
    virtual ~RemittanceContacts() = default;
    // The cleaned number; none when refused or cancelled.
    virtual QCoro::Task<std::optional<QString>> pickPhone() = 0;
};

// The history lists of the pages.
class RemittanceHistory
{
public:
    virtual ~RemittanceHistory() = default;
    // One page: the GET of the path with its query.
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    // Starts the list, bound to the application's refresh events and
    // connection.
    virtual void start(HistoryListController *list) = 0;
};

// The window and the customer's language.
class RemittanceWindow
{
public:
    virtual ~RemittanceWindow() = default;
    // Takes the focus off the text field that has it.
    virtual void dismissKeyboard() = 0;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    virtual QString translate(const QString &key) const = 0;
    // "en" or "ar".
    virtual QString languageCode() const = 0;
};

// The sub-home a page was opened from.
class RemittanceSections
{
public:
    virtual ~RemittanceSections() = default;
    // With the route parameter "homeId": the first "section" of that
    // sub-home that has items; none otherwise or when the request fails.
    virtual QCoro::Task<std::optional<ServiceItem>> homeSection(QVariantMap routeParameters) = 0;
};

struct RemittancePorts
{
    RemittanceApi &api;
    RemittanceAccounts &accounts;
    RemittanceFlow &flow;
    flow::ExchangeApi &exchange;
    RemittanceReceipts &receipts;
    RemittanceContacts &contacts;
    RemittanceHistory &history;
    RemittanceWindow &window;
    Popups &popups;
    RefreshEvents &events;
    Navigator &navigator;
    RemittanceSections &sections;
};

// Starts a step without waiting for it; the step checks that its
// controller still exists after every wait.
inline void runDetached(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

// A popup not waited for.
inline void detachPopup(QCoro::Task<QVariant> popup)
{
    QCoro::connect(std::move(popup), qApp, [](const QVariant &) {});
}

} // namespace zivra::remittances
