/*
 * Checks payees, payee groups, gifts, gift requests, sharing, receipts and biller registrations as
 * they are read from JSON and written back. The table-driven slots use "-" for a value that is
 * absent, which keeps it distinct from one that is present but empty. Several cases show that
 * reading and writing are not mirror images: some values are replaced by defaults or derived from
 * other fields, and some that were read are not written.
 */
#include "gift.h"
#include "payee.h"
#include "receipt.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestPayeeGift : public QObject {
    Q_OBJECT

private slots:
    void payeeReading_data();
    void payeeReading();
    void nestedPayee();
    void payeeWriting_data();
    void payeeWriting();
    void groups();
    void occasions_data();
    void occasions();
    void sharingType_data();
    void sharingType();
    void giftWriter();
    void giftRequestWriter();
    void receipts_data();
    void receipts();
    void billers();
};

void TestPayeeGift::payeeReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("accountName");
    QTest::addColumn<QString>("displayValue");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("shared");

    // Without an account name the display value falls back to the nickname, the status to ACT and
    // sharing to false.
    QTest::newRow("defaults") << R"({"id": 5, "accountNumber": "123", "nickName": "Mo"})" << "-" << "Mo" << "ACT" << false;
    QTest::newRow("name cut at hash") << R"({"accountName": "Ali Saleh#00123", "status": "INA", "isShared": true})"
                                      << "Ali Saleh" << "Ali Saleh" << "INA" << true;
    QTest::newRow("decoded before cutting") << R"({"accountName": "A &amp; B#7"})" << "A & B" << "A & B" << "ACT" << false;
    // A name that is empty after the cut still counts as present, so the display value is empty
    // too and does not fall back to the nickname N.
    QTest::newRow("leading hash gives empty name") << R"({"accountName": "#123", "nickName": "N"})" << "" << ""
                                                   << "ACT" << false;
    // Proves that decoding precedes the cut: &#35; becomes a hash, X#Y is cut to X. Cutting first
    // would stop at the hash inside the reference and leave "X&".
    QTest::newRow("hash as reference") << R"({"accountName": "X&#35;Y"})" << "X" << "X" << "ACT" << false;
}

void TestPayeeGift::payeeReading()
{
    QFETCH(QString, json);
    QFETCH(QString, accountName);
    QFETCH(QString, displayValue);
    QFETCH(QString, status);
    QFETCH(bool, shared);
    const Payee p = Payee::fromJson(obj(json));
    QCOMPARE(p.accountName.value_or(QStringLiteral("-")), accountName);
    QCOMPARE(p.account->displayValue.value_or(QStringLiteral("-")), displayValue);
    QCOMPARE(p.status, status);
    QCOMPARE(p.isShared, shared);
    // The account built for display carries the account number as its value; in rows without a
    // number both are absent.
    QCOMPARE(p.account->value, p.accountNumber);
}

void TestPayeeGift::nestedPayee()
{
    const Payee p = Payee::fromJson(obj(R"({"id": 77, "nickName": "outer", "status": "OUT", "payeeType": "INTERNAL",
        "indiaDomesticPayee": {"nickName": "inner", "payeeType": "INDIADOMESTIC", "groupId": "g1",
          "creationDate": "2024-01-01", "accountNumber": "998", "bankDetails": {"code": "CB01"}}})"));
    QCOMPARE(*p.id, QStringLiteral("77"));
    QCOMPARE(*p.nickName, QStringLiteral("inner"));
    // The nested object replaces the outer one except for the id. Having no status of its own, it
    // gets the default ACT, not the outer OUT.
    QCOMPARE(p.status, QStringLiteral("ACT"));
    QCOMPARE(*p.payeeType, QStringLiteral("INDIADOMESTIC"));
    QCOMPARE(*p.groupId, QStringLiteral("g1"));
    QCOMPARE(*p.bankCode, QStringLiteral("CB01"));
    // No display account is built for a nested payee, even though it has an account number.
    QVERIFY(!p.account);
    QCOMPARE(Payee::typePathNames().value(*p.payeeType), QStringLiteral("domestic"));
}

