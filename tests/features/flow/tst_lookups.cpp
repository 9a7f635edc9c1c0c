// The lookups' readers: unusable bodies give empty results, never a failure.
#include "lookup_requests.h"

#include <QTest>

using namespace zivra;
using namespace zivra::flow;

// Feeds raw reply bodies to the lookup parsers and compares what they return, without a server or
// a client. Each parser slot is paired with a _data function and runs once for each of its rows,
// fetching the columns by name and type. Bodies of the wrong shape must end as an empty list,
// while the areas reader also tells an unreadable body from a readable one without areas. The last
// two slots check the other direction: the request body built from a quote and the task code
// derived for a purpose lookup.
class TestLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void purposes_data();
    void purposes();
    void frequencies_data();
    void frequencies();
    void bankCodes_data();
    void bankCodes();
    void areas_data();
    void areas();
    void quoteBody();
    void taskCode();
};

void TestLookups::purposes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("codes");
    // Only the first linkage counts: SECOND sits in the second one and must not appear in the
    // result.
    QTest::newRow("first linkage") << QByteArray(R"({"linkageList": [{"purposeList": [{"code": "RENT"}, {"code": "OTHER"}]},
        {"purposeList": [{"code": "SECOND"}]}]})") << QStringList{"RENT", "OTHER"};
    QTest::newRow("empty linkage list") << QByteArray(R"({"linkageList": []})") << QStringList{};
    QTest::newRow("no linkage list") << QByteArray(R"({"status": {"message": {"code": "0"}}})") << QStringList{};
    QTest::newRow("first linkage without purposes") << QByteArray(R"({"linkageList": [{"taskCode": "X"}]})") << QStringList{};
    QTest::newRow("linkage list of another type") << QByteArray(R"({"linkageList": "none"})") << QStringList{};
    // Here "status" is a number, while in a server reply above it is an object, so the reader may
    // not rely on its type.
    QTest::newRow("transport failure") << QByteArray(R"({"status": 0, "messages": ["No internet connection"]})") << QStringList{};
    QTest::newRow("a list body") << QByteArray(R"([{"purposeList": []}])") << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestLookups::purposes()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, codes);
    QStringList got;
    // An entry without a code would show up as an empty string and fail the comparison, where
    // dereferencing the empty optional would be undefined.
    for (const Purpose &p : purposesFromBody(body))
        got << p.code.value_or(QString());
    QCOMPARE(got, codes);
}

void TestLookups::frequencies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("codes");
    // As with purposes, only the first element is read, so X is left out. WEEKLY has no ordinal
    // and is still kept.
    QTest::newRow("first representation") << QByteArray(R"({"status": {"message": {"code": "0"}},
        "enumRepresentations": [{"data": [{"code": "DAILY", "ordinal": 0}, {"code": "WEEKLY"}]}, {"data": [{"code": "X"}]}]})")
                                          << QStringList{"DAILY", "WEEKLY"};
    QTest::newRow("no representations") << QByteArray(R"({"enumRepresentations": []})") << QStringList{};
    QTest::newRow("status as a number") << QByteArray(R"({"status": 500, "messages": ["Server error"]})") << QStringList{};
    QTest::newRow("representation without data") << QByteArray(R"({"enumRepresentations": [{}]})") << QStringList{};
    QTest::newRow("not JSON") << QByteArray("oops") << QStringList{};
}

void TestLookups::frequencies()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, codes);
    QStringList got;
    for (const EnumRepresentation &e : paymentFrequenciesFromBody(body))
        got << e.code.value_or(QString());
    QCOMPARE(got, codes);
}

void TestLookups::bankCodes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("a list") << QByteArray(R"([{"value": "1", "BankCode": "CACBYESA"}, {"value": "2", "BankCode": "YKBYESA"}])")
                            << QStringList{"CACBYESA", "YKBYESA"};
    // The list must be the body itself; one nested under a key of an object is not searched for
    // and gives nothing.
    QTest::newRow("an object") << QByteArray(R"({"banks": [{"BankCode": "X"}]})") << QStringList{};
    QTest::newRow("failure body") << QByteArray(R"({"status": 0, "messages": ["No internet connection"]})") << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html>404</html>") << QStringList{};
    QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
}

void TestLookups::bankCodes()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, codes);
    QStringList got;
    for (const BankCode &b : bankCodesFromBody(body))
        got << b.bankCode.value_or(QString());
    QCOMPARE(got, codes);
}

void TestLookups::areas_data()
{
    QTest::addColumn<QByteArray>("body");
    // A count cannot be negative, so -1 keeps "no list at all" apart from an empty list, which
    // would be 0.
    QTest::addColumn<int>("areas"); // -1: no list
    QTest::addColumn<bool>("unknownError");
    QTest::newRow("areas") << QByteArray(R"({"areas": [{"branchCode": "402"}, {"branchCode": "301"}]})") << 2 << false;
    // Valid JSON without the key leaves the list unset but is no error; only the unreadable body
    // in the next row sets messages.
    QTest::newRow("no areas") << QByteArray(R"({"status": {"message": {"code": "0"}}})") << -1 << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << -1 << true;
}

void TestLookups::areas()
{
    QFETCH(QByteArray, body);
    QFETCH(int, areas);
    QFETCH(bool, unknownError);
    const AreasResponse r = AreasResponse::parse(body);
    QCOMPARE(r.areas ? int(r.areas->size()) : -1, areas);
    // Only the presence of messages is checked, so their wording can change without touching this
    // test.
    QCOMPARE(r.messages.has_value(), unknownError);
}

void TestLookups::quoteBody()
{
    ExchangeRate quote;
    QJsonObject body = exchangeRateRequestBody(quote);
    // value() gives Undefined for a missing key, and isNull() is false for that. These checks
    // therefore demand that the keys are present with an explicit null; leaving unset fields out
    // of the body would fail here.
    QVERIFY(body.value("debitAccountId").isNull());
    QVERIFY(body.value("creditAccountId").isNull());
    QVERIFY(body.value("amount").isNull());
    AccountId debit;
    debit.value = QStringLiteral("4020012345YERCUCI001");
    debit.displayValue = QStringLiteral("Salary");
    quote.debitAccountId = debit;
    CurrencyAmount one;
    one.amount = 1.0;
    one.currency = QStringLiteral("YER");
    quote.amount = one;
    // The body is a separate object built from the quote as it was, so it has to be built again
    // after the fields are set.
    body = exchangeRateRequestBody(quote);
    QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), QStringLiteral("4020012345YERCUCI001"));
    QCOMPARE(body.value("debitAccountId").toObject().value("displayValue").toString(), QStringLiteral("Salary"));
    QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("YER"));
    QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1.0);
}

void TestLookups::taskCode()
{
    // The INDIA prefix is dropped for this task code, while INTERNALFT passes through unchanged.
    QCOMPARE(purposeTaskCode(QStringLiteral("INDIADOMESTICFT")), QStringLiteral("DOMESTICFT"));
    QCOMPARE(purposeTaskCode(QStringLiteral("INTERNALFT")), QStringLiteral("INTERNALFT"));
}

#include "zivra_test_main.h"
// The parsers work on bytes in memory, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestLookups)
#include "tst_lookups.moc"
