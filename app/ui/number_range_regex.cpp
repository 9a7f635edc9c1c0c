/*
 * Builds a regular expression for an integer range by splitting the range into blocks that a digit
 * pattern can describe. The constructor separates the bounds into a non-negative half and a
 * mirrored negative half, and RangeSplitter turns each half into alternatives, working from the
 * last digit towards the first. pattern() then merges similar alternatives, joins positive and
 * negative twins, sorts the result and puts the look-ahead from boundGuard() in front.
 */
#include "number_range_regex.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace zivra {

namespace {

// An ordered set of texts: keeps the order of first insertion.
class OrderedSet
{
public:
    void add(const QString &text)
    {
        if (!m_items.contains(text))
            m_items.append(text);
    }
    void addAll(const QStringList &texts)
    {
        for (const QString &text : texts)
            add(text);
    }
    void remove(const QString &text) { m_items.removeAll(text); }
    bool contains(const QString &text) const { return m_items.contains(text); }
    // Returns a copy, so callers can loop over it while they change the set.
    QStringList items() const { return m_items; }

private:
    QStringList m_items;
};

// Expects x >= 0, which the constructor ensures by clamping the bounds; a negative x would give a
// negative remainder.
long long lastDigit(long long x)
{
    return x % 10;
}

// Gives the digits before the last one: 123 gives "12". For 7 it is empty rather than "0", which
// keeps leading zeros out of the pattern.
QString rangePrefix(long long x)
{
    const long long head = x / 10;
    return head == 0 ? QString() : QString::number(head);
}

QString anyDigits(int n)
{
    if (n <= 0)
        return {};
    if (n == 1)
        return QStringLiteral("[0-9]");
    return QStringLiteral("[0-9]{%1}").arg(n);
}

// The splitting never asks for hi < lo; clamping keeps the class well formed.
QString digitClass(long long lo, long long hi)
{
    lo = std::clamp(lo, 0LL, 9LL);
    hi = std::clamp(hi, 0LL, 9LL);
    if (hi < lo)
        hi = lo;
    if (lo == hi)
        return QString::number(lo);
    return QStringLiteral("[%1-%2]").arg(lo).arg(hi);
}

// Joins alternatives that differ just in how many free digits they end with: "[1-9][0-9]" and
// "[1-9][0-9]{2}" become "[1-9][0-9]{1,2}".
QStringList mergeQuantifiers(const QStringList &texts)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*)\\[0-9\\](?:\\{(\\d+)\\})?$"));
    OrderedSet set;
    set.addAll(texts);
    const QStringList snapshot = set.items();
    for (const QString &t : snapshot) {
        // An earlier round may have merged this text already, since the loop runs over a snapshot.
        if (!set.contains(t))
            continue;
        const QRegularExpressionMatch own = trailing.match(t);
        if (!own.hasMatch())
            continue;
        const QString head = own.captured(1);
        std::vector<int> counts;
        for (const QString &u : set.items()) {
            const QRegularExpressionMatch other = trailing.match(u);
            if (!other.hasMatch() || other.captured(1) != head)
                continue;
            // A class without a quantifier stands for one digit.
            counts.push_back(other.hasCaptured(2) ? other.captured(2).toInt() : 1);
            set.remove(u);
        }
        std::sort(counts.begin(), counts.end());
        counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
        QString quantifiers;
        for (size_t i = 0; i < counts.size();) {
            size_t j = i;
            // Extends the run while the counts are consecutive, so 1, 2, 3 is written as {1,3}.
            while (j + 1 < counts.size() && counts[j + 1] == counts[j] + 1)
                ++j;
            if (i == j)
                quantifiers += counts[i] == 1 ? QString() : QStringLiteral("{%1}").arg(counts[i]);
            else
                quantifiers += QStringLiteral("{%1,%2}").arg(counts[i]).arg(counts[j]);
            i = j + 1;
        }
        set.remove(t);
        set.add(head + QStringLiteral("[0-9]") + quantifiers);
    }
    return set.items();
}

// Replaces a text and its negative twin with one optional sign: "-[0-5]" and "[0-5]" become
// "-?[0-5]".
QStringList mergeNegatives(const QStringList &texts)
{
    OrderedSet set;
    set.addAll(texts);
    for (const QString &t : texts) {
        if (!set.contains(t) || !t.startsWith(QLatin1Char('-')))
            continue;
        const QString rest = t.mid(1);
        if (set.contains(rest)) {
            set.remove(t);
            set.remove(rest);
            set.add(QStringLiteral("-?") + rest);
        }
    }
    return set.items();
}

} // namespace

