/*
 * Checks the texts and colours shown to the user: times and dates by language, currency keys,
 * balances and amounts, and the colours derived from a theme or looked up by name. Tables feed the
 * rows to the slots of the same name. Language is passed to the date functions as an argument, and
 * the expected Arabic texts pair Arabic words with Latin digits. The time test changes the
 * process-wide default locale for a moment, so it has to put it back.
 */
#include "formatting.h"

#include <QtTest/QTest>

using namespace zivra;

// Lets an optional double travel through the test tables, which address their columns by meta
// type. It has to stand before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::optional<double>)

class TstFormatting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void time12h_data();
    void time12h();
    void longDate_data();
    void longDate();
    void dateTimeText_data();
    void dateTimeText();
    void currencyKey_data();
    void currencyKey();
    void vectorAssets_data();
    void vectorAssets();
    void adaptive_data();
    void adaptive();
    void namedColours_data();
    void namedColours();
    void balances_data();
    void balances();
    void currencyPattern_data();
    void currencyPattern();
};

void TstFormatting::time12h_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    // Hour 0 is written as 12 with AM, while 12 itself stays 12 and turns to PM.
    QTest::newRow("00:05") << "en" << QTime(0, 5) << "12:05 AM";
    QTest::newRow("15:07") << "en" << QTime(15, 7) << "3:07 PM";
    QTest::newRow("12:00") << "en" << QTime(12, 0) << "12:00 PM";
    QTest::newRow("no language") << "" << QTime(18, 22) << "6:22 PM";
    // Arabic day-half words with the Latin digits of the amounts beside them.
    QTest::newRow("ar 00:05") << "ar" << QTime(0, 5) << QString::fromUtf8("12:05 ص");
    QTest::newRow("ar 18:22") << "ar" << QTime(18, 22) << QString::fromUtf8("6:22 م");
}

void TstFormatting::time12h()
{
    QFETCH(QString, language);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic)); // the language asked for holds, not the default locale
    const QString got = formatTime12h(QDateTime(QDate(2026, 1, 2), time), language);
    // The default is restored before the comparison: a failed QCOMPARE leaves the function at
    // once, and the later tests would then run with the Arabic default.
    QLocale::setDefault(previous);
    QCOMPARE(got, text);
}

void TstFormatting::longDate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << "en" << "Tuesday, December 15, 2026";
    QString arabic = QLocale(QStringLiteral("ar")).toString(QDate(2026, 12, 15), QLocale::LongFormat);
    // The wording is taken from Qt's own locale data, so the row does not depend on one spelling
    // of the date. Just the day and the year are turned into Latin digits, the form the function
    // must give.
    arabic.replace(QString::fromUtf8("١٥"), QStringLiteral("15")).replace(QString::fromUtf8("٢٠٢٦"), QStringLiteral("2026"));
    QTest::newRow("ar: Arabic words, Latin digits") << "ar" << arabic;
}

void TstFormatting::longDate()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    const QString got = formatLongDate(QDateTime(QDate(2026, 12, 15), QTime(10, 0)), locale);
    QCOMPARE(got, text);
    QVERIFY(got.contains(QLocale(locale).monthName(12)));
    QVERIFY(got.contains(QLatin1String("15")) && got.contains(QLatin1String("2026")));
}

void TstFormatting::dateTimeText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    const QLocale arabic(QLocale::Arabic);
    QTest::newRow("en") << "en" << "yyyy-MM-dd h:mm AP" << "2026-03-07 6:05 PM";
    QTest::newRow("other language: English") << "fr" << "d MMMM" << "7 March";
    QTest::newRow("ar numbers only") << "ar" << "yyyy-MM-dd HH:mm" << "2026-03-07 18:05";
    QTest::newRow("ar words and digits") << "ar" << "d MMMM h:mm AP"
                                         << "7 " + arabic.monthName(3) + QString::fromUtf8(" 6:05 م");
}

void TstFormatting::dateTimeText()
{
    QFETCH(QString, language);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const QDateTime when(QDate(2026, 3, 7), QTime(18, 5));
    QCOMPARE(formatDateTimeText(when, pattern, language), text);
    // The same row also checks the date without a time. Anything other than ar expects the English
    // month, so fr gives 7 March 2026.
    QCOMPARE(formatDateText(when.date(), QStringLiteral("d MMMM yyyy"), language),
             QStringLiteral("7 ") + (language == QLatin1String("ar") ? QLocale(QLocale::Arabic) : QLocale(QLocale::English)).monthName(3)
                 + QStringLiteral(" 2026"));
}

void TstFormatting::currencyKey_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("key");
    QTest::newRow("14 characters") << "00100000YEYER1" << "YER-Full";
    QTest::newRow("16 characters") << "0010000000USD123" << "USD-Full";
    // The rows above find the code at characters 11 to 13, after ten leading characters. USD
    // stands in the same place here, yet 13 characters are too short and the code stays empty.
    QTest::newRow("13 characters") << "0010000000USD" << "-Full";
}

