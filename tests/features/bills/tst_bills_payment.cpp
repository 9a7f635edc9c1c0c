// The bill payment the details page hands to the flow: the remark built
// from the title and the note and cut to 80 characters, the server biller
// code with its region and sub-service, the dictionary sent as name-value
// pairs, and the purchase request's own JSON.
#include "service_payment.h"
#include "subscriber_inquiry.h"

#include "biller_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;

namespace {

using Table = QMap<QString, QString>;

// The same text is the key the form hands in and the name expected back in the payment's pair. It
// also decides the order in the dictionary test: a QVariantMap iterates by key, and "com." sorts
// before "fee", so this entry is pair 0.
const QString kDictionary = QStringLiteral("com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.currentAddress");

// Builds the input the payment cases start from: a biller, a subscriber number, 500 YER and the
// form's values under "byName". No title, note or translate function is set, so a case that needs
// one assigns it afterwards. Passing an empty number gives the case where nothing may be filled
// in.
ServicePaymentInput input(qint64 biller, const QVariantMap &byName, const QString &number = QStringLiteral("771234567"))
{
    ServicePaymentInput in;
    in.request.sc = billerById(biller);
    in.request.sno = number;
    in.request.amt = 500;
    in.request.cy = QStringLiteral("YER");
    // The form's values sit one level down, in "byName" inside extra; a value placed straight into
    // extra would not be where these cases expect the assembly to look. "byId" stays empty.
    in.request.extra = QVariantMap{{QStringLiteral("byId"), QVariantMap()}, {QStringLiteral("byName"), byName}};
    in.billDate = QStringLiteral("2026-12-16");
    in.unit = QString::fromLatin1(kConventionalUnit);
    return in;
}

} // namespace

// The payment cases each build an input, pass it to assembleServicePayment and read the returned
// ServicePayment. The last two cases skip the assembly and look at the JSON and the query of the
// requests themselves.
class TestBillsPayment : public QObject
{
    Q_OBJECT

private slots:
    // The built remark, which the review shows as the note, reads in the
    // customer's language alone, the biller's title too.
    void remarkFromTitleAndNote_data()
    {
        QTest::addColumn<Table>("table");
        QTest::addColumn<QString>("remark");
        // The expected text is exact down to the two spaces after the title's bracket. Title and
        // number stand in round brackets, the note in square ones, and the words around them come
        // from the table.
        QTest::newRow("en") << Table{{QStringLiteral("bill_remark_payment"), QStringLiteral("Payment")},
                                                     {QStringLiteral("bill_remark_subscriber"), QStringLiteral("for subscriber")},
                                                     {QStringLiteral("Yemen Mobile"), QStringLiteral("Yemen Mobile")}}
                            << QStringLiteral("Payment - (Yemen Mobile)  for subscriber - (771234567) [gift]");
        QTest::newRow("ar") << Table{{QStringLiteral("bill_remark_payment"), QStringLiteral("سداد")},
                                                     {QStringLiteral("bill_remark_subscriber"), QStringLiteral("للمشترك")},
                                                     {QStringLiteral("Yemen Mobile"), QStringLiteral("يمن موبايل")}}
                            << QStringLiteral("سداد - (يمن موبايل)  للمشترك - (771234567) [gift]");
    }
    void remarkFromTitleAndNote()
    {
        // The alias is needed here: QFETCH is a macro, and the comma in QMap<QString, QString>
        // would split its argument in two.
        QFETCH(Table, table);
        QFETCH(QString, remark);
        ServicePaymentInput in = input(42103, {});
        // A key missing from the table comes back unchanged. A further text looked up for the
        // remark would therefore show up as its raw key and break the comparison.
        in.translate = [table](const QString &key) { return table.value(key, key); };
        in.request.rem = QStringLiteral("gift");
        const ServicePayment p = assembleServicePayment(in);
        QCOMPARE(p.item.remarks.value_or(QString()), remark);
        // The form gave neither number, so both the bill number and the relationship number fall
        // back to the request's subscriber number.
        QCOMPARE(p.item.billNumber.value_or(QString()), QStringLiteral("771234567"));
        QCOMPARE(p.item.relationshipNumber.value_or(QString()), QStringLiteral("771234567"));
        QCOMPARE(p.item.amount->amount.value_or(0), 500.0);
        QCOMPARE(p.item.amount->currency, QStringLiteral("YER"));
        QCOMPARE(p.item.billDate.value_or(QString()), QStringLiteral("2026-12-16"));
        // No region was given either, and the code is the one the "north" row of billerCodes
        // expects.
        QCOMPARE(p.item.billerId.value_or(QString()), QStringLiteral("YEMENMOBILE"));
        QVERIFY(!p.subscriberType);
    }

