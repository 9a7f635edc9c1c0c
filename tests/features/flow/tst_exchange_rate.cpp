// The quote record: what the reply fills, the conversion between its two
// accounts, its side amounts, and the preset amount chips.
#include "exchange_rate.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;

namespace {

// Checks the quote record by itself, with no ports and no event loop: a test parses a reply from
// JSON text, reads it into the record, and compares what the record makes of it. The conversion
// table builds a quote for each row, while the other tests that need one start from yerToUsd().
// The rate counts debit currency per unit of credit currency, so amounts in the credit currency
// are multiplied by it and amounts in the debit currency are divided. The preset amounts need no
// quote and are looked up by currency code.
QJsonObject obj(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Sets the number alone; the quote takes the currency from characters 10 to 12, such as USD in
// 4020012345USDCUCI003.
AccountId account(const QString &number)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    return id;
}

CurrencyAmount amount(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

// A YER debit account and a USD credit account at 530 YER per USD.
ExchangeRate yerToUsd()
{
    ExchangeRate r;
    r.debitAccountId = account(QStringLiteral("4020012345YERCUCI001"));
    r.creditAccountId = account(QStringLiteral("4020012345USDCUCI003"));
    r.readReply(obj(R"({"rate": {"amount": 530, "currency": "YER"},
                        "debitRate": {"amount": 1, "currency": "YER"},
                        "creditRate": {"amount": 0.5, "currency": "USD"}})"));
    return r;
}

} // namespace

class TestExchangeRate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void convert_data();
    void convert();
    void unnamedConversionKeepsTotal();
    void replyKeepsAmountAndAccounts();
    void sideAmounts();
    void quickAmounts_data();
    void quickAmounts();
};

void TestExchangeRate::convert_data()
{
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("rateJson");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("expected"); // "amount currency", or "-" for the empty amount

    const QString usd = QStringLiteral("4020012345USDCUCI003");
    // 530, 2 and 4 differ so that a result shows which rate was used.
    const QString rate = QStringLiteral(R"({"rate": {"amount": 530}, "debitRate": {"amount": 2}, "creditRate": {"amount": 4}})");
    QTest::newRow("credit currency is multiplied") << usd << rate << 10.0 << "USD" << "" << "5300 YER";
    QTest::newRow("debit currency is divided") << usd << rate << 5300.0 << "YER" << "" << "10 USD";
    // A third currency is divided by the rate of the named side: 100 SAR / 2 = 50 YER here, 100 /
    // 4 = 25 USD in the next row.
    QTest::newRow("other currency, debit side") << usd << rate << 100.0 << "SAR" << "debit" << "50 YER";
    QTest::newRow("other currency, credit side") << usd << rate << 100.0 << "SAR" << "credit" << "25 USD";
    QTest::newRow("other currency, no side") << usd << rate << 100.0 << "SAR" << "" << "100 SAR";
    QTest::newRow("same currencies unchanged") << QStringLiteral("4040012345YERCUCC005") << rate << 70.0 << "YER" << ""
                                               << "70 YER";
    // Seven characters are too short to hold a currency code, so there is nothing to convert to.
    QTest::newRow("short credit number unchanged") << QStringLiteral("4020012") << rate << 70.0 << "USD" << ""
                                                   << "70 USD";
    // The side rate does not stand in for a missing main rate when the amount is in one of the two
    // currencies.
    QTest::newRow("no rate gives nothing") << usd << QStringLiteral(R"({"debitRate": {"amount": 2}})") << 10.0 << "USD"
                                           << "" << "-";
    QTest::newRow("rate without value gives nothing") << usd << QStringLiteral(R"({"rate": {"currency": "YER"}})")
                                                      << 10.0 << "USD" << "" << "-";
    // A YER amount would be divided by this zero; the empty amount comes back instead.
    QTest::newRow("zero rate gives nothing") << usd << QStringLiteral(R"({"rate": {"amount": 0}})") << 10.0 << "YER"
                                             << "" << "-";
    // A zero side rate counts as absent, and the amount comes back as it was.
    QTest::newRow("zero side rate falls through") << usd
                                                  << QStringLiteral(R"({"rate": {"amount": 530}, "debitRate": {"amount": 0}})")
                                                  << 100.0 << "SAR" << "debit" << "100 SAR";
}

void TestExchangeRate::convert()
{
    QFETCH(QString, credit);
    QFETCH(QString, rateJson);
    QFETCH(double, value);
    QFETCH(QString, currency);
    QFETCH(QString, side);
    QFETCH(QString, expected);

    ExchangeRate r;
    r.debitAccountId = account(QStringLiteral("4020012345YERCUCI001"));
    r.creditAccountId = account(credit);
    r.readReply(QJsonDocument::fromJson(rateJson.toUtf8()).object());
    const CurrencyAmount result = r.convert(amount(value, currency), side);
    const QString got = result.amount ? QString::number(*result.amount) + QLatin1Char(' ') + result.currency
                                      : QStringLiteral("-");
    QCOMPARE(got, expected);
    if (!result.amount)
        QVERIFY(result.currency.isEmpty());
}

