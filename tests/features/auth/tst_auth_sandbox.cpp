// The authentication flows against the sandbox server over real loopback
// HTTPS, through the real API client: a first-time customer's first-login
// steps from the sign-in's user reply, and account registration after the
// partner's consent page, answered the way a browser would.
#include "auth_fakes.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_auth_services.h"
#include "app_ports.h"
#include "state/router.h"
#include "client_setup.h"
#include "device_info.h"
#include "first_login_flow_controller.h"
#include "choice_elements.h"
#include "registration_controller.h"
#include "request_operations.h"
#include "session_store.h"
#include "sign_in_controller.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

using namespace zivra;
namespace forms = zivra::forms;
using namespace zivra::auth;

namespace {

// The pages of the sign-in test: with a context, the first-login route
// runs the flow's steps as a customer would and hands back what the flow
// answered; every change is kept in `routes`.
class FlowNavigator : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    // Null turns the scripted customer off: a pushed route is then only recorded and answered with
    // an empty value.
    std::shared_ptr<AuthContext> context;
    // The steps as they stood when the route was opened, copied before the flow works through
    // them.
    QStringList stepsSeen;
    // Typed both as the new password and as its confirmation; a test sets it before signing in.
    QString newPassword;
    QStringList routes;
    // Results handed to back(), oldest first. The last one becomes the answer of pushForResult().
    QVariantList backs;

    // The parameters are dropped; only the kind of move and the path are kept, for example "push
    // /app" or "replaceAll /app/auth".
    void open(const QString &path, const QVariantMap &) override { routes.append(QStringLiteral("push ") + path); }
    void replaceAll(const QString &path) override { routes.append(QStringLiteral("replaceAll ") + path); }
    bool back(const QVariant &result) override
    {
        backs.append(result);
        return true;
    }
    QCoro::Task<QVariant> pushForResult(QString route) override
    {
        // Recorded before the context is looked at, so a test sees the route even when no flow is
        // run.
        routes.append(QStringLiteral("push ") + route);
        if (!context)
            co_return QVariant();
        stepsSeen = context->pendingLoginFlow;
        // The flow shares the sign-in's context, whose navigator is this object, so its closing
        // back() lands in `backs` while this coroutine is still running.
        FirstLoginFlowController flow(context, context->pendingLoginFlow);
        if (flow.stepKind() == QLatin1String("ACCEPT_TERMS_CONDS")) {
            flow.setTermsAccepted(true);
            co_await flow.acceptTerms();
        }
        // Asked again after the terms, because accepting them moves the flow to its next step.
        // Each step is checked by kind, so a flow with only one of the two also works.
        if (flow.stepKind() == QLatin1String("FORCE_CHANGE_PASSWORD")) {
            // Has to equal the password the test signed in with, here the one of "newuser".
            flow.setOldPassword(QStringLiteral("New@1234"));
            flow.setNewPassword(newPassword);
            flow.setConfirmation(newPassword);
            co_await flow.submitForcedPasswordChange();
        }
        // Empty when the flow never went back, which a caller can tell from a real answer.
        co_return backs.isEmpty() ? QVariant() : backs.last();
    }
};

// What a browser does on the stand-in consent page: open it, agree or
// refuse, and report where the partner sends it back.
QUrl answerConsent(const QUrl &address, const QString &certificatePath, bool agree)
{
    QNetworkAccessManager manager;
    // The redirect is the result wanted here: if it were followed, the partner's return address
    // would be requested instead of read.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the list of authorities for these requests, so the handshake is checked against the
    // sandbox's certificate file and not the system's list.
    ssl.setCaCertificates(QSslCertificate::fromPath(certificatePath));
    // Turns the asynchronous request into a blocking one. The reply finishes from the event loop,
    // so connecting after the request has started misses nothing.
    auto wait = [](QNetworkReply *reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    };
    QNetworkRequest page(address);
    page.setSslConfiguration(ssl);
    QNetworkReply *shown = manager.get(page);
    wait(shown);
    const QString html = QString::fromUtf8(shown->readAll());
    shown->deleteLater();
    // The form carries a ticket that has to be sent back with the answer: value='abc' captures
    // abc. Without one the function returns an empty address, which is not valid.
    const auto ticket = QRegularExpression(QStringLiteral("name=ticket value='([^']+)'")).match(html);
    if (!ticket.hasMatch())
        return {};
    QUrl consent = address;
    // Same host and port as the page, with the path exchanged and the query dropped, as the ticket
    // and the answer travel in the form body.
    consent.setPath(QStringLiteral("/conn/consent"));
    consent.setQuery(QString());
    QNetworkRequest post(consent);
    post.setSslConfiguration(ssl);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("ticket"), ticket.captured(1));
    form.addQueryItem(QStringLiteral("answer"), agree ? QStringLiteral("yes") : QStringLiteral("no"));
    QNetworkReply *answered = manager.post(post, form.query(QUrl::FullyEncoded).toUtf8());
    wait(answered);
    // The address the partner sends the browser to, for consent and refusal alike. The tests pass
    // it to the session's pageFinished().
    const QUrl location = answered->header(QNetworkRequest::LocationHeader).toUrl();
    answered->deleteLater();
    return location;
}

} // namespace

