// The request client: chain semantics over a fake transport, and the
// network transport against a canned local server.
#include "http/reply_limit.h"
#include "canned_http_server.h"

#include "http/client.h"

#include <qcoro/qcorotimer.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace http;
using namespace std::chrono_literals;

namespace {

// Runs a task to completion on the event loop.
template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> value;
    QCoro::connect(std::move(task), qApp, [&value](T result) { value = std::move(result); });
    QTRY_VERIFY2_WITH_TIMEOUT(value.has_value(), "task did not finish", 15000);
    return std::move(*value);
}

// Runs the event loop until the task answers, for at most 15 seconds. The QTRY macros contain a
// bare return, which a function with a result cannot have, so a missing answer ends the whole test
// program through qFatal. Past that line the value is set.
Result awaitResult(QCoro::Task<Result> task)
{
    std::optional<Result> value;
    QCoro::connect(std::move(task), qApp, [&value](Result result) { value.emplace(std::move(result)); });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, 15000))
        qFatal("request never answered");
    return std::move(*value);
}

// Answers every request with the status in the URL's "status" query item.
class FakeTransport : public Transport
{
public:
    QCoro::Task<Result> perform(RequestOptions options) override
    {
        // Keeps the options as they reach the transport, with the base options and the stages'
        // changes applied, so tests can inspect the outcome of both.
        sent.append(options);
        Response response;
        response.request = options;
        response.statusCode = options.url.query().isEmpty() ? 200 : options.url.query().toInt();
        response.data = QStringLiteral("network");
        co_return Result(std::move(response));
    }
    QList<RequestOptions> sent;
};

// Records each side it sees under its name, and acts as told.
class RecordingStage : public Stage
{
public:
    // Not every act has a meaning on every side: onReply() treats ResolveFollow like Pass, and
    // onError() reacts to Resolve only.
    enum class Act { Pass, Resolve, ResolveFollow, Reject };
    // Several stages share one log owned by the test, which is how the order across stages becomes
    // visible.
    RecordingStage(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}
    Act onRequestAct = Act::Pass;
    Act onReplyAct = Act::Pass;
    Act onErrorAct = Act::Pass;

    QCoro::Task<RequestDecision> onRequest(RequestOptions options) override
    {
        m_log->append(m_name + QStringLiteral(":request"));
        // Added and not set, so each stage leaves its own value and the header lists the stages in
        // the order they ran.
        options.headers.add(QStringLiteral("x-seen"), m_name);
        if (onRequestAct == Act::Resolve || onRequestAct == Act::ResolveFollow) {
            Response response;
            response.request = options;
            // Outside the 2xx range on purpose of the check: an answer given by a stage counts as
            // a reply whatever its status is.
            response.statusCode = 304;
            response.data = m_name;
            // The second field decides whether the reply stages see this answer. Without it the
            // answer goes straight back to the caller.
            co_return Resolve{response, onRequestAct == Act::ResolveFollow};
        }
        if (onRequestAct == Act::Reject)
            co_return Reject{Error{ErrorKind::Cancelled, m_name, options, {}}};
        co_return options;
    }
    QCoro::Task<ReplyDecision> onReply(Response response) override
    {
        m_log->append(m_name + QStringLiteral(":reply"));
        if (onReplyAct == Act::Resolve)
            co_return Resolve{response};
        // The trailing true passes the rejection on to the error stages. The rejection in
        // onRequest() leaves it out, and there no error stage runs.
        if (onReplyAct == Act::Reject)
            co_return Reject{Error{ErrorKind::Unknown, m_name, response.request, response}, true};
        co_return response;
    }
    QCoro::Task<ErrorDecision> onError(Error error) override
    {
        m_log->append(m_name + QStringLiteral(":error"));
        if (onErrorAct == Act::Resolve) {
            // An error without a response starts from an empty one. Otherwise the original status
            // is kept and only the data changes, so a 401 can come back as a reply that still says
            // 401.
            Response response = error.response.value_or(Response{});
            response.data = m_name;
            co_return Resolve{response};
        }
        co_return error;
    }

private:
    QString m_name;
    QStringList *m_log;
};

