// The Orvo network's records: their typed readers and writers, the reply
// decoder and the field-list protocol.

#include "orvo_records.h"
#include "payment_responses.h"
#include "remittance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;

namespace {

// Feeds small JSON literals to the record readers, the writers and the sender and receiver
// builders, then compares what comes out key by key. Two helpers keep the cases short: one parses
// text into an object, with an empty object for text that holds none, and the other makes a field.
// The table-driven tests take their rows from the slot of the same name ending in _data. The tests
// share no state, so each can run alone.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Sets only the code and the value; the other members of Field keep their defaults. Passing
// nullopt makes a field that is listed without a value, which is a different case from one missing
// from the list.
Field field(const QString &code, const std::optional<QString> &value)
{
    Field f;
    f.code = code;
    f.value = value;
    return f;
}

} // namespace

class TestOrvoRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A value of the wrong type fails the whole read; absent and null keys
    // read as empty.
    void typedReads()
    {
        // One literal holds a number, a text and a null. The null must not fail the read: the
        // quote exists and only its fee is empty.
        const auto quote = OrvoPayinQuote::fromJson(obj(R"({"payin_Amount": 10000, "payin_Currency": "YER", "fee_Amount": null})"));
        QVERIFY(quote);
        QCOMPARE(*quote->payin_Amount, 10000.0);
        QVERIFY(!quote->fee_Amount);
        // A quoted number is not converted in this record: the text "10000" where a number belongs
        // gives no quote at all.
        QVERIFY(!OrvoPayinQuote::fromJson(obj(R"({"payin_Amount": "10000"})")));
        // The same rule the other way round: the rate is read as text, so the bare number 1.5 is
        // refused.
        QVERIFY(!OrvoSettlementInfo::fromJson(obj(R"({"settlement_Rate": 1.5})")));
        QVERIFY(!Field::fromJson(obj(R"({"field_Code": 7})")));
        // The wrong type sits one level down, in an item, and still fails the whole list instead
        // of giving a shorter one.
        QVERIFY(!OrvoCurrencyList::fromJson(obj(R"({"currencies": [{"code": 1}]})")));
        const auto list = OrvoCurrencyList::fromJson(obj(R"({"result_Code": 0, "count": 2,
            "currencies": [{"code": "USD", "name": "Dollar"}, {"code": "SAR", "name": "Riyal"}], "version": 3})"));
        QVERIFY(list);
        QCOMPARE(list->currencies->size(), 2);
        QCOMPARE(list->currencies->at(1).code.value_or(QString()), QString("SAR"));
    }

    // Writers: every key, the field lists only when they exist.
    void writers()
    {
        // Nothing is set, yet 11 keys come out. The tax type shows how an unset one is written: as
        // null, not dropped.
        QCOMPARE(OrvoPayinQuote().toJson().size(), 11);
        QVERIFY(OrvoPayinQuote().toJson().value("tax_Type").isNull());
        QCOMPARE(OrvoSettlementInfo().toJson().size(), 8);
        // QJsonObject returns its keys sorted, so the expected lists are alphabetical and don't
        // depend on the order in which a writer inserts them.
        QCOMPARE(QStringList(Field().toJson().keys()),
                 (QStringList{"field_Code", "field_Enabled", "field_Required", "field_Value"}));
        const QJsonObject versions = OrvoFieldVersions().toJson();
        QCOMPARE(QStringList(versions.keys()), (QStringList{"payinVersion", "receiverVersion", "senderVersion"}));
        OrvoFieldVersions withLists;
        // One list is set and the other is not, which shows that each is written or left out on
        // its own.
        withLists.receiverFields = QList<Field>{field("Receiver_Mobile", QString("777"))};
        QVERIFY(withLists.toJson().value("receiver_Fields").isArray());
        QVERIFY(!withLists.toJson().contains("sender_Fields"));
        OrvoQuoteRequest request;
        // Two of the eight texts are set; the other keys must come out all the same.
        request.payinAmt = "10000";
        request.countryCode = "402";
        QCOMPARE(QStringList(request.toJson().keys()),
                 (QStringList{"amountType", "countryCode", "payinAmt", "payinCurrency", "payoutAmt", "payoutCurrency",
                              "productCode", "refNo"}));
        // Not assigned above, so this text is the request's default.
        QCOMPARE(request.toJson().value("productCode").toString(), QString("ACB_2_CASH"));
        OrvoCurrencyList list;
        QVERIFY(!list.toJson().contains("currencies"));
    }

    // The field lists keep their order.
    void fieldVersionsKeepOrder()
    {
        const auto versions = OrvoFieldVersions::fromJson(obj(R"({"receiver_Fields": [
            {"field_Code": "Receiver_Type"}, {"field_Code": "Receiver_First_Name"}, {"field_Code": "Receiver_Mobile"}],
            "receiverVersion": 4})"));
        QVERIFY(versions);
        // An absent list stays an empty optional, so a caller has to test it before dereferencing.
        QVERIFY(!versions->senderFields);
        QStringList codes;
        for (const Field &f : *versions->receiverFields)
            codes.append(*f.code);
        QCOMPARE(codes, (QStringList{"Receiver_Type", "Receiver_First_Name", "Receiver_Mobile"}));
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Tells whether the decoder should answer with its own "Unknown error" object instead of
        // the parsed one.
        QTest::addColumn<bool>("unknown");
        QTest::newRow("object") << QByteArray(R"({"result_Code": 0})") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << true;
        // This is valid JSON but not an object, so it ends in the same error as text that can't be
        // parsed.
        QTest::newRow("a list") << QByteArray("[1]") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void decodes()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, unknown);
        const QJsonObject map = decodeJsonOrError(text);
        // Compares two booleans. In the "object" row there is no messages key, so toArray() gives
        // an empty array, the inner comparison is false, and that matches the row's false.
        QCOMPARE(map.value("messages").toArray() == QJsonArray{"Unknown error"}, unknown);
        if (unknown) {
            // The error object must also pass through the reply reader, where it gives a reply
            // without a status.
            const OrvoServiceResponse reply = OrvoServiceResponse::fromJson(map);
            QVERIFY(!reply.status);
        }
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("server date") << "2030-05-31" << "31/05/2030";
        QTest::newRow("already slashed") << "31/05/2030" << "31/05/2030";
        // Only a bare date is turned round; with a time behind it the text passes unchanged.
        QTest::newRow("a date and time") << "2030-05-31T10:00:00" << "2030-05-31T10:00:00";
        QTest::newRow("empty") << "" << "";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(orvoDateText(text), sent);
    }

    // Sender: the listed details under their keys, the account, the three
    // fixed empty texts, the two dates rewritten; an absent date stays null.
    void senderInfo()
    {
        // Field codes start with a capital and the written keys do not: Sender_Name becomes
        // sender_Name. The phone is listed without a value and the birth date is not listed, so
        // both ways of lacking a value are covered.
        const QJsonObject info = orvoSenderInfo({field("Sender_Name", QString("Salem &amp; Sons")),
                                                 field("Sender_Id_Expiry_Date", QString("2030-05-31")),
                                                 field("Sender_Id_Issue_Date", QString("2020-01-01")),
                                                 field("Sender_Phone", std::nullopt)},
                                                "4020012345YERCUCI001");
        QCOMPARE(info.value("sender_Name").toString(), QString("Salem & Sons"));
        QCOMPARE(info.value("sender_Id_Expiry_Date").toString(), QString("31/05/2030"));
        // The listed 2020-01-01 is not sent, because the issue date is one of the fixed empty
        // texts.
        QCOMPARE(info.value("sender_Id_Issue_Date").toString(), QString());
        QVERIFY(info.value("sender_Id_Birth_Date").isNull());
        QVERIFY(info.value("sender_Phone").isNull());
        QCOMPARE(info.value("sender_Account_No").toString(), QString("4020012345YERCUCI001"));
        QCOMPARE(info.value("sender_Country_Code").toString(), QString());
        QCOMPARE(info.value("sender_Id_Issue_Place").toString(), QString());
    }

    // Receiver: an individual whose full name is the four parts, a missing
    // one empty, over any listed full name.
    void receiverInfo()
    {
        // The type X and the full name are there to be replaced, and the third name part is left
        // out.
        const QJsonObject info = orvoReceiverInfo({field("Receiver_Type", QString("X")), field("Receiver_First_Name", QString("Sara")),
                                                   field("Receiver_Second_Name", QString("Ali")),
                                                   field("Receiver_Surname", QString("Saleh")),
                                                   field("Receiver_Full_Name", QString("ignored")),
                                                   field("Receiver_Mobile", QString("777123456"))});
        QCOMPARE(info.value("receiver_Type").toString(), QString("I"));
        // Four parts are joined by single spaces, so the empty third one leaves two spaces between
        // Ali and Saleh.
        QCOMPARE(info.value("receiver_Full_Name").toString(), QString("Sara Ali  Saleh"));
        QCOMPARE(info.value("receiver_Mobile").toString(), QString("777123456"));
    }

    // Transfers: both spellings, the status by position, check_enabled.
    void transfers_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("checkEnabled");
        QTest::newRow("paid") << obj(R"({"check_status": "7", "check_enabled": 0})") << int(OrvoMoneyStatus::PAID) << qint64(0);
        // Position 12 lies past the known statuses and reads as NONE. The row has no
        // check_enabled, which then reads as 1.
        QTest::newRow("out of range") << obj(R"({"check_status": 12})") << int(OrvoMoneyStatus::NONE) << qint64(1);
        QTest::newRow("not a number") << obj(R"({"check_status": "abc"})") << int(OrvoMoneyStatus::NONE) << qint64(1);
        QTest::newRow("absent") << QJsonObject() << int(OrvoMoneyStatus::NONE) << qint64(1);
        // With the "paid" row this shows that both keys are accepted as a number or as text.
        QTest::newRow("canceled") << obj(R"({"check_status": 5, "check_enabled": "1"})") << int(OrvoMoneyStatus::CANCELED) << qint64(1);
    }
    void transfers()
    {
        QFETCH(QJsonObject, json);
        QFETCH(int, status);
        QFETCH(qint64, checkEnabled);
        const OrvoMoneyTransfer t = OrvoMoneyTransfer::fromJson(json);
        QCOMPARE(int(t.status), status);
        QCOMPARE(t.checkEnabled, checkEnabled);
    }

    void transferSpellings()
    {
        // Both spellings are present with different amounts, so the result shows which one wins:
        // payin_Data. The reference arrives under its other name and is written back only as
        // refNo.
        const OrvoMoneyTransfer t = OrvoMoneyTransfer::fromJson(obj(R"({"payin_Data": {"payin_Amount": "1"},
            "payin_data": {"payin_Amount": "2"}, "external_reference_id": "ORV-1"})"));
        QCOMPARE(t.payinData->payin_Amount.value_or(QString()), QString("1"));
        QCOMPARE(t.refNo.value_or(QString()), QString("ORV-1"));
        QCOMPARE(t.toJson().value("refNo").toString(), QString("ORV-1"));
        QVERIFY(!t.toJson().contains("external_reference_id"));
    }
};

#include "zivra_test_main.h"
// The tests handle only JSON values and text, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestOrvoRecords)
#include "tst_orvo_records.moc"
