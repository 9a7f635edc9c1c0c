// What the loans module's controllers need from the rest of the
// application, as small ports: compose installs the adapters, tests
// install fakes (tests/features/loans/loans_fakes.h). The ports outlive
// the controllers.
#pragma once

#include "account.h"
#include "account_summary.h"
#include "api_response.h"
#include "financing.h"
#include "purposes.h"
#include "user_profile.h"
#include "loan_records.h"
#include "locator_records.h"

#include <QJsonObject>

#include <QString>

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace zivra::loans {

// The customer's language.
class LoansText
{
public:
    virtual ~LoansText() = default;
    virtual QString translate(const QString &key) const = 0;
    // "en" or "ar".
    virtual QString languageCode() const = 0;
};

// The customer's accounts as the home last fetched them. None raises.
class AccountsSource
{
public:
    virtual ~AccountsSource() = default;
    // Empty when the fetch failed (its alert is shown by the fetch).
    virtual QCoro::Task<QList<Account>> fetchAccounts() = 0;
};

// The loan request's catalogue and order. None raises.
class LoanRequestServer
{
public:
    virtual ~LoanRequestServer() = default;
    virtual bool isOnline() const = 0;
    // None when refused.
    virtual QCoro::Task<std::optional<FinancingCatalog>> fetchCatalog() = 0;
    // Sent once; a failed transport is a failed reply.
    virtual QCoro::Task<ApiResponse> postOrder(FinancingOrder order) = 0;
};

// The repayment's request. None raises.
class RepaymentServer
{
public:
    virtual ~RepaymentServer() = default;
    virtual bool isOnline() const = 0;
    // path as repaymentPath gives it; sent once.
    virtual QCoro::Task<ApiResponse> postRepayment(QString path, QJsonObject body) = 0;
};

// The payment PIN pad, naming the amount it confirms: onVerified runs after
// an accepted PIN only; false when the pad could not be shown.
class PaymentPin
{
public:
    virtual ~PaymentPin() = default;
    virtual bool ask(QString amountText, std::function<void()> onVerified) = 0;
};

// The bank service requests' server. None raises.
class BankRequestServer
{
public:
    virtual ~BankRequestServer() = default;
    // None when the party could not be loaded.
    virtual QCoro::Task<std::optional<Party>> fetchMyParty() = 0;
    // "enumerations/addressType", "enumerations/debitCardApplicationReason".
    virtual QCoro::Task<QList<EnumRepresentation>> fetchEnumeration(QString path) = 0;
    virtual QCoro::Task<QList<BranchLocation>> fetchBranchLocations(QString branchCode) = 0;
    // path as bankRequestPath gives it; sent once.
    virtual QCoro::Task<ApiResponse> postBankRequest(QString path, QJsonObject body) = 0;
};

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

// The device's position and the permission to read it. None raises.
class DevicePosition
{
public:
    virtual ~DevicePosition() = default;
    // "whileInUse", "always", "denied" (may be asked) or "deniedForever".
    virtual QCoro::Task<QString> checkPermission() = 0;
    virtual QCoro::Task<QString> requestPermission() = 0;
    struct Point
    {
        double latitude = 0;
        double longitude = 0;
    };
    // None when the device gave no position.
    virtual QCoro::Task<std::optional<Point>> currentPosition() = 0;
};

} // namespace zivra::loans
