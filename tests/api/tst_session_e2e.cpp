// The API client against the sandbox server over real loopback HTTPS:
// sign-in, nonces, challenge, renewal and expiry, failover, pinning,
// transport failures, batches and the log.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "api_log.h"
#include "batch_requests.h"
#include "client_setup.h"
#include "device_info.h"
#include "failover_stages.h"
#include "request_operations.h"
#include "session_stage.h"
#include "session_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace zivra;

namespace {

// Text that is not a JSON object gives an empty object here, so a malformed reply shows up as a
// failed comparison on a missing value.
QJsonObject object(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// Null until initTestCase installs captureHandler, which then passes messages on to the handler it
// replaced.
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug messages stay hidden unless ZIVRA_TEST_VERBOSE is set, and its value does not matter.
    // Warnings and worse are passed on either way.
    if (previousHandler && (type != QtDebugMsg || qEnvironmentVariableIsSet("ZIVRA_TEST_VERBOSE")))
        previousHandler(type, context, message);
}

const char *const kPassword = "Demo@1234";

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test. One
// sandbox and one configured client serve the whole run, so a test that changes shared state
// relies on init() or on its own last lines to undo it.
class TestSessionE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    // Shared with the client through the setup, so the tests can read what was persisted or wipe
    // it without going through the session code.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    // Raised by the session-expired callback. The callback can run after the reply has arrived, so
    // tests expecting it wait with QTRY_COMPARE.
    int m_expired = 0;
    // Stands in for the clock of the health check stage. It only moves forward, and init()
    // advances it rather than resetting it.
    qint64 m_clockMs = 0;

    ApiServiceContext &context() { return apiService().context; }

    // Returns the reply unjudged. A rejected password also comes back as an ordinary reply, so
    // each test has to look at status and body itself.
    http::Response signIn(const QString &user, const QString &password, http::Headers headers = {})
    {
        ApiRequestOptions options;
        options.data = QJsonObject{{"j_username", user}, {"j_password", password}};
        options.headers = headers;
        return run(apiRequest(QStringLiteral("switch/login"), options));
    }

    // The ordinary signed-in request of these tests: it uses up one nonce and, when the session is
    // good, comes back with status 200.
    http::Response echo(const QJsonObject &body = {{"web", ""}})
    {
        ApiRequestOptions options;
        options.data = body;
        return run(apiRequest(QStringLiteral("switch/echo"), options));
    }

    int nonceRejections() { return m_sandbox.control("/control/stats").value("nonceRejections").toInt(); }

