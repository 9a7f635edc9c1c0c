// Account registration, upgrade and activation: the server's form, the
// registration options, the partner sign-in session, what is sent and
// where each reply leads.
#include "account_activation_controller.h"
#include "app_environment.h"
#include "locale_strings.h"
#include "auth_fakes.h"
#include "registration_controller.h"
#include "choice_elements.h"
#include "dynamic_form.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zivra::auth;
namespace forms = zivra::forms;
using namespace zivra::auth::test;

namespace {

// The partner the tests sign in with. callbackFor() and the hand-written callback addresses repeat
// this host and port, so a change here has to be made there too.
const PartnerConfig kPartner{QUrl(QStringLiteral("https://tesa.test:4949")), QStringLiteral("qvz_ruza_app")};

// The form as the server sends it. Several tests address its rows by number: 0 is the header, 1
// the e-mail address, 2 the branch and 3 the date of birth, so reordering the fixture breaks them.
QJsonArray formFixture() { return QJsonDocument::fromJson(fixture(QStringLiteral("registration_form.json"))).array(); }

// A successful reply carrying the given registration options under "config".
HttpReply options(const QJsonObject &config)
{
    return json(200, QJsonObject{{"status", QJsonObject{{"result", "SUCCESSFUL"}, {"message", QJsonObject{{"code", "0"}}}}},
                                 {"config", config}});
}

// Code "0" makes the result SUCCESSFUL and any other code FAILURE. An empty detail leaves the key
// out altogether. In the account opening tests the detail carries the new account's number.
HttpReply statusReply(int http, const QString &code, const QString &title, const QString &detail = {})
{
    QJsonObject message{{"code", code}, {"title", title}};
    if (!detail.isEmpty())
        message.insert("detail", detail);
    return json(http, QJsonObject{{"status", QJsonObject{{"result", code == "0" ? "SUCCESSFUL" : "FAILURE"}, {"message", message}}}});
}

// A refusal in the server's other shape: HTTP 400 with "message" at the top level and no "status"
// around it.
HttpReply problemReply(const QString &code, const QString &title)
{
    return json(400, QJsonObject{{"message", QJsonObject{{"code", code}, {"title", title}, {"detail", title}}}});
}

// Builds the address the partner redirects to after consent. The state is read from the session's
// own request, because a callback with another state is ignored. Both values go into one arg()
// call, so a percent sequence in the code is not taken for a placeholder.
QString callbackFor(PartnerSignInSession *session, const QString &code)
{
    return QStringLiteral("https://tesa.test:4949/api/v1/auth/callback?isconsent=true&auth_code=%1&state=%2")
        .arg(code, session->request().state());
}

// A Fixture whose context is able to run the partner sign-in. Tests of the unavailable cases use a
// plain Fixture or replace the engine on the context that ctx() returns.
struct Partnered : Fixture
{
    std::shared_ptr<AuthContext> ctx()
    {
        auto c = context();
        c->partner = kPartner;
        c->partnerBrowser = true;
        // The browser's sessions are driven by hand here: its engine never starts.
        c->browserEngine = std::make_shared<FakeBrowserEngine>();
        return c;
    }
};

// The form's entries as the user makes them, by row.
void setText(forms::DynamicForm *form, int row, const QString &text)
{
    form->builder()->elements().at(row)->setText(text);
}
void choose(forms::DynamicForm *form, int row, int option)
{
    // The row has to hold an option element. For another kind the cast gives null and the call
    // would crash instead of failing the test.
    qobject_cast<forms::OptionElement *>(form->builder()->elements().at(row))->choose(option);
}
// Reads a description afresh, as a new step does.
bool load(forms::DynamicForm &form, const QJsonValue &description)
{
    // Cleared first, so rows of an earlier description cannot be mistaken for those of the new
    // one.
    form.clear();
    return form.build(description);
}
int count(const forms::DynamicForm &form) { return int(form.builder()->elements().size()); }
forms::FormElement *field(const forms::DynamicForm &form, int row) { return form.builder()->elements().at(row); }

// Fills the activation form (account number) and the opening form.
void fillActivation(forms::DynamicForm *form, const QString &account)
{
    // Finds the row by the field's name rather than its position, so it works for any activation
    // form a test scripts. If no row has that name, nothing is filled in.
    for (int row = 0; row < count(*form); ++row) {
        if (field(*form, row)->item().name == QLatin1String("accountNumber"))
            setText(form, row, account);
    }
}

} // namespace

