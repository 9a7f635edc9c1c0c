/*
 * Checks and converts the decimal text of form fields: one function reads strictly, the other
 * writes without trailing zeros.
 */
#include "rule_message.h"


namespace zivra::loans {

std::optional<double> readDecimal(const QString &text)
{
    bool digit = false;
    int points = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return std::nullopt;
    }
    // "." alone and "1.2.3" stop here; signs, blanks and "1e5" already failed in the loop.
    if (!digit || points > 1)
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString plainDecimal(double value)
{
    QString text = QString::number(value, 'f', 2);
    // 15000.5 goes "15000.50", "15000.5"; 100 goes "100.00", "100.", "100", the point shielding
    // the whole zeros.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace zivra::loans
