/*
 * Covers money amounts, from JSON input through display text to JSON output, together with the
 * currency table and the exchange rate record built on them. The number of decimals depends on the
 * currency and on the size of the amount, and the same rounding is used for display and for
 * writing. Unreadable input becomes an absent field, not an error.
 */
#include "currency.h"
#include "exchange_rate.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestCurrencyAmount : public QObject {
    Q_OBJECT

private slots:
    void formatted_data();
    void formatted();
    void written_data();
    void written();
    void read_data();
    void read();
    void table();
    void exchangeRate();
};

void TestCurrencyAmount::formatted_data()
{
    QTest::addColumn<double>("amount");
    // Separates an unset amount from a real 0.0; both are shown as "0".
    QTest::addColumn<bool>("hasAmount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");

    // Two decimals are used only when there is a fraction: 1234.5 gives "1,234.50", while 1234.0
    // in the next row loses its decimals.
    QTest::newRow("YER with fraction") << 1234.5 << true << "YER" << "1,234.50";
    QTest::newRow("whole YER") << 1234.0 << true << "YER" << "1,234";
    QTest::newRow("zero") << 0.0 << true << "YER" << "0";
    QTest::newRow("absent amount") << 0.0 << false << "USD" << "0";
    QTest::newRow("small USD") << 0.005 << true << "USD" << "0.005000";
    // Amounts below 0.01 get six decimals in USD, so 0.0099 is "0.009900". At 0.01 the normal two
    // decimals apply.
    QTest::newRow("USD at the boundary") << 0.0099 << true << "USD" << "0.009900";
    QTest::newRow("USD above the boundary") << 0.01 << true << "USD" << "0.01";
    // The boundary test uses the signed value, so -5 counts as below 0.01 and takes six decimals,
    // and its zeros are kept. YER has two decimals for small amounts too, so there -5 is shown as
    // a whole number.
    QTest::newRow("negative USD") << -5.0 << true << "USD" << "-5.000000";
    QTest::newRow("negative YER") << -5.0 << true << "YER" << "-5";
    QTest::newRow("negative YER grouped") << -1234567.25 << true << "YER" << "-1,234,567.25";
    // Gold is shown with three decimals, and they stay even for a whole amount.
    QTest::newRow("gold 24 whole grams") << 2.0 << true << "24G" << "2.000";
    QTest::newRow("gold 21") << 2.5 << true << "21G" << "2.500";
    QTest::newRow("unknown currency whole") << 10.0 << true << "XYZ" << "10";
    // A currency missing from the table still gets six decimals for small amounts, as USD does.
    QTest::newRow("unknown currency small") << 0.001 << true << "XYZ" << "0.001000";
    QTest::newRow("millions") << 1234567.891 << true << "USD" << "1,234,567.89";
    QTest::newRow("exact thousands") << 100000.0 << true << "YER" << "100,000";
    // The value rounds to zero at six decimals, and the minus sign must go with it, so "-0.000000"
    // never shows.
    QTest::newRow("tiny negative rounds to zero") << -0.0000001 << true << "USD" << "0.000000";
    QTest::newRow("small YER keeps two decimals") << 0.005 << true << "YER" << "0.01";
}

void TestCurrencyAmount::formatted()
{
    QFETCH(double, amount);
    QFETCH(bool, hasAmount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    CurrencyAmount a;
    // Without an amount the optional is left unset instead of being set to 0.
    if (hasAmount)
        a.amount = amount;
    a.currency = currency;
    QCOMPARE(a.formatted(), expected);
}

void TestCurrencyAmount::written_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rounded to display decimals") << R"({"amount": 1234.567, "currency": "YER"})"
                                                 << R"({"amount":1234.57,"currency":"YER"})";
    QTest::newRow("absent amount written as 0") << R"({"currency": "USD"})" << R"({"amount":0,"currency":"USD"})";
    // Numbers sent as text are written back as JSON numbers.
    QTest::newRow("status kept") << R"({"amount": "10", "currency": "USD", "status": "2"})"
                                 << R"({"amount":10,"currency":"USD","status":2})";
    // 0.0012346 is below 0.01, so it is rounded to six decimals, 0.001235, and not to two, which
    // would write 0.
    QTest::newRow("small USD keeps six decimals") << R"({"amount": 0.0012346, "currency": "USD"})"
                                                  << R"({"amount":0.001235,"currency":"USD"})";
}

