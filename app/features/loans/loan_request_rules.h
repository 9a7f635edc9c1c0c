#pragma once

// Rules of the loan request form: the catalogue's first choices, the
// nearest-branch field, the amount check and the order that is sent.

#include "financing.h"
#include "rule_message.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zivra::loans {

struct LoanRequestChoice {
    FinancingActivity activity;
    FinancingSector sector;
    FinancingProduct product;
    FinancingCurrency currency;
};

// The first activity, sector and product of the catalogue, and the
// product's first currency; empty records where a list is empty or absent.
LoanRequestChoice catalogueDefaults(const FinancingCatalog &catalog);
// The currency after choosing a product: its first, else the current one.
FinancingCurrency currencyForProduct(const FinancingProduct &product, const FinancingCurrency &current);

// The nearest-branch field: a customer record with a saved branch locks
// the field (on that branch when it is in the short list, else on the
// default); without one, the field stays open on the default.
struct NearestBranch {
    QString code;
    bool locked = false;
    bool operator==(const NearestBranch &) const = default;
};
NearestBranch nearestBranchFor(const std::optional<FinancingOrder> &customer);
// The codes offered: none while locked, else the north branches.
QStringList nearestBranchChoices(const NearestBranch &branch);

// Unlocks the field after the server refused the order, so that the
// customer may pick another branch.
NearestBranch releasedBranch(const NearestBranch &branch);

// The terms must be ticked before the form goes on.
RuleMessage checkTermsAccepted(bool accepted);

// The text the amount range message puts for "%s0": "min - max", absent
// bounds written 0.
QString amountRangeText(const FinancingCurrency &currency);
// Empty: required; text that is no number or a value outside the bounds
// (both included, absent bounds 0): the range message.
RuleMessage checkLoanAmount(const QString &text, const FinancingCurrency &currency);

// Digits only (Arabic-Indic digits become Latin).
QString phoneInput(const QString &text);

// What the customer entered in the activity and loan steps.
struct LoanRequestEntries {
    QString activityName;
    QString activityPhone;
    QString activityAddress;
    QString amountText;
    QString note;
};

// The order sent: the chosen codes, the activity fields, the branch, the
// note (empty text when none) and, when the amount text reads as a number,
// the amount in the chosen currency.
FinancingOrder financingOrderBody(const LoanRequestChoice &choice, const NearestBranch &branch,
                                  const LoanRequestEntries &entries);

} // namespace zivra::loans
