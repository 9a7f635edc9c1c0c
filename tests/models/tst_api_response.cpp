/*
 * Checks how server reply text turns into an ApiResponse or TypedApiResponse: which JSON shapes
 * give a status, a success, data, messages and an error text, and what is written back. A
 * table-driven slot runs once for each row that the method of the same name plus _data supplies.
 * Raw text goes in through parse, while bodies already read as objects go in through fromJson. The
 * model translator is state shared between the tests, so it is cleared before each run and two of
 * the tests install their own.
 */
#include "api_response.h"
#include "model_environment.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

namespace {
// Stands for an absent optional, so that a row can tell "no value" from an empty string. The row
// "numeric status without messages" expects an empty title, while "result_Code success" expects no
// type at all.
const QString kNone = QStringLiteral("<none>");
QString orNone(const std::optional<QString> &v) { return v ? *v : kNone; }
} // namespace

class TestApiResponse : public QObject {
    Q_OBJECT

private slots:
    // QTest runs a slot with this name before each test function and before each data row. It
    // clears the translator, so one installed by an earlier test cannot change the English texts
    // expected here.
    void init();
    void statusShapes_data();
    void statusShapes();
    void translatedConnectionText();
    void notJson_data();
    void notJson();
    void dataAndMessages_data();
    void dataAndMessages();
    void errorMessage_data();
    void errorMessage();
    void statusWriters();
    void typedResponse();
};

// Definitions stay outside the class: moc does not read raw string literals.
void TestApiResponse::init() { setModelTranslator({}); }