// A queued stage that takes a while on each request.
class SlowQueuedStage : public Stage
{
public:
    explicit SlowQueuedStage(QStringList *log) : m_log(log) {}
    // Asks the client to let one request at a time through this stage.
    bool queued() const override { return true; }
    QCoro::Task<RequestDecision> onRequest(RequestOptions options) override
    {
        // The path is "/0", "/1" or "/2"; the digit after the slash sets the wait to 60, 40 or 20
        // ms.
        const QString id = options.url.path();
        m_log->append(QStringLiteral("start ") + id);
        // Earlier requests wait longer, so without the queue they would finish last.
        co_await QCoro::sleepFor(std::chrono::milliseconds(60 - 20 * id.mid(1).toInt()));
        m_log->append(QStringLiteral("end ") + id);
        co_return options;
    }

private:
    QStringList *m_log;
};

RequestOptions get(const QString &url)
{
    RequestOptions options;
    options.url = QUrl(url);
    return options;
}

} // namespace

// The chain tests put a FakeTransport behind the Client and compare the stages' log, without any
// network. From transportReplies() on, a NetworkTransport talks to a server on the loopback
// address, with its own port in each test. The last two tests cover Headers and the URL helpers
// without a client. Each test that sends makes its own Client, so stages and base options do not
// carry over from one to the next.
class TestRequestClient : public QObject
{
    Q_OBJECT

private slots:
    void chainDecisions_data()
    {
        // The acts travel as int and are cast back in the test. Only the request side of stage a
        // and the reply side of stage b vary; everything else passes.
        QTest::addColumn<int>("firstRequest");
        QTest::addColumn<int>("secondReply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::addColumn<bool>("expectReply");
        QTest::addColumn<QString>("expectedData");
        QTest::addColumn<int>("networkCalls");

        using A = RecordingStage::Act;
        QTest::newRow("pass through") << int(A::Pass) << int(A::Pass) << 200
                                      << QStringList{"a:request", "b:request", "a:reply", "b:reply"} << true
                                      << "network" << 1;
        QTest::newRow("request answered, no network")
            << int(A::Resolve) << int(A::Pass) << 200 << QStringList{"a:request"} << true << "a" << 0;
        // The answer skips b's request side and the network, yet goes through the reply side of
        // both stages, a included, which gave it.
        QTest::newRow("request answered, reply stages see it")
            << int(A::ResolveFollow) << int(A::Pass) << 200 << QStringList{"a:request", "a:reply", "b:reply"} << true
            << "a" << 0;
        QTest::newRow("request failed") << int(A::Reject) << int(A::Pass) << 200 << QStringList{"a:request"}
                                        << false << "" << 0;
        // The error side runs from the first stage to the last, in the same order as the request
        // side and not in reverse.
        QTest::newRow("404 reaches error side") << int(A::Pass) << int(A::Pass) << 404
                                                << QStringList{"a:request", "b:request", "a:error", "b:error"}
                                                << false << "" << 1;
        // Together with the row for 299 this brackets the end of the range that counts as a reply:
        // 299 is inside, 302 is not.
        QTest::newRow("302 is not a reply") << int(A::Pass) << int(A::Pass) << 302
                                            << QStringList{"a:request", "b:request", "a:error", "b:error"} << false
                                            << "" << 1;
        // Stage b fails, but the error side starts again at a, so a stage sees errors raised by
        // the stages behind it.
        QTest::newRow("reply stage fails into error side")
            << int(A::Pass) << int(A::Reject) << 200
            << QStringList{"a:request", "b:request", "a:reply", "b:reply", "a:error", "b:error"} << false << "" << 1;
        QTest::newRow("299 is a reply") << int(A::Pass) << int(A::Pass) << 299
                                        << QStringList{"a:request", "b:request", "a:reply", "b:reply"} << true
                                        << "network" << 1;
    }

    void chainDecisions()
    {
        QFETCH(int, firstRequest);
        QFETCH(int, secondReply);
        QFETCH(int, status);
        QFETCH(QStringList, expectedLog);
        QFETCH(bool, expectReply);
        QFETCH(QString, expectedData);
        QFETCH(int, networkCalls);

        auto transport = std::make_shared<FakeTransport>();
        Client client(transport);
        QStringList log;
        auto a = std::make_shared<RecordingStage>("a", &log);
        auto b = std::make_shared<RecordingStage>("b", &log);
        a->onRequestAct = RecordingStage::Act(firstRequest);
        b->onReplyAct = RecordingStage::Act(secondReply);
        client.addStage(a);
        client.addStage(b);

        // The status becomes the whole query string, which is the form FakeTransport reads.
        Result result = awaitResult(client.send(get(QStringLiteral("http://h/x?%1").arg(status))));
        QCOMPARE(log, expectedLog);
        QCOMPARE(result.isReply(), expectReply);
        QCOMPARE(transport->sent.size(), networkCalls);
        if (expectReply)
            QCOMPARE(result.reply().data.toString(), expectedData);
        // The failing rows with status 200 are rejected by a stage and carry that stage's error.
        // Only a failure caused by the status itself must be BadResponse and keep the response.
        if (!expectReply && status != 200) {
            QCOMPARE(result.error().kind, ErrorKind::BadResponse);
            QVERIFY(result.error().response.has_value());
            QCOMPARE(*result.error().response->statusCode, status);
        }
        // The first stage's value comes first, so this also shows that b received the options a
        // had changed.
        if (networkCalls)
            QCOMPARE(transport->sent.first().headers.values("x-seen"), (QStringList{"a", "b"}));
    }

    void errorStageAnswers()
    {
        auto transport = std::make_shared<FakeTransport>();
        Client client(transport);
        QStringList log;
        auto a = std::make_shared<RecordingStage>("a", &log);
        auto b = std::make_shared<RecordingStage>("b", &log);
        a->onErrorAct = RecordingStage::Act::Resolve;
        client.addStage(a);
        client.addStage(b);
        Result result = awaitResult(client.send(get("http://h/x?401")));
        QVERIFY(result.isReply());
        // The reply keeps the status of the failed response, since the stage replaced only the
        // data. Callers cannot take a reply to mean a 2xx status.
        QCOMPARE(*result.reply().statusCode, 401);
        QCOMPARE(result.reply().data.toString(), QStringLiteral("a"));
        // There is no b:error: the first stage that resolves an error ends the error side.
        QCOMPARE(log, (QStringList{"a:request", "b:request", "a:error"}));
    }

    void baseOptionsCompose()
    {
        auto transport = std::make_shared<FakeTransport>();
        Client client(transport);
        client.base().headers.set("accept", "application/json");
        client.base().contentType = "application/x-www-form-urlencoded";
        client.base().connectTimeoutMs = 8000;

        // Sets the content type only as a header and leaves the contentType field empty, so the
        // field seen by the transport has to be derived from the header.
        RequestOptions plain = get("http://h/a");
        plain.headers.set("Content-Type", "multipart/mixed");
        awaitResult(client.send(plain));
        // Sets both the header and the field to different values, to show which of them counts.
        RequestOptions typed = get("http://h/b");
        typed.headers.set("Content-Type", "text/x-ignored");
        typed.contentType = "application/json";
        typed.connectTimeoutMs = 16000;
        awaitResult(client.send(typed));

        // The first request is awaited before the second is sent, so the index in sent matches the
        // order of the calls.
        QCOMPARE(transport->sent.size(), 2);
        // A header given by the call wins over the base content type...
        QCOMPARE(transport->sent[0].headers.value("content-type"), QStringLiteral("multipart/mixed"));
        QCOMPARE(transport->sent[0].contentType, QStringLiteral("multipart/mixed"));
        QCOMPARE(*transport->sent[0].connectTimeoutMs, 8000);
        // ...and the request's own content type wins over both.
        QCOMPARE(transport->sent[1].headers.value("CONTENT-TYPE"), QStringLiteral("application/json"));
        // A single value means the header given by the call was replaced and not joined by a
        // second one.
        QCOMPARE(transport->sent[1].headers.values("content-type").size(), 1);
        QCOMPARE(*transport->sent[1].connectTimeoutMs, 16000);
        QCOMPARE(transport->sent[1].headers.value("Accept"), QStringLiteral("application/json"));
    }

    void queuedStageTakesOneAtATime()
    {
        auto transport = std::make_shared<FakeTransport>();
        Client client(transport);
        QStringList log;
        client.addStage(std::make_shared<SlowQueuedStage>(&log));
        int answered = 0;
        // All three are sent without waiting for an answer, so the second and third reach the
        // stage while the first is still in its 60 ms wait.
        for (int i = 0; i < 3; ++i)
            QCoro::connect(client.send(get(QStringLiteral("http://h/%1").arg(i))), qApp, [&answered](Result) { ++answered; });
        QTRY_COMPARE(answered, 3);
        // Each start is followed by its own end, although later requests wait less. Without the
        // queue, /2 with its 20 ms would end before /0.
        QCOMPARE(log, (QStringList{"start /0", "end /0", "start /1", "end /1", "start /2", "end /2"}));
    }

    void plainStagesOverlap()
    {
        // The same stage, not queued, lets the requests overlap.
        class Overlapping : public SlowQueuedStage
        {
        public:
            using SlowQueuedStage::SlowQueuedStage;
            bool queued() const override { return false; }
        };
        auto transport = std::make_shared<FakeTransport>();
        Client client(transport);
        QStringList log;
        client.addStage(std::make_shared<Overlapping>(&log));
        int answered = 0;
        for (int i = 0; i < 3; ++i)
            QCoro::connect(client.send(get(QStringLiteral("http://h/%1").arg(i))), qApp, [&answered](Result) { ++answered; });
        QTRY_COMPARE(answered, 3);
        // Only the starts are compared: all three come before the first end. The order of the ends
        // depends on timers and is left open.
        QCOMPARE(log.mid(0, 3), (QStringList{"start /0", "start /1", "start /2"}));
    }

    void transportReplies_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("replyType");
        QTest::addColumn<bool>("isReply");
        QTest::addColumn<int>("status");
        // The meta type the data must have after decoding, so text that merely looks like JSON is
        // told apart from a decoded value.
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("text");

        const QByteArray json = "Content-Type: application/json\r\n";
        QTest::newRow("json decoded") << CannedHttpServer::reply(200, json, R"({"a":1})") << int(ReplyType::Json)
                                      << true << 200 << int(QMetaType::QJsonValue) << R"({"a":1})";
        // Asking for JSON does not force it: with a text/plain header the body stays a string and
        // is no error.
        QTest::newRow("json type, text content") << CannedHttpServer::reply(200, "Content-Type: text/plain\r\n", "success")
                                                 << int(ReplyType::Json) << true << 200 << int(QMetaType::QString)
                                                 << "success";
        // The opposite case: the reply is marked as JSON, but the requested Plain type keeps it as
        // undecoded text.
        QTest::newRow("plain keeps text") << CannedHttpServer::reply(200, json, R"({"a":1})") << int(ReplyType::Plain)
                                          << true << 200 << int(QMetaType::QString) << R"({"a":1})";
        QTest::newRow("stream gives bytes") << CannedHttpServer::reply(200, json, "abc") << int(ReplyType::Stream)
                                            << true << 200 << int(QMetaType::QByteArray) << "abc";
        // The 302 goes to the error side with its headers intact. The two Set-Cookie lines must
        // stay separate values, because cookies cannot be split reliably once joined.
        QTest::newRow("redirect not followed")
            << CannedHttpServer::reply(302, "Location: /elsewhere\r\nSet-Cookie: a=1\r\nSet-Cookie: JSESSIONID=2\r\n", "")
            << int(ReplyType::Json) << false << 302 << int(QMetaType::UnknownType) << "";
        QTest::newRow("server error carries body") << CannedHttpServer::reply(500, json, R"({"e":"x"})")
                                                   << int(ReplyType::Json) << false << 500
                                                   << int(QMetaType::QJsonValue) << R"({"e":"x"})";
        // The status is 200, so it is the decoding that makes this an error; the undecoded text is
        // kept in the response.
        QTest::newRow("malformed json is an error with its text")
            << CannedHttpServer::reply(200, json, "{not json") << int(ReplyType::Json) << false << 200
            << int(QMetaType::QString) << "{not json";
    }

