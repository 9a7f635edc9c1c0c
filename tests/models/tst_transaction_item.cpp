/*
 * Checks how a transaction row is read from replies that spell the same field in different ways,
 * and how it is written back under one set of names. Table rows hold a JSON text and the expected
 * values, with "-" or -1 standing for an absent one. Later tests cover the different body produced
 * once scanned QR data is attached, nested source records whose type the caller selects, and the
 * search criteria sent as text. The tests share no state, so each builds its own items and they
 * can run in any order.
 */
#include "transaction_item.h"
#include "transaction_sources.h"
#include "model_test_helpers.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestTransactionItem : public QObject {
    Q_OBJECT

private slots:
    void description_data();
    void description();
    void twoSpellings_data();
    void twoSpellings();
    void typeCodes_data();
    void typeCodes();
    void writer();
    void qrPayment();
    void qrScanTextKeepsTheScannedOrder_data();
    void qrScanTextKeepsTheScannedOrder();
    void sourceRecords();
    void searchCriteria();
};

void TestTransactionItem::description_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    // Payee names take precedence over the received description. With both present they are joined
    // as "Mo - Mohammed"; with one, that name stands alone without the dash.
    QTest::newRow("nickname and account name")
        << R"({"description": "x", "payeeDetails": {"nickName": "Mo", "accountName": "Mohammed"}})" << "Mo - Mohammed";
    QTest::newRow("account name only") << R"({"description": "x", "payeeDetails": {"accountName": "Mohammed"}})"
                                       << "Mohammed";
    QTest::newRow("nickname only") << R"({"payeeDetails": {"nickName": "Mo"}})" << "Mo";
    // Without payee names the received text is used with its HTML entities decoded, so "&lt;5&gt;"
    // becomes "<5>".
    QTest::newRow("as received, decoded") << R"({"description": "Fee &lt;5&gt;"})" << "Fee <5>";
    QTest::newRow("numeric description") << R"({"description": 12})" << "12";
    // An array in place of the payee object is ignored and the description is used, instead of the
    // whole row being rejected.
    QTest::newRow("payee details not an object") << R"({"description": "x", "payeeDetails": [1]})" << "x";
    QTest::newRow("none") << R"({})" << "-";
}

void TestTransactionItem::description()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // The "-" fallback keeps an absent description apart from an empty one, which would fail the
    // last row.
    QCOMPARE(TransactionItem::fromJson(obj(json)).description.value_or(QStringLiteral("-")), expected);
}

void TestTransactionItem::twoSpellings_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reference");

    // Both spellings are present here with different values, so the row fixes which one wins: d1
    // over a1, amount 1 over 2, u1 over u2.
    QTest::newRow("first spellings")
        << R"({"name": "n", "payeeDetails": {"accountNumber": "pa"}, "debitAccountId": {"value": "d1"}, "accountId": "a1",
               "amount": {"amount": 1}, "amountInAccountCurrency": {"amount": 2}, "userReferenceNo": "u1", "userReferenceNumber": "u2"})"
        << "n" << "d1" << "1" << "u1";
    // With the preferred keys gone, the name comes from the payee account number, the debit
    // account from accountId, and the amount and reference from their second spellings.
    QTest::newRow("second spellings")
        << R"({"payeeDetails": {"accountNumber": "pa"}, "accountId": "a1", "amountInAccountCurrency": {"amount": 2}, "userReferenceNumber": "u2"})"
        << "pa" << "a1" << "2" << "u2";
    // The card number serves as the debit account when neither account key is present.
    QTest::newRow("card number last")
        << R"({"debitCardNo": "4111"})" << "-" << "4111" << "-" << "-";
}

void TestTransactionItem::twoSpellings()
{
    QFETCH(QString, json);
    QFETCH(QString, name);
    QFETCH(QString, debit);
    QFETCH(QString, amount);
    QFETCH(QString, reference);
    const TransactionItem t = TransactionItem::fromJson(obj(json));
    QCOMPARE(t.name.value_or(QStringLiteral("-")), name);
    // An account that exists without a value gives empty text, while a missing account gives "-",
    // so the two cases cannot be confused.
    QCOMPARE(t.debitAccountId ? t.debitAccountId->value.value_or(QString()) : QStringLiteral("-"), debit);
    QCOMPARE(t.amount ? QString::number(*t.amount->amount) : QStringLiteral("-"), amount);
    QCOMPARE(t.userReferenceNo.value_or(QStringLiteral("-")), reference);
    if (t.amount)
        QVERIFY(t.toJson().contains(QLatin1String("amount")));
    // Whichever key the amount was read from, it is written as "amount" and the second spelling
    // never goes out.
    QVERIFY(!t.toJson().contains(QLatin1String("amountInAccountCurrency")));
}