// Values are streamed in the order of the columns below, and statusShapes fetches them by these
// names, so a new column needs a value in each row. In rows without a status only hasStatus and
// success are compared.
void TestApiResponse::statusShapes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("hasStatus");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("success");

    // A numeric status is turned into an ERROR status. The code 0 becomes GENERAL-ERROR-0, which
    // keeps it apart from the code "0" that marks success in the object shapes, and the messages
    // are joined by a newline into both title and detail.
    QTest::newRow("numeric 0 with two messages")
        << R"({"status": 0, "messages": ["first", "second"]})" << true << "ERROR" << "GENERAL-ERROR-0"
        << "ERROR" << "first\nsecond" << "first\nsecond" << false;
    QTest::newRow("numeric 1 is not a success")
        << R"({"status": 1, "messages": ["done"]})" << true << "ERROR" << "1" << "ERROR" << "done" << "done" << false;
    QTest::newRow("negative numeric status")
        << R"({"status": -10, "messages": ["No internet connection"]})" << true << "ERROR" << "-10" << "ERROR"
        << "No internet connection" << "No internet connection" << false;
    // Both spellings of the key can occur in one body; the capitalised list is used and the other
    // is ignored.
    QTest::newRow("Messages wins over messages")
        << R"({"status": 5, "Messages": ["upper"], "messages": ["lower"]})" << true << "ERROR" << "5"
        << "ERROR" << "upper" << "upper" << false;
    // With no messages to join, title and detail are present but empty, not absent.
    QTest::newRow("numeric status without messages")
        << R"({"status": 7})" << true << "ERROR" << "7" << "ERROR" << "" << "" << false;
    // The body has no "status" key, so the status is built from result_Code and result_Desc. The
    // number 0 reads as code "0", and that is enough for success although no result is given.
    QTest::newRow("result_Code success")
        << R"({"result_Code": 0, "result_Desc": "Accepted"})" << true << kNone << "0" << kNone << "Accepted"
        << "Accepted" << true;
    QTest::newRow("result_Code failure text code")
        << R"({"result_Code": "E12", "result_Desc": "Rejected"})" << true << kNone << "E12" << kNone
        << "Rejected" << "Rejected" << false;
    // result_Code 0 alone would be a success. Here the message object supplies the problem
    // instead, so the code is DIGX_1 and the reply fails. The result is read from the top level of
    // the body.
    QTest::newRow("message object wins over result_Code")
        << R"({"result_Code": 0, "result": "ERROR", "message": {"code": "DIGX_1", "title": "Bad"}})" << true
        << "ERROR" << "DIGX_1" << kNone << "Bad" << kNone << false;
    // HTML entities in the title are decoded, so "&amp;" comes out as "&".
    QTest::newRow("status object success with entity")
        << R"({"status": {"result": "SUCCESSFUL", "message": {"code": "0", "title": "Tom &amp; Jerry"}}})"
        << true << "SUCCESSFUL" << "0" << kNone << "Tom & Jerry" << kNone << true;
    // A "status" key that is present but unusable ends the search: the top-level message with code
    // "0" is not picked up, so the reply is no success. Compare "body without status keys", where
    // a missing key still gives a status.
    QTest::newRow("status null gives no status") << R"({"status": null, "message": {"code": "0"}})" << false
                                                 << kNone << kNone << kNone << kNone << kNone << false;
    QTest::newRow("status text gives no status") << R"({"status": "OK"})" << false << kNone << kNone << kNone
                                                 << kNone << kNone << false;
    QTest::newRow("status list gives no status") << R"({"status": [0]})" << false << kNone << kNone << kNone
                                                 << kNone << kNone << false;
    // Only whole numbers count as a numeric status; 1.5 is treated like text or a list.
    QTest::newRow("fractional status gives no status") << R"({"status": 1.5})" << false << kNone << kNone
                                                       << kNone << kNone << kNone << false;
    // The status exists but its fields are all absent, so there is no code to make it a success.
    QTest::newRow("body without status keys") << R"({"accounts": []})" << true << kNone << kNone << kNone
                                              << kNone << kNone << false;
    QTest::newRow("title falls back to detail")
        << R"({"status": {"message": {"code": "X", "detail": "only detail"}}})" << true << kNone << "X" << kNone
        << "only detail" << "only detail" << false;
    QTest::newRow("validation errors replace the title")
        << R"({"status": {"message": {"code": "V", "title": "t", "validationError": [{"errorMessage": "a"}, {"errorMessage": "b"}]}}})"
        << true << kNone << "V" << kNone << "a\nb" << kNone << false;
    // The presence of the list decides, not its length: an empty list still replaces "t", and
    // joining nothing leaves an empty title.
    QTest::newRow("empty validation list gives empty title")
        << R"({"status": {"message": {"code": "V", "title": "t", "validationError": []}}})" << true << kNone
        << "V" << kNone << "" << kNone << false;
    QTest::newRow("related messages replace the title")
        << R"({"status": {"message": {"code": "R", "title": "t", "relatedMessage": [{"detail": "one"}, {"detail": "two"}]}}})"
        << true << kNone << "R" << kNone << "one\ntwo" << kNone << false;
    // The exception name is found whatever its letter case. The text built from the code replaces
    // both the title and the detail, so "x" is lost.
    QTest::newRow("connection failure in any case")
        << R"({"status": {"message": {"code": "DIGX_9", "title": "JAVA.NET.connectexception: refused", "detail": "x"}}})"
        << true << kNone << "DIGX_9" << kNone << "Failed to connect to the service with error code: DIGX_9"
        << "Failed to connect to the service with error code: DIGX_9" << false;
    // The number 0 becomes the text "0" and counts as success. With neither title nor detail in
    // the message, the title is empty while the detail stays absent.
    QTest::newRow("numeric problem code reads as its digits")
        << R"({"status": {"message": {"code": 0}}})" << true << kNone << "0" << kNone << "" << kNone << true;
}

void TestApiResponse::statusShapes()
{
    QFETCH(QString, body);
    QFETCH(bool, hasStatus);
    QFETCH(QString, result);
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(bool, success);
    const ApiResponse r = ApiResponse::parse(body);
    QCOMPARE(r.status.has_value(), hasStatus);
    // Compared before the early return, so rows without a status still prove that such a reply is
    // not a success.
    QCOMPARE(r.isSuccess(), success);
    if (!r.status)
        return;
    QCOMPARE(orNone(r.status->result), result);
    // The problem is optional inside the status, so each field below has two ways to be absent,
    // and both map to kNone.
    const std::optional<ApiProblem> &p = r.status->message;
    QCOMPARE(p ? orNone(p->code) : kNone, code);
    QCOMPARE(p ? orNone(p->type) : kNone, type);
    QCOMPARE(p ? orNone(p->title) : kNone, title);
    QCOMPARE(p ? orNone(p->detail) : kNone, detail);
}

void TestApiResponse::translatedConnectionText()
{
    // Wrapping the key in angle brackets shows exactly what is looked up: the sentence without the
    // colon and the code. ": C1" is added after translation, so it stands outside the brackets.
    setModelTranslator([](const QString &key) { return QStringLiteral("<") + key + QStringLiteral(">"); });
    const ApiResponse r = ApiResponse::parse(
        QStringLiteral(R"({"status": {"message": {"code": "C1", "title": "java.net.ConnectException"}}})"));
    QCOMPARE(*r.status->message->title, QStringLiteral("<Failed to connect to the service with error code>: C1"));
    QCOMPARE(*r.status->message->detail, *r.status->message->title);
}

