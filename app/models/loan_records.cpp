/*
 * Reads a loan account, with its nested schedule and tenure, from the server's JSON, writes it
 * back, and answers the account questions of the loan pages. Reading runs top down:
 * LoanAccount::fromJson takes the plain fields itself and passes nested objects through readObject
 * to their own type's reader. A field that is missing or has an unexpected JSON type stays empty
 * instead of failing the whole record. The free functions at the end keep no state; they work from
 * the records given to them and the branch code lists.
 */
#include "loan_records.h"

#include "account_filters.h"
#include "date_text.h"
#include "json_fields.h"

#include <algorithm>

namespace zivra {

namespace {

using json::at;
using json::putAlways;

using json::putAmount;
using json::putId;

// Reads a nested record. A missing key, a null, a list or a text all give an empty optional, while
// {} still yields a record, so callers can tell "no tenure sent" from "a tenure with no values".
template <typename R>
std::optional<R> readObject(const QJsonObject &obj, const char *key)
{
    const QJsonValue v = at(obj, key);
    if (!v.isObject())
        return std::nullopt;
    return R::fromJson(v.toObject());
}

} // namespace

LoanTenure LoanTenure::fromJson(const QJsonObject &obj)
{
    LoanTenure t;
    // Takes whole JSON numbers only: 12 is kept, while "12" as text or 12.5 leaves the field
    // empty.
    t.days = json::integer(at(obj, "days"));
    t.months = json::integer(at(obj, "months"));
    return t;
}

QJsonObject LoanTenure::toJson() const
{
    QJsonObject out;
    putAlways(out, "days", days);
    putAlways(out, "months", months);
    return out;
}

LoanSchedule LoanSchedule::fromJson(const QJsonObject &obj)
{
    LoanSchedule s;
    s.accountId = AccountId::fromJsonObject(at(obj, "accountId"));
    s.interestRepaymentFrequency = json::text(at(obj, "interestRepaymentFrequency"));
    s.principalRepaymentFrequency = json::text(at(obj, "principalRepaymentFrequency"));
    s.amountDue = readCurrencyAmount(at(obj, "amountDue"));
    s.amountPaid = readCurrencyAmount(at(obj, "amountPaid"));
    // The key has to keep the server's spelling here and in toJson; under a corrected one the
    // count would read as absent.
    s.installmentPaidCount = json::integer(at(obj, "installementPaidCount"));
    s.installmentDueCount = json::integer(at(obj, "installementDueCount"));
    s.nextInstallmentAmount = readCurrencyAmount(at(obj, "nextInstallmentAmount"));
    s.nextDueDate = json::text(at(obj, "nextDueDate"));
    return s;
}

QJsonObject LoanSchedule::toJson() const
{
    QJsonObject out;
    // Unset identifiers and amounts are left out of the object, whereas the plain fields around
    // them are written as null. Both forms read back as empty.
    putId(out, "accountId", accountId);
    putAlways(out, "interestRepaymentFrequency", interestRepaymentFrequency);
    putAlways(out, "principalRepaymentFrequency", principalRepaymentFrequency);
    putAmount(out, "amountDue", amountDue);
    putAmount(out, "amountPaid", amountPaid);
    putAlways(out, "installementPaidCount", installmentPaidCount);
    putAlways(out, "installementDueCount", installmentDueCount);
    putAmount(out, "nextInstallmentAmount", nextInstallmentAmount);
    putAlways(out, "nextDueDate", nextDueDate);
    return out;
}

LoanAccount LoanAccount::fromJson(const QJsonObject &obj)
{
    LoanAccount a;
    a.id = AccountId::fromJsonObject(at(obj, "id"));
    a.partyId = AccountId::fromJsonObject(at(obj, "partyId"));
    a.status = json::text(at(obj, "status"));
    a.type = json::text(at(obj, "type"));
    a.branchCode = json::text(at(obj, "branchCode"));
    a.product = readObject<AccountProduct>(obj, "productDTO");
    a.openingDate = json::text(at(obj, "openingDate"));
    a.closureDate = json::text(at(obj, "closureDate"));
    a.partyName = json::text(at(obj, "partyName"));
    a.branchAddress = readObject<BranchAddress>(obj, "branchAddressDTO");
    a.module = json::text(at(obj, "module"));
    a.approvedAmount = readCurrencyAmount(at(obj, "approvedAmount"));
    a.disbursedAmount = readCurrencyAmount(at(obj, "disbursedAmount"));
    a.lastDisbursementDate = json::text(at(obj, "lastDisbursementDate"));
    a.firstDisbursementDate = json::text(at(obj, "firstDisbursementDate"));
    a.maturityDate = json::text(at(obj, "maturityDate"));
    a.numberOfInstallment = json::integer(at(obj, "numberOfInstallment"));
    a.penaltyRate = json::integer(at(obj, "penaltyRate"));
    a.prepaymentPenaltyRate = json::integer(at(obj, "prepaymentPenaltyRate"));
    a.schedule = readObject<LoanSchedule>(obj, "loanScheduleDTO");
    a.tenure = readObject<LoanTenure>(obj, "tenure");
    a.interestRate = json::integer(at(obj, "interestRate"));
    a.outstandingAmount = readCurrencyAmount(at(obj, "outstandingAmount"));
    return a;
}

QJsonObject LoanAccount::toJson() const
{
    QJsonObject out;
    putId(out, "id", id);
    putId(out, "partyId", partyId);
    putAlways(out, "status", status);
    putAlways(out, "type", type);
    putAlways(out, "branchCode", branchCode);
    // Nested records are left out when unset; readObject treats the missing key the same as null
    // on the way back.
    if (product)
        out.insert(QLatin1String("productDTO"), product->toJson());
    putAlways(out, "openingDate", openingDate);
    putAlways(out, "closureDate", closureDate);
    putAlways(out, "partyName", partyName);
    if (branchAddress)
        out.insert(QLatin1String("branchAddressDTO"), branchAddress->toJson());
    putAlways(out, "module", module);
    putAmount(out, "approvedAmount", approvedAmount);
    putAmount(out, "disbursedAmount", disbursedAmount);
    putAlways(out, "lastDisbursementDate", lastDisbursementDate);
    putAlways(out, "firstDisbursementDate", firstDisbursementDate);
    putAlways(out, "maturityDate", maturityDate);
    putAlways(out, "numberOfInstallment", numberOfInstallment);
    putAlways(out, "penaltyRate", penaltyRate);
    putAlways(out, "prepaymentPenaltyRate", prepaymentPenaltyRate);
    if (schedule)
        out.insert(QLatin1String("loanScheduleDTO"), schedule->toJson());
    if (tenure)
        out.insert(QLatin1String("tenure"), tenure->toJson());
    putAlways(out, "interestRate", interestRate);
    putAmount(out, "outstandingAmount", outstandingAmount);
    return out;
}

// The region matters for YER accounts alone. A USD account returns true before the loan's branch
// is looked at.
bool isRepaymentAccount(const Account &account, const LoanAccount &loan)
{
    const bool rial = accountCurrencyCode(account) == QLatin1String("YER");
    if (!rial)
        return true;
    // A loan without a branch code is looked up as an empty text, so it counts as north only if
    // the list holds such an entry.
    const bool northLoan = northBranchCodes().contains(loan.branchCode.value_or(QString()));
    // Comparing the two answers accepts north with north and also other with other: false == false
    // is a match. A north account with a loan from elsewhere gives true == false and is refused.
    return isNorthAccount(account) == northLoan;
}

// Stricter than isRepaymentAccount: a foreign-currency account passes there but is refused here.
bool isLoanRequestAccount(const Account &account)
{
    return accountCurrencyCode(account) == QLatin1String("YER") && isNorthAccount(account);
}

void sortLoanOrders(QList<FinancingOrder> &orders)
{
    // Gives no stamp both for a missing date and for one that cannot be parsed, so the two sort
    // alike.
    const auto stamp = [](const FinancingOrder &o) -> std::optional<qint64> {
        if (!o.createDate)
            return std::nullopt;
        const std::optional<QDateTime> dt = parseIsoDateTime(*o.createDate);
        if (!dt)
            return std::nullopt;
        return dt->toMSecsSinceEpoch();
    };
    // Compared as numbers: as texts, a date whose stamp has fewer digits
    // would sort before later ones.
    std::stable_sort(orders.begin(), orders.end(), [&](const FinancingOrder &a, const FinancingOrder &b) {
        const std::optional<qint64> sa = stamp(a);
        const std::optional<qint64> sb = stamp(b);
        // A dated order goes before an undated one, and two undated orders compare as equal.
        // Returning true for both directions would break the strict ordering std::stable_sort
        // requires. Stamps 1000, none, 2000 end up as 2000, 1000, none; orders with equal stamps
        // keep their incoming order.
        if (!sa || !sb)
            return sa.has_value() && !sb.has_value();
        return *sa > *sb;
    });
}

// The saved branch must match a short-list code exactly. A missing or unlisted one leaves the
// current choice untouched.
QString preselectNearestBranch(const std::optional<QString> &closestBranchId, const QString &current)
{
    if (closestBranchId && shortBranchCodeList().contains(*closestBranchId))
        return *closestBranchId;
    return current;
}

} // namespace zivra