void TestTransactionItem::typeCodes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("expected"); // -1 for none
    QTest::newRow("transactionType") << R"({"transactionType": "INTERNALFT"})" << int(TransactionTypes::internalFundTransfer);
    // Replies may carry the key without its "a", so the reader accepts both; the next row shows
    // that the correct spelling wins when they disagree (C over D).
    QTest::newRow("misspelled key") << R"({"transctionType": "BILLPAYMENT"})" << int(TransactionTypes::utilityPayment);
    QTest::newRow("correct spelling wins") << R"({"transactionType": "C", "transctionType": "D"})" << int(TransactionTypes::credit);
    // Codes are matched with regard to case and must be text. An unmatched value leaves the type
    // empty and does not fall back to a default.
    QTest::newRow("lower case is no code") << R"({"transactionType": "internalft"})" << -1;
    QTest::newRow("number is no code") << R"({"transactionType": 1})" << -1;
}

void TestTransactionItem::typeCodes()
{
    QFETCH(QString, json);
    QFETCH(int, expected);
    const auto t = TransactionItem::fromJson(obj(json)).transactionType;
    // The comparison goes through int so that an absent type can share a column with real ones.
    QCOMPARE(t ? int(*t) : -1, expected);
}

void TestTransactionItem::writer()
{
    TransactionItem t;
    // A self transfer has no "type" in the body, so the key is omitted altogether.
    t.type = TransactionTypes::selfTransfer;
    QJsonObject w = t.toJson();
    QVERIFY(!w.contains(QLatin1String("type")));
    // isNull is false for a missing key, so this shows that remarks is written as an explicit
    // null. Together with the size of 1 it proves that nothing else goes out for an otherwise
    // empty item.
    QVERIFY(w.value(QLatin1String("remarks")).isNull());
    QCOMPARE(w.size(), 1);

    // This row is changed by the round trip: the date gains milliseconds, the entity in remarks is
    // decoded and stays decoded, and the plain account text becomes an object with a value.
    const TransactionItem read = TransactionItem::fromJson(obj(R"({"date": "2024-03-05T14:07:09", "type": "A",
        "region": "north", "remarks": "a &amp; b", "debitAccountId": "77"})"));
    w = read.toJson();
    QCOMPARE(w.value(QLatin1String("date")).toString(), QStringLiteral("2024-03-05T14:07:09.000"));
    QCOMPARE(w.value(QLatin1String("type")).toString(), QStringLiteral("A"));
    QCOMPARE(w.value(QLatin1String("remarks")).toString(), QStringLiteral("a & b"));
    QCOMPARE(w.value(QLatin1String("debitAccountId")).toObject().value(QLatin1String("value")).toString(), QStringLiteral("77"));
    // The region is accepted in the input but is not part of the body that is sent.
    QVERIFY(!w.contains(QLatin1String("region")));
}

void TestTransactionItem::qrPayment()
{
    TransactionItem t;
    t.userReferenceNo = QStringLiteral("ref");
    // A beneCode in the scanned data switches the writer to the QR form: the code is sent as both
    // beneType and beneCode, and fixed purpose and status texts are added.
    t.qrData = QVariantMap{{QStringLiteral("beneCode"), QStringLiteral("M100")}, {QStringLiteral("amount"), 5}};
    const QJsonObject w = t.toJson();
    QCOMPARE(w.value(QLatin1String("beneType")).toString(), QStringLiteral("M100"));
    QCOMPARE(w.value(QLatin1String("beneCode")).toString(), QStringLiteral("M100"));
    QCOMPARE(w.value(QLatin1String("purposeText")).toString(), QStringLiteral("QR Payment"));
    QCOMPARE(w.value(QLatin1String("status")).toString(), QStringLiteral("COM"));
    // toString gives empty text for an empty, null or missing value alike, so what this pins down
    // is that "ref" is not passed on in a QR payment.
    QCOMPARE(w.value(QLatin1String("userReferenceNo")).toString(), QString());
    // No scan text was set on the item, so the writer has to build it from the data map.
    QVERIFY(w.value(QLatin1String("qrScanText")).toString().contains(QLatin1String("M100")));

    // Without beneCode the map is not enough for the QR form, even though it holds an amount.
    t.qrData = QVariantMap{{QStringLiteral("amount"), 5}};
    QVERIFY(!t.toJson().contains(QLatin1String("beneType")));
}

// The scanned object goes back as plain text in the merchant's order
// ("{key: value, ...}", texts without quotes), never as sorted JSON.
void TestTransactionItem::qrScanTextKeepsTheScannedOrder_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("sent");
    QTest::newRow("merchant order") << R"({"beneName":"Aden Mart","beneCode":"M-77","city":"Aden"})"
                                    << "{beneName: Aden Mart, beneCode: M-77, city: Aden}";
    // Blanks between tokens are replaced by single ones, while the number is copied as typed: 5.50
    // keeps its last zero, which a trip through a double would lose.
    QTest::newRow("blanks and numbers") << QString::fromUtf8("{ \"z\" : 5.50 ,\n \"beneCode\": \"M1\", \"ok\": true, \"n\": null }")
                                        << "{z: 5.50, beneCode: M1, ok: true, n: null}";
    // "b" stays before "a", and the order also holds inside nested objects and arrays.
    QTest::newRow("nested in order") << R"({"beneCode":"M2","where":{"b":"2","a":[1,"x"]}})"
                                     << "{beneCode: M2, where: {b: 2, a: [1, x]}}";
    // The doubled backslash lets the escape reach the JSON text, so this row tests decoding.
    // Decoded quotes and commas are not escaped again, which means the result cannot be parsed
    // back as JSON.
    QTest::newRow("escapes decoded") << QString::fromUtf8("{\"beneCode\":\"M3\",\"beneName\":\"Caf\\u00e9 \\\"Noor\\\", Sana'a\"}")
                                     << QString::fromUtf8("{beneCode: M3, beneName: Caf\u00e9 \"Noor\", Sana'a}");
    // Here the compiler turns the single-backslash escapes into letters, so the parser sees raw
    // Arabic text and not JSON escapes.
    QTest::newRow("arabic name") << QString::fromUtf8("{\"beneName\":\"\u0645\u062a\u062c\u0631\",\"beneCode\":\"M4\"}")
                                 << QString::fromUtf8("{beneName: \u0645\u062a\u062c\u0631, beneCode: M4}");
}

