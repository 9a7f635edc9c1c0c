/*
 * Checks the regular expression that accepts decimal texts lying between two whole-number bounds.
 * One table compares the generated pattern character by character, another matches sample texts,
 * and a loop checks matching against integer arithmetic around small ranges. The expected patterns
 * are put together from guardFor and the alternatives in the table, while the matching test goes
 * through accepts. Reversed bounds and the digit count of a single alternative are checked
 * separately.
 */
#include "number_range_regex.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

using namespace zivra;

namespace {
// The bound guard put before the alternatives of each worked example.
QString guardFor(long long lower, long long upper)
{
    // Each guard is a negative lookahead that refuses a bound followed by a non-zero fraction. For
    // 13 to 47 it is (?!47\.[0-9]*[1-9]), which stops 47.99 but lets 47.0 through.
    QString guard;
    // A negative upper bound needs no guard, because a fraction moves the value down into the
    // range: -3.5 lies below -3.
    if (upper >= 0)
        guard += QStringLiteral("(?!%1\\.[0-9]*[1-9])").arg(upper);
    // A fraction on a negative lower bound leads out of the range, as -12.5 is below -12. This
    // guard follows the upper one, and the exact comparison depends on that order.
    if (lower < 0)
        guard += QStringLiteral("(?!%1\\.[0-9]*[1-9])").arg(lower);
    return guard;
}

bool accepts(long long lower, long long upper, const QString &text)
{
    // The optional is used without a test, so callers must pass lower <= upper.
    const auto range = NumberRangeRegex::create(lower, upper);
    // The pattern carries its own end anchor but no start anchor. Without the ^ the text 047 would
    // match 13 to 47 from its second character.
    return QRegularExpression(QStringLiteral("^") + range->pattern() + QStringLiteral("$")).match(text).hasMatch();
}
} // namespace

class TstNumberRangeRegex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data();
    void workedExamples();
    void acceptedTexts_data();
    void acceptedTexts();
    void everyIntegerOfSmallRanges();
    void reversedRangeCannotBeBuilt();
    void digitCountOfAlternatives_data();
    void digitCountOfAlternatives();
};

void TstNumberRangeRegex::workedExamples_data()
{
    QTest::addColumn<qlonglong>("lower");
    QTest::addColumn<qlonglong>("upper");
    QTest::addColumn<QString>("alternatives");
    // The partial decades 13-19 and 40-47 get their own alternatives, and the full decades 20-39
    // share one.
    QTest::newRow("13-47") << 13LL << 47LL << "(?:1[3-9]|4[0-7]|[2-3][0-9])(\\.[0-9]+)?$";
    // Longer numbers come first: 120-123, 100-119, 10-99, then 5-9.
    QTest::newRow("5-123") << 5LL << 123LL << "(?:12[0-3]|1[0-1][0-9]|[1-9][0-9]|[5-9])(\\.[0-9]+)?$";
    QTest::newRow("0-100") << 0LL << 100LL << "(?:100|[1-9][0-9]|[0-9])(\\.[0-9]+)?$";
    // The last pieces show the merging: [1-9][0-9]{1,2} covers 10 to 999 in one alternative, while
    // 0-9 stays apart so that no leading zero slips in.
    QTest::newRow("0-9999") << 0LL << 9999LL
                            << "(?:999[0-9]|99[0-8][0-9]|9[0-8][0-9]{2}|[1-8][0-9]{3}|[1-9][0-9]{1,2}|[0-9])(\\.[0-9]+)?$";
    QTest::newRow("1-50000") << 1LL << 50000LL << "(?:50000|[1-4][0-9]{4}|[1-9][0-9]{1,3}|[1-9])(\\.[0-9]+)?$";
    // Bounds of equal size on both sides of zero share one alternative with an optional minus,
    // which also admits -0.
    QTest::newRow("-5-5") << -5LL << 5LL << "(?:-?[0-5])(\\.[0-9]+)?$";
    QTest::newRow("-5-0") << -5LL << 0LL << "(?:-[0-5]|0)(\\.[0-9]+)?$";
    // Below zero the split works on the digits without the sign: 12 down to 3 becomes 10-12 and
    // 3-9, each with a minus in front.
    QTest::newRow("-12--3") << -12LL << -3LL << "(?:-1[0-2]|-[3-9])(\\.[0-9]+)?$";
    QTest::newRow("500-500") << 500LL << 500LL << "(?:500)(\\.[0-9]+)?$";
}

void TstNumberRangeRegex::workedExamples()
{
    QFETCH(qlonglong, lower);
    QFETCH(qlonglong, upper);
    QFETCH(QString, alternatives);
    const auto range = NumberRangeRegex::create(lower, upper);
    QVERIFY(range.has_value());
    // The text must match exactly, so an equivalent pattern with reordered alternatives fails
    // here.
    QCOMPARE(range->pattern(), guardFor(lower, upper) + alternatives);
    QVERIFY(QRegularExpression(range->pattern()).isValid());
}

