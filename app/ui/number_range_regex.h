#pragma once

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace zivra {

// A regular expression that accepts the integers of [lower, upper] written
// without leading zeros, each optionally followed by a decimal fraction. A
// fraction on a bound itself must not leave the range: with 100 to 5000,
// "5000.00" passes and "5000.75" does not. Users anchor it with "^" and "$".
class NumberRangeRegex
{
public:
    // Nothing when upper < lower (see invalidRangeText()).
    static std::optional<NumberRangeRegex> create(long long lower, long long upper);
    static QString invalidRangeText(long long lower, long long upper);

    long long min() const { return m_min; }
    long long max() const { return m_max; }
    int depth() const { return m_depth; }

    QString pattern() const;

    // How many digit positions an alternative spells: a digit class counts
    // its quantifier's lower number (1 without one), a literal digit 1.
    static int digitCount(const QString &alternative);

private:
    NumberRangeRegex(long long lower, long long upper, int depth);
    NumberRangeRegex nextRangeDigit() const;
    QString boundGuard() const;

    long long m_min = 0;
    long long m_max = 0;
    int m_depth = 0;
    long long m_lower = 0; // the bounds as given
    long long m_upper = 0;
    std::shared_ptr<const NumberRangeRegex> m_negative;

    friend struct RangeSplitter;
};

} // namespace zivra
