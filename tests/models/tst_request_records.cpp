/*
 * Checks records behind requests: service requests, device details, bill payments, form
 * attributes, financing orders and catalogues, enumerations and purpose lists. Most tests read a
 * JSON literal, look at the fields, then write the record and check which keys are null, left out
 * or renamed. addAllIf() is tested apart from them, on a JSON object and on a variant map, with
 * the same expected result. Tests with a _data() partner run once per row.
 */
#include "financing.h"
#include "model_test_helpers.h"
#include "purposes.h"
#include "service_request.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestRequestRecords : public QObject {
    Q_OBJECT

private slots:
    void serviceRequestData_data();
    void serviceRequestData();
    void serviceRequestWriter();
    void deviceRecord();
    void smallWriters();
    void addAllIfTable_data();
    void addAllIfTable();
    void financingOrder();
    void financingCatalog();
    void enumerations_data();
    void enumerations();
    void linkages();
};

void TestRequestRecords::serviceRequestData_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    // The \n inside the literal is a JSON escape, so the parsed text has real line feeds. They are
    // removed and &quot; becomes a quote, while the spaces after the colons stay.
    QTest::newRow("line feeds and quotes") << R"({"requestData": "{\n&quot;a&quot;: 1,\n&quot;b&quot;: 2\n}"})"
                                           << R"({"a": 1,"b": 2})";
    // A missing value becomes an empty text, and the writer then gives "" as well.
    QTest::newRow("absent") << "{}" << "";
    // An object in place of text is turned into compact JSON text, so requestData is a string in
    // either case.
    QTest::newRow("object value") << R"({"requestData": {"x": 1}})" << R"({"x":1})";
}

void TestRequestRecords::serviceRequestData()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const ServiceRequest r = ServiceRequest::fromJson(obj(json));
    QCOMPARE(r.requestData, expected);
    QCOMPARE(r.toJson().value(QLatin1String("requestData")).toString(), expected);
}

void TestRequestRecords::serviceRequestWriter()
{
    const ServiceRequest r = ServiceRequest::fromJson(obj(R"({"creationDate": "2024-03-05T14:07:09.000Z", "accountId": {"value": "A"}})"));
    const QJsonObject w = r.toJson();
    // An unset block such as party is left out, but unset plain fields and dates are written as
    // null.
    QVERIFY(!w.contains(QLatin1String("party")));
    QVERIFY(w.contains(QLatin1String("requestType")) && w.value(QLatin1String("requestType")).isNull());
    QVERIFY(w.value(QLatin1String("lastUpdatedDate")).isNull());
    // Stops before the last digit of the day, so it also holds if the time is moved to a local
    // zone: ten hours ahead of UTC, 14:07 on the 5th is already the 6th.
    QVERIFY(w.value(QLatin1String("creationDate")).toString().startsWith(QLatin1String("2024-03-0")));
    QCOMPARE(w.value(QLatin1String("accountId")).toObject().value(QLatin1String("value")).toString(), QStringLiteral("A"));
}

void TestRequestRecords::deviceRecord()
{
    // Sets four fields but expects two in the output: deviceKey and pushAllowed stay in memory and
    // must not be written.
    DeviceInfo d;
    d.deviceKey = QStringLiteral("secret-key");
    d.manufacturer = QStringLiteral("Maker");
    d.model = QStringLiteral("Model");
    d.pushAllowed = true;
    QCOMPARE(test::compact(d.toJson()), QStringLiteral(R"({"manufacturer":"Maker","model":"Model"})"));

    const DeviceInfo read = DeviceInfo::fromJson(obj(R"({"model": 5, "pushAllowed": false, "deviceKey": "k"})"));
    QCOMPARE(*read.model, QStringLiteral("5"));
    QCOMPARE(*read.pushAllowed, false);
    // The key is ignored on reading too, so it has to be set in code; pushAllowed, in contrast, is
    // read.
    QVERIFY(!read.deviceKey);
}

void TestRequestRecords::smallWriters()
{
    const QJsonObject bill = BillPaymentRequest().toJson();
    QCOMPARE(bill.size(), 13);
    // The count above matters for this loop, which would pass without a single check if the object
    // were empty.
    for (const QJsonValue &v : bill)
        QVERIFY(v.isNull());

    // The attributes hold JSON values, so a number and a text each keep their type; those not set
    // are left out.
    FormItemAttributes attrs;
    attrs.maxLength = QJsonValue(9);
    attrs.label = QJsonValue(QStringLiteral("Phone"));
    QCOMPARE(test::compact(attrs.toJson()), QStringLiteral(R"({"label":"Phone","maxLength":9})"));
}

void TestRequestRecords::addAllIfTable_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("expected");
    // The condition holds, so "b" is added and the existing "a" changes from 1 to 2.
    QTest::newRow("added, new value wins") << true << R"({"a":2,"b":3})";
    QTest::newRow("unchanged") << false << R"({"a":1})";
}