void TestExchangeRate::unnamedConversionKeepsTotal()
{
    ExchangeRate r = yerToUsd();
    r.amount = amount(2650, QStringLiteral("YER"));
    // Called without an argument it converts the quote's own amount, 2650 YER / 530 = 5 USD, and
    // also stores the result in debitAmount.
    const CurrencyAmount converted = r.convertedAmount();
    QCOMPARE(*converted.amount, 5.0);
    QCOMPARE(converted.currency, QStringLiteral("USD"));
    QCOMPARE(*r.debitAmount->amount, 5.0);

    // A named amount leaves the total alone.
    r.convertedAmount(amount(1, QStringLiteral("USD")));
    QCOMPARE(*r.debitAmount->amount, 5.0);
}

void TestExchangeRate::replyKeepsAmountAndAccounts()
{
    ExchangeRate r = yerToUsd();
    r.amount = amount(1, QStringLiteral("YER"));
    // `amount` and `debitAccountId` in this reply are bait: what the quote already holds must
    // survive them. The other keys land in differently named fields: branch in name, rate in
    // amountRate, total in debitAmount.
    r.readReply(obj(R"({"branch": "Sana'a", "area": "N", "created_at": "2024-05-01",
                        "rate": {"amount": 531}, "total": {"amount": 9},
                        "amount": {"amount": 77}, "debitAccountId": {"value": "x"}})"));
    QCOMPARE(*r.amount->amount, 1.0);
    QCOMPARE(*r.debitAccountId->value, QStringLiteral("4020012345YERCUCI001"));
    QCOMPARE(*r.creditAccountId->value, QStringLiteral("4020012345USDCUCI003"));
    QCOMPARE(*r.name, QStringLiteral("Sana'a"));
    QCOMPARE(*r.area, QStringLiteral("N"));
    QCOMPARE(*r.amountRate->amount, 531.0);
    QCOMPARE(*r.debitAmount->amount, 9.0);
    // The nested rate of an earlier reply is gone when the new one has none.
    QVERIFY(!r.debitRate);
}

void TestExchangeRate::sideAmounts()
{
    ExchangeRate r = yerToUsd();
    r.amount = amount(100, QStringLiteral("YER"));
    QCOMPARE(*r.debitSideAmount()->amount, 100.0);
    QCOMPARE(r.creditSideAmount()->currency, QStringLiteral("USD"));

    // The credit amount is worked out through the rate; the debit amount is already in YER and
    // needs none.
    r.amountRate.reset();
    QVERIFY(!r.creditSideAmount()); // no rate: no credit side
    QCOMPARE(*r.debitSideAmount()->amount, 100.0);
}

void TestExchangeRate::quickAmounts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("chips"); // "value name operand selected;..." or "none"

    QTest::newRow("YER") << "YER" << "3000 YER - 0;5000 YER - 0;10000 YER - 0;50000 YER - 0";
    QTest::newRow("GBP") << "GBP" << "50 GBP - 0;100 GBP - 0;500 GBP - 0;1000 GBP - 0";
    QTest::newRow("SAR") << "SAR" << "100 SAR - 0;300 SAR - 0;500 SAR - 0;1000 SAR - 0";
    // An empty list, for a known currency without presets, differs from the "none" of an unknown
    // code, where there is no list.
    QTest::newRow("JPY has no chips") << "JPY" << "";
    QTest::newRow("OMR has no chips") << "OMR" << "";
    // For pounds the value is eight times the operand, 8, 16 and 24 for 1, 2 and 3; for grams the
    // two are equal.
    QTest::newRow("21G grams and pounds") << "21G"
                                          << "1 Gram 1 0;2 Gram 2 0;4 Gram 4 0;8 Pound 1 0;16 Pound 2 0;24 Pound 3 0";
    QTest::newRow("24G ounces, none preselected") << "24G" << "1 OZ 1 0;2 OZ 2 0;3 OZ 3 0";
    QTest::newRow("unknown code") << "CHF" << "none";
    QTest::newRow("lower case is unknown") << "yer" << "none";
}

void TestExchangeRate::quickAmounts()
{
    QFETCH(QString, code);
    QFETCH(QString, chips);
    const auto list = quickAmountsFor(code);
    if (chips == QLatin1String("none")) {
        QVERIFY(!list);
        return;
    }
    QVERIFY(list);
    QStringList got;
    for (const ChoiceItem &c : *list)
        got << QStringLiteral("%1 %2 %3 %4").arg(c.value).arg(c.name, c.operand.value_or(QStringLiteral("-"))).arg(int(c.selected));
    QCOMPARE(got.join(QLatin1Char(';')), chips);
    // Currencies with an empty list stop here, as first() needs an element.
    if (!list->isEmpty()) {
        const ChoiceItem &first = list->first();
        const QJsonObject json = first.toJson();
        QCOMPARE(json.value("id").toInteger(), first.value);
        QCOMPARE(json.value("name").toString(), first.name);
        QCOMPARE(json.value("operand").toString(), first.operand.value_or(QString()));
        // A missing key would read as undefined and not as null, so this shows that `sort` is
        // written out with a null value.
        QVERIFY(json.value("sort").isNull());
        QCOMPARE(json.size(), 4);
    }
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestExchangeRate)
#include "tst_exchange_rate.moc"
