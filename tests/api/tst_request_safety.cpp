// What the request layer keeps safe: the session's credentials reach the
// bank's servers only, a renewal never resends a spent nonce, a session
// opened without a cookie is opened again, and nothing a stage or hook
// throws escapes a request operation. Against the sandbox over real
// loopback HTTPS, and on a client of its own for the throwing stages.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "api_log.h"
#include "client_setup.h"
#include "device_info.h"
#include "failover_stages.h"
#include "request_operations.h"
#include "session_stage.h"
#include "session_store.h"

#include "http/transport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <stdexcept>

using namespace zivra;

namespace {

// Text that is not JSON, or whose top level is not an object, gives an empty object, so lookups on
// it return defaults instead of failing.
QJsonObject object(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// Reads the first entry of "messages", so {"messages":["Unknown error"]} gives "Unknown error". A
// body without that array gives an empty string, which fails the comparison in the caller rather
// than crashing.
QString firstMessage(const QVariant &data)
{
    // A reply's data may hold a QJsonValue or plain text. The type is checked first because the
    // text has to be parsed before it can be read as an object.
    const QJsonObject body = data.metaType().id() == QMetaType::QJsonValue ? data.toJsonValue().toObject()
                                                                          : object(data.toString());
    return body.value("messages").toArray().first().toString();
}

// Shared by signIn() and the log test, so the text searched for in the log is exactly the text
// that was sent.
const char *const kPassword = "Demo@1234";

// The test authority in the process's default trust store while it lives.
class TrustTestAuthority
{
public:
    // The default configuration is process-wide, so it is saved before the authority is added.
    // Build clients that should trust the authority while this object lives.
    TrustTestAuthority()
        : m_saved(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_saved;
        trusting.addCaCertificates(qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/test-ca.crt");
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    // Runs on an early return too: a failing QVERIFY leaves the test function, and the changed
    // trust must not leak into the next test.
    ~TrustTestAuthority() { QSslConfiguration::setDefaultConfiguration(m_saved); }

private:
    QSslConfiguration m_saved;
};

// Answers every request with 200 and counts what reached it.
class CountingTransport : public http::Transport
{
public:
    // Counts only requests that got past the stages; 0 means the request was stopped before the
    // transport.
    int sent = 0;
    // The options as they arrive here, after the stages have changed them, so tests can check
    // which headers and data would have gone out. Each request overwrites it.
    http::RequestOptions last;
    // Body text of every reply. Set it before sending; the default is an empty JSON object.
    QString answer = QStringLiteral("{}");
    QCoro::Task<http::Result> perform(http::RequestOptions options) override
    {
        ++sent;
        last = options;
        http::Response response;
        response.request = options;
        response.statusCode = 200;
        response.data = answer;
        co_return response;
    }
};

class ThrowingStage : public http::Stage
{
public:
    // Being a coroutine, it keeps the exception in its task and raises it where the task is
    // awaited, as a real failing stage would. The co_return below is what makes it a coroutine, so
    // it has to stay although the requests in these tests have an address and throw first.
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override
    {
        if (!options.url.isEmpty())
            throw std::runtime_error("a broken stage");
        co_return options;
    }
};

} // namespace

// Tests using the two sandboxes share the default service, which init() brings back to a
// signed-out state. The others build a named service with its own client, so their stages and
// settings do not touch the shared one.
class TestRequestSafety : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    SandboxProcess m_foreign;
    // Held by the test as well as by the client set-up, so init() can empty it and the log test
    // can look up what the session stored.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    // Signs in on the default service and waits for the reply. The sandbox answers a successful
    // login with a redirect, so callers expect 302 and not 200.
    http::Response signIn()
    {
        ApiRequestOptions options;
        options.data = QJsonObject{{"j_username", "demo"}, {"j_password", kPassword}};
        return run(apiRequest(QStringLiteral("switch/login"), options));
    }

    // Asks the sandbox what actually reached it, which shows what was sent better than the
    // client's own view. Each call fetches the statistics anew, so an array taken earlier does not
    // grow and can serve as the "before" count.
    static QJsonArray requests(SandboxProcess &sandbox, const QString &method, const QString &path)
    {
        QJsonArray matching;
        for (const auto &entry : sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject e = entry.toObject();
            if (e.value("path").toString() == path && e.value("method").toString() == method)
                matching.append(e);
        }
        return matching;
    }

    // A service of its own whose client runs the given stages over a counting transport.
    static ApiService &isolatedService(const QString &name, std::shared_ptr<CountingTransport> transport,
                                       std::shared_ptr<http::Stage> stage, HeaderProvider headers = {})
    {
        // Each caller passes a name of its own ("foreignHeaders", "json" plus the method), so one
        // test's context is not overwritten by another's.
        ApiService &service = apiService(name);
        service.context.storagePrefix = name;
        service.context.serverConfig = ServerConfig{{QStringLiteral("https://127.0.0.11:4437")}};
        ApiClientConfig config;
        config.headerProvider = std::move(headers);
        service.context.clientConfig = config;
        auto client = std::make_shared<http::Client>(transport);
        // The stage may be null: tests that need none, or add one later that needs the service
        // itself, pass nullptr.
        if (stage)
            client->addStage(stage);
        service.context.requestClient = client;
        return service;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        // The same certificate on other ports: an address the client trusts
        // at the TLS level but that is not one of its servers.
        QVERIFY(m_foreign.start());
        // Fixed device values, set before the client is set up, keep the tests independent of the
        // machine they run on.
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });

        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        setup.clientConfig.healthCheckEnabled = true;
        setup.sessionConfig.onSessionExpired = [](http::Error) -> QCoro::Task<> { co_return; };
        runVoid(setUpApiClient(setup));
    }

