// What the oil payment page needs from the rest of the application, as
// small ports: compose installs the adapters, tests install fakes. The
// ports outlive the controllers.
#pragma once

#include "account.h"
#include "oil_records.h"
#include "receipt.h"

#include "history_request.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace zivra {
class HistoryListController;
class Popups;
class RefreshEvents;
} // namespace zivra

namespace zivra::flow {
class ExchangeApi;
}

namespace zivra::bills {

class OilServer
{
public:
    virtual ~OilServer() = default;
    // The operation types and company branches; none when unreadable.
    virtual QCoro::Task<std::optional<OilPaymentCatalog>> fetchCatalog() = 0;
    // The customer's demand-deposit accounts; empty when they could not be
    // had (the failure has been shown).
    virtual QCoro::Task<QList<Account>> fetchAccounts() = 0;
};

// The transaction flow (review, PIN, receipt).
class OilPayments
{
public:
    virtual ~OilPayments() = default;
    // Starts the payment of the order; `onDone` runs once, after a
    // completed payment's receipt closed. False when no flow could start.
    virtual bool start(OilPaymentOrder order, std::function<void()> onDone) = 0;
};

// The History tab's list and the receipts of its payments.
class OilHistory
{
public:
    virtual ~OilHistory() = default;
    // One page: the GET of the path with its query.
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    // Starts the list, bound to the application's refresh events and
    // connection.
    virtual void start(HistoryListController *list) = 0;
    // Opens a receipt with its download path
    // ("switch/business/oilPayment/receipt/<id>").
    virtual void showReceipt(Receipt receipt, QString downloadPath) = 0;
};

// The application's language and texts.
class OilLocale
{
public:
    virtual ~OilLocale() = default;
    virtual QString translate(const QString &key) const = 0;
    // "en" or "ar".
    virtual QString languageCode() const = 0;
};

struct OilPaymentPorts
{
    OilServer &server;
    flow::ExchangeApi &exchange;
    OilPayments &payments;
    Popups &popups;
    RefreshEvents &events;
    OilLocale &locale;
};

struct OilPagePorts
{
    OilPaymentPorts form;
    OilHistory &history;
};

} // namespace zivra::bills
