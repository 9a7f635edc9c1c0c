/*
 * Turns a payment's status into a badge with a colour and works out the total and currency to
 * show. The tone text links the two badge functions: oilStatusBadge sets it and oilBadgeColor
 * picks the colour from it.
 */
#include "oil_history_rules.h"

#include "number_range_pattern.h"

namespace zivra::bills {

OilStatusBadge oilStatusBadge(const std::optional<qint64> &status)
{
    if (status == 2)
        return {};
    if (status == -1)
        return {true, QStringLiteral("Failed"), QStringLiteral("error")};
    if (status == 3)
        return {true, QStringLiteral("Pending"), QStringLiteral("warning")};
    // A missing status equals none of the codes above, so it ends here too, as a shown badge
    // without text.
    return {true, QString(), QStringLiteral("success")};
}

QColor oilBadgeColor(const OilStatusBadge &badge)
{
    if (badge.tone == QLatin1String("error"))
        return QColor(0xD3, 0x2F, 0x2F);
    if (badge.tone == QLatin1String("warning"))
        return QColor(0xF5, 0x7C, 0x00);
    return QColor(0x38, 0x8E, 0x3C);
}

QString oilTotalText(const OilPaymentOrder &order)
{
    const double amount = order.amount ? order.amount->amount.value_or(0) : 0;
    const double fee = order.fee ? order.fee->amount.value_or(0) : 0;
    return amountText(amount + fee);
}

QString oilCurrency(const OilPaymentOrder &order)
{
    return order.amount && !order.amount->currency.isEmpty() ? order.amount->currency : QStringLiteral("YER");
}

} // namespace zivra::bills