    // The cut may fall anywhere, even inside the title. "bill_remark_payment - (" takes 23
    // characters, so with 70 letters T the text passes 80 before the title ends: 57 of them
    // remain, and the subscriber number and the note are lost altogether.
    void remarkCutTo80()
    {
        ServicePaymentInput in = input(42103, {});
        // A title set on the input takes the place of the biller's own, which the first case gets
        // when this field is left alone.
        in.title = QString(70, QLatin1Char('T'));
        in.request.rem = QString(40, QLatin1Char('n'));
        const ServicePayment p = assembleServicePayment(in);
        QCOMPARE(p.item.remarks->size(), 80);
        QVERIFY(p.item.remarks->startsWith(QStringLiteral("bill_remark_payment - (TTT")));
        // A remark the form gave is cut too, and nothing is added to it.
        const ServicePayment given = assembleServicePayment(input(42103, {{QStringLiteral("remarks"), QString(90, QLatin1Char('r'))}}));
        QCOMPARE(given.item.remarks.value_or(QString()), QString(80, QLatin1Char('r')));
    }

    // The request says 771234567 and 500 YER while the form says otherwise, and the form's values
    // must come through. The amount is a nested map, so the number and its currency are replaced
    // together: 20 USD, not 20 YER.
    void formValuesWin()
    {
        const QVariantMap byName = {
            {QStringLiteral("billNumber"), QStringLiteral("5444830123456789")},
            {QStringLiteral("relationshipNumber"), QStringLiteral("5444830123456789")},
            {QStringLiteral("amount"), QVariantMap{{QStringLiteral("amount"), 20}, {QStringLiteral("currency"), QStringLiteral("USD")}}},
            {QStringLiteral("subscriberType"), QStringLiteral("POSTPAID")},
        };
        const ServicePayment p = assembleServicePayment(input(80001, byName));
        QCOMPARE(p.item.billNumber.value_or(QString()), QStringLiteral("5444830123456789"));
        QCOMPARE(p.item.amount->amount.value_or(0), 20.0);
        QCOMPARE(p.item.amount->currency, QStringLiteral("USD"));
        QCOMPARE(p.subscriberType.value_or(QString()), QStringLiteral("POSTPAID"));
    }

    void billerCodes_data()
    {
        QTest::addColumn<qint64>("biller");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("code"); // "-": none
        // The casts matter: QTest checks a value's type against its column, and a plain 42103
        // would be an int in a qint64 column.
        QTest::newRow("north") << qint64(42103) << "north" << "" << "YEMENMOBILE";
        QTest::newRow("south") << qint64(42103) << "south" << "" << "YEMENMOBILE2";
        // The filter alone selects the code here, with no region given.
        QTest::newRow("sub-service") << qint64(80001) << "" << "1195" << "MUASALATCARD";
        QTest::newRow("games ignore the filter") << qint64(50001) << "" << "54" << "ENTERTAINMENT";
        // A biller and region without a code leave billerId unset, rather than falling back to the
        // biller's code for another region. The "-" stands for that.
        QTest::newRow("unknown combination") << qint64(42102) << "south" << "" << "-";
    }
    void billerCodes()
    {
        QFETCH(qint64, biller);
        QFETCH(QString, region);
        QFETCH(QString, filter);
        QFETCH(QString, code);
        QVariantMap byName;
        // An empty cell means that the form sent no region at all, which differs from sending an
        // empty one.
        if (!region.isEmpty())
            byName.insert(QStringLiteral("region"), region);
        ServicePaymentInput in = input(biller, byName);
        // The filter is a field of the input, not one of the form's values.
        in.routeFilter = filter;
        QCOMPARE(assembleServicePayment(in).item.billerId.value_or(QStringLiteral("-")), code);
    }

    // The dictionary becomes an array of one object, whose "nameValuePairDTOArray" holds one pair
    // per entry. Two entries go in, the address map and the fee, so the outer size is 1 and the
    // inner size 2.
    void dictionaryAsNameValuePairs()
    {
        const QVariantMap byName = {
            {QStringLiteral("region"), QStringLiteral("south")},
            {QStringLiteral("dictionary"),
             QVariantMap{{kDictionary, QVariantMap{{QStringLiteral("item"), QStringLiteral("62")}, {QStringLiteral("den"), QStringLiteral("A1")}}},
                         {QStringLiteral("fee"), 0}}},
        };
        const ServicePayment p = assembleServicePayment(input(42103, byName));
        QVERIFY(p.item.dictionaryArray);
        QCOMPARE(p.item.dictionaryArray->size(), 1);
        const QJsonArray pairs = p.item.dictionaryArray->first().toObject().value(QStringLiteral("nameValuePairDTOArray")).toArray();
        QCOMPARE(pairs.size(), 2);
        const QJsonObject address = pairs.at(0).toObject();
        QCOMPARE(address.value(QStringLiteral("name")).toString(), kDictionary);
        QCOMPARE(address.value(QStringLiteral("genericName")).toString(), kDictionary);
        // A map travels as JSON text; the south Yemen Mobile drops its "item".
        QCOMPARE(address.value(QStringLiteral("value")).toString(), QStringLiteral(R"({"den":"A1"})"));
        // The fee stays a JSON number. The default of -1 tells a real 0 from a missing value or a
        // text, which toInt() would otherwise also report as 0.
        QCOMPARE(pairs.at(1).toObject().value(QStringLiteral("value")).toInt(-1), 0);
        QVERIFY(!p.needsVirtualCardTerms);

        // insert replaces the value of an existing key, so this copy differs from the first input
        // in its region alone.
        QVariantMap north = byName;
        north.insert(QStringLiteral("region"), QStringLiteral("north"));
        const QJsonArray kept = assembleServicePayment(input(42103, north))
                                    .item.dictionaryArray->first().toObject().value(QStringLiteral("nameValuePairDTOArray")).toArray();
        // For the north the "item" is kept. The keys come out sorted, "den" before "item",
        // although the form listed them the other way round.
        QCOMPARE(kept.at(0).toObject().value(QStringLiteral("value")).toString(), QStringLiteral(R"({"den":"A1","item":"62"})"));
    }

