// The loans module's server requests: the financing catalogue and orders,
// the loan accounts with their details and repayments, bank service
// requests with their enumerations and branch locations, and the
// locator's lists. None raises: a failed transport comes back as its
// failure envelope, and a reply without its list as none.
#pragma once

#include "account.h"
#include "account_summary.h"
#include "api_response.h"
#include "financing.h"
#include "loan_records.h"
#include "locator_records.h"
#include "purposes.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra::loans {

// None when the reply carries a status code other than "0".
QCoro::Task<std::optional<FinancingCatalog>> fetchFinancingCatalog();
// Waits up to 30 seconds for the bank's answer.
QCoro::Task<ApiResponse> postFinancingOrder(FinancingOrder order);
// None when refused or without "orders".
QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders();

// The loan accounts, each id labelled with its nickname (else its display
// text) and carrying the available balance; none when the reply has no
// "accounts" list (a refusal or a failed transport). The error text of
// such a reply goes to errorText when given.
QCoro::Task<std::optional<QList<Account>>> fetchLoanAccounts(QString *errorText = nullptr);
// None when refused; the id is one path segment.
QCoro::Task<std::optional<LoanAccount>> fetchLoanAccountDetails(QString loanAccountId);
// path as repaymentPath gives it.
QCoro::Task<ApiResponse> postLoanRepayment(QString path, QJsonObject body);

// The values of an enumeration ("enumerations/addressType",
// "enumerations/debitCardApplicationReason") in English; empty when the
// reply has none.
QCoro::Task<QList<EnumRepresentation>> fetchEnumeration(QString path);
QCoro::Task<QList<BranchLocation>> fetchBranchLocations(QString branchCode);
// path as bankRequestPath gives it.
QCoro::Task<ApiResponse> postBankRequest(QString path, QJsonObject body);

// The locator's lists; none when the reply has no such list.
QCoro::Task<std::optional<QList<LocatorOption>>> fetchLocatorOptions(QString path, QString listKey,
                                                                     QJsonObject query);
QCoro::Task<std::optional<QList<LocatorEntry>>> fetchLocations(QJsonObject query, qint64 serviceId);

} // namespace zivra::loans