// These texts are broken JSON, or valid JSON whose top level is not an object. Both kinds must end
// in the same fallback reply.
void TestApiResponse::notJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("html error page") << "<html><body><h1>502 Bad Gateway</h1></body></html>";
    QTest::newRow("empty") << "";
    QTest::newRow("truncated") << R"({"status": {"result": "SUC)";
    QTest::newRow("a list is no reply") << "[1, 2]";
    QTest::newRow("a bare number is no reply") << "42";
}

void TestApiResponse::notJson()
{
    QFETCH(QString, text);
    // Translates just the one key and returns others unchanged, so the expected word can only
    // appear if the fallback text went through the translator.
    setModelTranslator([](const QString &key) { return key == QLatin1String("Unknown error") ? QStringLiteral("خطأ") : key; });
    const ApiResponse r = ApiResponse::parse(text);
    // Unparsable text gives no status at all, unlike an object without status keys, which gives an
    // empty one.
    QVERIFY(!r.status);
    QVERIFY(!r.data);
    // Equality with an optional holds only when it has a value, so this also proves that the list
    // is present.
    QCOMPARE(r.messages, QStringList{QStringLiteral("خطأ")});
    QCOMPARE(r.errorMessage(), QStringLiteral("خطأ"));
}

// Expected data is compact JSON text, and expected messages are joined with "|". kNone means that
// the member must be absent, not empty.
void TestApiResponse::dataAndMessages_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("messages");

    QTest::newRow("data wins") << R"({"data": {"a": 1}, "mobileClientDTO": {"b": 2}})" << R"({"a":1})" << kNone;
    QTest::newRow("mobileClientDTO") << R"({"mobileClientDTO": {"b": 2}})" << R"({"b":2})" << kNone;
    // A null "data" counts as missing, so mobileClientDTO is used as if the key were not there.
    QTest::newRow("null data falls back") << R"({"data": null, "mobileClientDTO": {"b": 2}})" << R"({"b":2})" << kNone;
    QTest::newRow("list data is absent") << R"({"data": [1]})" << kNone << kNone;
    QTest::newRow("messages") << R"({"messages": ["x", "y"]})" << kNone << "x|y";
    // The entries 3 and null are dropped without failing the whole list, and the order of the
    // remaining texts is kept.
    QTest::newRow("non-text messages are skipped") << R"({"messages": ["x", 3, null, "y"]})" << kNone << "x|y";
    QTest::newRow("messages not a list") << R"({"messages": "x"})" << kNone << kNone;
}

void TestApiResponse::dataAndMessages()
{
    QFETCH(QString, body);
    QFETCH(QString, data);
    QFETCH(QString, messages);
    const ApiResponse r = ApiResponse::fromJson(obj(body));
    QCOMPARE(r.data ? test::compact(*r.data) : kNone, data);
    QCOMPARE(r.messages ? r.messages->join(QLatin1Char('|')) : kNone, messages);
}

// The rows follow the order in which an error text is chosen: the problem's title, then its code,
// then a message from the list, and finally "Unknown error". That last text appears in English
// because init has cleared the translator.
void TestApiResponse::errorMessage_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title trimmed") << R"({"status": {"message": {"code": "E", "title": "  Wrong PIN \n"}}})"
                                   << "Wrong PIN";
    QTest::newRow("code without title")
        << R"({"result_Code": "E5"})" << "E5";
    // The status has a result but no problem, so there is no title or code to show and the message
    // list is used.
    QTest::newRow("one message without status problem")
        << R"({"status": {"result": "ERROR"}, "messages": ["Server is not reachable"]})" << "Server is not reachable";
    QTest::newRow("nothing at all") << R"({"status": null})" << "Unknown error";
    // An empty list must behave like a missing one; otherwise the user-facing text would be blank.
    QTest::newRow("empty message list") << R"({"status": null, "messages": []})" << "Unknown error";
}

void TestApiResponse::errorMessage()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const QJsonObject o = obj(body);
    QCOMPARE(ApiResponse::fromJson(o).errorMessage(), expected);
    // The typed variant is read without key or reader, since the error text must not depend on
    // typed data.
    QCOMPARE(TypedApiResponse<int>::fromJson(o).errorMessage(), expected);
}

