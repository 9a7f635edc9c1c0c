/*
 * Checks how ApiResponse reads a reply envelope and writes it back: which spelling of a key wins,
 * which lists default to empty, and what happens to values of the wrong shape. Most bodies are
 * short JSON texts that obj() turns into the object given to fromJson(); the home reply and the
 * unreadable reply go through parse() as text. The app build number and the translator are shared
 * settings outside the envelope, so tests that need them set them first and cleanup() resets both
 * after each run.
 */
#include "api_response.h"
#include "model_environment.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestEnvelopePayload : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void firstSpellingWins_data();
    void firstSpellingWins();
    void absentKeys();
    void cardsKeepOrder();
    void homeReply();
    void transferDetailsTakesPayee_data();
    void transferDetailsTakesPayee();
    void currentDate_data();
    void currentDate();
    void textForms_data();
    void textForms();
    void wrongShapesStayAbsent();
    void batchResults();
    void writer();
};

void TestEnvelopePayload::cleanup()
{
    setModelAppBuildNumber(0);
    setModelTranslator({});
}

void TestEnvelopePayload::firstSpellingWins_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // QJsonObject keeps its keys sorted, so domesticPayee comes before peerToPeerPayee whatever
    // the order in the text. The winner therefore has to come from the reader's own preference,
    // not from the key met first.
    QTest::newRow("peerToPeerPayee over domesticPayee")
        << R"({"peerToPeerPayee": {"id": "p2p"}, "domesticPayee": {"id": "dom"}})" << "payee" << "p2p";
    QTest::newRow("domesticPayee alone") << R"({"domesticPayee": {"id": "dom"}})" << "payee" << "dom";
    QTest::newRow("giftRequest over giftRequestDetails")
        << R"({"giftRequest": {"rn": "a"}, "giftRequestDetails": {"rn": "b"}})" << "giftRequest" << "a";
    QTest::newRow("giftRequestDetails alone") << R"({"giftRequestDetails": {"rn": "b"}})" << "giftRequest" << "b";
    QTest::newRow("items over favorites")
        << R"({"items": [{"id": "i"}], "favorites": [{"id": "f"}]})" << "items" << "i";
    QTest::newRow("favorites alone") << R"({"favorites": [{"id": "f"}]})" << "items" << "f";
    QTest::newRow("data over mobileClientDTO")
        << R"({"data": {"k": "d"}, "mobileClientDTO": {"k": "m"}})" << "data" << "d";
}

void TestEnvelopePayload::firstSpellingWins()
{
    QFETCH(QString, body);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const ApiResponse r = ApiResponse::fromJson(obj(body));
    QString actual;
    // The field column picks the member to look at. The last branch takes every other name as
    // data, so a row for a new field needs a branch of its own.
    if (field == QLatin1String("payee"))
        actual = r.payee->id.value_or(QString());
    else if (field == QLatin1String("giftRequest"))
        actual = r.giftRequest->rn.value_or(QString());
    else if (field == QLatin1String("items"))
        actual = r.items->value(0).id.value_or(QString());
    else
        actual = r.data->value(QLatin1String("k")).toString();
    QCOMPARE(actual, expected);
}

void TestEnvelopePayload::absentKeys()
{
    // Only the status is present, so every check below is about a missing key. Code that uses an
    // envelope read from an object can loop over accounts or cards directly, but has to test
    // services or offers before using them.
    const ApiResponse r = ApiResponse::fromJson(obj(R"({"status": {"message": {"code": "0"}}})"));
    // These read as empty lists...
    QCOMPARE(r.accounts->size(), 0);
    QCOMPARE(r.addresses->size(), 0);
    QCOMPARE(r.partyBillerDetails->size(), 0);
    QCOMPARE(r.loginFlows->size(), 0);
    QCOMPARE(r.items->size(), 0);
    QCOMPARE(r.cards->size(), 0);
    // ...these stay absent.
    QVERIFY(!r.services);
    QVERIFY(!r.offers);
    QVERIFY(!r.news);
    QVERIFY(!r.exchangeRates);
    QVERIFY(!r.batchResults);
    QVERIFY(!r.list);
    QVERIFY(!r.appVersionNewUpdates);
    QVERIFY(!r.appVersionHistories);
    QVERIFY(!r.transferDetails);
    QVERIFY(!r.currentDate);

    // The envelope of an unreadable reply has no lists at all.
    const ApiResponse bad = ApiResponse::parse(QStringLiteral("<html>"));
    // The text is not JSON, so no object was read. The empty lists above come from reading an
    // object, not from the initial state of the members; after a failed parse even accounts must
    // be tested before it is dereferenced.
    QVERIFY(!bad.accounts);
    QVERIFY(!bad.cards);
    QVERIFY(!bad.items);
}