void TestPayeeGift::payeeWriting_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");

    // INDIADOMESTIC is split on writing into the type DOMESTIC and the domestic type INDIA, with
    // the details nested again. The transfer mode X that was read gives way to ACC, the missing
    // network becomes NEFT, and the missing name and bank code are written as null.
    QTest::newRow("network payee")
        << R"({"id": "1", "indiaDomesticPayee": {"payeeType": "INDIADOMESTIC", "accountNumber": "9", "transferMode": "X"}})"
        << R"({"domesticPayeeType":"INDIA","id":"1","indiaDomesticPayee":{"accountName":null,"accountNumber":"9","bankDetails":{"code":null},"isShared":false,"network":"NEFT","transferMode":"ACC"},"payeeType":"DOMESTIC","status":"ACT"})";
    // isShared is written as true although false was read, and the account number 777 takes the
    // place of the old transfer value. The number itself gets no key of its own.
    QTest::newRow("peer to peer always shared")
        << R"({"payeeType": "PEERTOPEER", "accountNumber": "777", "transferValue": "old", "isShared": false, "transferMode": "MOB"})"
        << R"({"isShared":true,"payeeType":"PEERTOPEER","status":"ACT","transferMode":"MOB","transferValue":"777"})";
    // With no account number to copy, the transfer value that was read is kept.
    QTest::newRow("peer to peer without number")
        << R"({"payeeType": "PEERTOPEER", "transferValue": "old"})"
        << R"({"isShared":true,"payeeType":"PEERTOPEER","status":"ACT","transferValue":"old"})";
    QTest::newRow("internal")
        << R"({"payeeType": "INTERNAL", "accountName": "A", "accountNumber": "1", "nickName": "n"})"
        << R"({"accountName":"A","accountNumber":"1","isShared":false,"nickName":"n","payeeType":"INTERNAL","status":"ACT"})";
    // Without a type the fields are written flat, payeeType is left out, and the network stays as
    // it was read.
    QTest::newRow("no type")
        << R"({"accountNumber": "1", "network": "RTGS"})"
        << R"({"accountNumber":"1","isShared":false,"network":"RTGS","status":"ACT"})";
}

void TestPayeeGift::payeeWriting()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(test::compact(Payee::fromJson(obj(json)).toJson()), expected);
}

void TestPayeeGift::groups()
{
    const PayeeGroup g = PayeeGroup::fromJson(obj(R"({"groupId": 3, "name": "Family &amp; friends",
        "listPayees": [{"id": "a"}, "skip", {"id": "b"}]})"));
    QCOMPARE(*g.groupId, QStringLiteral("3"));
    QCOMPARE(*g.name, QStringLiteral("Family & friends"));
    // The text element in the list is skipped, not read as an empty payee, so b sits at index 1.
    QCOMPARE(g.listPayees->size(), 2);
    QCOMPARE(*g.listPayees->at(1).id, QStringLiteral("b"));
    // The page size was not in the input; 20 is the default.
    QCOMPARE(g.pageSize, 20);
    QVERIFY(!g.isSuggested);

    PayeeGroup empty;
    empty.groupId = QStringLiteral("9");
    // A missing name is written as null, while the missing payee list and the default page size
    // are left out.
    QCOMPARE(test::compact(empty.toJson()), QStringLiteral(R"({"groupId":"9","name":null})"));
}

void TestPayeeGift::occasions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("request");

    QTest::newRow("exact name") << R"("eidAlfitr")" << "eidAlfitr" << "eidAlfitr" << "eidAlfitr";
    // The three readers differ in strictness. GiftDetails ignores letter case, Gift needs the
    // exact name and otherwise has no type, and GiftRequest turns a name it does not match into
    // other.
    QTest::newRow("capital letters") << R"("EIDALFITR")" << "eidAlfitr" << "-" << "other";
    QTest::newRow("unknown name") << R"("birthday")" << "-" << "-" << "other";
    // The empty cell makes occasions() build an object without the type key. Like null in the next
    // row, this gives no value in any reader, not even other.
    QTest::newRow("absent") << "" << "-" << "-" << "-";
    QTest::newRow("null") << "null" << "-" << "-" << "-";
}

void TestPayeeGift::occasions()
{
    QFETCH(QString, type);
    QFETCH(QString, details);
    QFETCH(QString, gift);
    QFETCH(QString, request);
    // The column holds raw JSON, quotes included, so that a row can also supply a bare null.
    const QJsonObject o = obj(type.isEmpty() ? QStringLiteral("{}") : QStringLiteral(R"({"type": %1})").arg(type));
    const auto name = [](const std::optional<GiftType> &t) { return t ? giftTypeName(*t) : QStringLiteral("-"); };
    QCOMPARE(name(GiftDetails::fromJson(o).type), details);
    QCOMPARE(name(Gift::fromJson(o).type), gift);
    QCOMPARE(name(GiftRequest::fromJson(o).type), request);
}

void TestPayeeGift::sharingType_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("giftRequest") << R"({"sharingType": "giftRequest"})" << "giftRequest";
    // An unknown name becomes the real value none, which is not the same as null or a missing key:
    // those leave the optional empty.
    QTest::newRow("unknown gives none") << R"({"sharingType": "Gift"})" << "none";
    QTest::newRow("null gives no value") << R"({"sharingType": null})" << "-";
    QTest::newRow("absent") << "{}" << "-";
}

void TestPayeeGift::sharingType()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const auto t = Sharing::fromJson(obj(body)).sharingType;
    QCOMPARE(t ? sharingTypeName(*t) : QStringLiteral("-"), expected);
}

