/*
 * Checks the oil payment records: regions with names in two languages, payment orders, and the
 * catalog that holds types and regions. JSON text is read into a record, then either single fields
 * are compared or the record is written back and its keys inspected. Much of it concerns what
 * happens to absent or mistyped values, because some are left out on writing while others must
 * appear as null or as an empty list.
 */
#include "model_test_helpers.h"
#include "oil_records.h"

#include <QJsonArray>
#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

class TestOilRecords : public QObject {
    Q_OBJECT

private slots:
    void regionNames_data();
    void regionNames();
    void newRegion();
    void orderReader_data();
    void orderReader();
    void orderWriter();
    void catalog();
};

void TestOilRecords::regionNames_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");

    QTest::newRow("english") << R"({"name":{"ar":"صنعاء","en":"Sanaa"}})" << "en" << "Sanaa";
    QTest::newRow("arabic") << R"({"name":{"ar":"صنعاء","en":"Sanaa"}})" << "ar" << "صنعاء";
    // A language other than the two stored ones falls back to the English name.
    QTest::newRow("unsupported language is english") << R"({"name":{"ar":"a","en":"e"}})" << "fr" << "e";
    QTest::newRow("no name") << R"({"id":3})" << "en" << "";
    // A number is not turned into text here, unlike the order id below; the name simply reads as
    // empty.
    QTest::newRow("name not text") << R"({"name":{"en":5}})" << "en" << "";
}

void TestOilRecords::regionNames()
{
    QFETCH(QString, json);
    QFETCH(QString, language);
    QFETCH(QString, name);
    QCOMPARE(OilRegion::fromJson(obj(json)).localizedName(language), name);
}

void TestOilRecords::newRegion()
{
    // A new region carries both names as null; one read without "name" has none.
    QCOMPARE(compact(OilRegion().toJson()), QStringLiteral(R"({"name":{"ar":null,"en":null}})"));
    const OilRegion read = OilRegion::fromJson(obj(R"({"id":4,"accountId":123})"));
    QVERIFY(!read.name);
    // accountId arrives as a number and leaves as text, while id stays a number. The absent name
    // leaves no key, in contrast to the nulls of a new region.
    QCOMPARE(compact(read.toJson()), QStringLiteral(R"({"accountId":"123","id":4})"));
}

void TestOilRecords::orderReader_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("status"); // -1: absent
    QTest::addColumn<QString>("date");

    // Both conversions in one row: the numeric id becomes text and the text status becomes the
    // number 2.
    QTest::newRow("numeric id, text status") << R"({"id":17,"status":"2","date":"2024-02-01 08:00:00"})" << "17" << 2
                                             << "2024-02-01 08:00";
    // Text that is no number leaves the status absent instead of turning it into 0, which could
    // pass for a real status.
    QTest::newRow("status not a number") << R"({"id":"A","status":"paid"})" << "A" << -1 << "";
    // A date without a time is read as midnight.
    QTest::newRow("no status") << R"({"id":"B","date":"2024-02-01"})" << "B" << -1 << "2024-02-01 00:00";
    QTest::newRow("iso date") << R"({"id":"C","date":"2026-12-15T14:05:00"})" << "C" << -1 << "2026-12-15 14:05";
    QTest::newRow("bad date") << R"({"date":"yesterday"})" << "" << -1 << "";
}

void TestOilRecords::orderReader()
{
    QFETCH(QString, json);
    QFETCH(QString, id);
    QFETCH(int, status);
    QFETCH(QString, date);
    const OilPaymentOrder o = OilPaymentOrder::fromJson(obj(json));
    QCOMPARE(o.id.value_or(QString()), id);
    // Maps an absent status to the -1 used in the table, so one int column covers both cases.
    QCOMPARE(o.status ? int(*o.status) : -1, status);
    QCOMPARE(o.date ? o.date->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), date);
}

void TestOilRecords::orderWriter()
{
    OilPaymentOrder o = OilPaymentOrder::fromJson(obj(R"({"id":"1","amount":{"amount":10,"currency":"YER"}})"));
    const QJsonObject w = o.toJson();
    // An absent region is written as an explicit null, whereas an absent fee or customerAccountId
    // leaves no key at all.
    QVERIFY(w.value(QLatin1String("region")).isNull());
    QVERIFY(w.contains(QLatin1String("region")));
    QVERIFY(!w.contains(QLatin1String("fee")));
    QVERIFY(!w.contains(QLatin1String("customerAccountId")));
    QVERIFY(w.contains(QLatin1String("amount")));
    // Apart from id, none of these was in the input, yet each key must be written. Passing the key
    // as the message names the missing one on failure.
    for (const char *key : {"id", "externalReferenceId", "status", "remarks", "type", "date"})
        QVERIFY2(w.contains(QLatin1String(key)), key);

    QCOMPARE(OilPaymentOrder::listFromReply(obj(R"({"transactions":[{"id":"1"},{"id":"2"}]})")).size(), 2);
    // A reply without a transactions list, such as an error reply, gives an empty list.
    QVERIFY(OilPaymentOrder::listFromReply(obj(R"({"status":404})")).isEmpty());
}

void TestOilRecords::catalog()
{
    const OilPaymentCatalog c = OilPaymentCatalog::fromJson(
        obj(R"({"types":[{"id":1,"name":"Diesel"}],"regions":[{"id":2,"name":{"en":"North"}}]})"));
    QCOMPARE(c.types.size(), 1);
    QCOMPARE(c.types.first().id, std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(c.regions.first().localizedName(QStringLiteral("en")), QStringLiteral("North"));
    // Lists are required: anything else reads as none.
    const OilPaymentCatalog bad = OilPaymentCatalog::fromJson(obj(R"({"types":{"id":1},"regions":"x"})"));
    QVERIFY(bad.types.isEmpty());
    // Even a catalog that read nothing writes both keys, as empty arrays.
    QCOMPARE(compact(bad.toJson()), QStringLiteral(R"({"regions":[],"types":[]})"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestOilRecords)
#include "tst_oil_records.moc"