    void transportReplies()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, replyType);
        QFETCH(bool, isReply);
        QFETCH(int, status);
        QFETCH(int, dataType);
        QFETCH(QString, text);

        CannedHttpServer server;
        server.answer("/r", raw);
        // The redirect has a working target, so following it would yield 200 and a second recorded
        // request, and the checks on the status and the count would fail.
        server.answer("/elsewhere", CannedHttpServer::reply(200, "", "followed"));
        Client client(std::make_shared<NetworkTransport>());
        RequestOptions options = get(QStringLiteral("http://127.0.0.1:%1/r").arg(server.port()));
        options.replyType = ReplyType(replyType);
        Result result = awaitResult(client.send(options));
        QCOMPARE(result.isReply(), isReply);
        // In these rows the server did answer, so the error carries a response as well, and both
        // sides are checked by the same lines.
        const Response &response = isReply ? result.reply() : *result.error().response;
        QCOMPARE(*response.statusCode, status);
        QCOMPARE(response.data.metaType().id(), dataType);
        QCOMPARE(response.dataText(), text);
        QCOMPARE(server.received().size(), 1);
        if (status == 302) {
            QCOMPARE(result.error().kind, ErrorKind::BadResponse);
            QCOMPARE(response.headers.values("set-cookie"), (QStringList{"a=1", "JSESSIONID=2"}));
        }
    }

    // A reply body past the request's limit (its own, or its reply type's)
    // is dropped with an error that says so, whether its length was
    // announced or not; a body at the limit arrives whole.
    void replySizeLimit_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("replyType");
        QTest::addColumn<qint64>("limit"); // 0: the reply type's own
        QTest::addColumn<bool>("tooLarge");

        const QByteArray json = "Content-Type: application/json\r\n";
        // Two characters on each side of 996 letters make exactly 1000 bytes, the limit used
        // below. The large body has 2000 in the same way.
        const QByteArray small = "[\"" + QByteArray(996, 'a') + "\"]";
        const QByteArray large = "[\"" + QByteArray(1996, 'a') + "\"]";
        // Sent in chunks and without a Content-Length, so the excess can be noticed only while the
        // body arrives.
        QByteArray chunked = "HTTP/1.1 200 X\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                             "Connection: close\r\n\r\n";
        // A chunk size is written in hexadecimal: 200 means 512 bytes. Four chunks make 2048
        // bytes, past the limit of 1000.
        for (int i = 0; i < 4; ++i)
            chunked += "200\r\n" + QByteArray(512, i == 0 ? '[' : '1') + "\r\n";
        chunked += "0\r\n\r\n";
        // One byte over the limit for text. The same body is used for the Bytes row, where it must
        // pass, which shows that the limit depends on the reply type.
        const QByteArray overText(kMaxTextReplyBytes + 1, 'a');

        QTest::newRow("at the limit") << CannedHttpServer::reply(200, json, small) << int(ReplyType::Json)
                                      << qint64(1000) << false;
        QTest::newRow("announced past the limit") << CannedHttpServer::reply(200, json, large)
                                                  << int(ReplyType::Json) << qint64(1000) << true;
        QTest::newRow("unannounced past the limit") << chunked << int(ReplyType::Json) << qint64(1000) << true;
        QTest::newRow("an error reply past the limit") << CannedHttpServer::reply(500, json, large)
                                                       << int(ReplyType::Json) << qint64(1000) << true;
        QTest::newRow("text past the text limit") << CannedHttpServer::reply(200, "Content-Type: text/plain\r\n", overText)
                                                  << int(ReplyType::Plain) << qint64(0) << true;
        QTest::newRow("a document past the text limit")
            << CannedHttpServer::reply(200, "Content-Type: application/pdf\r\n", overText) << int(ReplyType::Bytes)
            << qint64(0) << false;
    }

    void replySizeLimit()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, replyType);
        QFETCH(qint64, limit);
        QFETCH(bool, tooLarge);

        CannedHttpServer server;
        server.answer("/big", raw);
        Client client(std::make_shared<NetworkTransport>());
        RequestOptions options = get(QStringLiteral("http://127.0.0.1:%1/big").arg(server.port()));
        options.replyType = ReplyType(replyType);
        // With 0 nothing is set on the request, so the limit of its reply type applies.
        if (limit > 0)
            setMaxReplyBytes(options, limit);
        Result result = awaitResult(client.send(options));
        if (!tooLarge) {
            QVERIFY2(result.isReply(), qPrintable(result.isReply() ? QString() : result.error().message));
            // Both rows that pass have bodies of at least 1000 bytes, so a shortened body would
            // fail here.
            QVERIFY(result.reply().dataText().size() >= 1000);
            return;
        }
        QVERIFY(!result.isReply());
        QVERIFY(isReplyTooLarge(result.error()));
        // Holds for the 500 row too: past the limit neither the status nor a part of the body is
        // handed on, unlike an ordinary server error.
        QVERIFY(!result.error().response.has_value());
        // The message must name the limit that was in force, be it the request's own or that of
        // the text type.
        QVERIFY2(result.error().message.contains(QString::number(limit > 0 ? limit : kMaxTextReplyBytes)),
                 qPrintable(result.error().message));
    }

    void requestIsComposedOnTheWire()
    {
        CannedHttpServer server;
        server.answer("/form", CannedHttpServer::reply(200, "", "ok"));
        Client client(std::make_shared<NetworkTransport>());
        client.base().contentType = "application/x-www-form-urlencoded";
        RequestOptions options = get(QStringLiteral("http://127.0.0.1:%1/form").arg(server.port()));
        options.method = "POST";
        // The base content type turns this object into a form body: the blank becomes %20 and the
        // number 5 is written as plain digits.
        options.data = QJsonObject{{"j_username", "a b"}, {"n", 5}};
        // The request line is expected to have q before web, although web comes first here. The
        // empty value still yields "web=", and the & inside a value is escaped as %26 so that it
        // does not start a new parameter.
        options.queryParameters = {{"web", ""}, {"q", "x&y"}};
        options.headers.set("X-Target-Entity", "RURE_BU");
        QVERIFY(awaitResult(client.send(options)).isReply());
        QCOMPARE(server.received().size(), 1);
        const auto &received = server.received().first();
        QVERIFY2(received.head.startsWith("POST /form?q=x%26y&web= HTTP/1.1"), received.head);
        // Compared in lower case because HTTP header names have no fixed case.
        QVERIFY(received.head.toLower().contains("content-type: application/x-www-form-urlencoded"));
        QVERIFY(received.head.contains("X-Target-Entity: RURE_BU"));
        QCOMPARE(received.body, QByteArray("j_username=a%20b&n=5"));
    }

    // The server reads the request, does its work and closes the
    // connection before any reply: a request that moves money never goes
    // out a second time, with a body or without one, on a fresh connection
    // or on one kept alive by an earlier reply.
    void sendOnceNeverGoesTwice_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("keptAlive");
        QTest::newRow("a confirmation without a body") << "PATCH" << QByteArray() << false;
        QTest::newRow("without a body, after a kept-alive reply") << "PATCH" << QByteArray() << true;
        QTest::newRow("a confirmation with a body") << "POST" << QByteArray(R"({"amount":1000})") << false;
        QTest::newRow("with a body, after a kept-alive reply") << "PUT" << QByteArray(R"({"amount":1000})") << true;
    }

    void sendOnceNeverGoesTwice()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QFETCH(bool, keptAlive);
        CannedHttpServer server;
        // Set up for all rows but requested only in the kept-alive ones. It leaves an open
        // connection that the next request can reuse, and a reused connection that closes is a
        // typical reason for a network layer to send again.
        server.answerKeepingAlive("/warm", CannedHttpServer::keptAliveReply(200, "{}"));
        server.dropAfterReading("/confirm");
        Client client(std::make_shared<NetworkTransport>());
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        if (keptAlive)
            QVERIFY(awaitResult(client.send(get(base + "/warm"))).isReply());

        RequestOptions options = get(base + "/confirm");
        options.method = method;
        // The rows without a body leave data unset, so no empty body is sent in its place.
        if (!body.isEmpty())
            options.data = body;
        // This flag is what forbids a second sending. readMayGoAgain() leaves it out and expects
        // more than one request from a server that behaves the same way.
        options.sendOnce = true;
        const Result result = awaitResult(client.send(options));
        // Every try of the channel came before its final failure.
        qsizetype confirmations = 0;
        // Counted by method and path, since the server also records the /warm request. The blank
        // after the path closes the match.
        for (const auto &received : server.received())
            confirmations += received.head.startsWith(method.toLatin1() + " /confirm ") ? 1 : 0;
        QCOMPARE(confirmations, qsizetype(1));
        QVERIFY(!result.isReply());
        QCOMPARE(result.error().kind, ErrorKind::ConnectionError);
        // It reached the server: the outcome is unknown, not "no connection".
        QVERIFY(result.error().connected);
    }

    // The same server makes the channel send a read again: the fixture does
    // reach the channel's resend.
    void readMayGoAgain()
    {
        CannedHttpServer server;
        server.dropAfterReading("/read");
        Client client(std::make_shared<NetworkTransport>());
        const Result result = awaitResult(client.send(get(QStringLiteral("http://127.0.0.1:%1/read").arg(server.port()))));
        QVERIFY(!result.isReply());
        // The number of tries is the channel's own affair, so any count above 1 will do. With a
        // single try, the test for sendOnce would prove nothing.
        QVERIFY2(server.received().size() > 1, "the channel sent the read only once");
    }

    // The two time-out rows set one limit to 200 ms and the other to 0. A limit of 0 must not
    // fire, or the error would be of the other kind.
    void transportFailures_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("receiveMs");
        QTest::addColumn<int>("kind");

        // A silent server never finishes the secure handshake: connect time-out.
        QTest::newRow("connect time-out") << "https" << true << 200 << 0 << int(ErrorKind::ConnectTimeout);
        // Over plain HTTP the connection is made, then nothing arrives.
        QTest::newRow("receive time-out") << "http" << true << 0 << 200 << int(ErrorKind::ReceiveTimeout);
        QTest::newRow("connection refused") << "http" << false << 2000 << 0 << int(ErrorKind::ConnectionError);
    }

    void transportFailures()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, listening);
        QFETCH(int, connectMs);
        QFETCH(int, receiveMs);
        QFETCH(int, kind);

        quint16 port = 0;
        std::unique_ptr<CannedHttpServer> server;
        if (listening) {
            server = std::make_unique<CannedHttpServer>();
            port = server->port();
        } else {
            // Lets the system choose a free port, then gives it up when the probe is destroyed at
            // the end of the block, so the request meets a port where nobody listens.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            port = probe.serverPort();
        }
        Client client(std::make_shared<NetworkTransport>());
        RequestOptions options = get(QStringLiteral("%1://127.0.0.1:%2/silent").arg(scheme).arg(port));
        options.connectTimeoutMs = connectMs;
        options.receiveTimeoutMs = receiveMs;
        QElapsedTimer clock;
        clock.start();
        Result result = awaitResult(client.send(options));
        QVERIFY(!result.isReply());
        QCOMPARE(int(result.error().kind), kind);
        // None of these failures has a status or a body, so callers must check for a response
        // before they use it.
        QVERIFY(!result.error().response.has_value());
        // Far above the limits of 200 ms but below the 15 seconds of awaitResult(), so a limit
        // that is ignored shows up here.
        QVERIFY(clock.elapsed() < 5000);
    }

    void connectTimeOutIsPerRequest()
    {
        CannedHttpServer server;
        Client client(std::make_shared<NetworkTransport>());
        // Longer than the 5 seconds allowed below, so the test fails if the base value is used in
        // place of a request's own.
        client.base().connectTimeoutMs = 8000;
        std::optional<Result> quick;
        std::optional<Result> slow;
        RequestOptions a = get(QStringLiteral("https://127.0.0.1:%1/a").arg(server.port()));
        a.connectTimeoutMs = 150;
        RequestOptions b = get(QStringLiteral("https://127.0.0.1:%1/b").arg(server.port()));
        b.connectTimeoutMs = 900;
        QElapsedTimer clock;
        clock.start();
        // The request with the longer limit goes first, so the second one has to overtake it. A
        // limit shared by both requests could not meet both checks.
        QCoro::connect(client.send(b), qApp, [&](Result r) { slow.emplace(std::move(r)); });
        QCoro::connect(client.send(a), qApp, [&](Result r) { quick.emplace(std::move(r)); });
        QTRY_VERIFY_WITH_TIMEOUT(quick.has_value(), 5000);
        QVERIFY2(!slow.has_value(), "the longer time-out must still be running");
        QTRY_VERIFY_WITH_TIMEOUT(slow.has_value(), 5000);
        // The limit is 900 ms; the 100 ms below it leave room for inexact timers.
        QVERIFY(clock.elapsed() >= 800);
        QCOMPARE(quick->error().kind, ErrorKind::ConnectTimeout);
        QCOMPARE(slow->error().kind, ErrorKind::ConnectTimeout);
    }

    void headersIgnoreCase()
    {
        Headers headers;
        headers.set("Content-Type", "a");
        // The second value joins the entry made by set(), although the name is spelled
        // differently.
        headers.add("content-type", "b");
        headers.set("X-Nonce", "n");
        QCOMPARE(headers.values("CONTENT-TYPE"), (QStringList{"a", "b"}));
        // The spelling of the first call is the one that is kept.
        QCOMPARE(headers.entries().first().first, QStringLiteral("Content-Type"));
        headers.remove("x-nonce");
        QVERIFY(!headers.contains("X-NONCE"));
        // Two values but one entry: the values of a name are stored together, so the number of
        // entries is not the number of header lines.
        QCOMPARE(headers.entries().size(), 1);
    }

    void originReplacement_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("replaced");
        // The origin includes the port and ends without a slash, while the path and the query must
        // survive the replacement unchanged.
        QTest::newRow("with port") << "https://127.0.0.11:4437/digx/v1/me?x=1" << "https://127.0.0.11:4437"
                                   << "https://127.0.0.12:4437" << "https://127.0.0.12:4437/digx/v1/me?x=1";
        // The new base brings a port where the old origin had none, so scheme, host and port have
        // to be replaced together.
        QTest::newRow("without port") << "https://a.example/healthCheck" << "https://a.example"
                                      << "https://b.example:4437" << "https://b.example:4437/healthCheck";
    }

    void originReplacement()
    {
        QFETCH(QString, url);
        QFETCH(QString, origin);
        QFETCH(QString, base);
        QFETCH(QString, replaced);
        QCOMPARE(urlOrigin(QUrl(url)), origin);
        QCOMPARE(replaceOrigin(QUrl(url), base).toString(), replaced);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestRequestClient)
#include "tst_request_client.moc"