// Drives the registration, upgrade and activation controllers against a scripted API, then checks
// the requests sent, the popups shown, the routes taken and the step reached. The form tests come
// first, because the controllers build their steps from the same DynamicForm. The partner's
// browser is played by hand: a test calls pageFinished() with a callback address and then
// windowClosed(), and just after that second call does the controller act on the outcome. Replies
// must be scripted before the call that asks for them. Step 0 is the start view, 1 the opening
// form and 2 the activation form.
class TestRegistration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // --- the server's form -------------------------------------------------
    void formReadsKindsItShows()
    {
        // The translator marks whatever passes through it with "tr:", so a comparison shows
        // whether a text was translated.
        forms::DynamicForm form([](const QString &k) { return QStringLiteral("tr:") + k; });
        QVERIFY(load(form, formFixture()));
        // The picture kind is not shown here; everything else is, in order.
        QCOMPARE(count(form), 6);
        QCOMPARE(field(form, 0)->kind(), QStringLiteral("header"));
        // No "tr:" in front: labels are shown as the server sent them, while validation messages
        // do go through the translator.
        QCOMPARE(field(form, 0)->label(), QStringLiteral("Your details"));
        QCOMPARE(field(form, 1)->itemId(), QStringLiteral("1"));
        QCOMPARE(field(form, 1)->keyboard(), QStringLiteral("emailAddress"));
        QCOMPARE(field(form, 2)->item().options->at(1).id, QStringLiteral("404"));
        QCOMPARE(field(form, 3)->item().validations->size(), 1);
    }

    void formValidatesWithTranslatedMessages()
    {
        forms::DynamicForm form([](const QString &k) { return QStringLiteral("tr:") + k; });
        QVERIFY(load(form, formFixture()));
        // Nothing has been entered, so validation fails and sets an error on all three required
        // rows at once, not just on the first.
        QVERIFY(!form.validate());
        QCOMPARE(field(form, 1)->error(), QStringLiteral("tr:This field is required"));
        QCOMPARE(field(form, 2)->error(), QStringLiteral("tr:Choose a branch"));
        QCOMPARE(field(form, 3)->error(), QStringLiteral("tr:This field is required"));
        setText(&form, 1, QStringLiteral("not-an-address"));
        // Changing the text clears the old error straight away; the new value is judged at the
        // next validate().
        QVERIFY(field(form, 1)->error().isEmpty());
        QVERIFY(!form.validate());
        // The field is filled now, so the required rule passes and the address rule supplies the
        // message.
        QCOMPARE(field(form, 1)->error(), QStringLiteral("tr:Enter a valid e-mail address"));
        setText(&form, 1, QStringLiteral("rania@example.test"));
        choose(&form, 2, 1);
        setText(&form, 3, QStringLiteral("1995-05-14"));
        QVERIFY(form.validate());
    }

    void formSubmitsNestedValues()
    {
        forms::DynamicForm form({});
        QVERIFY(load(form, formFixture()));
        setText(&form, 1, QStringLiteral("rania@example.test"));
        choose(&form, 2, 0);
        // A date with a time part, as a picker may deliver it. The time is dropped and the date is
        // sent as day, month and year: 1995-03-05 becomes 05031995.
        setText(&form, 3, QStringLiteral("1995-03-05 10:20:00"));
        // The entries are collected by save(); submitValues() then turns what was collected into
        // the nested object.
        form.save();
        const QJsonObject values = form.submitValues();
        const QJsonObject contact = values.value("contact").toObject();
        // Two entries under "contact" merge; the hidden value goes under both its paths.
        QCOMPARE(contact.value("email").toString(), QStringLiteral("rania@example.test"));
        QCOMPARE(contact.value("phone").toString(), QStringLiteral("777123456"));
        QCOMPARE(contact.value("channel").toString(), QStringLiteral("APP"));
        QCOMPARE(values.value("channel").toString(), QStringLiteral("APP"));
        // Option 0 was chosen, and it is its id that is sent, not its position or its shown name.
        QCOMPARE(values.value("branch").toString(), QStringLiteral("402"));
        QCOMPARE(values.value("dateOfBirth").toString(), QStringLiteral("05031995"));
        QVERIFY(!values.contains("idCard"));
    }

    void formRefusesBrokenDescription_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::newRow("option without name") << QByteArray(R"([{"element":"select","name":"a","options":[{"id":"1"}]}])");
        QTest::newRow("rule without message") << QByteArray(R"([{"element":"input","name":"a","validations":[{"regex":"x"}]}])");
        QTest::newRow("label not a text") << QByteArray(R"([{"element":"input","name":"a","label":{"en":"A"}}])");
        QTest::newRow("header without name") << QByteArray(R"([{"element":"header"}])");
        QTest::newRow("input value a number") << QByteArray(R"([{"element":"input","name":"a","value":5}])");
    }
    void formRefusesBrokenDescription()
    {
        QFETCH(QByteArray, description);
        forms::DynamicForm form({});
        // A good form is loaded first to show that the same object, having worked once, can still
        // refuse a description and then holds no rows.
        QVERIFY(load(form, formFixture()));
        // One bad entry makes the whole description fail. A form built from the readable part
        // might leave out a field the server expects.
        QVERIFY(!load(form, QJsonDocument::fromJson(description).array()));
        QCOMPARE(count(form), 0);
    }

    void deepMergeKeepsMapsAgainstNull()
    {
        QJsonObject target{{"a", QJsonObject{{"b", 1}}}};
        // A null for "a" must not wipe out the map already there, while the unknown key "c" is
        // simply added.
        forms::deepMergeMaps(target, QJsonObject{{"a", QJsonValue::Null}, {"c", 2}});
        QCOMPARE(target.value("a").toObject().value("b").toInt(), 1);
        // Two maps under the same key are merged: "b" stays and "d" joins it, giving two entries.
        forms::deepMergeMaps(target, QJsonObject{{"a", QJsonObject{{"d", 3}}}});
        QCOMPARE(target.value("a").toObject().size(), 2);
        // There is no month 13, so the answer is no date at all rather than one rolled over into
        // the next year.
        QCOMPARE(forms::submittedDate(QStringLiteral("2024-13-01")), std::nullopt);
    }

    // --- registration options --------------------------------------------------
    void optionsDecideChoicesAndConsentMode_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("activation");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        // Where guests are allowed, type 2 is preselected, and with it the Face consent mode. The
        // other rows start with type 1 and no consent mode.
        QTest::newRow("guest") << QJsonObject{{"allowGuest", 1}} << true << false << 2 << int(ConsentMode::Face);
        QTest::newRow("open only") << QJsonObject{{"allowGuest", 0}} << false << false << 1 << int(ConsentMode::None);
        QTest::newRow("activation offered") << QJsonObject{{"allowZivraActivation", 1}} << false << true << 1 << int(ConsentMode::None);
        // The options are numbers, and just the value 1 switches the choice on; another non-zero
        // value does not.
        QTest::newRow("activation not 1") << QJsonObject{{"allowZivraActivation", 2}} << false << false << 1 << int(ConsentMode::None);
    }
    void optionsDecideChoicesAndConsentMode()
    {
        QFETCH(QJsonObject, config);
        Partnered f;
        f.api->script("GET", "switch/register", options(config));
        RegistrationController c(f.ctx());
        // The controller counts as loading from its construction, before any request has been
        // made, so no choices are offered that the server has not confirmed.
        QVERIFY(c.loadingOptions());
        // The scripted reply is handled before the call returns, so the results can be compared
        // without waiting.
        c.loadRegistrationOptions();
        QVERIFY(!c.loadingOptions());
        QTEST(c.guestAllowed(), "guest");
        QTEST(c.activationAllowed(), "activation");
        QTEST(c.registrationType(), "type");
        QTEST(int(c.partnerMode()), "mode");
        // Choosing type 2 by hand switches the mode to Face whatever the row's options
        // preselected, because the mode follows the type.
        c.setRegistrationType(2);
        QCOMPARE(int(c.partnerMode()), int(ConsentMode::Face));
    }

    void optionsWithoutConfigKeepLoading()
    {
        Partnered f;
        // HTTP 200 with a status but no "config". That is not enough to decide the choices, so the
        // loading state stays.
        f.api->script("GET", "switch/register", json(200, QJsonObject{{"status", QJsonObject{}}}));
        RegistrationController c(f.ctx());
        c.loadRegistrationOptions();
        QVERIFY(c.loadingOptions());
        c.loadRegistrationOptions();   // "Try again" asks again
        QCOMPARE(f.api->callsTo("switch/register").size(), 2);
    }

    // --- partner sign-in -----------------------------------------------------
    void partnerResultWinsOverWindowExit()
    {
        Partnered f;
        f.api->script("GET", "switch/register/create", HttpReply{200, fixture("registration_form.json")});
        RegistrationController c(f.ctx());
        c.setRegistrationType(2);
        QSignalSpy sessions(&c, &RegistrationFormSteps::partnerSessionChanged);
        c.signInWithPartner();
        PartnerSignInSession *session = c.partnerSession();
        QVERIFY(session);
        // Type 2 was chosen above, and its consent mode has to reach the address that the browser
        // opens.
        QCOMPARE(QUrlQuery(session->address()).queryItemValue("consent_mode"), QStringLiteral("Face"));
        QSignalSpy closes(session, &PartnerSignInSession::closeRequested);
        // The callback asks for the window to be closed and keeps the result; the controller goes
        // on once the window has gone.
        session->pageFinished(QUrl(callbackFor(session, "CODE-1")));
        QCOMPARE(closes.size(), 1);
        session->windowClosed();   // the window reports its exit after the result
        // The session is released through the event loop, so its end has to be waited for. The raw
        // pointer must not be used after this.
        QTRY_VERIFY(!c.partnerSession());
        QVERIFY(f.popups->alerts.isEmpty());
        QCOMPARE(c.partnerResult()->authId, QStringLiteral("CODE-1"));
        // The result led on to the activation form, and its description was asked for once, with
        // the type chosen above.
        QCOMPARE(c.step(), 2);
        const auto forms = f.api->callsTo("switch/register/create");
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms.first().call.query.queryItemValue("type"), QStringLiteral("2"));
    }

    void partnerCancelShowsNothing()
    {
        Partnered f;
        RegistrationController c(f.ctx());
        c.signInWithPartner();
        QVERIFY(c.partnerSession());
        // Closing the window without a callback counts as a cancel: no alert, no request for a
        // form, and the start view stays.
        c.partnerSession()->windowClosed();
        QTRY_VERIFY(!c.partnerSession());
        QVERIFY(f.popups->alerts.isEmpty());
        QCOMPARE(c.step(), 0);
        QVERIFY(f.api->callsTo("switch/register/create").isEmpty());
    }

    void partnerRefusalClosesThenCancels()
    {
        Partnered f;
        RegistrationController c(f.ctx());
        c.signInWithPartner();
        PartnerSignInSession *session = c.partnerSession();
        QSignalSpy closes(session, &PartnerSignInSession::closeRequested);
        // A refusal carries neither code nor state, yet it closes the window just as a result
        // does. It then ends like a cancel.
        session->pageFinished(QUrl("https://tesa.test:4949/api/v1/auth/callback?isconsent=false"));
        QCOMPARE(closes.size(), 1);
        QVERIFY(c.partnerSession());   // nothing decided until the window is gone
        session->windowClosed();
        QTRY_VERIFY(!c.partnerSession());
        QVERIFY(f.popups->alerts.isEmpty());
        QCOMPARE(c.step(), 0);
    }

    void partnerResultWithWrongStateIsIgnored()
    {
        Partnered f;
        RegistrationController c(f.ctx());
        c.signInWithPartner();
        PartnerSignInSession *session = c.partnerSession();
        // Everything fits except the state, which was not issued by this session. The callback
        // gives no result and the session keeps waiting, so the window's closing below ends as a
        // cancel.
        session->pageFinished(QUrl("https://tesa.test:4949/api/v1/auth/callback?isconsent=true&auth_code=X&state=forged"));
        QVERIFY(c.partnerSession());
        QVERIFY(!c.partnerResult());
        session->windowClosed();
        QTRY_VERIFY(!c.partnerSession());
        QVERIFY(!c.partnerResult());
        QCOMPARE(c.step(), 0);
    }

    void partnerWithoutBrowserSaysSo()
    {
        Fixture f;
        auto ctx = f.context();
        // No browser at all: no session may be created, and the user is told so in a single alert.
        ctx->partnerBrowser = false;
        RegistrationController c(ctx);
        c.signInWithPartner();
        QVERIFY(!c.partnerSession());
        QCOMPARE(f.popups->alerts.size(), 1);
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("The Tesa sign-in is not available here"));
    }

    // A browser engine that would refuse to start (it then ends the whole
    // process) is never started: the sign-in says it is not available and
    // logs why.
    void partnerWithRefusingEngineSaysSo()
    {
        Partnered f;
        auto ctx = f.ctx();
        // Replaces the willing engine that ctx() put in. It has to happen before the controller is
        // built from this context.
        ctx->browserEngine = std::make_shared<FakeBrowserEngine>(QStringLiteral("engine says no"));
        RegistrationController c(ctx);
        // Must be set up before the call that logs. QtTest also fails the test if the message does
        // not arrive, so this line checks the logged reason as well.
        QTest::ignoreMessage(QtWarningMsg, "partner sign-in not available: engine says no");
        c.signInWithPartner();
        QVERIFY(!c.partnerSession());
        QCOMPARE(f.popups->alerts.size(), 1);
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("The Tesa sign-in is not available here"));
    }

    void browserEngineRefusal_data()
    {
        QTest::addColumn<unsigned>("uid");
        QTest::addColumn<bool>("sandboxDisabled");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a user") << 1000u << false << QStringList() << false;
        // Other flags do not help: for uid 0 the engine is refused unless the sandbox has been
        // switched off.
        QTest::newRow("root") << 0u << false << QStringList{"--disable-gpu", "zivra"} << true;
        QTest::newRow("root, sandbox off by the operator") << 0u << true << QStringList() << false;
        QTest::newRow("root, --no-sandbox") << 0u << false << QStringList{"--disable-gpu", "--no-sandbox"} << false;
        // The flag is compared as a whole; a test for a common beginning would take this one for
        // --no-sandbox.
        QTest::newRow("root, a look-alike flag") << 0u << false << QStringList{"--no-sandboxes"} << true;
    }
    void browserEngineRefusal()
    {
        QFETCH(unsigned, uid);
        QFETCH(bool, sandboxDisabled);
        QFETCH(QStringList, flags);
        QFETCH(bool, refused);
        // The function returns the reason as text, and an empty text means the engine may start.
        // The full name is needed because this slot has the same name and would hide it.
        QCOMPARE(!zivra::auth::browserEngineRefusal(uid, sandboxDisabled, flags).isEmpty(), refused);
    }

    void sessionTrustsOnlyTheConfiguredCertificate()
    {
        PartnerSignInSession session(PartnerSignInRequest(kPartner, ConsentMode::None));
        const QByteArray pem = fixture("partner.crt");
        QVERIFY(!pem.isEmpty());
        QVERIFY(!session.trustsCertificate(pem));   // nothing configured: nothing extra trusted
        session.setTrustedCertificate(pem);
        QVERIFY(session.trustsCertificate(pem));
        QVERIFY(!session.trustsCertificate(fixture("other.crt")));
        // Bytes that are no certificate must give a plain no, even though one has been configured.
        QVERIFY(!session.trustsCertificate("garbage"));
    }

    // The browser takes an untrusted page only from the partner's own https
    // pages, and only with the configured certificate.
    void sessionAcceptsCertificateOfPartnerPagesOnly_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("accepted");
        // Taken from the configuration under test, so the rows that differ from it in scheme or
        // host differ in nothing else that was meant.
        const QUrl page = kPartner.authorize();
        QTest::newRow("partner page, configured certificate") << page << "partner.crt" << true;
        QTest::newRow("partner page, other certificate") << page << "other.crt" << false;
        QTest::newRow("partner page, no certificate") << page << "" << false;
        QUrl plain = page;
        plain.setScheme(QStringLiteral("http"));
        // The right host and the configured certificate are not enough without https.
        QTest::newRow("plain http page") << plain << "partner.crt" << false;
        // The configured certificate offered by another host: it counts for the partner's pages,
        // not as a general exception.
        QTest::newRow("other host") << QUrl(QStringLiteral("https://elsewhere.example/conn/auth")) << "partner.crt" << false;
    }

    void sessionAcceptsCertificateOfPartnerPagesOnly()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, certificate);
        QFETCH(bool, accepted);
        PartnerSignInSession session(PartnerSignInRequest(kPartner, ConsentMode::None));
        session.setTrustedCertificate(fixture("partner.crt"));
        // The empty name stands for a page that offers no certificate; it must not be looked up as
        // a fixture.
        const QByteArray offered = certificate.isEmpty() ? QByteArray() : fixture(certificate);
        // Refusals are logged, and an expected message that fails to arrive fails the test. The
        // expectation is therefore set for the refused rows alone.
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("certificate not trusted")));
        QCOMPARE(session.acceptsCertificate(url, offered), accepted);
    }

    // --- activation through registration -------------------------------------------
    void activationSendsFormWithAuthId()
    {
        Partnered f;
        // The text is a C++ raw string, so the doubled backslash is JSON's own escape and the rule
        // reads ^\d{13}$.
        f.api->script("GET", "switch/register/create",
                      HttpReply{200, R"([{"id":"1","element":"input","name":"accountNumber","label":"Account number",
                                      "validations":[{"regex":"^\\d{13}$","message":"Account number must be 13 digits"}]}])"});
        f.api->script("PUT", "switch/register", statusReply(200, "0", "Your request was received"));
        RegistrationController c(f.ctx());
        c.setRegistrationType(2);
        // Hands over a partner result directly, skipping the browser steps, which the sign-in
        // tests cover.
        c.onPartnerResultForRegistration(PartnerSignInResult{QStringLiteral("AUTH-9"), {}, {}});
        QCOMPARE(c.step(), 2);
        QCOMPARE(c.fieldsStatus(), QStringLiteral("success"));
        c.submitActivationRegistration();
        // The form itself was fetched from switch/register/create, and yet this list is empty:
        // callsTo() matches the whole path, so it shows that nothing was submitted.
        QVERIFY(f.api->callsTo("switch/register").isEmpty());   // the account number is missing
        QVERIFY(!field(*c.form(), 0)->error().isEmpty());
        // Thirteen digits, as the form's rule demands, so the second attempt passes validation and
        // is sent.
        fillActivation(c.form(), "4020001234567");
        c.submitActivationRegistration();
        const auto puts = f.api->callsTo("switch/register");
        QCOMPARE(puts.size(), 1);
        // Activation uses PUT and opening an account uses POST on the same path, so the method is
        // what tells the server the two apart.
        QCOMPARE(puts.first().call.method, QByteArray("PUT"));
        QCOMPARE(puts.first().call.timeoutMs, 30000);
        // The partner's code travels in the body next to the form's own values.
        QCOMPARE(puts.first().body().value("authId").toString(), QStringLiteral("AUTH-9"));
        QCOMPARE(puts.first().body().value("accountNumber").toString(), QStringLiteral("4020001234567"));
        QCOMPARE(f.popups->infos().size(), 1);
        QVERIFY(f.popups->infos().first().startsWith("Your request was received\n "));
        QCOMPARE(f.navigator->routes.last(), QStringLiteral("replaceAll /app/auth"));
    }

    void activationRefusalKeepsOrDropsForm_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("step");
        // This code means the user can correct the entry, so the activation form stays at step 2.
        // Another refusal drops the form and returns to step 0, from where the partner sign-in has
        // to be done again.
        QTest::newRow("correctable") << "DIGX-SWITCH-REGISTER-001" << 2;
        QTest::newRow("other") << "DIGX-SWITCH-REGISTER-007" << 0;
    }
    void activationRefusalKeepsOrDropsForm()
    {
        QFETCH(QString, code);
        Partnered f;
        f.api->script("GET", "switch/register/create",
                      HttpReply{200, R"([{"id":"1","element":"input","name":"accountNumber","label":"Account number"}])"});
        f.api->script("PUT", "switch/register", problemReply(code, "Refused"));
        RegistrationController c(f.ctx());
        c.setRegistrationType(2);
        c.onPartnerResultForRegistration(PartnerSignInResult{QStringLiteral("AUTH-1"), {}, {}});
        fillActivation(c.form(), "123");
        c.submitActivationRegistration();
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("Refused"));
        QTEST(c.step(), "step");
    }

    void formListStates_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty list") << QByteArray("[]") << "empty";
        // A JSON object where a list was expected, as an error reply may look. It ends in the same
        // state as an empty list.
        QTest::newRow("not a list") << QByteArray(R"({"status": 0, "messages": ["x"]})") << "empty";
        // The option has no name, so the description is refused as a whole and the status is
        // "empty", with no half-built form behind it.
        QTest::newRow("broken") << QByteArray(R"([{"element":"select","options":[{}]}])") << "empty";
        QTest::newRow("fields") << QByteArray(R"([{"element":"input","name":"a"}])") << "success";
    }
    void formListStates()
    {
        QFETCH(QByteArray, body);
        Partnered f;
        f.api->script("GET", "switch/register/create", HttpReply{200, body});
        RegistrationController c(f.ctx());
        c.setRegistrationType(2);
        c.onPartnerResultForRegistration(PartnerSignInResult{QStringLiteral("A"), {}, {}});
        QTEST(c.fieldsStatus(), "status");
    }

    void resultWithoutAuthIdStays()
    {
        Partnered f;
        RegistrationController c(f.ctx());
        // A default result has an empty authId. Without it nothing could be submitted later, so
        // the controller shows an alert and asks for no form.
        c.onPartnerResultForRegistration(PartnerSignInResult{});
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("unknown_error"));
        QCOMPARE(c.step(), 0);
    }

    // --- opening, embedded and on the upgrade route ----------------------------------
    void openingInsideRegistration()
    {
        Partnered f;
        f.api->script("GET", "switch/register/create", HttpReply{200, fixture("registration_form.json")});
        // Refused with a code that does not keep the form, so submitting has to lead back to the
        // start view.
        f.api->script("POST", "switch/register", problemReply("DIGX_SWITCH_REGISTER_101", "Expired"));
        RegistrationController c(f.ctx());
        // No type was chosen and no options were loaded, so the initial type 1 applies and the
        // result leads to the opening form.
        c.onPartnerResultForRegistration(PartnerSignInResult{QStringLiteral("AUTH-2"), {}, {}});
        QCOMPARE(c.step(), 1);
        // The opening is a controller of its own, held by the registration for as long as its step
        // lasts. It is gone after the refusal, so neither this pointer nor its form may be used
        // after submitOpening().
        AccountUpgradeController *opening = c.opening();
        QVERIFY(opening);
        QVERIFY(opening->embedded());
        QCOMPARE(opening->fieldsStatus(), QStringLiteral("success"));
        const auto forms = f.api->callsTo("switch/register/create");
        QCOMPARE(forms.size(), 1);   // the opening loads the form, once
        QCOMPARE(forms.first().call.query.queryItemValue("type"), QStringLiteral("1"));
        forms::DynamicForm *form = opening->form();
        setText(form, 1, "rania@example.test");
        choose(form, 2, 0);
        setText(form, 3, "1995-05-14");
        opening->submitOpening();
        const auto posts = f.api->callsTo("switch/register");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().call.method, QByteArray("POST"));
        QCOMPARE(posts.first().body().value("authId").toString(), QStringLiteral("AUTH-2"));
        // The address field is named under "contact", and its value arrives nested there in the
        // request.
        QCOMPARE(posts.first().body().value("contact").toObject().value("email").toString(), QStringLiteral("rania@example.test"));
        // Refused with another code than the correctable one: back to the start view.
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("Expired"));
        QCOMPARE(c.step(), 0);
        QVERIFY(!c.opening());
    }

    void embeddedOpeningSuccessGoesToApp()
    {
        Partnered f;
        // A form with just a hidden entry: it is valid without any input, so the opening can be
        // submitted at once.
        f.api->script("GET", "switch/register/create", HttpReply{200, R"([{"element":"hidden","name":"channel","value":"APP"}])"});
        f.api->script("POST", "switch/register", statusReply(200, "0", "Received", "4020000123456"));
        // With a partner result given at construction, start() goes straight to the form at step
        // 1. Without one it stays at step 0, as the upgrade test shows.
        AccountUpgradeController c(f.ctx(), QStringLiteral("/app/auth/register"), {}, PartnerSignInResult{QStringLiteral("A"), {}, {}});
        c.start();
        QCOMPARE(c.step(), 1);
        c.submitOpening();
        QCOMPARE(f.navigator->routes.last(), QStringLiteral("replaceAll /app"));
        QVERIFY(f.popups->infos().first().endsWith("Username,password will sent to you as Email/SMS message"));
        // Opening an account from the registration has no signed-in user to log out, unlike the
        // upgrade, which logs out once on success.
        QCOMPARE(f.api->logouts, 0);
    }

    void userNameFromAccountNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // Characters 5 to 10 make the name: 4020 is skipped, 000123 taken and 456 left over.
        QTest::newRow("13") << "4020000123456" << "000123";
        // Ten characters are the shortest number that works: 0123 is skipped and 456789 taken.
        // With nine, the result is empty rather than a shorter name.
        QTest::newRow("10") << "0123456789" << "456789";
        QTest::newRow("9") << "012345678" << "";
        QTest::newRow("empty") << "" << "";
    }
    void userNameFromAccountNumber()
    {
        QFETCH(QString, number);
        // Written with its full name because the slot of the same name hides the function.
        QTEST(zivra::auth::userNameFromAccountNumber(number), "name");
    }

    // The success text of the application's tables names the new user.
    void upgradeSuccessNamesTheNewUser_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void upgradeSuccessNamesTheNewUser()
    {
        QFETCH(QString, language);
        zivra::AppEnvironment::instance().packageName = QStringLiteral("zivra");
        // Loads the application's real tables from the source tree, so ZIVRA_SOURCE_DIR has to be
        // set when the test runs.
        QVERIFY(zivra::loadTranslations(language, qEnvironmentVariable("ZIVRA_SOURCE_DIR") + QStringLiteral("/assets")));
        Partnered f;
        // Replaces the fixture's translator with the application's lookup, so the message comes
        // from the table of the row's language.
        f.shell->translator = [](const QString &key) { return zivra::translate(key); };
        f.api->script("GET", "switch/register/create", HttpReply{200, R"([{"element":"hidden","name":"channel","value":"APP"}])"});
        f.api->script("POST", "switch/register", statusReply(200, "0", "Received", "4020000123456"));
        AccountUpgradeController c(f.ctx());
        c.start();
        c.onPartnerResultForUpgrade(PartnerSignInResult{QStringLiteral("A"), {}, {}});
        c.submitOpening();
        QCOMPARE(f.popups->infos().size(), 1);
        const QString message = f.popups->infos().first();
        // The reply's account number 4020000123456 gives the user name 000123, which the text has
        // to mention.
        QVERIFY2(message.contains(QStringLiteral("000123")), qPrintable(message));
        // The bare key would mean the table lacks the entry, and a remaining %s that the name was
        // not filled in.
        QVERIFY2(!message.contains(QStringLiteral("upgrade_success_message")) && !message.contains(QStringLiteral("%s")),
                 qPrintable(message));
        // The current strings are shared by the whole process, so an empty set is put back for the
        // tests that follow, which compare untranslated texts.
        zivra::LocaleStrings::setCurrent(new zivra::LocaleStrings(QString()));
    }

    void upgradeSuccessSignsOutKeepingUserName()
    {
        Partnered f;
        f.api->script("GET", "switch/register/create", HttpReply{200, R"([{"element":"hidden","name":"channel","value":"APP"}])"});
        f.api->script("POST", "switch/register", statusReply(200, "0", "Received", "4020000123456"));
        // An earlier name is stored first, so the check below shows that it was replaced and not
        // merely written into an empty place.
        f.api->storage.insert("userName", "old");
        AccountUpgradeController c(f.ctx());
        c.start();
        QCOMPARE(c.step(), 0);
        c.onPartnerResultForUpgrade(PartnerSignInResult{QStringLiteral("A"), {}, {}});
        QCOMPARE(c.step(), 1);
        c.submitOpening();
        QCOMPARE(f.api->logouts, 1);
        // The new name has to be there after the logout, ready for the next sign-in. It is cut
        // from the account number in the reply's detail.
        QCOMPARE(f.api->storage.value("userName"), QStringLiteral("000123"));
        QCOMPARE(f.popups->infos().first(), QStringLiteral("upgrade_success_message"));
    }

    void upgradeRefusal_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("step");
        QTest::newRow("keeps form") << "DIGX_SWITCH_REGISTER_100" << 1;
        // The code that keeps the activation form has no such effect here: the upgrade goes by its
        // own code, written with underscores.
        QTest::newRow("hyphen code is not it") << "DIGX-SWITCH-REGISTER-001" << 0;
    }
    void upgradeRefusal()
    {
        QFETCH(QString, code);
        Partnered f;
        f.api->script("GET", "switch/register/create", HttpReply{200, R"([{"element":"hidden","name":"channel","value":"APP"}])"});
        f.api->script("POST", "switch/register", problemReply(code, "No"));
        AccountUpgradeController c(f.ctx());
        c.onPartnerResultForUpgrade(PartnerSignInResult{QStringLiteral("A"), {}, {}});
        c.submitOpening();
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("No"));
        QTEST(c.step(), "step");
        // A refused upgrade leaves the user signed in, whether or not the form is kept.
        QCOMPARE(f.api->logouts, 0);
    }

    // --- account activation -------------------------------------------------------
    void localActivationPostsToAccount()
    {
        Partnered f;
        // The slash in the account number is sent as %2F. Left as it is, it would split the number
        // into two path segments and address something else.
        f.api->script("POST", "switch/activateAccount/402%2F0001", statusReply(200, "0", "Active now"));
        int activated = 0;
        // The three callbacks are, in order, for the start of the partner sign-in, for success and
        // for failure. Those left empty must not be called blindly.
        AccountActivationController c(f.ctx(), {{}, [&activated] { ++activated; }, {}});
        c.activateNow(QStringLiteral("402/0001"));
        const auto calls = f.api->callsTo("switch/activateAccount/402%2F0001");
        QCOMPARE(calls.size(), 1);
        // Without a partner sign-in there is no authId to send, so the request has no body at all.
        QVERIFY(!calls.first().call.body);
        QCOMPARE(f.popups->infos(), QStringList{"Active now"});
        QCOMPARE(activated, 1);
        // The pause of 300 ms is asked of the fake clock, which records it, so the test checks the
        // wait without sitting through it.
        QCOMPARE(f.clock->slept, QList<int>{300});
    }

    void partnerActivationSendsAuthIdNotInPath()
    {
        Partnered f;
        f.api->script("POST", "switch/activateAccount/4020001234567", statusReply(200, "0", "Active now"));
        int started = 0;
        AccountActivationController c(f.ctx(), {[&started] { ++started; }, {}, {}});
        c.activateWithPartner(QStringLiteral("4020001234567"));
        // The start callback has run by the time the call returns, before the user has done
        // anything in the partner's window.
        QCOMPARE(started, 1);
        PartnerSignInSession *session = c.partnerSession();
        QVERIFY(session);
        QCOMPARE(QUrlQuery(session->address()).queryItemValue("consent_mode"), QStringLiteral("Face"));
        session->pageFinished(QUrl(callbackFor(session, "AUTH-7")));
        session->windowClosed();
        QTRY_VERIFY(!c.partnerSession());
        // The path holds just the account number; the partner's code is found in the body instead.
        const auto calls = f.api->callsTo("switch/activateAccount/4020001234567");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().body().value("authId").toString(), QStringLiteral("AUTH-7"));
    }

    void activationFailures()
    {
        Partnered f;
        f.api->script("POST", "switch/activateAccount/1", problemReply("DIGX_ACCOUNT_NOT_FOUND", "Not yours"));
        int failed = 0;
        AccountActivationController c(f.ctx(), {{}, {}, [&failed] { ++failed; }});
        // Cancelled partner window: the failure callback, no alert.
        c.activateWithPartner(QStringLiteral("1"));
        // Closing the window without a result takes the failure path, but quietly, since the user
        // chose it.
        c.partnerSession()->windowClosed();
        QTRY_COMPARE(failed, 1);
        QVERIFY(f.popups->alerts.isEmpty());
        // Refused by the server: the alert, then the failure callback when it closes.
        c.activateNow(QStringLiteral("1"));
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("Not yours"));
        // Still 1 from the cancel above: while the alert is open the second failure has not been
        // reported.
        QCOMPARE(failed, 1);
        // The fake popups do not close by themselves, so the close action is called by hand, and
        // it brings the count to 2.
        f.popups->alerts.last().options.onClose();
        QCOMPARE(failed, 2);
    }
};

#include "zivra_test_main.h"
// The browser and the popups are fakes and no window is shown, so an application object without a
// GUI is enough.
QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
