#pragma once

// How a financing order is shown: its status badge, its amounts and its
// date.

#include "financing.h"

#include <QColor>
#include <QString>

#include <optional>

namespace zivra::loans {

// The text key of a status code ("A", "N", "R", "D"); empty for any other.
QString financingOrderStatusText(const std::optional<QString> &status);
// Green, orange, red, blue; grey for any other code.
QColor financingOrderStatusColor(const std::optional<QString> &status);

// The absolute value with English grouping, no decimals in rials (also
// when the currency is absent) and two otherwise.
QString financingOrderAmountText(const std::optional<CurrencyAmount> &amount);
// The currency code shown beside an amount: "YER" when absent.
QString financingOrderCurrency(const std::optional<CurrencyAmount> &amount);

// "yyyy-MM-dd" of the order's date, empty when absent or unreadable.
QString financingOrderDateText(const std::optional<QString> &createDate);

} // namespace zivra::loans
