/*
 * Checks the amount rules as free functions, without a controller: which text may be typed, what
 * is kept of it, when an amount is refused and how limits and presets are worded. Most tests are
 * tables of rows, with the _data function holding the cases and its namesake making one or two
 * calls. Functions that build messages are handed bracket() as translator, so translated parts
 * stand in angle brackets. The AmountRules facade is called without one and is compared with plain
 * text; it takes maps in place of the C++ types.
 */
#include "common/amount_typing_cases.h"
#include "amount_rules.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtTest/QTest>

#include <limits>

using namespace zivra;

namespace {
CurrencyAmount amount(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

// The minimum comes first. The order is not checked here, which lets a row below pass reversed
// bounds on purpose.
AmountLimits limits(double min, double max, const QString &currency)
{
    return {amount(min, currency), amount(max, currency)};
}

// A translation that marks what went through it.
QString bracket(const QString &key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}
} // namespace

// addColumn() and QFETCH carry values through Qt's meta-type system, so the type is declared to
// it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<AmountLimits>)

class TstAmountFieldRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validation_data();
    void validation();
    void convertedBoundsRoundInward();
    void typingKeepsTheCurrencyDecimals_data();
    void typingKeepsTheCurrencyDecimals();
    void keptText_data();
    void keptText();
    void wholeText();
    void plainAndPositive_data();
    void plainAndPositive();
    void trimmedText_data();
    void trimmedText();
    void limitCellsPerColumns_data();
    void limitCellsPerColumns();
    void missingCountsReadAsFull();
    void presetLabels();
    void qmlFacadeReadsMaps();
};

void TstAmountFieldRules::validation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<AmountLimits>>("limits");
    QTest::addColumn<QString>("message");
    const QString required = QStringLiteral("<This field is required>");
    const QString between = QStringLiteral("<Transaction limit between> 100 <YER> <&> 5,000 <YER>");
    const auto yer = std::optional<AmountLimits>(limits(100, 5000, QStringLiteral("YER")));
    QTest::newRow("empty") << "" << std::optional<AmountLimits>() << required;
    // No limits are given, so this refusal comes from the amount being below 1; the row with 1
    // shows the smallest amount that passes.
    QTest::newRow("0.5") << "0.5" << std::optional<AmountLimits>() << required;
    QTest::newRow("not a number") << "abc" << std::optional<AmountLimits>() << required;
    QTest::newRow("1 without limits") << "1" << std::optional<AmountLimits>() << QString();
    QTest::newRow("12000 above") << "12000" << yer << between;
    QTest::newRow("99 below") << "99" << yer << between;
    QTest::newRow("100") << "100" << yer << QString();
    QTest::newRow("5000") << "5000" << yer << QString();
    QTest::newRow("5000.00") << "5000.00" << yer << QString();
    QTest::newRow("5000.75 above the maximum") << "5000.75" << yer << between;
    // Together with the row above this shows that fractions are compared as they are: 4999.5 is
    // inside and 5000.75 is outside.
    QTest::newRow("4999.5") << "4999.5" << yer << QString();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663\u0660\u0660") << yer << QString();
    // Refused with the limits message although the number 150 lies between 100 and 5,000, so a
    // leading zero matters here and the text is not judged by its number alone.
    QTest::newRow("leading zero") << "0150" << yer << between;
    // Without a maximum the amount passes. 12000 is also above the minimum, so the row does not
    // show what happens below it.
    QTest::newRow("limits without maximum") << "12000"
                                            << std::optional<AmountLimits>(AmountLimits{amount(100, "YER"), std::nullopt})
                                            << QString();
    // 300 passes only if the bounds are swapped first; taken as given, it would fall below a
    // minimum of 5000.
    QTest::newRow("reversed limits swapped") << "300" << std::optional<AmountLimits>(limits(5000, 100, "YER")) << QString();
}