void TestEnvelopePayload::cardsKeepOrder()
{
    const ApiResponse r = ApiResponse::fromJson(obj(
        R"({"creditCards": [{"name": "credit"}], "virtualCards": [{"name": "virtual1"}, {"name": "virtual2"}]})"));
    // Two keys feed one list. The virtual cards come first in their own order and the credit cards
    // follow, although creditCards stands first in the body.
    QCOMPARE(r.cards->size(), 3);
    QCOMPARE(*r.cards->at(0).name, QStringLiteral("virtual1"));
    QCOMPARE(*r.cards->at(1).name, QStringLiteral("virtual2"));
    QCOMPARE(*r.cards->at(2).name, QStringLiteral("credit"));
}

void TestEnvelopePayload::homeReply()
{
    // Must be set before the parse, because the services list is already filtered by build when
    // parse() returns.
    setModelAppBuildNumber(200);
    const ApiResponse r = ApiResponse::parse(test::fixture(QStringLiteral("home_reply.json")));
    QVERIFY(r.isSuccess());
    QCOMPARE(*r.currentDate, QStringLiteral("2024-03-05"));
    QCOMPARE(r.accounts->size(), 2);
    const Account &first = r.accounts->at(0);
    QCOMPARE(*first.partyName, QStringLiteral("Ali & Sons"));
    QCOMPARE(first.availableServices->size(), 2);
    QCOMPARE(first.openCurrencies->size(), 2);
    QCOMPARE(first.openCurrencies->at(0).code, QStringLiteral("USD"));
    QCOMPARE(first.openCurrencies->at(1).code, QStringLiteral("YER"));
    // The second card is the credit one, so the order checked in cardsKeepOrder() also holds in a
    // full reply.
    QCOMPARE(r.cards->size(), 2);
    QCOMPARE(*r.cards->at(0).cardNumber, 5123);
    QCOMPARE(*r.cards->at(1).cardNumber, 4111);
    QCOMPARE(*r.cards->at(1).name, QStringLiteral("credit"));
    // Only the item for this platform and build survives.
    QCOMPARE(r.services->size(), 1);
    QCOMPARE(*r.services->at(0).tag, QStringLiteral("transfers"));
    QCOMPARE(*r.items->at(0).name, QStringLiteral("favourite"));
    QCOMPARE(*r.notification->total, 3);
    QCOMPARE(r.config->dormantActivateType, DormantActivateType::tesa);
    QCOMPARE(*r.summary->items->at(0).total(QStringLiteral("totalAvailableBalance"))->amount, 10.0);
    QCOMPARE(*r.userProfile->roles, QStringList{QStringLiteral("Customer")});
    QCOMPARE(r.offers->at(0).localizedName(QLocale(QLocale::English)), QStringLiteral("Offer"));
    QCOMPARE(*r.paymentId, QStringLiteral("123456789"));
}