// Runs the controllers against one sandbox process and one API client, both set up once, while
// init() gives each test a reset server, an empty store and new popups and pages. Most waits
// accept either the goal or an alert, and the next check compares the alert with an empty text, so
// a failed flow ends early and prints what the customer would have read.
class TestAuthSandbox : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    // Handed to the client setup once and kept for the whole run, so init() empties it instead of
    // replacing it. Tests look into it for what was saved.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    // A test's popups (a notice's button pressed at once) and pages.
    std::shared_ptr<fakes::FakePopups> popups;
    std::shared_ptr<FlowNavigator> navigator;

    QString certificate() const { return qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/sandbox.crt"; }

    // Real API and secure settings under a fake shell, popups, pages and clock. Popups and
    // navigator are taken from the members at the time of the call, so init() has to have made
    // them.
    std::shared_ptr<AuthContext> context(std::shared_ptr<AuthShell> shell)
    {
        auto ctx = std::make_shared<AuthContext>();
        ctx->api = std::make_shared<AppAuthApi>();
        ctx->secure = std::make_shared<AppSecureSettings>();
        ctx->shell = std::move(shell);
        ctx->popups = popups;
        ctx->navigator = navigator;
        ctx->clock = std::make_shared<test::InstantClock>();
        // The partner is the sandbox too, at the first of its addresses, which is why the process
        // must be running by now.
        ctx->partner = PartnerConfig{QUrl(m_sandbox.baseUrls().first()), QStringLiteral("qvz_ruza_app")};
        ctx->partnerBrowser = true;
        // The browser's sessions are driven by hand here: its engine never starts.
        ctx->browserEngine = std::make_shared<test::FakeBrowserEngine>();
        return ctx;
    }

private slots:
    void initTestCase()
    {
        // First, because the client setup is made from the running sandbox. A failure here makes
        // Qt Test skip the test functions.
        QVERIFY(m_sandbox.start());
        // Fixed values, so that the device key in the headers does not depend on the machine that
        // runs the tests.
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        setup.clientConfig.healthCheckEnabled = true;
        setup.clientConfig.headerProvider.callback = []() -> QCoro::Task<http::Headers> {
            http::Headers headers;
            // Without a cached key the header carries the text "null" rather than being left out.
            headers.set("deviceKey", cachedDeviceInfo().deviceKey.value_or("null"));
            headers.set("lang", "en");
            headers.set("X-Target-Entity", "RURE_BU");
            headers.set("User-Agent", "OIC-Authentication");
            co_return headers;
        };
        // There is no application here to tell of an expired session or a lost network; the tests
        // judge by replies and by isLoggedIn().
        setup.sessionConfig.onSessionExpired = [](http::Error) -> QCoro::Task<> { co_return; };
        setup.reportNetworkStatus = [](bool) {};
        // Waits for the setup to finish, so the first test finds a working client.
        runVoid(setUpApiClient(setup));
    }

    void init()
    {
        // The server is reset before the client forgets its session, so neither side carries a
        // login or a changed password into the next test.
        m_sandbox.control("/control/reset");
        runVoid(clearSession());
        // Empties the store outright after the session is cleared, so that other keys, such as the
        // first-login mark, go as well.
        m_storage->values.clear();
        resetSessionMemory();
        popups = std::make_shared<fakes::FakePopups>();
        popups->confirmInfo = true;
        navigator = std::make_shared<FlowNavigator>();
    }

    void firstTimeCustomerGoesThroughTheServersSteps()
    {
        auto shell = std::make_shared<test::FakeShell>();
        auto ctx = context(shell);
        // Makes the navigator play the customer when the sign-in opens the first-login route.
        navigator->context = ctx;
        navigator->newPassword = QStringLiteral("Fresh#2024a");
        SignInController signIn(ctx);
        signIn.setUserName(QStringLiteral("newuser"));
        signIn.setPassword(QStringLiteral("New@1234"));
        signIn.signIn();
        // Success shows as the offer to set up a pin, failure as an alert; either ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(signIn.pinSetupVisible() || !popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QString());
        QCOMPARE(navigator->stepsSeen, (QStringList{"ACCEPT_TERMS_CONDS", "FORCE_CHANGE_PASSWORD"}));
        // Exactly one result, true: the flow reported its end once.
        QCOMPARE(navigator->backs, QVariantList{true});
        QCOMPARE(m_storage->values.value("firstLoginFlow"), QStringLiteral("1"));

        // The server now counts the flow as done and knows the new password.
        ApiRequestOptions get;
        get.method = QStringLiteral("GET");
        // Asks the server through the same client and session, so the check rests on the server's
        // record and not on what the controllers believe. A missing field counts as false and
        // fails.
        const http::Response me = run(apiRequest(QStringLiteral("switch/me"), get));
        const QJsonObject body = QJsonDocument::fromJson(me.dataText().toUtf8()).object();
        QCOMPARE(body.value("firstLoginFlowDone").toBool(false), true);
    }

    void existingCustomerSkipsTheFlow()
    {
        auto shell = std::make_shared<test::FakeShell>();
        auto ctx = context(shell);
        // Set here too, so that a flow opened by mistake would run and leave its route behind for
        // the last check.
        navigator->context = ctx;
        SignInController signIn(ctx);
        signIn.setUserName(QStringLiteral("demo"));
        signIn.setPassword(QStringLiteral("Demo@1234"));
        signIn.signIn();
        QTRY_VERIFY_WITH_TIMEOUT(signIn.pinSetupVisible() || !popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QString());
        QVERIFY(navigator->routes.filter("firstLoginFlow").isEmpty());
    }

    // The login opens the session; the server asks for the code on the
    // current user's request, and the code answered there signs the
    // customer in: the signed-in services answer only after it.
    void oneTimeCodeOnTheCurrentUser()
    {
        auto shell = std::make_shared<test::FakeShell>();
        auto ctx = context(shell);
        navigator->context = ctx;
        SignInController signIn(ctx);
        signIn.setUserName(QStringLiteral("otpuser"));
        signIn.setPassword(QStringLiteral("Otp@1234"));
        signIn.signIn();
        // There is no code object until the server's challenge has arrived, so its presence is
        // what the wait looks for.
        QTRY_VERIFY_WITH_TIMEOUT(signIn.otp() || !popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QString());
        // Page 1 is the code entry; page 0, as in the wrong password test, is the sign-in form.
        QCOMPARE(signIn.page(), 1);
        QCOMPARE(signIn.otp()->resendsLeft(), 3);

        // Nothing is served while the code is due.
        ApiRequestOptions get;
        get.method = QStringLiteral("GET");
        // The session is open but the code is due, so the server answers 417. A reply without a
        // status counts as 0 and fails as well.
        QCOMPARE(run(apiRequest(QStringLiteral("switch/echo"), get)).statusCode.value_or(0), 417);

        // Copied before the wrong code is sent, because the new challenge replaces it in the
        // parameters.
        const QString firstReference = signIn.params().value(QStringLiteral("referenceNo")).toString();
        // Setting the complete code also submits it; no further call is made.
        signIn.otp()->setCode(QStringLiteral("0000"));
        QTRY_VERIFY_WITH_TIMEOUT(!popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QStringLiteral("Otp is not correct! We send another OTP."));
        QVERIFY(signIn.params().value(QStringLiteral("referenceNo")).toString() != firstReference);
        QCOMPARE(signIn.params().value(QStringLiteral("attemptsLeft")).toString(), QStringLiteral("2"));

        signIn.otp()->setCode(QStringLiteral("4321"));
        // The wrong code has already left one alert, so a second failure shows as more than one.
        QTRY_VERIFY_WITH_TIMEOUT(signIn.pinSetupVisible() || popups->alerts.size() > 1, 30000);
        QCOMPARE(popups->alerts.size(), 1);
        QVERIFY(run(isLoggedIn()));
        // The very request that got 417 above is served now that the code has been accepted.
        QCOMPARE(run(apiRequest(QStringLiteral("switch/echo"), get)).statusCode.value_or(0), 200);
    }

    // Where the server asks for the code and how it takes the answer: on
    // the current user after the login's redirect, or with the login
    // itself, its answer then bringing the user's profile or a redirect.
    // Each form ends signed in, with the customer's home and a session
    // whose requests carry nonces the server gave.
    void oneTimeCodeInEachForm_data()
    {
        QTest::addColumn<QString>("form");
        // The value goes to the server's control address as it is written here.
        QTest::newRow("asked on the current user") << "me";
        QTest::newRow("asked at the sign-in, answered with the profile") << "sign-in-profile";
        QTest::newRow("asked at the sign-in, answered with a redirect") << "sign-in-redirect";
    }
    void oneTimeCodeInEachForm()
    {
        QFETCH(QString, form);
        // init() resets the server before each row, so the form is set inside the test. The
        // server's echo shows that it took the form before the sign-in relies on it.
        QCOMPARE(m_sandbox.control("/control/code-challenge?form=" + form).value("form").toString(), form);
        auto shell = std::make_shared<test::FakeShell>();
        auto ctx = context(shell);
        navigator->context = ctx;
        SignInController signIn(ctx);
        signIn.setUserName(QStringLiteral("otpuser"));
        signIn.setPassword(QStringLiteral("Otp@1234"));
        signIn.signIn();
        QTRY_VERIFY_WITH_TIMEOUT(signIn.otp() || !popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QString());
        signIn.otp()->setCode(QStringLiteral("4321"));
        // No wrong code is sent here, so any alert at all is a failure.
        QTRY_VERIFY_WITH_TIMEOUT(signIn.pinSetupVisible() || !popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QString());
        QVERIFY(run(isLoggedIn()));

        // The home the shell opens with: the customer's accounts.
        ApiRequestOptions home;
        const http::Response homeReply = run(apiRequest(QStringLiteral("switch/home"), home));
        QCOMPARE(homeReply.statusCode.value_or(0), 200);
        const QJsonObject homeBody = QJsonDocument::fromJson(homeReply.dataText().toUtf8()).object();
        // An empty or missing list fails, and the whole reply is printed to show why.
        QVERIFY2(!homeBody.value("data").toObject().value("accounts").toArray().isEmpty(), qPrintable(homeReply.dataText()));
        ApiRequestOptions get;
        get.method = QStringLiteral("GET");
        QCOMPARE(run(apiRequest(QStringLiteral("switch/echo"), get)).statusCode.value_or(0), 200);
        // Read last, so that the home and echo requests are counted too.
        QCOMPARE(m_sandbox.control("/control/stats").value("nonceRejections").toInt(), 0);
    }

    void wrongPasswordShowsTheBanksText()
    {
        auto shell = std::make_shared<test::FakeShell>();
        auto ctx = context(shell);
        SignInController signIn(ctx);
        signIn.setUserName(QStringLiteral("demo"));
        signIn.setPassword(QStringLiteral("Wrong@1234"));
        signIn.signIn();
        // The alert is the expected outcome here, so it alone ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!popups->alerts.isEmpty(), 30000);
        QCOMPARE(popups->lastAlert(), QStringLiteral("Username/password not correct!"));
        // The customer stays on the sign-in form, and no session is left behind.
        QCOMPARE(signIn.page(), 0);
        QVERIFY(!run(isLoggedIn()));
    }

    void activationRegistrationAfterConsent()
    {
        auto shell = std::make_shared<test::FakeShell>();
        RegistrationController c(context(shell));
        runVoid(c.loadRegistrationOptions());
        QVERIFY(!c.loadingOptions());
        QVERIFY(c.activationAllowed());
        // Type 2 is the activation of an existing account; the opening test below uses 1.
        c.setRegistrationType(2);
        c.signInWithPartner();
        // The session is there as soon as the sign-in call returns. The controller lets go of it
        // after the window closes, so the pointer is not used after that.
        PartnerSignInSession *session = c.partnerSession();
        QVERIFY(session);
        const QUrl back = answerConsent(session->address(), certificate(), true);
        QVERIFY2(back.isValid(), "the consent page sent nothing back");
        // Plays the browser's two events in their order: the return address is reached, then the
        // window closes. The result comes through the event loop, hence the wait.
        session->pageFinished(back);
        session->windowClosed();
        QTRY_VERIFY(c.partnerResult() && c.partnerResult()->authId);
        QCOMPARE(c.step(), 2);
        // The form's fields are fetched from the server, so its elements can be gone through only
        // after this.
        QTRY_COMPARE_WITH_TIMEOUT(c.fieldsStatus(), QStringLiteral("success"), 30000);
        for (forms::FormElement *field : c.form()->builder()->elements()) {
            if (field->item().name == QLatin1String("accountNumber"))
                field->setText(QStringLiteral("0010012345001"));
        }
        runVoid(c.submitActivationRegistration());
        QCOMPARE(popups->lastAlert(), QString());
        QCOMPARE(popups->infos().size(), 1);
        // Ends at the sign-in page, where the opening of an account ends at the home page.
        QCOMPARE(navigator->routes.last(), QStringLiteral("replaceAll /app/auth"));
    }

    void refusedConsentCancelsSilently()
    {
        auto shell = std::make_shared<test::FakeShell>();
        RegistrationController c(context(shell));
        c.signInWithPartner();
        PartnerSignInSession *session = c.partnerSession();
        // Has to be attached before the refusal is reported: the close request is emitted within
        // that call, and the count is checked without waiting.
        QSignalSpy closes(session, &PartnerSignInSession::closeRequested);
        session->pageFinished(answerConsent(session->address(), certificate(), false));
        QCOMPARE(closes.size(), 1);
        session->windowClosed();
        // The controller drops the session once the window is closed; a refusal leaves neither a
        // result nor an alert.
        QTRY_VERIFY(!c.partnerSession());
        QVERIFY(!c.partnerResult());
        QVERIFY(popups->alerts.isEmpty());
    }

    void openingAfterConsent()
    {
        auto shell = std::make_shared<test::FakeShell>();
        RegistrationController c(context(shell));
        runVoid(c.loadRegistrationOptions());
        c.setRegistrationType(1);
        c.signInWithPartner();
        PartnerSignInSession *session = c.partnerSession();
        // The partner address depends on the registration type chosen before it is made; for an
        // opening it carries this mode.
        QCOMPARE(QUrlQuery(session->address()).queryItemValue("consent_mode"), QStringLiteral("none"));
        session->pageFinished(answerConsent(session->address(), certificate(), true));
        session->windowClosed();
        // After the consent a controller of its own takes over the opening, with its own form and
        // field status.
        QTRY_VERIFY(c.opening());
        AccountUpgradeController *opening = c.opening();
        QTRY_COMPARE_WITH_TIMEOUT(opening->fieldsStatus(), QStringLiteral("success"), 30000);
        forms::DynamicForm *form = opening->form();
        // Fills each element by what it is: the email by name, a choice with its first option, a
        // date in year-month-day form. Other elements keep what they have.
        for (forms::FormElement *field : form->builder()->elements()) {
            if (field->item().name == QLatin1String("contact:email"))
                field->setText(QStringLiteral("rania@example.test"));
            else if (auto *select = qobject_cast<forms::SelectElement *>(field))
                select->choose(0);
            else if (field->kind() == QLatin1String("date"))
                field->setText(QStringLiteral("1995-05-14"));
        }
        runVoid(opening->submitOpening());
        QCOMPARE(popups->lastAlert(), QString());
        QCOMPARE(navigator->routes.last(), QStringLiteral("replaceAll /app"));
    }
};

#include "zivra_test_main.h"
// No window is made, as shell, popups and pages are fakes and the browser engine never starts, so
// an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestAuthSandbox)
#include "tst_auth_sandbox.moc"