void TstNumberRangeRegex::acceptedTexts_data()
{
    QTest::addColumn<qlonglong>("lower");
    QTest::addColumn<qlonglong>("upper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("47.99 in 13-47") << 13LL << 47LL << "47.99" << false; // above the maximum
    QTest::newRow("46.99 in 13-47") << 13LL << 47LL << "46.99" << true;
    QTest::newRow("13.0 in 13-47") << 13LL << 47LL << "13.0" << true;
    QTest::newRow("12 in 13-47") << 13LL << 47LL << "12" << false;
    QTest::newRow("48 in 13-47") << 13LL << 47LL << "48" << false;
    QTest::newRow("047 in 13-47") << 13LL << 47LL << "047" << false;
    // The fraction group wants at least one digit after the point.
    QTest::newRow("47. in 13-47") << 13LL << 47LL << "47." << false;
    QTest::newRow("5000 in 100-5000") << 100LL << 5000LL << "5000" << true;
    QTest::newRow("5000.00 in 100-5000") << 100LL << 5000LL << "5000.00" << true;
    QTest::newRow("5000.75 in 100-5000") << 100LL << 5000LL << "5000.75" << false;
    // The [0-9]* in the guard skips leading zeros of the fraction, so the 1 in .01 is still found.
    QTest::newRow("5000.01 in 100-5000") << 100LL << 5000LL << "5000.01" << false;
    QTest::newRow("4999.99 in 100-5000") << 100LL << 5000LL << "4999.99" << true;
    QTest::newRow("50001 in 100-5000") << 100LL << 5000LL << "50001" << false;
    QTest::newRow("100 in 100-5000") << 100LL << 5000LL << "100" << true;
    QTest::newRow("99.9 in 100-5000") << 100LL << 5000LL << "99.9" << false;
    QTest::newRow("-12.5 in -12--3") << -12LL << -3LL << "-12.5" << false;
    QTest::newRow("-3.5 in -12--3") << -12LL << -3LL << "-3.5" << true;
    QTest::newRow("-0 in -5-5") << -5LL << 5LL << "-0" << true;
    QTest::newRow("5.5 in -5-5") << -5LL << 5LL << "5.5" << false;
    QTest::newRow("-5.0 in -5-5") << -5LL << 5LL << "-5.0" << true;
    // The upper bound 0 is guarded too, as the test there is >= 0.
    QTest::newRow("0.5 in -5-0") << -5LL << 0LL << "0.5" << false;
    QTest::newRow("500.0 in 500-500") << 500LL << 500LL << "500.0" << true;
    QTest::newRow("500.1 in 500-500") << 500LL << 500LL << "500.1" << false;
}

void TstNumberRangeRegex::acceptedTexts()
{
    QFETCH(qlonglong, lower);
    QFETCH(qlonglong, upper);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(accepts(lower, upper, text), accepted);
}

void TstNumberRangeRegex::everyIntegerOfSmallRanges()
{
    // The splitting is easy to get wrong at decade edges: compare against
    // plain arithmetic over many ranges.
    const QList<QPair<long long, long long>> ranges = {
        {0, 9}, {0, 10}, {9, 10}, {7, 93}, {19, 101}, {99, 1000}, {250, 999}, {1, 1}, {-37, 12}, {-100, -1}, {0, 0}};
    for (const auto &[lower, upper] : ranges) {
        const auto range = NumberRangeRegex::create(lower, upper);
        const QRegularExpression re(QStringLiteral("^") + range->pattern() + QStringLiteral("$"));
        // Going 15 past each end also tries other digit counts and signs: for 0 to 9 it runs from
        // -15 to 24.
        for (long long n = lower - 15; n <= upper + 15; ++n) {
            const bool inside = n >= lower && n <= upper;
            QVERIFY2(re.match(QString::number(n)).hasMatch() == inside,
                     qPrintable(QStringLiteral("%1 in %2..%3").arg(n).arg(lower).arg(upper)));
        }
    }
}

void TstNumberRangeRegex::reversedRangeCannotBeBuilt()
{
    // Reversed bounds give an empty optional, so no range object exists. The error text is
    // therefore a static function of the two bounds.
    QVERIFY(!NumberRangeRegex::create(10, 5).has_value());
    QCOMPARE(NumberRangeRegex::invalidRangeText(10, 5), QStringLiteral("Invalid range: 10 - 5"));
}

void TstNumberRangeRegex::digitCountOfAlternatives_data()
{
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<int>("count");
    QTest::newRow("literal") << "500" << 3;
    QTest::newRow("class") << "1[3-9]" << 2;
    QTest::newRow("quantified") << "9[0-8][0-9]{2}" << 4;
    // A repeat with two limits counts by its smaller one: one digit for the class plus at least
    // one more gives 2.
    QTest::newRow("run") << "[1-9][0-9]{1,3}" << 2;
}

void TstNumberRangeRegex::digitCountOfAlternatives()
{
    QFETCH(QString, alternative);
    QFETCH(int, count);
    QCOMPARE(NumberRangeRegex::digitCount(alternative), count);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstNumberRangeRegex)
#include "tst_number_range_regex.moc"