void TestApiResponse::statusWriters()
{
    // The validation entry has an errorCode but no errorMessage, so the title built from the list
    // is empty. That is why the title is written as "" below while the type is written as null.
    const ApiResponse r = ApiResponse::parse(QStringLiteral(
        R"({"status": {"result": "ERROR", "message": {"code": "V", "validationError": [{"errorCode": "E1"}]}}})"));
    const QJsonObject status = r.status->toJson();
    // For a missing key value() returns Undefined, which differs from Null, so this proves that
    // the key is written with an explicit null.
    QCOMPARE(status.value(QLatin1String("contextID")), QJsonValue(QJsonValue::Null));
    QCOMPARE(status.value(QLatin1String("referenceNumber")), QJsonValue(QJsonValue::Null));
    const QJsonObject problem = status.value(QLatin1String("message")).toObject();
    QCOMPARE(problem.value(QLatin1String("title")), QJsonValue(QString()));
    QCOMPARE(problem.value(QLatin1String("type")), QJsonValue(QJsonValue::Null));
    const QJsonObject v = problem.value(QLatin1String("validationError")).toArray().first().toObject();
    // The entry was read with one field but is written with five keys; the unset ones are not left
    // out.
    QCOMPARE(v.keys().size(), 5);
    QCOMPARE(v.value(QLatin1String("errorCode")).toString(), QStringLiteral("E1"));
    QVERIFY(v.value(QLatin1String("errorMessageParams")).isNull());

    // Nested parts follow another rule than plain fields: an absent message, or an absent
    // validation list below, is omitted instead of written as null.
    ResponseStatus empty;
    QVERIFY(!empty.toJson().contains(QLatin1String("message")));
    ApiProblem plain;
    QVERIFY(!plain.toJson().contains(QLatin1String("validationError")));
}

void TestApiResponse::typedResponse()
{
    const QJsonObject body = obj(R"({"status": {"message": {"code": "0"}}, "balance": {"amount": 12}, "messages": ["ok"]})");
    // Gives 0 when "amount" is missing or the value is not an object, so a 0 in a result could
    // hide a missing key.
    const auto reader = [](const QJsonValue &v) { return v.toObject().value(QLatin1String("amount")).toInt(); };
    // The key picks the member handed to the reader: {"amount": 12} under "balance" becomes 12.
    // Status and messages are still read from the whole body.
    const auto keyed = TypedApiResponse<int>::fromJson(body, QStringLiteral("balance"), reader);
    QCOMPARE(keyed.data, std::optional<int>(12));
    QVERIFY(keyed.isSuccess());
    QCOMPARE(keyed.messages, QStringList{QStringLiteral("ok")});

    // The reader would make 0 from an undefined value, so empty data shows that a missing key is
    // not read as 0.
    const auto missing = TypedApiResponse<int>::fromJson(body, QStringLiteral("other"), reader);
    QVERIFY(!missing.data);

    // Without a key the reader receives the entire body, so "balance" is still inside the result.
    const auto whole = TypedApiResponse<QJsonObject>::fromJson(body, std::nullopt,
                                                               [](const QJsonValue &v) { return v.toObject(); });
    QVERIFY(whole.data->contains(QLatin1String("balance")));

    // A key alone is not enough: with no reader the data stays empty although "balance" exists.
    const auto noReader = TypedApiResponse<int>::fromJson(body, QStringLiteral("balance"));
    QVERIFY(!noReader.data);

    // Without a key the payload is written under "data"; status and
    // messages are always there.
    TypedApiResponse<int> r;
    r.data = 3;
    const QJsonObject written = r.toJson([](const int &v) { return QJsonValue(v); });
    QCOMPARE(written.value(QLatin1String("data")).toInt(), 3);
    // isNull is false for a missing key, so this checks that the key is present and holds null.
    QVERIFY(written.value(QLatin1String("status")).isNull());
    QVERIFY(written.value(QLatin1String("messages")).isNull());
    // The response remembers the key it was read with and writes its data there, not under "data".
    QCOMPARE(keyed.toJson([](const int &v) { return QJsonValue(v); }).value(QLatin1String("balance")).toInt(), 12);

    // Unlike status and messages, absent data leaves its key out altogether.
    TypedApiResponse<int> empty;
    QVERIFY(!empty.toJson([](const int &v) { return QJsonValue(v); }).contains(QLatin1String("data")));
}

#include "zivra_test_main.h"
// The Q_OBJECT class is defined in a source file, so its moc output has to be included here, after
// the class definition.
QTEST_APPLESS_MAIN(TestApiResponse)
#include "tst_api_response.moc"
