/*
 * Works out the form's starting values, checks what was entered and builds the order, as free
 * functions that keep no state between calls. The defaults and the branch field come from the
 * catalogue and its customer record. A check answers with an empty RuleMessage when the value
 * passes, else with a message key and the text to put into it. The order is then put together from
 * the same choice, branch and entries.
 */
#include "loan_request_rules.h"

#include "account.h"
#include "account_filters.h"
#include "loan_records.h"
#include "digit_formatters.h"

namespace zivra::loans {

namespace {

// Emptiness is tested first because first() must not be called on an empty QList.
template <typename T>
T firstOr(const std::optional<QList<T>> &list)
{
    return list && !list->isEmpty() ? list->first() : T{};
}

} // namespace

LoanRequestChoice catalogueDefaults(const FinancingCatalog &catalog)
{
    LoanRequestChoice c;
    c.activity = firstOr(catalog.activities);
    c.sector = firstOr(catalog.sectors);
    c.product = firstOr(catalog.products);
    // Must come after the product is set, since the currency is taken from it.
    c.currency = currencyForProduct(c.product, FinancingCurrency{});
    return c;
}

// The current currency is replaced even when the new product also offers it: a product listing A
// then B, with B current, gives A.
FinancingCurrency currencyForProduct(const FinancingProduct &product, const FinancingCurrency &current)
{
    if (product.currencies && !product.currencies->isEmpty())
        return product.currencies->first();
    return current;
}

NearestBranch nearestBranchFor(const std::optional<FinancingOrder> &customer)
{
    NearestBranch b{shortBranchCodeList().first(), false};
    if (customer && customer->closestBranchId) {
        b.code = preselectNearestBranch(customer->closestBranchId, b.code);
        b.locked = true;
    }
    return b;
}

QStringList nearestBranchChoices(const NearestBranch &branch)
{
    return branch.locked ? QStringList{} : northBranchCodes();
}

NearestBranch releasedBranch(const NearestBranch &branch)
{
    // Keeps the code, so the field still shows the same branch while the choices open up.
    return NearestBranch{branch.code, false};
}

RuleMessage checkTermsAccepted(bool accepted)
{
    return accepted ? RuleMessage{} : RuleMessage{kRequiredKey, {}};
}

QString amountRangeText(const FinancingCurrency &currency)
{
    return QString::number(currency.minimumAmount.value_or(0)) + QStringLiteral(" - ")
        + QString::number(currency.maximumAmount.value_or(0));
}

RuleMessage checkLoanAmount(const QString &text, const FinancingCurrency &currency)
{
    // Tested before the number is read, so an empty field asks for a value instead of showing the
    // range.
    if (text.isEmpty())
        return RuleMessage{kRequiredKey, {}};
    const std::optional<double> v = readDecimal(text);
    const double min = double(currency.minimumAmount.value_or(0));
    const double max = double(currency.maximumAmount.value_or(0));
    // With bounds 100 and 5000, "100" passes and "99" gets the range text "100 - 5000". With no
    // bounds only zero passes.
    if (v && *v >= min && *v <= max)
        return {};
    return RuleMessage{QStringLiteral("Amount must be between [%s0]"), amountRangeText(currency)};
}

QString phoneInput(const QString &text)
{
    QString out;
    // Digits are converted before the filter, which would otherwise drop Arabic-Indic ones. "+20
    // (10) 5" becomes "20105".
    for (const QChar c : latinDigits(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

FinancingOrder financingOrderBody(const LoanRequestChoice &choice, const NearestBranch &branch,
                                  const LoanRequestEntries &entries)
{
    FinancingOrder o;
    o.productCode = choice.product.productCode;
    o.sectorCode = choice.sector.sectorCode;
    o.activityId = choice.activity.activityId;
    o.activityName = entries.activityName;
    o.activityPhone = entries.activityPhone;
    o.activityAddress = entries.activityAddress;
    o.closestBranchId = branch.code;
    o.paymentReason = entries.note;
    // Text that is no number leaves the amount unset rather than zero. The bounds are not tested
    // here, so checkLoanAmount has to run before.
    if (const std::optional<double> v = readDecimal(entries.amountText)) {
        CurrencyAmount amount;
        amount.amount = *v;
        if (choice.currency.currencyCode)
            amount.currency = *choice.currency.currencyCode;
        o.amount = amount;
    }
    return o;
}

} // namespace zivra::loans