    // Matches the whole path exactly and keeps the order of the server's list, which callers use
    // when they take the last entry.
    QJsonArray requestsTo(const QString &path)
    {
        QJsonArray matching;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            if (entry.toObject().value("path").toString() == path)
                matching.append(entry);
        }
        return matching;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip every test, so none runs without a server.
        QVERIFY(m_sandbox.start());
        previousHandler = qInstallMessageHandler(captureHandler);
        // Fixed device values keep the headers the same on every machine. They are set before the
        // first request, because the header callback reads the cached device info.
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });

        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        setup.clientConfig.healthCheckEnabled = true;
        setup.clientConfig.headerProvider.callback = []() -> QCoro::Task<http::Headers> {
            http::Headers headers;
            headers.set("deviceKey", cachedDeviceInfo().deviceKey.value_or("null"));
            headers.set("lang", "en");
            headers.set("X-Target-Entity", "RURE_BU");
            headers.set("User-Agent", "OIC-Authentication");
            co_return headers;
        };
        // Only counts. Tests compare the count with 0 or 1 to tell a silent renewal from a session
        // that was given up.
        setup.sessionConfig.onSessionExpired = [this](http::Error) -> QCoro::Task<> {
            ++m_expired;
            co_return;
        };
        int reported = 0;
        // The weights make one number tell the calls apart: a single online report gives 1, a
        // single offline report 100, and one of each 101. Comparing with 1 therefore proves
        // exactly one report, and that it was online.
        setup.reportNetworkStatus = [&reported](bool online) { reported += online ? 1 : 100; };
        runVoid(setUpApiClient(setup));
        QCOMPARE(reported, 1);
        for (const auto &stage : context().mainClient().stages()) {
            // The cast yields null for the other stages, so only the health check gets the test
            // clock. With it a back-off can pass without real waiting.
            if (auto health = std::dynamic_pointer_cast<HealthCheckStage>(stage))
                health->clock = [this] { return m_clockMs; };
        }
    }

    // Puts server, storage, memory and failover state back to a fresh start. Storage alone is not
    // enough: nonces still held in memory would carry over from the test before.
    void init()
    {
        m_sandbox.control("/control/reset");
        runVoid(clearSession());
        m_storage->values.clear();
        resetSessionMemory();
        // Without a stored index the client starts at the first server, which the failover tests
        // count on when they expect index 0 after sign-in.
        context().preferences->remove("urlIndex");
        // Forces the next request through the health check, so the first request of each test
        // picks its server anew.
        apiService().healthy = false;
        // Past any pause a previous test's failed walk left.
        m_clockMs += HealthCheckStage::kBackOffMs;
        m_expired = 0;
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void signInStoresCookieCredentialAndTenNonces()
    {
        const http::Response reply = signIn("demo", kPassword);
        // The status is optional. Falling back to 0 turns a reply without one into a plain
        // mismatch. The caller sees the redirect status itself, so success cannot be read from a
        // 200.
        QCOMPARE(reply.statusCode.value_or(0), 302);
        QCOMPARE(reply.dataText(), signedInBody());
        QVERIFY(m_storage->values.value("cookies").contains("JSESSIONID"));
        QVERIFY(!m_storage->values.value("crtl").isEmpty());
        // The stock is stored as the text of a JSON array, so its size is the number of nonces
        // left to send.
        QCOMPARE(QJsonDocument::fromJson(m_storage->values.value("nonce").toUtf8()).array().size(), 10);
        QVERIFY(run(isLoggedIn()));
        // The sign-in itself rode on an anonymous session.
        QCOMPARE(requestsTo("/digx/v1/session").size(), 1);
    }

    // The server answers a wrong password with status 200 and an error page, so the status alone
    // would look like success. The body and the login state have to settle it.
    void wrongPasswordReachesCallerAsServerBody()
    {
        const http::Response reply = signIn("demo", "wrong");
        QCOMPARE(reply.statusCode.value_or(0), 200);
        QVERIFY(reply.dataText().contains(QStringLiteral("Error Page")));
        QVERIFY(!run(isLoggedIn()));
    }

    void everyRequestCarriesOneUnusedNonce()
    {
        signIn("demo", kPassword);
        // Twelve in a row use up the ten and need one refill on the way.
        for (int i = 0; i < 12; ++i) {
            const http::Response reply = echo();
            QCOMPARE(reply.statusCode.value_or(0), 200);
            QVERIFY2(ApiResponse::parse(reply.dataText()).isSuccess(), qPrintable(reply.dataText()));
        }
        // Six at once: the queued session stage never hands out one nonce twice.
        int answered = 0;
        int succeeded = 0;
        for (int i = 0; i < 6; ++i) {
            ApiRequestOptions options;
            // The six requests start without waiting for one another, so they compete for the same
            // stock. The callbacks run from the event loop, which the timed wait below keeps
            // turning.
            QCoro::connect(apiRequest("switch/echo", options), qApp, [&](http::Response reply) {
                ++answered;
                succeeded += ApiResponse::parse(reply.dataText()).isSuccess() ? 1 : 0;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered, 6, 20000);
        QCOMPARE(succeeded, 6);
        QCOMPARE(nonceRejections(), 0);
        for (const auto &entry : requestsTo("/digx/v1/switch/echo"))
            QVERIFY(entry.toObject().value("nonce").toBool());
        // The stored stock holds only nonces not yet sent: 18 requests took the
        // first ten and eight of the refill.
        const QJsonArray stored = QJsonDocument::fromJson(m_storage->values.value("nonce").toUtf8()).array();
        // The count in steps: ten nonces serve the first ten echoes, a refill of ten serves the
        // next two and leaves eight, and the six parallel requests take that down to two.
        QCOMPARE(stored.size(), 2);
    }

    // A nonce has to leave storage as well as memory when it is used. If only memory were updated,
    // the reload after the reset would offer a spent nonce again and the server would count a
    // rejection.
    void restartNeverResendsAUsedNonce()
    {
        signIn("demo", kPassword);
        QCOMPARE(echo().statusCode.value_or(0), 200);
        QCOMPARE(echo().statusCode.value_or(0), 200);
        // A new process reads the stock from storage only.
        resetSessionMemory();
        QCOMPARE(echo().statusCode.value_or(0), 200);
        QCOMPARE(nonceRejections(), 0);
    }

    void emptyStockIsRefilledBeforeTheRequest()
    {
        signIn("demo", kPassword);
        SessionStore store(apiService());
        runVoid(store.saveNonceStock(QStringList{}));
        // Sign-in may already have fetched nonces from this path, so the test compares against the
        // count so far instead of a fixed number.
        const int refillsBefore = requestsTo("/digx/v1/session/nonce").size();
        QCOMPARE(echo().statusCode.value_or(0), 200);
        QCOMPARE(requestsTo("/digx/v1/session/nonce").size(), refillsBefore + 1);
        QCOMPARE(nonceRejections(), 0);
        // The refill brings ten and the echo takes one, which leaves nine.
        QCOMPARE(QJsonDocument::fromJson(m_storage->values.value("nonce").toUtf8()).array().size(), 9);
    }

    // The login signs in; the current user's request is challenged until it
    // carries the code, and no other service answers before.
    void oneTimeCodeChallengeComesBackRewritten()
    {
        QCOMPARE(signIn("otpuser", "Otp@1234").dataText(), signedInBody());
        QVERIFY(run(isLoggedIn()));
        ApiRequestOptions get;
        get.method = QStringLiteral("GET");
        const http::Response challenge = run(apiRequest(QStringLiteral("switch/me"), get));
        QCOMPARE(challenge.statusCode.value_or(0), 417);
        const QJsonObject body = object(challenge.dataText());
        QCOMPARE(body.value("data").toObject().value("authType").toString(), QStringLiteral("OTP"));
        QCOMPARE(body.value("status").toObject().value("result").toString(), QStringLiteral("EXPECTATION_FAILED"));
        QTRY_COMPARE(m_expired, 1); // the callback runs; it does nothing while nobody is signed in
        // The challenge holds the whole session, not just the request that met it: a different
        // request is turned away with 417 as well.
        QCOMPARE(echo(QJsonObject{{"web", ""}}).statusCode.value_or(0), 417);

        // The reference ties the answer to this particular challenge, so it has to come from the
        // reply and cannot be a constant.
        const QString reference = body.value("data").toObject().value("referenceNo").toString();
        const QString answer = QString::fromUtf8(QJsonDocument(QJsonObject{{"authType", "OTP"}, {"otp", "4321"}, {"referenceNo", reference}}).toJson(QJsonDocument::Compact));
        // The answer goes out under two header names that differ only in an underscore and a
        // hyphen, with the same value in both.
        get.headers.set("X-CHALLENGE_RESPONSE", answer);
        get.headers.set("X-CHALLENGE-RESPONSE", answer);
        const http::Response done = run(apiRequest(QStringLiteral("switch/me"), get));
        QCOMPARE(done.statusCode.value_or(0), 200);
        QVERIFY(ApiResponse::parse(done.dataText()).isSuccess());
        // This echo carries no challenge header. Its 200 shows that one accepted answer opens the
        // session for later requests too.
        QCOMPARE(echo(QJsonObject{{"web", ""}}).statusCode.value_or(0), 200);
    }

    void expiredPasswordGivesReference()
    {
        const http::Response reply = signIn("expired", "Old@1234");
        QCOMPARE(reply.statusCode.value_or(0), 400);
        const QJsonObject body = object(reply.dataText());
        // Here the status is a plain number at the top level, unlike the challenge body, where it
        // is an object with a result inside.
        QCOMPARE(body.value("status").toInt(), -10);
        QVERIFY(body.value("data").toObject().value("referenceNo").toString().startsWith("PWD-"));
    }

    void expiredSessionIsRenewedOnce()
    {
        signIn("demo", kPassword);
        // Copied before the session is expired, because the renewal overwrites the stored cookie
        // and a difference is the proof that it took place.
        const QString oldCookie = m_storage->values.value("cookies");
        m_sandbox.control("/control/expire-sessions");
        const http::Response reply = echo();
        QCOMPARE(reply.statusCode.value_or(0), 200);
        QVERIFY(ApiResponse::parse(reply.dataText()).isSuccess());
        QVERIFY(m_storage->values.value("cookies") != oldCookie);
        // A renewal that works stays invisible: the caller gets the normal reply and the callback
        // is not run.
        QCOMPARE(m_expired, 0);
        QCOMPARE(nonceRejections(), 0);
    }

    void sessionThatStaysDeadEndsInTheCallback()
    {
        signIn("demo", kPassword);
        // Revoking the tokens goes further than expiring the session: the renewal can no longer
        // rescue the request, and the 401 reaches the caller.
        m_sandbox.control("/control/revoke-tokens");
        const http::Response reply = echo();
        QCOMPARE(reply.statusCode.value_or(0), 401);
        QTRY_COMPARE(m_expired, 1);
        // QTRY_COMPARE returns as soon as the count reaches 1, so a second call arriving just
        // after would go unseen. The pause gives it time to show.
        QTest::qWait(100);
        QCOMPARE(m_expired, 1);
        // Sent twice: once, then once more after the renewal.
        QCOMPARE(requestsTo("/digx/v1/switch/echo").size(), 2);
    }

    void deadFirstServerMovesToTheNext()
    {
        // The server is down before the first request, so the health check finds the next one and
        // no real request has to fail first.
        m_sandbox.control("/control/down?server=0");
        const http::Response reply = signIn("demo", kPassword);
        QCOMPARE(reply.dataText(), signedInBody());
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 1);
        QVERIFY(apiService().healthy);
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray())
            QCOMPARE(entry.toObject().value("server").toInt(), 1);
        QCOMPARE(echo().statusCode.value_or(0), 200);
        m_sandbox.control("/control/up?server=0");
    }

    // In a running session the server in use stops taking connections: the
    // request goes on to the next server, and the session stays there.
    void refusedServerInARunningSessionMovesToTheNext()
    {
        signIn("demo", kPassword);
        QVERIFY(apiService().healthy);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 0);
        // The fault comes after sign-in, when the client already counts the server as healthy. The
        // echo itself runs into the refusal, and no earlier check steers it away.
        m_sandbox.control("/control/fault?mode=refuse&server=0");
        QCOMPARE(echo().statusCode.value_or(0), 200);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 1);
        QCOMPARE(echo().statusCode.value_or(0), 200);
        const QJsonArray echoes = requestsTo("/digx/v1/switch/echo");
        // The refused attempt never reached a server that could record it, so two calls leave two
        // entries, both on the second server.
        QCOMPARE(echoes.size(), 2);
        for (const auto &entry : echoes)
            QCOMPARE(entry.toObject().value("server").toInt(), 1);
        QCOMPARE(nonceRejections(), 0);
        m_sandbox.control("/control/up?server=0");
    }

    // Every server refuses: "No internet connection" only when the
    // connectivity probe finds none.
    void everyServerRefusing_data()
    {
        QTest::addColumn<bool>("probeAnswers");
        QTest::addColumn<QString>("text");
        QTest::newRow("probe answers") << true << "Server is not reachable. Please verify your internet connection and try again";
        QTest::newRow("probe fails") << false << "No internet connection";
    }
    void everyServerRefusing()
    {
        QFETCH(bool, probeAnswers);
        QFETCH(QString, text);
        signIn("demo", kPassword);
        QVERIFY(apiService().healthy);
        for (int i = 0; i < 4; ++i)
            m_sandbox.control(QStringLiteral("/control/down?server=%1").arg(i));
        // A reference to the configuration the client itself uses, so the changed probe address
        // takes effect at once and has to be put back.
        ApiClientConfig &config = *context().clientConfig;
        const QString probe = config.connectivityProbeUrl;
        if (!probeAnswers)
            config.connectivityProbeUrl = QStringLiteral("http://127.0.0.1:1/generate_204");
        const http::Response reply = echo();
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would keep the broken probe.
        config.connectivityProbeUrl = probe;
        QCOMPARE(object(reply.dataText()).value("messages").toArray().first().toString(), text);
        for (int i = 0; i < 4; ++i)
            m_sandbox.control(QStringLiteral("/control/up?server=%1").arg(i));
    }

    // The server in use goes away when the nonce stock is empty: the
    // refill, like any request, moves on to the next server, and the
    // request follows it. "No internet connection" only when the probe
    // finds none.
    void refillMovesOnWhenTheServerWentAway_data()
    {
        // Also the index of the first server still alive. With 2, servers 0 and 1 go down and the
        // client should end on index 2, so the checks below compare against this same number.
        QTest::addColumn<int>("down"); // servers taken down, from the first
        QTest::addColumn<bool>("probeAnswers");
        QTest::addColumn<QString>("text"); // empty: the request is answered
        QTest::newRow("the next server takes it") << 1 << true << "";
        QTest::newRow("two gone, the third takes it") << 2 << true << "";
        QTest::newRow("none left, the probe answers")
            << 4 << true << "Server is not reachable. Please verify your internet connection and try again";
        QTest::newRow("none left, no connection at all") << 4 << false << "No internet connection";
    }
    void refillMovesOnWhenTheServerWentAway()
    {
        QFETCH(int, down);
        QFETCH(bool, probeAnswers);
        QFETCH(QString, text);
        signIn("demo", kPassword);
        QVERIFY(apiService().healthy);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 0);
        // An empty stock makes the echo fetch nonces first, so the refill is the request that
        // discovers the dead server.
        runVoid(SessionStore(apiService()).saveNonceStock(QStringList()));
        for (int i = 0; i < down; ++i)
            m_sandbox.control(QStringLiteral("/control/down?server=%1").arg(i));
        ApiClientConfig &config = *context().clientConfig;
        const QString probe = config.connectivityProbeUrl;
        if (!probeAnswers)
            config.connectivityProbeUrl = QStringLiteral("http://127.0.0.1:1/generate_204");
        const http::Response reply = echo();
        config.connectivityProbeUrl = probe;
        for (int i = 0; i < down; ++i)
            m_sandbox.control(QStringLiteral("/control/up?server=%1").arg(i));

        // The rows with a message end here, since no server answered and there is nothing to look
        // up in its records.
        if (!text.isEmpty()) {
            QCOMPARE(object(reply.dataText()).value("messages").toArray().first().toString(), text);
            return;
        }
        QCOMPARE(reply.statusCode.value_or(0), 200);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), down);
        const QJsonArray refills = requestsTo("/digx/v1/session/nonce");
        // Only the last refill matters, because sign-in may have left earlier ones on the first
        // server.
        QCOMPARE(refills.last().toObject().value("server").toInt(), down);
        const QJsonArray echoes = requestsTo("/digx/v1/switch/echo");
        // One entry means the move was finished during the refill, and the echo went straight to
        // the new server without a failed try.
        QCOMPARE(echoes.size(), 1);
        QCOMPARE(echoes.first().toObject().value("server").toInt(), down);
        QVERIFY(echoes.first().toObject().value("nonce").toBool());
        QCOMPARE(nonceRejections(), 0);
    }

    void everyServerDeadBacksOffBeforeTheNextCheck()
    {
        const QString unreachable =
            QStringLiteral("Server is not reachable. Please verify your internet connection and try again");
        for (int i = 0; i < 4; ++i)
            m_sandbox.control(QStringLiteral("/control/down?server=%1").arg(i));
        // The probe answers: the servers are unreachable, not the internet.
        const http::Response reply = echo();
        QCOMPARE(object(reply.dataText()).value("messages").toArray().first().toString(), unreachable);
        QVERIFY(!apiService().healthy);
        // The index is noted rather than assumed, since what matters is that it stays put during
        // the pause, wherever the failed walk ended.
        const int walkedTo = context().preferences->value("urlIndex").toInt();

        // Within the pause a request goes straight to the server in use.
        m_sandbox.control("/control/up?server=2");
        // One millisecond short of the limit. The single millisecond added later reaches it
        // exactly, so both sides of the boundary are tested.
        m_clockMs += HealthCheckStage::kBackOffMs - 1;
        QCOMPARE(object(signIn("demo", kPassword).dataText()).value("messages").toArray().first().toString(),
                 unreachable);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), walkedTo);
        // The third server is up by now and would have recorded a check, so zero entries prove
        // that none was made.
        QCOMPARE(requestsTo("/healthCheck").size(), 0);

        // After it, the next request checks again and finds the live server.
        m_clockMs += 1;
        QCOMPARE(signIn("demo", kPassword).dataText(), signedInBody());
        // Servers 0 and 1 are still down, so the walk has to pass both before it settles on index
        // 2.
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 2);
        QVERIFY(apiService().healthy);
    }

    void parallelFirstRequestsShareOneHealthCheck()
    {
        m_sandbox.control("/control/down?server=0");
        int answered = 0;
        for (int i = 0; i < 3; ++i) {
            ApiRequestOptions options;
            options.method = "DELETE";
            // All three start while the client is not yet marked healthy, so each of them would
            // have reason to walk the server list.
            QCoro::connect(apiRequest("session", options), qApp, [&answered](http::Response) { ++answered; });
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered, 3, 20000);
        QCOMPARE(context().preferences->value("urlIndex").toInt(), 1);
        const QJsonArray checks = requestsTo("/healthCheck");
        // The dead first server records nothing, so the one entry is the successful check on the
        // second. Separate walks would have left up to three.
        QCOMPARE(checks.size(), 1);
        // Nobody walked the list again: everything after the check went to the second server.
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray())
            QCOMPARE(entry.toObject().value("server").toInt(), 1);
        m_sandbox.control("/control/up?server=0");
    }

    void serverWithAnotherCertificateIsRefused()
    {
        SandboxProcess other;
        QVERIFY(other.start("other"));
        // A service of its own, with its own storage prefix, keeps this failure away from the
        // server list and session of the main one. Only the client configuration is shared.
        ApiService &service = apiService("other-certificate");
        service.context.storagePrefix = service.name;
        service.context.clientConfig = context().clientConfig;
        service.context.serverConfig = ServerConfig{other.baseUrls()};
        service.context.requestClient = createPinnedClient(service.context, true);
        const http::Response reply = run(apiRequestOn(service, "healthCheck"));
        // The inner parentheses keep the commas between the braces from being read as separate
        // macro arguments.
        QCOMPARE(object(reply.dataText()), (QJsonObject{{"status", 0}, {"messages", QJsonArray{"Unknown error"}}}));
        QVERIFY(!reply.statusCode);
        // No status and no recorded request together show that the connection ended before any
        // request got through to the other server.
        QCOMPARE(other.control("/control/stats").value("requests").toArray().size(), 0);
    }

    void transportFailureGivesTheFailureBody()
    {
        ApiService &service = apiService("unreachable");
        service.context.storagePrefix = service.name;
        service.context.clientConfig = context().clientConfig;
        QTcpServer closed;
        // Listening without a port number lets the system choose a free one. Once the listener is
        // closed, a connection to that port finds nobody there.
        closed.listen(QHostAddress::LocalHost);
        const QString url = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        service.context.serverConfig = ServerConfig{{url}};
        service.context.requestClient = createPinnedClient(service.context);
        const http::Response reply = run(apiRequestOn(service, "me"));
        QCOMPARE(object(reply.dataText()), (QJsonObject{{"status", 0}, {"messages", QJsonArray{"No internet connection"}}}));
        // The typed side hands the body back decoded.
        ApiClient client(service);
        const http::Response typed = run(client.send("me", "GET"));
        QCOMPARE(typed.data.toJsonValue().toObject().value("messages").toArray().first().toString(),
                 QStringLiteral("No internet connection"));
    }

    void batchGivesPerPartResults()
    {
        signIn("demo", kPassword);
        QList<BatchPart> parts;
        for (int i = 0; i < 3; ++i)
            parts.append(BatchPart{"POST", "/echo", QJsonObject{{"item", i}}, std::nullopt});
        // A GET without a body among the POST parts, so the batch covers both kinds.
        parts.append(BatchPart{"GET", "/switch/echo", std::nullopt, std::nullopt});
        const BatchOutcome outcome = run(sendBatch(parts));
        QVERIFY2(outcome.envelope.isSuccess(), qPrintable(outcome.replyText));
        QCOMPARE(outcome.results.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QJsonObject result = outcome.results[i].toObject();
            // The sequence numbers count from 1 and come as text, so the first result carries "1".
            // Matching them to the position shows that results keep the order of the parts.
            QCOMPARE(result.value("sequenceId").toString(), QString::number(i + 1));
            QCOMPARE(result.value("status").toInt(), 200);
            QVERIFY(ApiResponse::parse(result.value("responseText").toString()).isSuccess());
        }
        const QJsonObject first = object(outcome.results[0].toObject().value("responseText").toString());
        // The reply is JSON inside JSON: the response text is parsed first, then the body string
        // within its data. The first part sent item 0 and gets 0 back.
        QCOMPARE(object(first.value("data").toObject().value("body").toString()).value("item").toInt(), 0);
        QCOMPARE(nonceRejections(), 0);
    }

    // The server carries the batch out and the connection closes before
    // the reply: its confirmations never go out a second time.
    void lostBatchReplyIsNotSentAgain()
    {
        signIn("demo", kPassword);
        // Set after sign-in and limited to this method and path, so the fault meets the batch and
        // not the requests that prepare it.
        m_sandbox.control("/control/fault?mode=drop-after-commit&method=POST&path=/digx/batch");
        QList<BatchPart> parts;
        for (int i = 0; i < 2; ++i)
            parts.append(BatchPart{"POST", "/echo", QJsonObject{{"item", i}}, std::nullopt});
        const BatchOutcome outcome = run(sendBatch(parts));
        QVERIFY(!outcome.envelope.isSuccess());
        // Unlike a refused connection, a lost reply does not tell whether the work was done. The
        // batch is reported as failed and not repeated, since a repeat could carry it out twice.
        QCOMPARE(requestsTo("/digx/batch").size(), 1);
        QCOMPARE(nonceRejections(), 0);
    }

    void twoBatchesNeverShareTheirStock()
    {
        signIn("demo", kPassword);
        std::optional<BatchOutcome> a;
        std::optional<BatchOutcome> b;
        QList<BatchPart> parts{BatchPart{"POST", "/echo", QJsonObject{{"x", 1}}, std::nullopt},
                               BatchPart{"POST", "/echo", QJsonObject{{"x", 2}}, std::nullopt}};
        // The second batch starts before the first is awaited, so both draw on the stock at the
        // same time. Each optional is filled only when its batch has finished.
        QCoro::connect(sendBatch(parts), qApp, [&a](BatchOutcome o) { a = o; });
        QCoro::connect(sendBatch(parts), qApp, [&b](BatchOutcome o) { b = o; });
        QTRY_VERIFY_WITH_TIMEOUT(a && b, 20000);
        QVERIFY(a->envelope.isSuccess());
        QVERIFY(b->envelope.isSuccess());
        QCOMPARE(a->results.size(), 2);
        QCOMPARE(b->results.size(), 2);
        for (const QJsonArray &results : {a->results, b->results}) {
            for (const auto &r : results)
                QCOMPARE(r.toObject().value("status").toInt(), 200);
        }
        QCOMPARE(nonceRejections(), 0);
    }

    void signInLogShowsNoSecret()
    {
        QString log;
        {
            // The inner scope limits the capture to these two requests. The lines are copied out
            // before it ends, and the checks then run on the copy.
            ApiLogCapture capture;
            signIn("demo", kPassword);
            echo({{"pin", "9876"}, {"web", ""}});
            log = capture.lines.join('\n');
        }

        // Shows that the body really was logged. Without it, an empty log would pass the search
        // for secrets just as well.
        QVERIFY2(log.contains("j_password"), "the sign-in body was logged with its field name");
        QVERIFY(log.contains("/digx/v1/jwt"));
        QStringList secrets{kPassword, "9876", m_storage->values.value("crtl")};
        const QString cookie = m_storage->values.value("cookies");
        // Takes the bare value: from a text like "JSESSIONID=abc; Path=/" the first section is
        // "JSESSIONID=abc" and the second step leaves "abc". An equals sign inside the value is
        // kept.
        secrets.append(cookie.section(';', 0, 0).section('=', 1));
        for (const auto &nonce : QJsonDocument::fromJson(m_storage->values.value("nonce").toUtf8()).array())
            secrets.append(nonce.toString());
        // Four entries are there before the nonces are added, so more than five means that at
        // least two nonces are among the texts searched for.
        QVERIFY(secrets.size() > 5);
        for (const QString &secret : secrets) {
            // Every text contains the empty string, so an empty entry would fail the next check
            // with a misleading message. It is caught here instead.
            QVERIFY(!secret.isEmpty());
            // The failure message shows three characters at most, enough to tell which secret it
            // was without printing it whole.
            QVERIFY2(!log.contains(secret), qPrintable("a secret reached the log: " + secret.left(3)));
        }
    }
};

// Runs the tests on a core application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSessionE2e)
#include "tst_session_e2e.moc"
