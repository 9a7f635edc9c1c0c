/*
 * Exercises account identifiers: the codes cut out of an account number by position, the text
 * shown for an account, and the JSON readers and writer. The codes depend on the number's length
 * as well as its content, so the rows walk along the length limits. The display test installs a
 * global translator, which cleanup removes after each test.
 */
#include "identifiers.h"
#include "model_environment.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestIdentifiers : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void positions_data();
    void positions();
    void displayText_data();
    void displayText();
    void readers();
    void copyWith();
};

// QTest calls this after every test function and data row. Without it the bracketing translator
// set in displayText would leak into later tests.
void TestIdentifiers::cleanup() { setModelTranslator({}); }

void TestIdentifiers::positions_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("gold");

    //                                    0         1         2
    //                                    012345678901234567890
    QTest::newRow("20 characters") << "4021234567YERCUST001" << "402" << "YER" << "CUST" << false;
    QTest::newRow("17 characters") << "1010000000USDSACI" << "101" << "USD" << "SACI" << false;
    // One character too short for a type at 13, so the gold code is found at position 3 instead,
    // and the account counts as gold.
    QTest::newRow("16 characters") << "101GI24000USD123" << "101" << "USD" << "GI24" << true;
    // At 15 characters the type is no longer read, although GI24 stands at position 3, and the
    // account is not gold.
    QTest::newRow("15 characters") << "101GI24000USD12" << "101" << "USD" << "" << false;
    QTest::newRow("14 characters") << "1010000000EUR1" << "101" << "EUR" << "" << false;
    // The currency needs a character after it: USD fills positions 10 to 12 here but is not
    // returned, while 14 characters are enough.
    QTest::newRow("13 characters") << "1010000000USD" << "101" << "" << "" << false;
    QTest::newRow("4 characters") << "4021" << "402" << "" << "" << false;
    // The branch has the same limit, with four characters needed to read the first three.
    QTest::newRow("3 characters") << "402" << "" << "" << "" << false;
    QTest::newRow("gold 21 at 13") << "4021234567YERGI21001" << "402" << "YER" << "GI21" << true;
}

void TestIdentifiers::positions()
{
    QFETCH(QString, number);
    QFETCH(QString, branch);
    QFETCH(QString, currency);
    QFETCH(QString, type);
    QFETCH(bool, gold);
    AccountId id;
    id.value = number;
    QCOMPARE(id.branchCode(), branch);
    QCOMPARE(accountCurrency(id), currency);
    QCOMPARE(id.typeCode(), type);
    QCOMPARE(isGoldAccountId(id), gold);
}

void TestIdentifiers::displayText_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("long number shows translated codes") << R"({"value": "4021234567YERCUST001", "displayValue": "xxx"})"
                                                        << "[402] - [CUST]";
    QTest::newRow("short number shows displayValue") << R"({"value": "1234", "displayValue": "My account"})"
                                                     << "My account";
    QTest::newRow("text only id shows its value") << R"("0011223344")" << "0011223344";
    QTest::newRow("nothing") << R"({})" << "";
}

void TestIdentifiers::displayText()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // The brackets show which parts went through the translator: both codes of a long number do,
    // while a displayValue comes back bare.
    setModelTranslator([](const QString &k) { return QStringLiteral("[") + k + QStringLiteral("]"); });
    // QJsonDocument parses only an object or array at the top level, so the value is wrapped in an
    // array to allow a plain string.
    const QJsonValue v = QJsonDocument::fromJson(("[" + json + "]").toUtf8()).array().first();
    const auto id = AccountId::fromJsonOrString(v);
    QVERIFY(id);
    QCOMPARE(id->displayText(), expected);
}

void TestIdentifiers::readers()
{
    QVERIFY(!AccountId::fromJsonOrString(QJsonValue()));
    QVERIFY(!AccountId::fromJsonOrString(QJsonValue(QJsonValue::Null)));
    QVERIFY(!AccountId::fromJsonOrString(QJsonArray{1}));
    const auto fromText = AccountId::fromJsonOrString(QStringLiteral("77"));
    QCOMPARE(*fromText->value, QStringLiteral("77"));
    QVERIFY(!fromText->displayValue);

    // A numeric value is turned into text, so both forms of the same id compare equal.
    const IdValue id = IdValue::fromJson(obj(R"({"value": 123})"));
    QCOMPARE(*id.value, QStringLiteral("123"));
    // Both keys always, null when empty.
    QCOMPARE(test::compact(id.toJson()), QStringLiteral(R"({"displayValue":null,"value":"123"})"));
    // Unlike AccountId, this reader does not accept a bare text as an id.
    QVERIFY(!readIdValue(QStringLiteral("x")));
}

void TestIdentifiers::copyWith()
{
    AccountId id;
    id.value = QStringLiteral("1");
    id.displayValue = QStringLiteral("one");
    id.label = QStringLiteral("label");
    CurrencyAmount balance;
    balance.amount = 5;
    id.balance = balance;
    // Only the value changes and displayValue is carried over. The label and balance are dropped,
    // so a caller that needs them has to set them again.
    const AccountId copy = id.copyWith(QStringLiteral("2"));
    QCOMPARE(*copy.value, QStringLiteral("2"));
    QCOMPARE(*copy.displayValue, QStringLiteral("one"));
    QVERIFY(!copy.label);
    QVERIFY(!copy.balance);
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