void TstFormatting::currencyKey()
{
    QFETCH(QString, number);
    QFETCH(QString, key);
    QCOMPARE(currencyFullNameKey(number), key);
}

void TstFormatting::vectorAssets_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("vector");
    QTest::newRow("svg") << "assets/images/icons/logo.svg" << true;
    // The ending is matched with its case, so SVG in capitals does not count as a vector.
    QTest::newRow("upper-case SVG") << "assets/images/logo.SVG" << false;
    QTest::newRow("png") << "packages/zivra/assets/images/pattern.png" << false;
}

void TstFormatting::vectorAssets()
{
    QFETCH(QString, path);
    QFETCH(bool, vector);
    QCOMPARE(isVectorAsset(path), vector);
}

void TstFormatting::adaptive_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<std::optional<double>>("lightOpacity");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<QColor>("expected");
    const QColor gold(200, 100, 0);
    QTest::newRow("dark darkens") << true << 0.5 << std::optional<double>() << false << QColor(100, 50, 0);
    // Lightening moves each channel towards 255 by the given share: 200 + 55 * 0.5 = 227.5 gives
    // 228, 100 gives 178 and 0 gives 128. Darkening multiplies by what is left, so 200 gives 100.
    QTest::newRow("light lightens") << false << 0.5 << std::optional<double>() << false << QColor(228, 178, 128);
    QTest::newRow("light uses light opacity") << false << 0.5 << std::optional<double>(1.0) << false << QColor(Qt::white);
    // Inverting also switches back to the plain opacity: with the light opacity of 1.0 the result
    // would be black, not half as bright.
    QTest::newRow("invert in light darkens") << false << 0.5 << std::optional<double>(1.0) << true << QColor(100, 50, 0);
    QTest::newRow("opacity capped at 1") << true << 1.5 << std::optional<double>() << false << QColor(Qt::black);
}

void TstFormatting::adaptive()
{
    QFETCH(bool, dark);
    QFETCH(double, opacity);
    QFETCH(std::optional<double>, lightOpacity);
    QFETCH(bool, invert);
    QFETCH(QColor, expected);
    QCOMPARE(adaptiveColor(QColor(200, 100, 0), dark, opacity, lightOpacity, invert), expected);
}

void TstFormatting::namedColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // 54 is the opacity in percent: 0.54 * 255 = 137.7, rounded to 138.
    QTest::newRow("black54") << "black54" << QColor(0, 0, 0, 138);
    QTest::newRow("red") << "red" << QColor(244, 67, 54);
    // Names are matched with their case; one that is not found gives a fully transparent colour.
    QTest::newRow("Red") << "Red" << QColor(0, 0, 0, 0);
    QTest::newRow("backgroundInnerDark") << "backgroundInnerDark" << QColor(0, 0, 0, 0);
}

void TstFormatting::namedColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QCOMPARE(namedColor(name), colour);
}

void TstFormatting::balances_data()
{
    QTest::addColumn<std::optional<double>>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sign");
    // The currency sets the decimals: the rial balance is rounded to whole units, the dollar
    // balance keeps two places.
    QTest::newRow("1250.4 YER") << std::optional<double>(1250.4) << "YER" << "1,250" << 1;
    QTest::newRow("1250.4 USD") << std::optional<double>(1250.4) << "USD" << "1,250.40" << 1;
    QTest::newRow("negative") << std::optional<double>(-75.5) << "USD" << "-75.50" << -1;
    // A missing amount reads as zero, in the text and in the sign.
    QTest::newRow("absent") << std::optional<double>() << "YER" << "0" << 0;
    QTest::newRow("zero") << std::optional<double>(0) << "USD" << "0.00" << 0;
}

void TstFormatting::balances()
{
    QFETCH(std::optional<double>, amount);
    QFETCH(QString, currency);
    QFETCH(QString, text);
    QFETCH(int, sign);
    QCOMPARE(accountBalanceText(amount, currency), text);
    QCOMPARE(amountSign(amount), sign);
}

void TstFormatting::currencyPattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Two decimals here even for YER, unlike the balance text above.
    QTest::newRow("English code") << 15000.0 << "YER" << "YER 15,000.00";
    // The Arabic name and the digits keep a blank between them.
    QTest::newRow("Arabic name") << 15000.0 << QStringLiteral("ريال يمني") << QStringLiteral("ريال يمني 15,000.00");
    QTest::newRow("fraction rounds to two") << 1234.567 << "USD" << "USD 1,234.57";
    QTest::newRow("negative") << -75.5 << "USD" << "-USD 75.50";
    // The sign follows the rounded value: -0.001 becomes 0.00 and must not show a minus.
    QTest::newRow("tiny negative shows no sign") << -0.001 << "USD" << "USD 0.00";
    QTest::newRow("zero") << 0.0 << "SAR" << "SAR 0.00";
    // With no name the blank before the digits goes as well.
    QTest::newRow("no name") << 12.0 << "" << "12.00";
}

void TstFormatting::currencyPattern()
{
    QFETCH(double, value);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(currencyPatternText(value, name), text);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstFormatting)
#include "tst_formatting.moc"