void TestEnvelopePayload::transferDetailsTakesPayee_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("description");

    // The description is rebuilt from the top-level payee as nickName, " - " and accountName,
    // which replaces "raw". The inner nickName must not show up.
    QTest::newRow("top-level payee replaces the inner one")
        << R"({"transferDetails": {"description": "raw", "payeeDetails": {"nickName": "inner"}},
               "payeeDetails": {"nickName": "Mona", "accountName": "Mona Saleh"}})"
        << "Mona - Mona Saleh";
    // The inner payee is no fallback: without a top-level one the description stays "raw" instead
    // of being built from "inner".
    QTest::newRow("no top-level payee clears the inner one")
        << R"({"transferDetails": {"description": "raw", "payeeDetails": {"nickName": "inner"}}})" << "raw";
    // A payee of the wrong type counts as missing, so the description is again left alone.
    QTest::newRow("top-level payee that is no object")
        << R"({"transferDetails": {"description": "raw"}, "payeeDetails": "x"})" << "raw";
}

void TestEnvelopePayload::transferDetailsTakesPayee()
{
    QFETCH(QString, body);
    QFETCH(QString, description);
    const ApiResponse r = ApiResponse::fromJson(obj(body));
    QVERIFY(r.transferDetails);
    QCOMPARE(r.transferDetails->description.value_or(QString()), description);
}

void TestEnvelopePayload::currentDate_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    // Only the day is kept. One second before midnight, even a small zone shift would move the
    // result to another day.
    QTest::newRow("day and time") << R"({"currentDate": {"valueDate": "2024-12-31T23:59:59"}})" << "2024-12-31";
    QTest::newRow("day only") << R"({"currentDate": {"valueDate": "2024-01-02"}})" << "2024-01-02";
    // "-" stands for an absent date in this table; the test puts it in through value_or().
    QTest::newRow("null") << R"({"currentDate": null})" << "-";
    QTest::newRow("text instead of object") << R"({"currentDate": "2024-01-02"})" << "-";
    QTest::newRow("no valueDate") << R"({"currentDate": {}})" << "-";
    QTest::newRow("unreadable date") << R"({"currentDate": {"valueDate": "tomorrow"}})" << "-";
}

void TestEnvelopePayload::currentDate()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(ApiResponse::fromJson(obj(body)).currentDate.value_or(QStringLiteral("-")), expected);
}

void TestEnvelopePayload::textForms_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("paymentId");
    QTest::addColumn<QString>("transactionId");
    QTest::newRow("numbers give digits") << R"({"paymentId": 42, "transactionId": 7})" << "42" << "7";
    QTest::newRow("texts") << R"({"paymentId": "P-1", "transactionId": "T-1"})" << "P-1" << "T-1";
    // The number does not fit in 32 bits but is below 2^53, so a double holds it exactly. It has
    // to come out with all 15 digits, without an exponent or rounding. The "-" stands for the
    // missing transactionId.
    QTest::newRow("large number") << R"({"paymentId": 202403051234567})" << "202403051234567" << "-";
}

void TestEnvelopePayload::textForms()
{
    QFETCH(QString, body);
    QFETCH(QString, paymentId);
    QFETCH(QString, transactionId);
    const ApiResponse r = ApiResponse::fromJson(obj(body));
    QCOMPARE(r.paymentId.value_or(QStringLiteral("-")), paymentId);
    QCOMPARE(r.transactionId.value_or(QStringLiteral("-")), transactionId);
}

void TestEnvelopePayload::wrongShapesStayAbsent()
{
    // Each key holds a value of the wrong type. The result is the same as for a missing key:
    // accounts and cards become empty lists, the others stay absent, and nothing is converted.
    const ApiResponse r = ApiResponse::fromJson(obj(R"({
        "accounts": {"id": 1}, "party": [1], "services": "x", "virtualCards": 5,
        "firstLoginFlowDone": "true", "summary": [], "items": [1, "two", {"id": "3"}],
        "demandDepositAccountDTO": 7, "receipt": null})"));
    QCOMPARE(r.accounts->size(), 0);
    QVERIFY(!r.party);
    QVERIFY(!r.services);
    QCOMPARE(r.cards->size(), 0);
    // The text "true" is not accepted in place of the boolean.
    QVERIFY(!r.firstLoginFlowDone);
    QVERIFY(!r.summary);
    QVERIFY(!r.account);
    QVERIFY(!r.receipt);
    // Non-object entries of a list are skipped, the rest kept.
    QCOMPARE(r.items->size(), 1);
    QCOMPARE(*r.items->at(0).id, QStringLiteral("3"));
}

