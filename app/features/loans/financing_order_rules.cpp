/*
 * Turns the raw fields of a financing order into what its row shows. Status text and colour match
 * the same four codes separately, so a new code has to be added to both. The amount text takes its
 * currency from the same fallback that the currency label uses, which keeps the two in step.
 */
#include "financing_order_rules.h"

#include "date_text.h"
#include "formatting.h"

#include <cmath>

namespace zivra::loans {

QString financingOrderStatusText(const std::optional<QString> &status)
{
    const QString code = status.value_or(QString());
    if (code == QLatin1String("A"))
        return QStringLiteral("Accepted");
    if (code == QLatin1String("N"))
        return QStringLiteral("Under review");
    if (code == QLatin1String("R"))
        return QStringLiteral("Rejected");
    if (code == QLatin1String("D"))
        return QStringLiteral("Paid");
    return {};
}

QColor financingOrderStatusColor(const std::optional<QString> &status)
{
    const QString code = status.value_or(QString());
    if (code == QLatin1String("A"))
        return QColor(0x4C, 0xAF, 0x50);
    if (code == QLatin1String("N"))
        return QColor(0xFF, 0x98, 0x00);
    if (code == QLatin1String("R"))
        return QColor(0xF4, 0x43, 0x36);
    if (code == QLatin1String("D"))
        return QColor(0x21, 0x96, 0xF3);
    // An absent status lands here too, since it was read as an empty code.
    return QColor(0x9E, 0x9E, 0x9E);
}

QString financingOrderCurrency(const std::optional<CurrencyAmount> &amount)
{
    // A blank currency counts as absent: 5 with no code is shown in "YER".
    return amount && !amount->currency.isEmpty() ? amount->currency : QStringLiteral("YER");
}

QString financingOrderAmountText(const std::optional<CurrencyAmount> &amount)
{
    std::optional<double> value;
    // The sign is dropped, so -1500 reads as 1500; a missing number is passed on as missing.
    if (amount && amount->amount)
        value = std::fabs(*amount->amount);
    return accountBalanceText(value, financingOrderCurrency(amount));
}

QString financingOrderDateText(const std::optional<QString> &createDate)
{
    if (!createDate)
        return {};
    const std::optional<QDateTime> dt = parseIsoDateTime(*createDate);
    return dt ? formatDate(*dt) : QString();
}

} // namespace zivra::loans