// Stays outside the unnamed namespace because the header befriends zivra::RangeSplitter; inside it
// this would be another type without access to the private bounds.
struct RangeSplitter {
    // For 5 to 123 the first round gives "[5-9]" and "12[0-3]". The next one works on 0 to 12 with
    // one free digit and adds "[1-9][0-9]" and "1[0-1][0-9]", which together cover 5-9, 10-99,
    // 100-119 and 120-123.
    static QStringList split(const NumberRangeRegex &r)
    {
        const long long a = r.m_min;
        const long long z = r.m_max;
        const int d = r.m_depth;
        // Holds when both bounds share everything but the last digit, so one class is enough.
        if (z - a < 10 && lastDigit(z) >= lastDigit(a)) {
            const long long spread = lastDigit(z) - lastDigit(a);
            // Below the first round both end digits were covered by the round before, so they are
            // left out: 0 to 5 at depth 3 gives "[1-4][0-9]{3}".
            const long long lo = lastDigit(a) + (d >= 1 && spread >= 2 ? 1 : 0);
            const long long hi = lastDigit(z) - (d >= 1 && spread >= 1 ? 1 : 0);
            return {rangePrefix(a) + digitClass(lo, hi) + anyDigits(d)};
        }
        OrderedSet result;
        const long long step = d == 0 ? 0 : 1;
        // At depth 1 or more a last digit of 9 leaves nothing above it to add, just as a 0 in the
        // upper bound leaves nothing below.
        if (d == 0 || lastDigit(a) != 9)
            result.add(rangePrefix(a) + digitClass(lastDigit(a) + step, 9) + anyDigits(d));
        if (d == 0 || lastDigit(z) != 0)
            result.add(rangePrefix(z) + digitClass(0, lastDigit(z) - step) + anyDigits(d));
        // Recurses while at least one whole block of ten lies between the two ends; a difference
        // of 1 means they already meet.
        if (z / 10 - a / 10 > 1)
            result.addAll(split(r.nextRangeDigit()));
        return result.items();
    }
};

// For -12 to 5 this object holds 0 to 5 and m_negative holds 0 to 12. The mirrored lower bound is
// at least 0, so the nesting stops after one level.
NumberRangeRegex::NumberRangeRegex(long long lower, long long upper, int depth)
    : m_min(std::max(lower, 0LL))
    , m_max(std::max(upper, 0LL))
    , m_depth(depth)
    , m_lower(lower)
    , m_upper(upper)
{
    if (lower < 0)
        m_negative = std::shared_ptr<const NumberRangeRegex>(
            new NumberRangeRegex(-std::min(upper, 0LL), -lower, depth));
}

std::optional<NumberRangeRegex> NumberRangeRegex::create(long long lower, long long upper)
{
    if (upper < lower)
        return std::nullopt;
    return NumberRangeRegex(lower, upper, 0);
}

QString NumberRangeRegex::invalidRangeText(long long lower, long long upper)
{
    return QStringLiteral("Invalid range: %1 - %2").arg(lower).arg(upper);
}

NumberRangeRegex NumberRangeRegex::nextRangeDigit() const
{
    // split() recurses just when the bounds are at least 11 apart, so it gets a shortened range;
    // returning the same one there would recurse without end.
    if (m_max - m_min < 10)
        return *this;
    return NumberRangeRegex(m_min / 10, m_max / 10, m_depth + 1);
}

int NumberRangeRegex::digitCount(const QString &alternative)
{
    // The class comes first in the alternation so that the digits inside its brackets are not
    // counted as literals. "[1-9][0-9]{1,2}" counts 1 + 1 = 2.
    static const QRegularExpression positions(
        QStringLiteral("\\[\\d-\\d\\](?:\\{(?<quantity>\\d+)(?:,\\d+)?\\})?|\\d"));
    int count = 0;
    auto it = positions.globalMatch(alternative);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        count += match.hasCaptured(QStringLiteral("quantity")) ? match.captured(QStringLiteral("quantity")).toInt() : 1;
    }
    return count;
}

QString NumberRangeRegex::boundGuard() const
{
    // The alternatives spell whole numbers and the fraction is optional for
    // all of them, so "5000.75" would pass a range ending at 5000. A
    // look-ahead refuses a non-zero fraction on the outer bounds.
    QString guard;
    // The look-ahead tests from where the match starts, so it relies on the user's "^". A negative
    // upper bound needs no guard: -5.75 lies below -5 and stays in range.
    if (m_upper >= 0)
        guard += QStringLiteral("(?!%1\\.[0-9]*[1-9])").arg(m_upper);
    if (m_lower < 0)
        guard += QStringLiteral("(?!%1\\.[0-9]*[1-9])").arg(m_lower);
    return guard;
}

QString NumberRangeRegex::pattern() const
{
    OrderedSet alternatives;
    if (m_negative) {
        for (const QString &t : mergeQuantifiers(RangeSplitter::split(*m_negative)))
            alternatives.add(QStringLiteral("-") + t);
        // With an upper bound of 0, the negative half supplies just signed texts, so plain "0" is
        // added here. A range ending below 0 fails the first test and gets no zero.
        if (m_negative->m_min == 0 && m_min == 0 && m_max == 0)
            alternatives.add(QStringLiteral("0"));
    }
    // When the upper bound is 0 or less after a negative lower one, the clamped half is merely 0
    // to 0 and must not add a zero of its own.
    if (!m_negative || m_min != 0 || m_max != 0)
        alternatives.addAll(mergeQuantifiers(RangeSplitter::split(*this)));

    QStringList ordered = mergeNegatives(alternatives.items());
    // Puts the alternatives with more digits first; the stable sort keeps the merged order among
    // equals.
    std::stable_sort(ordered.begin(), ordered.end(), [](const QString &x, const QString &y) {
        return digitCount(x) > digitCount(y);
    });
    return boundGuard() + QStringLiteral("(?:") + ordered.join(QLatin1Char('|'))
        + QStringLiteral(")(\\.[0-9]+)?$");
}

} // namespace zivra
