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
    return {true, QString(), QStringLiteral("success")};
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