void TestCurrencyAmount::written()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(test::compact(CurrencyAmount::fromJson(obj(input)).toJson()), expected);
}

void TestCurrencyAmount::read_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("status");

    QTest::newRow("no currency gives YER") << R"({"amount": 5})" << "5" << "YER" << "-";
    QTest::newRow("null currency gives YER") << R"({"amount": 5, "currency": null})" << "5" << "YER" << "-";
    QTest::newRow("amount as text") << R"({"amount": "12.5", "currency": "USD"})" << "12.5" << "USD" << "-";
    // A partly numeric text is rejected as a whole: neither 12 nor 0 is taken from "12,5x".
    QTest::newRow("amount not a number") << R"({"amount": "12,5x"})" << "-" << "YER" << "-";
    // Text for infinity is treated as no amount, since it can be neither shown nor written as a
    // JSON number.
    QTest::newRow("amount infinite text") << R"({"amount": "inf"})" << "-" << "YER" << "-";
    QTest::newRow("status not a number") << R"({"amount": 1, "status": "ACTIVE"})" << "1" << "YER" << "-";
    QTest::newRow("status number") << R"({"amount": 1, "status": 3})" << "1" << "YER" << "3";
    // A number given as currency is kept as text, and the missing amount stays absent.
    QTest::newRow("numeric currency code") << R"({"currency": 840})" << "-" << "840" << "-";
    QTest::newRow("amount object") << R"({"amount": {"x": 1}})" << "-" << "YER" << "-";
}

void TestCurrencyAmount::read()
{
    QFETCH(QString, input);
    QFETCH(QString, amount);
    QFETCH(QString, currency);
    QFETCH(QString, status);
    const CurrencyAmount a = CurrencyAmount::fromJson(obj(input));
    QCOMPARE(a.amount ? QString::number(*a.amount) : QStringLiteral("-"), amount);
    QCOMPARE(a.currency, currency);
    QCOMPARE(a.status ? QString::number(*a.status) : QStringLiteral("-"), status);
}

void TestCurrencyAmount::table()
{
    QCOMPARE(currencyTable().size(), 12);
    // The stored index must equal the position in the table, so inserting or moving an entry means
    // renumbering those after it.
    for (int i = 0; i < currencyTable().size(); ++i)
        QCOMPARE(currencyTable().at(i).index, i);
    // The result is used without a check, which relies on the entry being in the table. A lookup
    // that fails, as for "yer" or no name below, gives an empty result.
    QCOMPARE(findCurrency(QStringLiteral("24G"))->normalDecimals, 3);
    QCOMPARE(findCurrency(QStringLiteral("YER"))->smallDecimals, 2);
    QVERIFY(!findCurrency(QStringLiteral("yer")));
    QVERIFY(!findCurrency(std::nullopt));
    QCOMPARE(test::compact(findCurrency(QStringLiteral("OMR"))->toJson()), QStringLiteral(R"({"name":"OMR"})"));
}

void TestCurrencyAmount::exchangeRate()
{
    // The outer record takes its name from "branch" even though "name" is present, while the inner
    // one has no branch and falls back to "name". The total has no currency, so YER is filled in
    // and appears in the written text.
    const ExchangeRate r = ExchangeRate::fromJson(obj(R"({"branch": "Aden", "name": "ignored",
        "rate": {"amount": 530, "currency": "YER"}, "total": {"amount": 1060},
        "rates": [{"name": "inner", "debitRate": {"amount": 1}}]})"));
    QCOMPARE(*r.name, QStringLiteral("Aden"));
    QCOMPARE(r.rates->size(), 1);
    QCOMPARE(*r.rates->first().name, QStringLiteral("inner"));
    // rate and total are written under their record names; name and rates are not written.
    QCOMPARE(test::compact(r.toJson()),
             QStringLiteral(R"({"amountRate":{"amount":530,"currency":"YER"},"debitAmount":{"amount":1060,"currency":"YER"}})"));
}

#include "zivra_test_main.h"
// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file.
QTEST_APPLESS_MAIN(TestCurrencyAmount)
#include "tst_currency_amount.moc"