void TestRequestRecords::addAllIfTable()
{
    QFETCH(bool, flag);
    QFETCH(QString, expected);
    QJsonObject map = obj(R"({"a": 1})");
    // Changes map in place; with a false flag it must come out as it went in.
    addAllIf(map, flag, obj(R"({"a": 2, "b": 3})"));
    QCOMPARE(test::compact(map), expected);

    QVariantMap vmap{{QStringLiteral("a"), 1}};
    addAllIf(vmap, flag, QVariantMap{{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}});
    // Converted to a JSON object so that both overloads can be compared with one expected text.
    QCOMPARE(test::compact(QJsonObject::fromVariantMap(vmap)), expected);
}

void TestRequestRecords::financingOrder()
{
    FinancingOrder o;
    o.productCode = QStringLiteral("P");
    CurrencyAmount a;
    a.amount = 1000;
    o.amount = a;
    o.sectorCode = QStringLiteral("S");
    o.activityId = 4;
    const QJsonObject w = o.toJson();
    // Four fields are set, yet nine keys are written, payment_reason among them as null.
    QCOMPARE(w.size(), 9);
    QVERIFY(w.value(QLatin1String("payment_reason")).isNull());
    QVERIFY(w.contains(QLatin1String("amount")));

    // Reading accepts the spelling secotr_name, but writing uses sector_name. The branch id and
    // the status arrive as numbers and are kept as text.
    const FinancingOrder read = FinancingOrder::fromJson(obj(R"({"secotr_name": "Trade", "closest_branch_id": 12, "status": 3})"));
    QCOMPARE(read.toJson().value(QLatin1String("sector_name")).toString(), QStringLiteral("Trade"));
    QVERIFY(!read.toJson().contains(QLatin1String("secotr_name")));
    QCOMPARE(*read.closestBranchId, QStringLiteral("12"));
    QCOMPARE(*read.status, QStringLiteral("3"));
}

void TestRequestRecords::financingCatalog()
{
    // sectors is null and customer is a text instead of an object. Both are read as unset, but the
    // writer treats them differently: customer comes out as null and sectors is left out.
    const FinancingCatalog c = FinancingCatalog::fromJsonText(R"({"activities": [{"activity_id": 1, "activity_name": "Farm"}],
        "sectors": null, "products": [{"product_code": "P1", "currencies": [{"currency_code": "YER", "maximum_amount": 500000}]}],
        "customer": "none"})");
    QCOMPARE(*c.activities->at(0).activityName, QStringLiteral("Farm"));
    QVERIFY(!c.sectors);
    QCOMPARE(*c.products->at(0).currencies->at(0).maximumAmount, 500000);
    QVERIFY(!c.customer);
    const QJsonObject w = c.toJson();
    QVERIFY(w.value(QLatin1String("customer")).isNull());
    QVERIFY(!w.contains(QLatin1String("sectors")));
    // The currency was given two keys and is written with seven.
    QCOMPARE(w.value(QLatin1String("products")).toArray().first().toObject().value(QLatin1String("currencies"))
                 .toArray().first().toObject().size(), 7);
    // Text that is not JSON gives a record without lists instead of an error.
    QVERIFY(!FinancingCatalog::fromJsonText("oops").activities);
}

void TestRequestRecords::enumerations_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("count"); // -1 unset
    // Two representations are given, with two values and one. The expected count of 2 shows that
    // the second is ignored and not appended, which would make 3.
    QTest::newRow("first representation only")
        << R"({"status": {"message": {"code": "0"}}, "enumRepresentations": [{"data": [{"code": "M"}, {"code": "W"}]}, {"data": [{"code": "X"}]}]})"
        << 2;
    QTest::newRow("empty list") << R"({"enumRepresentations": []})" << -1;
    QTest::newRow("absent") << R"({})" << -1;
    // Here a representation exists but has no data: the result is an empty list, count 0, while an
    // empty or missing outer list leaves values unset, shown as -1.
    QTest::newRow("first without data") << R"({"enumRepresentations": [{}]})" << 0;
}

void TestRequestRecords::enumerations()
{
    QFETCH(QString, json);
    QFETCH(int, count);
    const EnumRepresentationsResponse r = EnumRepresentationsResponse::fromJson(obj(json));
    QCOMPARE(r.values ? int(r.values->size()) : -1, count);
    QVERIFY(!r.messages && !r.accounts);
    // Only the first row expects two values, and it alone has a status with code "0", so success
    // and the written form are checked just there.
    if (count == 2) {
        QVERIFY(r.isSuccess());
        QCOMPARE(r.values->at(1).toJson().size(), 5);
    }
}

void TestRequestRecords::linkages()
{
    const auto list = PurposeLinkage::listFromJson(QJsonDocument::fromJson(
        R"([{"taskCode": "INTERNALFT", "purposeList": [{"code": "01", "description": "Family"}]}, {"taskCode": "X"}])").array());
    QCOMPARE(list->size(), 2);
    QCOMPARE(*list->at(0).purposeList->at(0).description, QStringLiteral("Family"));
    // The second entry has no purposes, so purposeList is left out, while the missing
    // taskDescription still gets its key.
    QCOMPARE(list->at(1).toJson().keys(), (QStringList{QStringLiteral("taskCode"), QStringLiteral("taskDescription")}));
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestRequestRecords)
#include "tst_request_records.moc"