    // Two conditions must hold together: one of the two virtual card billers, 80002 or 80003, and
    // the processing type "ISSUEANCE", spelled just so. The last two rows each break one of them.
    void virtualCardIssuanceAsksTerms_data()
    {
        QTest::addColumn<qint64>("biller");
        QTest::addColumn<QString>("processing");
        QTest::addColumn<bool>("terms");
        QTest::newRow("mastercard issuance") << qint64(80002) << "ISSUEANCE" << true;
        QTest::newRow("visa issuance") << qint64(80003) << "ISSUEANCE" << true;
        QTest::newRow("reload") << qint64(80002) << "RELOAD" << false;
        QTest::newRow("not a virtual card") << qint64(80001) << "ISSUEANCE" << false;
    }
    void virtualCardIssuanceAsksTerms()
    {
        QFETCH(qint64, biller);
        QFETCH(QString, processing);
        QFETCH(bool, terms);
        // The processing type is read from inside the dictionary, not from the form's values
        // beside it.
        const QVariantMap byName = {{QStringLiteral("dictionary"), QVariantMap{{QStringLiteral("processingType"), processing}}}};
        QCOMPARE(assembleServicePayment(input(biller, byName)).needsVirtualCardTerms, terms);
    }

    void withoutSubscriberNumberNothingIsFilledIn()
    {
        const ServicePayment p = assembleServicePayment(input(80002, {}, QString()));
        QVERIFY(!p.item.remarks);
        QVERIFY(!p.item.billNumber);
        // The request still carries 500 YER, yet without a number even that is not taken over.
        QVERIFY(!p.item.amount);
    }

    // A request with nothing but the user set must already list these eleven keys. "COST" and
    // "item" are not among them and appear once their fields have values.
    void purchaseRequestJson()
    {
        BundlePurchaseRequest request;
        request.usr = QStringLiteral("zivlaconv");
        QStringList keys = request.toJson().keys();
        // JSON object keys carry no meaning in their order, so both lists are sorted and compared
        // as sets.
        keys.sort();
        QStringList expected = {"AC", "SC", "AMT", "CY", "SNO", "MT", "REF", "SAC", "REM", "USR", "TKN"};
        expected.sort();
        QCOMPARE(keys, expected);
        // The key is sent with an explicit null. A missing key would read as undefined, for which
        // isNull() is false.
        QVERIFY(request.toJson().value(QStringLiteral("REF")).isNull());
        // Nothing above sets a biller: 42103 is the request's default.
        QCOMPARE(request.toJson().value(QStringLiteral("SC")).toInt(), 42103);
        request.cost = 500;
        request.item = 54;
        request.extra = QVariantMap{{QStringLiteral("byId"), QVariantMap()}};
        QVERIFY(request.toJson().contains(QStringLiteral("COST")));
        QCOMPARE(request.toJson().value(QStringLiteral("item")).toInt(), 54);
    }

    // An inquiry has two shapes: a JSON body with upper-case keys and a URL query with lower-case
    // ones. Both take the action code and the biller.
    void inquiryRequests()
    {
        SubscriberInquiryRequest request;
        request.ac = *actionCodeOf(4006);
        request.sc = billerById(42103);
        request.sno = QStringLiteral("771234567");
        request.usr = QStringLiteral("zivlaconv");
        const QJsonObject json = request.toJson();
        QCOMPARE(json.value(QStringLiteral("AC")).toInt(), 4006);
        // An unset "SAC" is left out here, whereas the purchase request lists the key from the
        // start.
        QVERIFY(!json.contains(QStringLiteral("SAC")));
        QCOMPARE(json.value(QStringLiteral("TKN")).toString(), QString());
        // The extra map's entries are added to the query beside "ac" and "sc".
        const QUrlQuery query = inquiryQuery(*actionCodeOf(4001), billerById(42108), {{QStringLiteral("sac"), QStringLiteral("12")}});
        QCOMPARE(query.queryItemValue(QStringLiteral("ac")), QStringLiteral("4001"));
        QCOMPARE(query.queryItemValue(QStringLiteral("sc")), QStringLiteral("42108"));
        QCOMPARE(query.queryItemValue(QStringLiteral("sac")), QStringLiteral("12"));
    }
};

#include "zivra_test_main.h"
// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included below it;
// without that include its meta-object would be missing at link time.
QTEST_GUILESS_MAIN(TestBillsPayment)
#include "tst_bills_payment.moc"