void TestEnvelopePayload::batchResults()
{
    // Changes one key only and returns the others as they are, so "UE" further down shows that the
    // message went through the translator.
    setModelTranslator([](const QString &k) { return k == QLatin1String("Unknown error") ? QStringLiteral("UE") : k; });
    const ApiResponse r = ApiResponse::fromJson(obj(R"({"batchDetailResponseDTOList": [
        {"sequenceId": 1, "status": 200, "responseText": "{\"status\": {\"message\": {\"code\": \"0\"}}}"},
        {"sequenceId": "2", "status": 500, "responseText": "<html>oops</html>"},
        {"sequenceId": "3"}]})"));
    // The entry without a status or responseText is kept, so the results still match the entries
    // of the reply one to one.
    QCOMPARE(r.batchResults->size(), 3);
    const BatchItemResult &ok = r.batchResults->at(0);
    // The first sequenceId is a number in the body and the second a text; the member is a text
    // either way.
    QCOMPARE(*ok.sequenceId, QStringLiteral("1"));
    QVERIFY((*ok.response)->isSuccess());
    const BatchItemResult &bad = r.batchResults->at(1);
    // A responseText that is not JSON still gives an envelope, holding one translated error
    // message. Only the entry with no responseText at all has no response.
    QCOMPARE(*(*bad.response)->messages, QStringList{QStringLiteral("UE")});
    QVERIFY(!r.batchResults->at(2).response);

    // Copies are deep: changing one envelope leaves the other as it was.
    ApiResponse copy = r;
    (*(*copy.batchResults)[0].response)->messages = QStringList{QStringLiteral("changed")};
    // The first envelope was read without messages. If both copies shared it, the list assigned
    // through copy would show up here.
    QVERIFY(!(*r.batchResults->at(0).response)->messages);

    // The written names differ from those read: sequenceId goes out as "id" and response as
    // "result". A missing response is written as null, not left out.
    const QJsonObject written = ok.toJson();
    QCOMPARE(written.value(QLatin1String("id")).toString(), QStringLiteral("1"));
    QCOMPARE(written.value(QLatin1String("status")).toInt(), 200);
    QVERIFY(written.value(QLatin1String("result")).toObject().contains(QLatin1String("status")));
    QVERIFY(r.batchResults->at(2).toJson().value(QLatin1String("result")).isNull());
}

void TestEnvelopePayload::writer()
{
    ApiResponse made;
    made.status = ResponseStatus::fromJson(obj(R"({"result": "OK"})"));
    made.messages = QStringList{QStringLiteral("m")};
    const QJsonObject written = made.toJson();
    // Only members that were set are written, so an envelope built by hand has no empty lists in
    // its output. keys() returns them sorted, hence messages before status.
    QCOMPARE(written.keys(), (QStringList{QStringLiteral("messages"), QStringLiteral("status")}));

    const ApiResponse read = ApiResponse::fromJson(obj(
        R"({"sharingType": "gift", "favorites": [{"id": "f"}], "demandDepositAccountDTO": {"status": "ACTIVE"}})"));
    const QJsonObject out = read.toJson();
    QCOMPARE(out.value(QLatin1String("sharingType")).toString(), QStringLiteral("gift"));
    // The items list is written under "transactions".
    QCOMPARE(out.value(QLatin1String("transactions")).toArray().size(), 1);
    QCOMPARE(out.value(QLatin1String("demandDepositAccountDTO")).toObject().value(QLatin1String("status")).toString(),
             QStringLiteral("ACTIVE"));
    // The list was read from favorites but is written under another key, so the output does not
    // keep the spelling of the input.
    QVERIFY(!out.contains(QLatin1String("favorites")));
    // The text form has to be readable as an envelope again. accounts is present because reading
    // any object gives at least an empty list.
    QVERIFY(ApiResponse::fromJson(obj(read.toString())).accounts);
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestEnvelopePayload)
#include "tst_envelope_payload.moc"
