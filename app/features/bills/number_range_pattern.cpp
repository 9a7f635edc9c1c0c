/*
 * Turns two optional bounds into an anchored pattern and writes amounts as text for the form's
 * messages. A missing bound gives an empty pattern, while both amount helpers write a missing
 * value as "null".
 */
#include "number_range_pattern.h"

#include "currency.h"
#include "number_range_regex.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace zivra::bills {

QString numberRangePattern(std::optional<double> maximum, std::optional<double> minimum)
{
    if (!maximum || !minimum || !std::isfinite(*maximum) || !std::isfinite(*minimum))
        return QString();
    // Beyond 64 bits no range is meant; accept everything rather than overflow.
    if (std::fabs(*maximum) > 9e18 || std::fabs(*minimum) > 9e18)
        return QString();
    // Dropping the fractions turns bounds of 10.9 and 99.5 into 10 and 99. The size test above
    // must come first, because converting a double that does not fit 64 bits is undefined.
    long long lo = (long long)std::trunc(*minimum);
    long long hi = (long long)std::trunc(*maximum);
    if (hi < lo)
        std::swap(lo, hi);
    const std::optional<NumberRangeRegex> range = NumberRangeRegex::create(lo, hi);
    if (!range)
        return QString();
    return QStringLiteral("^") + range->pattern() + QStringLiteral("$");
}

QString amountText(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("null");
    // Fixed notation keeps exponents out, so 500000 is written "500000" and then becomes
    // "500000.0", while 12.5 stays "12.5".
    QString text = QString::number(*value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString billAmountText(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("null");
    CurrencyAmount amount;
    amount.amount = value;
    amount.currency = QStringLiteral("YER");
    return amount.formatted();
}

QString rangeMessage(std::optional<double> minimum, std::optional<double> maximum, const QString &minimumLabel,
                     const QString &maximumLabel)
{
    return minimumLabel + QLatin1Char(' ') + billAmountText(minimum) + QLatin1Char(' ') + maximumLabel + QLatin1Char(' ')
        + billAmountText(maximum);
}

} // namespace zivra::bills