void TstAmountFieldRules::typingKeepsTheCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("digitsOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // The decimals come from the currency table.
    for (const CurrencyInfo &row : currencyTable()) {
        const QString whole = QStringLiteral("1000");
        // Fills the decimals with nines: two decimals give 1000.99, which is accepted, and
        // 1000.999 is refused. A currency without decimals would give 1000. with a bare point,
        // which is accepted as unfinished typing.
        const QString full = whole + QLatin1Char('.') + QString(row.normalDecimals, QLatin1Char('9'));
        QTest::addRow("%s with its %d decimals", qPrintable(row.code), row.normalDecimals) << row.code << false << full << true;
        QTest::addRow("%s one decimal more", qPrintable(row.code)) << row.code << false << full + QLatin1Char('9') << false;
    }
    QTest::newRow("USD 1000.999 as reported") << "USD" << false << "1000.999" << false;
    QTest::newRow("21G three decimals") << "21G" << false << "1.125" << true;
    QTest::newRow("24G four decimals") << "24G" << false << "1.1255" << false;
    QTest::newRow("YER two decimals") << "YER" << false << "1500.25" << true;
    QTest::newRow("a currency not in the table keeps 2") << "XXX" << false << "1.255" << false;
    QTest::newRow("Arabic-Indic digits") << "USD" << false << QStringLiteral("\u0661\u0660\u0660\u0660.\u0669\u0669") << true;
    QTest::newRow("Arabic-Indic one decimal more") << "USD" << false << QStringLiteral("\u0661.\u0669\u0669\u0669") << false;
    // Unfinished text has to be accepted, or nobody could type on to 12.5.
    QTest::newRow("a point while typing") << "USD" << false << "12." << true;
    QTest::newRow("two points") << "USD" << false << "1.2.3" << false;
    QTest::newRow("letters") << "USD" << false << "12a" << false;
    QTest::newRow("sign") << "USD" << false << "-5" << false;
    // Empty text is accepted while typing so that the field can be cleared; validation is what
    // refuses it.
    QTest::newRow("empty") << "USD" << false << "" << true;
    QTest::newRow("digits only: whole") << "USD" << true << QStringLiteral("12\u0663") << true;
    QTest::newRow("digits only: no point") << "USD" << true << "12.5" << false;
}

void TstAmountFieldRules::typingKeepsTheCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(bool, digitsOnly);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(acceptsAmountTyping(text, currency, digitsOnly), accepted);
    // The field's validator takes the same texts.
    QRegularExpressionValidator validator(AmountRules().typingExpression(currency, digitsOnly));
    // validate() takes both arguments by non-const reference and may change them, so it gets a
    // copy and not the fetched text.
    QString copy = text;
    int position = 0;
    // Only Acceptable counts as accepted. An Intermediate result would let the field show text
    // that acceptsAmountTyping() refuses, so it is treated as a refusal here.
    QCOMPARE(validator.validate(copy, position) == QValidator::Acceptable, accepted);
    // What is kept is written as typed: nothing rounded away.
    const std::optional<double> value = typedAmountValue(text);
    // An accepted text need not hold a number, so both conditions are needed before the value is
    // compared with its JSON form.
    if (accepted && value) {
        CurrencyAmount amount;
        amount.amount = *value;
        amount.currency = currency;
        QCOMPARE(amount.toJson().value(QStringLiteral("amount")).toDouble(), *value);
    }
}

void TstAmountFieldRules::validation()
{
    QFETCH(QString, text);
    QFETCH(std::optional<AmountLimits>, limits);
    QFETCH(QString, message);
    // Side 0 with an empty conversion: the limits are already in YER, so there is nothing to
    // convert.
    QCOMPARE(validateAmountText(text, limits, QStringLiteral("YER"), 0, {}, bracket), message);
}

void TstAmountFieldRules::convertedBoundsRoundInward()
{
    QStringList sides;
    // Divides by 530 and notes the side word of each call. The list is captured by reference, so
    // it has to outlive the lambda.
    const SideConversion toUsd = [&sides](const QString &side, double yer) {
        sides.append(side);
        return yer / 530.0;
    };
    const auto yer = std::optional<AmountLimits>(limits(100, 5000, QStringLiteral("YER")));
    // 100 YER is 0.19 USD, rounded up to 1; 5000 YER is 9.43 USD, rounded down to 9.
    const QString message = validateAmountText(QStringLiteral("10"), yer, QStringLiteral("USD"), 1, toUsd, bracket);
    QCOMPARE(message, QStringLiteral("<Transaction limit between> 1 <USD> <&> 9 <USD>"));
    // One call for each bound, both with the word for side 1. This is compared before the next
    // validation, which uses the same lambda and could add more entries.
    QCOMPARE(sides, (QStringList{QStringLiteral("credit"), QStringLiteral("credit")}));
    // The rounded maximum itself is allowed.
    QCOMPARE(validateAmountText(QStringLiteral("9"), yer, QStringLiteral("USD"), 1, toUsd, bracket), QString());
}

