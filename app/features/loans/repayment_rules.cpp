#include "repayment_rules.h"

#include "account_filters.h"
#include "feature_tables.h"

#include <QUrl>

namespace zivra::loans {

QList<Account> repaymentAccounts(const QList<Account> &accounts, const LoanAccount &loan)
{
    QList<Account> out;
    for (const Account &a : accounts) {
        if (isActiveCashAccount(a) && isRepaymentAccount(a, loan))
            out.append(a);
    }
    return out;
}

std::optional<QString> repaymentPath(const QString &loanAccountId, const QList<Account> &loanAccounts)
{
    if (loanAccountId.isEmpty())
        return std::nullopt;
    const bool known = std::any_of(loanAccounts.cbegin(), loanAccounts.cend(), [&](const Account &a) {
        return a.id && a.id->value == loanAccountId;
    });
    if (!known)
        return std::nullopt;
    return QStringLiteral("accounts/loan/") + QString::fromLatin1(QUrl::toPercentEncoding(loanAccountId))
        + QStringLiteral("/repayments");
}

QString repaymentAmountPrefill(const LoanAccount &loan)
{
    if (!loan.outstandingAmount || !loan.outstandingAmount->amount)
        return {};
    return plainDecimal(*loan.outstandingAmount->amount);
}

RuleMessage checkRepaymentAmount(const QString &text, std::optional<double> outstanding)
{
    if (text.isEmpty())
        return RuleMessage{kRequiredKey, {}};
    const std::optional<double> v = readDecimal(text);
    if (!v || *v <= 0)
        return RuleMessage{QStringLiteral("Enter a valid amount"), {}};
    // The bank books no more than is owed; the rest would only leave the
    // account. A cent of rounding is no excess.
    if (outstanding && *v > *outstanding + 0.005)
        return RuleMessage{kAboveOutstandingKey, {}};
    return {};
}

std::optional<double> outstandingOf(const LoanAccount &loan)
{
    return loan.outstandingAmount ? loan.outstandingAmount->amount : std::nullopt;
}

QJsonObject repaymentBody(const Account &debit, double amount)
{
    SettlementRequest r;
    if (debit.id)
        r.settlementAccountId = IdValue{debit.id->displayValue, debit.id->value};
    CurrencyAmount a;
    a.amount = amount;
    a.currency = accountCurrencyCode(debit);
    r.amount = a;
    QJsonObject body = r.toJson();
    // The amount goes out as entered: the shared writer rounds rials to
    // whole numbers, and a repayment of 15000.5 must not become 15001.
    QJsonObject written = body.value(QLatin1String("amount")).toObject();
    written.insert(QStringLiteral("amount"), amount);
    body.insert(QStringLiteral("amount"), written);
    return body;
}

} // namespace zivra::loans
