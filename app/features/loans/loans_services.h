// What the loans module's controllers need from the rest of the
// application, as small ports: compose installs the adapters, tests
// install fakes (tests/features/loans/loans_fakes.h). The ports outlive
// the controllers.
#pragma once

#include "account.h"
#include "financing.h"
#include "loan_records.h"
#include "locator_records.h"

#include <QJsonObject>

#include <QString>

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace zivra::loans {

// The bank's financing service. None raises.
class FinancingServer
{
public:
    virtual ~FinancingServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // None when refused or when the reply has no orders.
    virtual QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders() = 0;
};

// The customer's loan accounts and their details. None raises.
class LoanServer
{
public:
    virtual ~LoanServer() = default;
    // None when the reply has no accounts list; errorText then gets its text.
    virtual QCoro::Task<std::optional<QList<Account>>> fetchLoanAccounts(QString *errorText) = 0;
    // None when refused.
    virtual QCoro::Task<std::optional<LoanAccount>> fetchLoanAccountDetails(QString loanAccountId) = 0;
};

// The locator's lists. None raises; none when a reply lacks its list.
class LocatorServer
{
public:
    virtual ~LocatorServer() = default;
    virtual bool isOnline() const = 0;
    // path: "switch/location/services", ".../cities", ".../districts";
    // listKey: "services", "cities", "districts".
    virtual QCoro::Task<std::optional<QList<LocatorOption>>> fetchOptions(QString path, QString listKey,
                                                                          QJsonObject query) = 0;
    virtual QCoro::Task<std::optional<QList<LocatorEntry>>> fetchLocations(QJsonObject query, qint64 serviceId) = 0;
};

} // namespace zivra::loans
