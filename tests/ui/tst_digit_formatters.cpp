/*
 * Checks two rewrites of text being typed: Arabic-Indic digits become Latin ones, and card digits
 * are set in groups of four. Both formatters take and return a text with its selection, so the
 * tests follow the caret along with the characters.
 */
#include "digit_formatters.h"

#include <QtTest/QTest>

using namespace zivra;

class TstDigitFormatters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arabicDigits_data();
    void arabicDigits();
    void arabicDigitsKeepSelection();
    void cardNumber_data();
    void cardNumber();
};

void TstDigitFormatters::arabicDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one two three") << QStringLiteral("\u0661\u0662\u0663") << "123";
    QTest::newRow("all ten") << QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669") << "0123456789";
    QTest::newRow("mixed") << QStringLiteral("1\u0662.\u0665") << "12.5";
    QTest::newRow("ascii untouched") << "4096" << "4096";
    // Extended (Persian) digits and letters are not rewritten.
    QTest::newRow("others untouched") << QStringLiteral("\u06F1a\u0628") << QStringLiteral("\u06F1a\u0628");
}

void TstDigitFormatters::arabicDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(latinDigits(typed), kept);
}

void TstDigitFormatters::arabicDigitsKeepSelection()
{
    // Base and extent are both 2, a caret at the end. Digits are swapped one for one, so the
    // positions must not move.
    const EditingValue typed{QStringLiteral("\u0661\u0662"), 2, 2};
    const EditingValue kept = arabicDigitsFormatter({}, typed);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(kept, (EditingValue{QStringLiteral("12"), 2, 2}));
}

void TstDigitFormatters::cardNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<int>("formattedCaret");
    QTest::newRow("first keystroke") << "4" << 1 << "4" << 1;
    // The two blanks put in before the caret push it from 5 to 7; with sixteen digits, three gaps
    // take it from 16 to 22.
    QTest::newRow("fifth digit") << "12345" << 5 << "1234  5" << 7;
    QTest::newRow("typed after a group") << "1234  56" << 8 << "1234  56" << 8;
    QTest::newRow("sixteen digits") << "1234567812345678" << 16 << "1234  5678  1234  5678" << 22;
    QTest::newRow("caret inside") << "123456789" << 3 << "1234  5678  9" << 3;
    // A caret at 0 turns the grouping off: the text comes back without blanks.
    QTest::newRow("caret at 0 kept as typed") << "12345" << 0 << "12345" << 0;
}

void TstDigitFormatters::cardNumber()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, formatted);
    QFETCH(int, formattedCaret);
    const EditingValue value = cardNumberFormatter({}, {text, caret, caret});
    QCOMPARE(value.text, formatted);
    QCOMPARE(value.selectionBase, formattedCaret);
    QCOMPARE(value.selectionExtent, formattedCaret);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstDigitFormatters)
#include "tst_digit_formatters.moc"