void TstAmountFieldRules::trimmedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    QTest::newRow("5000 YER") << 5000.0 << "YER" << "5,000";
    QTest::newRow("5000 USD") << 5000.0 << "USD" << "5,000";
    // A whole amount drops its decimals, but a fraction is padded to the full number: three places
    // for USD and two for YER. These display decimals are not the typing decimals, which are two
    // for both.
    QTest::newRow("12.5 USD") << 12.5 << "USD" << "12.500";
    QTest::newRow("12.5 YER") << 12.5 << "YER" << "12.50";
    // A currency outside the table is shown with three decimals, so the fourth digit of 0.1234 is
    // dropped.
    QTest::newRow("unknown currency") << 0.1234 << "XXX" << "0.123";
}

void TstAmountFieldRules::trimmedText()
{
    QFETCH(double, value);
    QFETCH(QString, currency);
    QFETCH(QString, text);
    QCOMPARE(trimmedAmountText(amount(value, currency)), text);
}

void TstAmountFieldRules::limitCellsPerColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cellsPerPeriod");
    // The rows fit half the columns, rounded down, with no fewer than two cells: 3 columns still
    // give 2, and 7 give 3.
    QTest::newRow("3 columns") << 3 << 2;
    QTest::newRow("4 columns") << 4 << 2;
    QTest::newRow("7 columns (700 wide)") << 7 << 3;
    QTest::newRow("8 columns") << 8 << 4;
}

void TstAmountFieldRules::limitCellsPerColumns()
{
    QFETCH(int, columns);
    QFETCH(int, cellsPerPeriod);
    // In order: period, maximum amount, maximum count, used amount, used count. Hence the ratios
    // below: 4 of 10 is 0.4 and 250 of 1000 is 0.25.
    LimitPeriod daily{QStringLiteral("DAILY"), amount(1000, "YER"), 10, amount(250, "YER"), 4};
    // The same period is passed twice so that the place where the second one starts can be
    // checked.
    const QList<LimitCell> cells = limitCells({daily, daily}, columns);
    QCOMPARE(cells.size(), 2 * cellsPerPeriod);
    QCOMPARE(cells.at(0).caption, QStringLiteral("Count"));
    QCOMPARE(cells.at(0).ratio, 0.4);
    QCOMPARE(cells.at(0).limitText, QStringLiteral("10"));
    // The used count is expected with a leading space, unlike the limit text.
    QCOMPARE(cells.at(0).usedText, QStringLiteral(" 4"));
    QCOMPARE(cells.at(1).caption, QStringLiteral("Amount"));
    QCOMPARE(cells.at(1).ratio, 0.25);
    QCOMPARE(limitPercentText(cells.at(1).ratio), QStringLiteral("25.0%"));
    // The cells after Count and Amount are fillers without a caption. With two cells per period
    // the loop does not run.
    for (int i = 2; i < cellsPerPeriod; ++i)
        QVERIFY(cells.at(i).caption.isEmpty());
    // The second period starts right after the fillers, for example at index 3 with 7 columns, so
    // each period begins on its own row.
    QCOMPARE(cells.at(cellsPerPeriod).caption, QStringLiteral("Count"));
}

void TstAmountFieldRules::missingCountsReadAsFull()
{
    // Only the period name is set. Missing figures must read as used up, not as nothing used.
    const QList<LimitCell> cells = limitCells({LimitPeriod{QStringLiteral("MONTHLY"), {}, {}, {}, {}}}, 4);
    QCOMPARE(cells.at(0).ratio, 1.0);
    QCOMPARE(cells.at(1).ratio, 1.0);
    QCOMPARE(limitPercentText(cells.at(0).ratio), QStringLiteral("100.0%"));
    // Infinity is what a used amount divided by a limit of zero gives; it has to print as full,
    // not as a word.
    QCOMPARE(limitPercentText(std::numeric_limits<double>::infinity()), QStringLiteral("100.0%"));
}

void TstAmountFieldRules::presetLabels()
{
    // A label of its own wins over the value: the chip says 1 although it stands for 8. The other
    // calls have an empty label and show the value.
    QCOMPARE(presetChipLabel(QStringLiteral("1"), 8, QStringLiteral("Pound"), bracket), QStringLiteral("1 <Pound>"));
    QCOMPARE(presetChipLabel(QString(), 500, QStringLiteral("YER"), bracket), QStringLiteral("500 <YER>"));
    // Grouped as every amount of the client is, with the unit's decimals.
    QCOMPARE(presetChipLabel(QString(), 3000, QStringLiteral("YER"), bracket), QStringLiteral("3,000 <YER>"));
    QCOMPARE(presetChipLabel(QString(), 50000, QStringLiteral("YER"), bracket), QStringLiteral("50,000 <YER>"));
    QCOMPARE(presetChipLabel(QString(), 1000, QStringLiteral("USD"), bracket), QStringLiteral("1,000 <USD>"));
}

