// What the oil payment form needs from the rest of the application, as
// small ports: compose installs the adapters, tests install fakes. The
// ports outlive the controller.
#pragma once

#include "account.h"
#include "currency.h"
#include "oil_records.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace zivra {
class Popups;
class RefreshEvents;
} // namespace zivra

namespace zivra::bills {

class OilServer
{
public:
    virtual ~OilServer() = default;
    // The operation types and company branches; none when unreadable.
    virtual QCoro::Task<std::optional<OilPaymentCatalog>> fetchCatalog() = 0;
    // The customer's accounts that pay oil companies.
    virtual QCoro::Task<QList<Account>> eligibleAccounts() = 0;
};

// The exchange quote of the amount field, bound to the chosen account.
class OilExchange
{
public:
    virtual ~OilExchange() = default;
    // Prepares the quote for an account, with an amount to start from.
    virtual void prepare(const Account &account, const std::optional<CurrencyAmount> &amount) = 0;
    // The amount typed (and checked against the limits), or none.
    virtual std::optional<CurrencyAmount> amount() const = 0;
    virtual void clear() = 0;
};

// Hands an order to the transaction flow (review, PIN, receipt); true when
// the payment went through and its receipt closed.
class OilPayments
{
public:
    virtual ~OilPayments() = default;
    virtual QCoro::Task<bool> pay(OilPaymentOrder order) = 0;
};

struct OilPaymentPorts
{
    OilServer &server;
    OilExchange &exchange;
    OilPayments &payments;
    Popups &popups;
    RefreshEvents &events;
};

} // namespace zivra::bills
