#pragma once

// The details of one loan account and the account rules of the loan pages.

#include "account.h"
#include "currency.h"
#include "financing.h"
#include "identifiers.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct LoanTenure {
    std::optional<qint64> days;
    std::optional<qint64> months;

    static LoanTenure fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // both keys always
};

struct LoanSchedule {
    std::optional<AccountId> accountId;
    std::optional<QString> interestRepaymentFrequency;
    std::optional<QString> principalRepaymentFrequency;
    std::optional<CurrencyAmount> amountDue;
    std::optional<CurrencyAmount> amountPaid;
    std::optional<qint64> installmentPaidCount; // "installementPaidCount" on the wire
    std::optional<qint64> installmentDueCount;  // "installementDueCount"
    std::optional<CurrencyAmount> nextInstallmentAmount;
    std::optional<QString> nextDueDate;

    static LoanSchedule fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// One loan account ("loanAccountDetails" of "accounts/loan/<id>"). Dates
// stay the texts the server sends.
struct LoanAccount {
    std::optional<AccountId> id;
    std::optional<AccountId> partyId;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QString> branchCode;
    std::optional<AccountProduct> product;
    std::optional<QString> openingDate;
    std::optional<QString> closureDate;
    std::optional<QString> partyName;
    std::optional<BranchAddress> branchAddress;
    std::optional<QString> module;
    std::optional<CurrencyAmount> approvedAmount;
    std::optional<CurrencyAmount> disbursedAmount;
    std::optional<QString> lastDisbursementDate;
    std::optional<QString> firstDisbursementDate;
    std::optional<QString> maturityDate;
    std::optional<qint64> numberOfInstallment;
    std::optional<qint64> penaltyRate;
    std::optional<qint64> prepaymentPenaltyRate;
    std::optional<LoanSchedule> schedule;
    std::optional<LoanTenure> tenure;
    std::optional<qint64> interestRate;
    std::optional<CurrencyAmount> outstandingAmount;

    static LoanAccount fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// A rial account repays only a loan of its own region (north or south); a
// foreign-currency account repays any loan.
bool isRepaymentAccount(const Account &account, const LoanAccount &loan);
// New loans are paid into north rial accounts only.
bool isLoanRequestAccount(const Account &account);

// Newest first by "create_date"; orders without a date last.
void sortLoanOrders(QList<FinancingOrder> &orders);

// The nearest-branch field's code for the customer's saved branch: the
// equal code of the short list, else the current choice.
QString preselectNearestBranch(const std::optional<QString> &closestBranchId, const QString &current);

} // namespace zivra