void TstAmountFieldRules::qmlFacadeReadsMaps()
{
    AmountRules rules;
    // The map names no currency, yet the limit text below reads 1,000 YER, so YER is what the
    // facade falls back to. Seven columns give three cells, the last a filler.
    const QVariantList cells = rules.limitCells(QVariantList{QVariantMap{{"period", "DAILY"}, {"maxAmount", 1000}, {"maxCount", 10}, {"amount", 250}, {"count", 4}}}, 7);
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.at(1).toMap().value("ratio").toDouble(), 0.25);
    QCOMPARE(cells.at(1).toMap().value("limitText").toString(), QStringLiteral("1,000 YER"));
    QVERIFY(cells.at(2).toMap().value("caption").toString().isEmpty());
    const QVariantMap limits{{"minimum", 100}, {"maximum", 5000}, {"currency", "YER"}};
    QCOMPARE(rules.validate(QStringLiteral("5000.75"), limits),
             QStringLiteral("Transaction limit between 100 YER & 5,000 YER"));
    QCOMPARE(rules.validate(QStringLiteral("5000"), limits), QString());
    // An invalid QVariant stands for no limits; the refusal of amounts below 1 still applies.
    QCOMPARE(rules.validate(QStringLiteral("0.5"), QVariant()), QStringLiteral("This field is required"));
}

void TstAmountFieldRules::keptText_data()
{
    // The shared columns and rows come first, and the gold row is added to the same table, so its
    // values have to follow the same order: before, typed, kept.
    amount_cases::addTypingColumns();
    amount_cases::addTypingRows();
    QTest::newRow("gold thousandths") << "0.12" << "0.125" << "0.125";
}

void TstAmountFieldRules::keptText()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    // The currency is taken from the row's name: a tag beginning with gold is tested as 21G, which
    // keeps three decimals, and the rest as YER, which keeps two. Renaming a row can therefore
    // change what it tests.
    const QString currency = QString::fromLatin1(QTest::currentDataTag()).startsWith("gold") ? QStringLiteral("21G")
                                                                                          : QStringLiteral("YER");
    // QTEST compares with the column named here, so that column needs no QFETCH.
    QTEST(keptAmountText(before, typed, currency), "kept");
}

void TstAmountFieldRules::wholeText()
{
    bool point = false;
    // The earlier text is kept whole; dropping just the point would turn 0.5 into 05.
    QCOMPARE(keptWholeText(QStringLiteral("0"), QStringLiteral("0.5"), &point), QStringLiteral("0"));
    QVERIFY(point);
    // The flag is still true from the call above, so this also shows that keptWholeText() resets
    // it. It is set for a decimal point and not for a letter.
    QCOMPARE(keptWholeText(QStringLiteral("1"), QStringLiteral("1a"), &point), QStringLiteral("1"));
    QVERIFY(!point);
    QCOMPARE(keptWholeText(QStringLiteral("1"), QStringLiteral("١٥"), &point), QStringLiteral("15"));
    QVERIFY(!point);
}

void TstAmountFieldRules::plainAndPositive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<bool>("positive");
    // The plain form drops needless zeros and a trailing point, and puts a zero before a leading
    // one. Text without a number in it, such as a lone point, comes out empty.
    QTest::newRow("zero") << "0" << "0" << false;
    QTest::newRow("point") << "." << "" << false;
    QTest::newRow("zero hundredths") << "0.00" << "0" << false;
    QTest::newRow("trailing point") << "0012." << "12" << true;
    // Counts as positive here, although validateAmountText() refuses 0.5: this rule asks only for
    // more than zero.
    QTest::newRow("leading point") << ".5" << "0.5" << true;
    QTest::newRow("hundredths") << "1000.99" << "1000.99" << true;
    QTest::newRow("trailing zero") << "1000.50" << "1000.5" << true;
    QTest::newRow("Arabic-Indic") << QStringLiteral("١٠٠٠") << "1000" << true;
    // One letter spoils the whole text; the 1 before it is not kept.
    QTest::newRow("letters") << "1a" << "" << false;
}

void TstAmountFieldRules::plainAndPositive()
{
    QFETCH(QString, typed);
    QTEST(typedAmountPlain(typed), "plain");
    QTEST(positiveTypedAmount(typed).has_value(), "positive");
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstAmountFieldRules)
#include "tst_amount_field_rules.moc"
