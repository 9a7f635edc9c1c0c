#pragma once

// Rules of the loan repayment form: which accounts may pay, which loan
// ids may be paid, the amount field and the body that is sent.

#include "account.h"
#include "loan_records.h"
#include "rule_message.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra::loans {

// The active cash accounts that may repay the loan (a rial account only in
// the loan's own region), in order.
QList<Account> repaymentAccounts(const QList<Account> &accounts, const LoanAccount &loan);

// "accounts/loan/<id>/repayments", the id one percent-encoded segment;
// none when the id is empty or not one of the customer's loan accounts.
std::optional<QString> repaymentPath(const QString &loanAccountId, const QList<Account> &loanAccounts);

// The amount field's first text: the outstanding amount written plain
// ("15000", "15000.5"), empty without one.
QString repaymentAmountPrefill(const LoanAccount &loan);
inline const QString kAboveOutstandingKey = QStringLiteral("The amount is more than the outstanding amount of the loan");

// Empty: required; no number or not above 0: the amount message; above the
// loan's outstanding amount (when it is known): the outstanding message.
RuleMessage checkRepaymentAmount(const QString &text, std::optional<double> outstanding = std::nullopt);
// The loan's outstanding amount, when the details name one.
std::optional<double> outstandingOf(const LoanAccount &loan);

// The body: the paying account and the amount in its currency.
QJsonObject repaymentBody(const Account &debit, double amount);

} // namespace zivra::loans
