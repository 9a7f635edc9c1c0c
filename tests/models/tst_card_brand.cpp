/*
 * Checks that a card number is mapped to a brand name by its leading digits alone. Each row gives
 * a number as text and the expected name, with "Unknown" for whatever matches no brand. The rows
 * sit on both sides of the prefix boundaries, so a changed range or a changed order of the checks
 * shows up.
 */
#include "card_brand.h"

#include <QTest>

using namespace zivra;

class TestCardBrand : public QObject {
    Q_OBJECT

private slots:
    void brandOf_data();
    void brandOf();
};

void TestCardBrand::brandOf_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("brand");

    QTest::newRow("visa") << "4111111111111111" << "Visa";
    QTest::newRow("visa with spaces") << "4111 1111 1111 1111" << "Visa";
    QTest::newRow("visa with dashes") << "4111-1111-1111-1111" << "Visa";
    QTest::newRow("master 51") << "5100000000000000" << "MasterCard";
    QTest::newRow("master 55") << "5500000000000000" << "MasterCard";
    QTest::newRow("master 2221") << "2221000000000000" << "MasterCard";
    // The first four digits must lie from 2221 to 2720. The trailing 99 does not matter here,
    // while 2721 in the next row is already outside.
    QTest::newRow("master 2720") << "2720990000000000" << "MasterCard";
    QTest::newRow("2721 is not master") << "2721000000000000" << "Unknown";
    QTest::newRow("56 is not master") << "5600000000000000" << "Unknown";
    QTest::newRow("amex 34") << "340000000000000" << "American Express";
    QTest::newRow("amex 37") << "370000000000000" << "American Express";
    QTest::newRow("diners 300") << "30000000000000" << "Diners Club";
    QTest::newRow("diners 3095") << "30950000000000" << "Diners Club";
    QTest::newRow("diners 38") << "38000000000000" << "Diners Club";
    QTest::newRow("discover 6011") << "6011000000000000" << "Discover";
    QTest::newRow("discover 65") << "6500000000000000" << "Discover";
    // Guards the 65 prefix: a longer 6500 must not be claimed by another brand.
    QTest::newRow("6500 is discover, not verve") << "6500123412341234" << "Discover";
    QTest::newRow("jcb 350") << "3500000000000000" << "JCB";
    QTest::newRow("jcb 3589") << "3589000000000000" << "JCB";
    QTest::newRow("jcb 18003528") << "1800352800000000" << "JCB";
    // The prefix 1800 is not enough for JCB; the digits after it count as well, as 18003528 above
    // shows.
    QTest::newRow("1800 without 352") << "1800111100000000" << "Unknown";
    QTest::newRow("jcb 2131") << "2131000000000000" << "JCB";
    QTest::newRow("verve 5060") << "5060000000000000" << "VERVE";
    QTest::newRow("verve 5061") << "5061000000000000" << "VERVE";
    QTest::newRow("verve 5078") << "5078000000000000" << "VERVE";
    QTest::newRow("verve 5079") << "5079000000000000" << "VERVE";
    // The VERVE prefixes have gaps: 5061 matches and 5062 does not.
    QTest::newRow("5062 unknown") << "5062000000000000" << "Unknown";
    QTest::newRow("starts with 7") << "7000000000000000" << "Unknown";
    QTest::newRow("empty") << "" << "Unknown";
    QTest::newRow("no digits") << "abc-def" << "Unknown";
    // The text "null" holds no digits, so it ends like an empty number.
    QTest::newRow("null") << "null" << "Unknown";
    QTest::newRow("NULL upper") << "NULL" << "Unknown";
    // Characters that are not digits are dropped before matching, so this reads as 4111.
    QTest::newRow("digits after letters") << "card: 4111" << "Visa";
    // No minimum length applies: one digit is enough when it decides the brand. In contrast, 35
    // alone in the next row is too short for JCB.
    QTest::newRow("the single digit 4") << "4" << "Visa";
    QTest::newRow("35 alone") << "35" << "Unknown";
}

void TestCardBrand::brandOf()
{
    QFETCH(QString, number);
    QFETCH(QString, brand);
    QCOMPARE(cardBrandName(number), brand);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestCardBrand)
#include "tst_card_brand.moc"