    // Qt Test calls this before every test function and every data row, which lets the tests
    // compare exact request counts. The storage is emptied after clearSession(), so whatever that
    // call leaves there goes too, and the in-memory state is dropped last.
    void init()
    {
        m_sandbox.control("/control/reset");
        m_foreign.control("/control/reset");
        runVoid(clearSession());
        m_storage->values.clear();
        resetSessionMemory();
    }

    void foreignOriginGetsNoCredentials_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a service") << "/digx/v1/switch/echo";
        QTest::newRow("the home path, which would carry the credential") << "/digx/v1/switch/home";
    }

    // Signs in first so that there are credentials and nonces that could leak, then sends to the
    // other sandbox and checks on that side what arrived.
    void foreignOriginGetsNoCredentials()
    {
        QFETCH(QString, path);
        QCOMPARE(signIn().statusCode.value_or(0), 302);
        SessionStore store(apiService());
        const auto stockBefore = run(store.readNonceStock());
        // An empty stock would make the later size comparison pass as 0 against 0, so the test
        // insists on nonces being there.
        QVERIFY(stockBefore && !stockBefore->isEmpty());

        const QString foreign = m_foreign.baseUrls().first();
        QVERIFY(!m_sandbox.baseUrls().contains(foreign));
        // Must come before the request. It is also a check: Qt Test fails the function if the
        // expected message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not one of the bank's servers"));
        ApiRequestOptions options;
        // A cookie set by the caller has to be removed as well, not just the one the session would
        // add.
        options.headers.set("cookie", "JSESSIONID=planted");
        // The reply is ignored on purpose; the evidence is in the statistics of the foreign
        // sandbox.
        run(apiRequest(foreign + path, options));

        const QJsonArray arrived = requests(m_foreign, "POST", path);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().toObject().value("cookie").toBool(), false);
        QCOMPARE(arrived.first().toObject().value("nonce").toBool(), false);
        // No nonce was spent on it, and no session was opened there.
        QCOMPARE(run(store.readNonceStock())->size(), stockBefore->size());
        QCOMPARE(requests(m_foreign, "POST", "/digx/v1/session").size(), 0);

        // The bank's own server still gets the session.
        ApiRequestOptions own;
        // The counterpart: without it, a client that had lost its session altogether would pass
        // the checks above.
        QCOMPARE(run(apiRequest("switch/echo", own)).statusCode.value_or(0), 200);
    }

    void renewalNeverResendsTheSpentNonce()
    {
        QCOMPARE(signIn().statusCode.value_or(0), 302);
        // Ends the sessions on the server only. The client still believes in its own and finds out
        // through the 401.
        m_sandbox.control("/control/expire-sessions");
        ApiRequestOptions options;
        const http::Response reply = run(apiRequest("echo", options));
        // The caller sees only the final 200; the 401 and the renewal stay inside the request
        // layer.
        QCOMPARE(reply.statusCode.value_or(0), 200);

        // 401, the renewal by credential, then the resend with a fresh nonce.
        const QJsonArray renewal = requests(m_sandbox, "GET", "/digx/v1/me");
        QCOMPARE(renewal.size(), 1);
        QCOMPARE(renewal.first().toObject().value("nonce").toBool(), false);
        const QJsonArray sent = requests(m_sandbox, "POST", "/digx/v1/echo");
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.at(1).toObject().value("nonce").toBool());
        // That the resend carries a nonce does not show it is a new one. The server's count of
        // rejected nonces does: a spent one would raise it above 0.
        QCOMPARE(m_sandbox.control("/control/stats").value("nonceRejections").toInt(), 0);
    }

    void sessionWithoutCookieIsOpenedAgain()
    {
        // Applies to one session opening only, so the next one gets its cookie again.
        m_sandbox.control("/control/session/without-cookie?times=1");
        ApiRequestOptions options;
        options.method = "DELETE";
        // The first goes without a cookie (its resend opens a session of its own).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no anonymous session"));
        run(apiRequest("session", options));
        const QJsonArray firstTries = requests(m_sandbox, "DELETE", "/digx/v1/session");
        QVERIFY(!firstTries.isEmpty());
        // Only the first attempt is checked, because the resend that follows it may already carry
        // a cookie.
        QCOMPARE(firstTries.first().toObject().value("cookie").toBool(), false);

        // The next request opens a session again and carries its cookie at once.
        const int opened = requests(m_sandbox, "POST", "/digx/v1/session").size();
        QCOMPARE(run(apiRequest("session", options)).statusCode.value_or(0), 200);
        // Exactly one more session opened and one more DELETE sent: if the first call made two
        // attempts, the total is now three. A second new attempt would mean the cookie was missing
        // again.
        QCOMPARE(requests(m_sandbox, "POST", "/digx/v1/session").size(), opened + 1);
        const QJsonArray ended = requests(m_sandbox, "DELETE", "/digx/v1/session");
        QCOMPARE(ended.size(), firstTries.size() + 1);
        QCOMPARE(ended.last().toObject().value("cookie").toBool(), true);
    }

    void requestLogMasksWhatTheSessionSends()
    {
        QStringList lines;
        {
            // The inner scope ends the capture before the checks run; the lines are copied out
            // while it still exists.
            ApiLogCapture capture;
            QCOMPARE(signIn().statusCode.value_or(0), 302);
            ApiRequestOptions cached;
            // Caching makes the request layer log the cache entry along with the request data, a
            // second place where the card number could show up.
            cached.useCache = true;
            cached.data = QJsonObject{{"cardNumber", "4111111111111111"}, {"web", ""}};
            run(apiRequest("switch/echo", cached));
            lines = capture.lines;
        }
        const QString log = lines.join('\n');
        // These two checks prove that the entry and its field names were logged. On an empty log
        // the checks for absence below would pass without showing anything.
        QVERIFY(log.contains("Creating a new cache entry"));
        QVERIFY(log.contains("cardNumber"));
        QVERIFY(!log.contains("4111111111111111"));
        QVERIFY(!log.contains(kPassword));
        // Also fails if sign-in stored nothing under this key, since every string contains the
        // empty one.
        QVERIFY(!log.contains(m_storage->values.value("crtl")));
    }

    // A server whose certificate the system trusts (the test authority is
    // in this process's trust store) but which is not the pinned one.
    void trustedForeignCertificateIsRefused()
    {
        SandboxProcess trusted;
        QVERIFY(trusted.start(QStringLiteral("trusted")));
        TrustTestAuthority authority;
        const QString health = trusted.baseUrls().first() + "/healthCheck";

        // The system's authorities accept it: pinning is what refuses it.
        http::Client system(std::make_shared<http::NetworkTransport>());
        http::RequestOptions check;
        check.url = QUrl(health);
        check.replyType = http::ReplyType::Plain;
        const http::Result open = run(system.send(check));
        QVERIFY2(open.isReply(), qPrintable(open.isReply() ? QString() : open.error().message));
        QCOMPARE(open.reply().dataText(), QStringLiteral("success"));
        // Taken after the system client's own request, which is already counted, so the pinned
        // attempt is compared with this number and not with 0.
        const qsizetype reached = requests(trusted, "GET", "/healthCheck").size();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not one of the bank's servers"));
        // A refused connection comes back as an ordinary response with the failure body, so there
        // is no exception to catch here.
        const http::Response pinned = run(apiRequest(health));
        QCOMPARE(firstMessage(pinned.data), QStringLiteral("Unknown error"));
        QCOMPARE(requests(trusted, "GET", "/healthCheck").size(), reached);
    }

    // The connectivity probe of a public endpoint is not pinned: it goes
    // through although the bank's servers are all unreachable.
    void publicProbeUsesTheSystemAuthorities()
    {
        SandboxProcess trusted;
        QVERIFY(trusted.start(QStringLiteral("trusted")));
        TrustTestAuthority authority;

        ApiService &service = apiService(QStringLiteral("probe"));
        QTemporaryDir dir;
        service.context.storagePrefix = QStringLiteral("probe");
        service.context.preferences = std::make_shared<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat);
        // Two loopback addresses where no server is expected to answer, so the health check fails
        // for both and the stage has to turn to the probe.
        service.context.serverConfig = ServerConfig{{QStringLiteral("https://127.0.0.1:9"), QStringLiteral("https://127.0.0.1:10")}};
        ApiClientConfig config;
        // The probed server presents a different certificate from this one. If the probe were
        // pinned as well, it could not succeed.
        config.certificatePath = qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/sandbox.crt";
        config.connectivityProbeUrl = trusted.baseUrls().first() + "/generate_204";
        service.context.clientConfig = config;
        // Answers whatever passes the stage without using the network, so the health checks and
        // the probe are the only real connections.
        auto client = std::make_shared<http::Client>(std::make_shared<CountingTransport>());
        client->addStage(std::make_shared<HealthCheckStage>(service));
        service.context.requestClient = client;

        QStringList lines;
        {
            ApiLogCapture capture;
            run(apiRequestOn(service, "switch/echo"));
            lines = capture.lines;
        }
        QCOMPARE(requests(trusted, "HEAD", "/generate_204").size(), 1);
        const QString log = lines.join('\n');
        // A switch of server shows that the stage took the probe's answer as a working connection
        // and blamed the server instead.
        QVERIFY2(log.contains("Switching to server"), qPrintable(log));
        QVERIFY2(!log.contains("no_internet_connection"), qPrintable(log));
    }

    void thrownFailuresGiveTheFailureBody_data()
    {
        QTest::addColumn<bool>("throwingStage");
        QTest::newRow("a stage throws") << true;
        QTest::newRow("the header hook throws") << false;
    }

    void thrownFailuresGiveTheFailureBody()
    {
        QFETCH(bool, throwingStage);
        auto transport = std::make_shared<CountingTransport>();
        HeaderProvider headers;
        // The provider stays without a callback when the stage is to throw, so each row has a
        // single source of failure.
        if (!throwingStage)
            headers.callback = []() -> QCoro::Task<http::Headers> {
                throw std::runtime_error("a broken hook");
                co_return http::Headers();
            };
        ApiService &service = isolatedService(QStringLiteral("thrown%1").arg(throwingStage), transport,
                                              throwingStage ? std::make_shared<ThrowingStage>() : nullptr, headers);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("exception"));
        const http::Response viaRequest = run(apiRequestOn(service, "switch/echo"));
        QCOMPARE(firstMessage(viaRequest.data), QStringLiteral("Unknown error"));
        QCOMPARE(object(viaRequest.dataText()).value("status").toInt(), 0);

        // An expected message is used up by one occurrence, so the second request needs its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("exception"));
        ApiClient client = ApiClient::init(service);
        const http::Response viaClient = run(client.send("switch/echo", "GET"));
        QCOMPARE(firstMessage(viaClient.data), QStringLiteral("Unknown error"));
        // Covers both calls above: neither the stage nor the hook let a request through to the
        // transport.
        QCOMPARE(transport->sent, 0);
    }

    // Every session header, the device key included, stays off a request
    // to an address that is not one of the bank's servers.
    void foreignOriginGetsNoSessionHeaders()
    {
        auto transport = std::make_shared<CountingTransport>();
        ApiService &service = isolatedService(QStringLiteral("foreignHeaders"), transport, nullptr);
        // Added after the service exists because the stage needs it, and after its server list is
        // set, which does not contain the address below.
        service.context.requestClient->addStage(std::make_shared<SessionStage>(service));
        const QStringList session = {"cookie", "token", "x-nonce", "jwt", "deviceKey"};
        http::RequestOptions options;
        // Never resolved or contacted, as the counting transport answers in place of a server.
        options.url = QUrl("https://elsewhere.example:4437/digx/v1/switch/echo");
        for (const QString &name : session)
            options.headers.set(name, "planted-" + name);
        // An ordinary header as a control: it must survive, which shows that the stage removes the
        // session's headers and not all of them.
        options.headers.set("lang", "en");

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not one of the bank's servers"));
        // Sent straight through the client, so the session stage is the only code that can have
        // removed the headers.
        run(service.context.requestClient->send(options));
        QCOMPARE(transport->sent, 1);
        for (const QString &name : session)
            QVERIFY2(!transport->last.headers.contains(name), qPrintable(name));
        QCOMPARE(transport->last.headers.value("lang"), QStringLiteral("en"));
    }

    // The rows pair a method with an answer: GET is the one that moves the data to the query, and
    // the last two answers cannot be read as an object.
    void sendJsonPutsTheDataWhereItsMethodSendsIt_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("once");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("read"); // the envelope's "status" as read, "" for an empty object
        QTest::newRow("a read: the data is the query") << "GET" << false << R"({"status":"ok"})" << "ok";
        QTest::newRow("a payment: the data is the body, sent once") << "POST" << true << R"({"status":"done"})"
                                                                    << "done";
        QTest::newRow("a reply that is no object reads as empty") << "PATCH" << false << "[1,2]" << "";
        QTest::newRow("a reply that is no JSON reads as empty") << "PUT" << false << "<html>" << "";
    }

    void sendJsonPutsTheDataWhereItsMethodSendsIt()
    {
        QFETCH(QString, method);
        QFETCH(bool, once);
        QFETCH(QString, answer);
        QFETCH(QString, read);
        auto transport = std::make_shared<CountingTransport>();
        transport->answer = answer;
        ApiService &service = isolatedService(QStringLiteral("json") + method, transport, nullptr);
        const QJsonObject data{{"paymentId", "p-1"}};

        const JsonReply reply = run(sendJson(service, method, QStringLiteral("switch/payment"), data, once));
        QCOMPARE(transport->sent, 1);
        QCOMPARE(transport->last.method, method);
        QCOMPARE(transport->last.sendOnce, once);
        QVERIFY(transport->last.url.path().endsWith(QStringLiteral("/switch/payment")));
        // The data must be in one place only. For GET, paymentId appears as a query parameter and
        // the body is unset; for the other methods it is the reverse.
        if (method == QLatin1String("GET")) {
            QCOMPARE(transport->last.queryParameters.value("paymentId").toString(), QStringLiteral("p-1"));
            QVERIFY(!transport->last.data.isValid());
        } else {
            QVERIFY(transport->last.queryParameters.isEmpty());
            QCOMPARE(transport->last.data.toJsonObject(), data);
        }
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body.value("status").toString(), read);
        // Reading the status as "" is not enough, since an object without that field would give
        // the same; the body itself must be empty in those rows.
        QCOMPARE(reply.body.isEmpty(), read.isEmpty());

        // No data: no body and no query.
        run(sendJson(service, method, QStringLiteral("switch/payment"), std::nullopt));
        // The last request now holds the second call, so these checks are not about the one with
        // data. No data means an unset body, not an empty object.
        QVERIFY(transport->last.queryParameters.isEmpty());
        QVERIFY(!transport->last.data.isValid());
    }

    void usedFormIsNeverSentEmpty()
    {
        auto transport = std::make_shared<CountingTransport>();
        ApiService &service = isolatedService(QStringLiteral("forms"), transport, nullptr);
        auto form = std::make_shared<FormData>();
        form->boundary = "b";
        form->files.append({"files", std::make_shared<FilePart>(http::Headers(), QByteArray("part"))});

        ApiClient client = ApiClient::create(service);
        // The client shares the form with the test, and both sends use the same object, so the
        // second one meets a form whose content is already spent.
        client.form = form;
        QCOMPARE(run(client.send("batch", "POST")).statusCode.value_or(0), 200);
        QCOMPARE(transport->sent, 1);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already"));
        const http::Response again = run(client.send("batch", "POST"));
        QCOMPARE(firstMessage(again.data), QStringLiteral("Unknown error"));
        // No status code, because the second send is refused before any server could answer; the
        // count staying at 1 confirms it.
        QVERIFY(!again.statusCode);
        QCOMPARE(transport->sent, 1);
    }
};

#include "zivra_test_main.h"
// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestRequestSafety)
#include "tst_request_safety.moc"