void TestPayeeGift::giftWriter()
{
    const QJsonObject empty = Gift().toJson();
    // An empty gift writes its six keys with null values instead of leaving them out.
    QCOMPARE(empty.size(), 6);
    for (const QJsonValue &v : empty)
        QVERIFY(v.isNull());

    // The input uses snake case names, while the writer below produces camel case ones.
    const Gift g = Gift::fromJson(obj(R"({"at_date": "2024-03-05", "debit_account_id": {"value": "1"},
        "payees": [{"id": 1}], "transactions": [{"id": "2", "external_reference_id": "x"}]})"));
    QCOMPARE(g.atDate->time(), QTime(0, 0));
    const QJsonObject w = g.toJson();
    // The date had no time, so it is read as midnight and written with hours and minutes.
    QCOMPARE(w.value(QLatin1String("atDate")).toString(), QStringLiteral("2024-03-05 00:00"));
    QCOMPARE(w.value(QLatin1String("debitAccountId")).toObject().value(QLatin1String("value")).toString(),
             QStringLiteral("1"));
    // Payees are read but not written back.
    QVERIFY(!w.contains(QLatin1String("payees")));
    const QJsonObject detail = w.value(QLatin1String("transactions")).toArray().first().toObject();
    // The id was the text "2" and must leave as a number: toInteger would return its default 0 for
    // text.
    QCOMPARE(detail.value(QLatin1String("id")).toInteger(), 2);
    QVERIFY(!detail.contains(QLatin1String("external_reference_id")));
    // The detail writes eleven keys although the input gave just two.
    QCOMPARE(detail.size(), 11);
}

void TestPayeeGift::giftRequestWriter()
{
    const GiftRequest r = GiftRequest::fromJson(obj(R"({"sender": {"value": "P9"}, "amount": {"amount": 5},
        "date": "2024-03-05T10:00:00", "gift": {"id": "g"}})"));
    const QJsonObject w = r.toJson();
    QCOMPARE(w.size(), 13);
    // An absent display value leaves no key here, unlike the message id in a mailbox batch part,
    // where it is null.
    QCOMPARE(test::compact(w.value(QLatin1String("sender")).toObject()), QStringLiteral(R"({"value":"P9"})"));
    // The input has no creation time of its own; the writer gives createdAt the same value as
    // date.
    QCOMPARE(w.value(QLatin1String("createdAt")), w.value(QLatin1String("date")));
    QCOMPARE(w.value(QLatin1String("gift")).toObject().value(QLatin1String("id")).toString(), QStringLiteral("g"));
    // isNull is false for a key that does not exist, so this also proves that sharing is written.
    QVERIFY(w.value(QLatin1String("sharing")).isNull());
}

void TestPayeeGift::receipts_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("beneficiary");
    QTest::addColumn<QString>("sender");

    QTest::newRow("statement wins") << R"({"statement": "S", "title": "T"})" << "S" << "-" << "-";
    // Name and number are joined with two spaces. Without a name, as in the next row, a single
    // leading space remains before the bracket.
    QTest::newRow("name and number") << R"({"receiverNumber": "777", "receiverName": "Ali"})" << "-" << "Ali  (777)" << "-";
    QTest::newRow("number only") << R"({"receiverNumber": 777})" << "-" << " (777)" << "-";
    // A beneficiary that is given outright is not rebuilt from the receiver number.
    QTest::newRow("beneficiary kept") << R"({"receiverNumber": "1", "beneficiary": "B"})" << "-" << "B" << "-";
    // The sender text becomes the display name of the debit account and goes ahead of the account
    // in details, which the next row uses when there is no sender.
    QTest::newRow("sender text") << R"({"sender": "My account", "details": {"debitAccountId": {"value": "9"}}})"
                                 << "-" << "-" << "My account";
    QTest::newRow("sender from details") << R"({"details": {"debitAccountId": {"displayValue": "D", "value": "9"}}})"
                                         << "-" << "-" << "D";
}

void TestPayeeGift::receipts()
{
    QFETCH(QString, json);
    QFETCH(QString, title);
    QFETCH(QString, beneficiary);
    QFETCH(QString, sender);
    const Receipt r = Receipt::fromJson(obj(json));
    QCOMPARE(r.title.value_or(QStringLiteral("-")), title);
    QCOMPARE(r.beneficiary.value_or(QStringLiteral("-")), beneficiary);
    QCOMPARE(r.debitAccountId ? r.debitAccountId->displayValue.value_or(QStringLiteral("-")) : QStringLiteral("-"), sender);
    // The statement is read into title, so it must not come back as a key of its own.
    QVERIFY(!r.toJson().contains(QLatin1String("statement")));
}

void TestPayeeGift::billers()
{
    // Inner lists are joined into one in order, 2 + 1 = 3 entries, and the element that is no list
    // is ignored.
    const auto list = BillerRegistration::listFromNestedJson(QJsonDocument::fromJson(R"([
        [{"nickName": "Power &amp; light"}, {"nickName": "Water"}], [{"nickName": 42}], "junk"])").array());
    QCOMPARE(list->size(), 3);
    QCOMPARE(*list->at(0).nickName, QStringLiteral("Power & light"));
    QCOMPARE(*list->at(2).nickName, QStringLiteral("42"));
    // Six keys are written although Water was read with a nickname alone.
    QCOMPARE(list->at(1).toJson().size(), 6);
    const Receipt noDetails = Receipt::fromJson(obj(R"({"id": "r"})"));
    // A receipt without details leaves these four absent instead of filling them with empty
    // values.
    QVERIFY(!noDetails.amount && !noDetails.fee && !noDetails.referenceId && !noDetails.remarks);
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestPayeeGift)
#include "tst_payee_gift.moc"