void TestTransactionItem::qrScanTextKeepsTheScannedOrder()
{
    QFETCH(QString, scanned);
    QFETCH(QString, sent);
    TransactionItem t;
    // The map keeps its keys sorted and so has lost the scanned order; the order can come only
    // from the raw text set on the next line. Both must describe the same scan.
    t.qrData = QJsonDocument::fromJson(scanned.toUtf8()).object().toVariantMap();
    t.qrScanText = scanned;
    const QJsonObject w = t.toJson();
    QCOMPARE(w.value(QLatin1String("qrScanText")).toString(), sent);
    QCOMPARE(plainObjectText(scanned), sent);
    // Text whose top level is an array, or that breaks off early, gives an empty result rather
    // than partial text.
    QCOMPARE(plainObjectText(QStringLiteral("[1,2]")), QString());
    QCOMPARE(plainObjectText(QStringLiteral("{\"a\":")), QString());
}

void TestTransactionItem::sourceRecords()
{
    const QJsonObject row = obj(R"({"id": "r", "transactions": [{"pass_id": 7, "receiver_mobile": "777"}]})");
    // Without a source argument the nested rows are left unread.
    QVERIFY(!TransactionItem::fromJson(row).transactions);

    // The source decides which list type the variant holds. Asking std::get for a different type
    // throws, so the two must be kept in step.
    const TransactionItem pass = TransactionItem::fromJson(row, TransactionSource::passTransfer);
    const auto &list = std::get<QList<PassTransfer>>((*pass.transactions)->records);
    QCOMPARE(*list.first().id, 7);
    const QJsonArray written = pass.toJson().value(QLatin1String("transactions")).toArray();
    // The key changes on the way through: it is read as receiver_mobile and written as
    // receiverMobile.
    QCOMPARE(written.first().toObject().value(QLatin1String("receiverMobile")).toString(), QStringLiteral("777"));

    // Rows of rows hold plain rows: the inner level reads no further.
    const QJsonObject nested = obj(R"({"transactions": [{"id": "inner", "transactions": [{"id": "deeper"}]}]})");
    const TransactionItem outer = TransactionItem::fromJson(nested, TransactionSource::transactionItem);
    const auto &inner = std::get<QList<TransactionItem>>((*outer.transactions)->records);
    QCOMPARE(*inner.first().id, QStringLiteral("inner"));
    QVERIFY(!inner.first().transactions);

    // Copies do not share their source records.
    TransactionItem copy = outer;
    // The records are reached through a holder, so a shallow copy would share them. Emptying the
    // copy's list must leave the one row of the original in place.
    std::get<QList<TransactionItem>>((*copy.transactions)->records).clear();
    QCOMPARE(std::get<QList<TransactionItem>>((*outer.transactions)->records).size(), 1);
}

void TestTransactionItem::searchCriteria()
{
    TransactionSearchCriteria c;
    // An unknown period is sent as "LNT" here, and the count goes out as text, "6". Unset dates
    // and amounts leave no keys.
    c.searchBy = SearchByPeriod::unknown;
    c.noOfTransactions = 6;
    QCOMPARE(test::compact(c.toJson()), QStringLiteral(R"({"noOfTransactions":"6","searchBy":"LNT"})"));

    // Times close to midnight on both sides would reveal a time zone conversion that moves the
    // day. Only the date part is sent, so 23:00 on 5 March must stay 2024-03-05.
    c.fromDate = QDateTime(QDate(2024, 3, 5), QTime(23, 0));
    c.toDate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    c.transactionType = TransactionTypes::credit;
    c.fromAmount = 10.5;
    const QJsonObject w = c.toJson();
    QCOMPARE(w.value(QLatin1String("fromDate")).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(w.value(QLatin1String("toDate")).toString(), QStringLiteral("2024-04-01"));
    QCOMPARE(w.value(QLatin1String("transactionType")).toString(), QStringLiteral("C"));
    QCOMPARE(w.value(QLatin1String("fromAmount")).toString(), QStringLiteral("10.5"));
    QVERIFY(!w.contains(QLatin1String("toAmount")));
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestTransactionItem)
#include "tst_transaction_item.moc"
