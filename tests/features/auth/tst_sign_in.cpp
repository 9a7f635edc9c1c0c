// Sign-in: how each reply of "login" is read, the one-time-code and
// expired-password steps, and the after-login sequence up to "/app".
#include "app_environment.h"
#include "auth_fakes.h"
#include "deployment_config.h"
#include "pin_store.h"
#include "sign_in_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra::auth;
using namespace zivra::auth::test;

// Drives SignInController against fakes of the API, shell, popups and navigator, then checks what
// the fakes recorded. Tests that need a controller build their own Fixture, so recorded calls and
// stored values do not leak from one row to the next. QCoro::waitFor() is used where the test
// holds the task itself, and the QTRY_ macros where the work goes on after the call that set it
// off. A slot ending in _data fills the table for the slot of the same name.
class TestSignIn : public QObject
{
    Q_OBJECT

private:
    // The session layer stores the credential when the login succeeds.
    static void acceptLogin(FakeApi &api, const QString &password)
    {
        // The handler runs after this function has returned, so it keeps a plain pointer and its
        // own copy of the password. The FakeApi must outlive every login it answers.
        FakeApi *raw = &api;
        api.handle("POST", QStringLiteral("switch/login"), [raw, password](const ApiCall &call) {
            if (call.body->value(QStringLiteral("j_password")).toString() != password)
                return fixtureReply(400, QStringLiteral("login_wrong.json"));
            // The credential has to be in storage before the reply is returned: the same 200 body
            // with nothing stored counts as Failed, as the "nothing stored" row of
            // classifiesReplies_data() shows.
            raw->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt-token"));
            return fixtureReply(200, QStringLiteral("login_rewritten.json"));
        });
    }

private Q_SLOTS:
    void classifiesReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("outcome");
        // Same status and body as the "nothing stored" row below; only loggedIn differs, and that
        // alone turns Failed into SignedIn.
        QTest::newRow("rewritten success") << 200 << "login_rewritten.json" << true << int(SignInOutcome::SignedIn);
        // A reply without a body is still a success when the session is open. With loggedIn false,
        // the empty 200 in the last row becomes NoReply instead.
        QTest::newRow("redirect without body") << 302 << "" << true << int(SignInOutcome::SignedIn);
        QTest::newRow("challenge") << 417 << "login_challenge.json" << false << int(SignInOutcome::Challenge);
        QTest::newRow("expired password") << 400 << "login_expired.json" << false << int(SignInOutcome::ExpiredPassword);
        // The outcome names do not follow the row names: an HTML page sent with status 200 is
        // WrongCredentials, while the 400 with login_wrong.json in the next row is Failed.
        QTest::newRow("error page") << 200 << "error_page.html" << false << int(SignInOutcome::WrongCredentials);
        QTest::newRow("wrong credentials") << 400 << "login_wrong.json" << false << int(SignInOutcome::Failed);
        QTest::newRow("transport failure") << 0 << "transport_failure.json" << false << int(SignInOutcome::Failed);
        QTest::newRow("rewritten body but nothing stored") << 200 << "login_rewritten.json" << false << int(SignInOutcome::Failed);
        QTest::newRow("empty reply") << 200 << "" << false << int(SignInOutcome::NoReply);
    }
    void classifiesReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, file);
        QFETCH(bool, loggedIn);
        QFETCH(int, outcome);
        // An empty file name stands for an empty body, so fixture() is not asked to load a file
        // without a name.
        const HttpReply reply{status, file.isEmpty() ? QByteArray() : fixture(file)};
        QCOMPARE(int(classifySignIn(reply, loggedIn)), outcome);
    }

    void emptyFormSendsNothing()
    {
        Fixture f;
        SignInController c(f.context());
        // Only the password is left out, so the error checked below can come from that field
        // alone.
        c.setUserName(QStringLiteral("demo"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(c.passwordError(), QStringLiteral("This field is required"));
        QVERIFY(f.api->calls.isEmpty());
    }

    // The body the session layer rewrote to {"status": 1} is a success:
    // the user is fetched, the PIN is set, the shell opens.
    void rewrittenSuccessReachesTheShell()
    {
        Fixture f;
        acceptLogin(*f.api, QStringLiteral("Demo@1234"));
        // run() goes on from the login to the user request by itself, so this reply must be in
        // place before run() starts.
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_success.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("otpuser"));
        c.setPassword(QStringLiteral("Demo@1234"));
        QCoro::waitFor(c.run(std::nullopt));

        QVERIFY(f.popups->alerts.isEmpty());
        QVERIFY(c.pinSetupVisible());
        // The flag is already written when the PIN step appears, before any PIN has been typed.
        QCOMPARE(f.api->storage.value(QStringLiteral("firstLoginFlow")), QStringLiteral("1"));
        const auto login = f.api->callsTo(QStringLiteral("switch/login")).first();
        QCOMPARE(login.body().value(QStringLiteral("j_username")).toString(), QStringLiteral("otpuser"));
        QVERIFY(login.call.headers.contains("terminal"));
        // With std::nullopt the header is left out entirely, not sent empty;
        // registrationIdTravelsAsHeader() covers the other case.
        QVERIFY(!login.call.headers.contains("registrationId"));
        // No unit was selected in this test, yet run() stores one. islamicUnitIsStored() shows
        // that it is still unset before run().
        QCOMPARE(f.shell->storedUnit, QStringLiteral("RURE_BU"));

        // storePin() compares the two fields, so both have to be set before it is called. The
        // shell is opened only after it succeeds.
        c.setPin(QStringLiteral("1234"));
        c.setPinConfirmation(QStringLiteral("1234"));
        QCoro::waitFor(c.storePin());
        QVERIFY(!c.pinSetupVisible());
        QCOMPARE(f.api->storage.value(QStringLiteral("partyId")), QStringLiteral("1000002"));
        QVERIFY(f.shell->authenticated);
        QCOMPARE(f.shell->locked, false);
        // Only the last route is compared, so the test allows other navigation before the shell
        // opens.
        QCOMPARE(f.navigator->routes.last(), QStringLiteral("replaceAll /app"));
        QVERIFY(c.password().isEmpty());
        // A second PinStore over the same secure storage checks the PIN, so the result rests on
        // what was saved and not on anything the controller keeps in memory.
        PinStore store(f.secure);
        QVERIFY(QCoro::waitFor(store.verifyPin(QStringLiteral("1234"))));
        // The digits as typed must not appear anywhere in the stored value, so a PIN written as
        // plain text, even inside a longer string, fails here.
        QVERIFY(!f.api->storage.value(QStringLiteral("pin")).contains(QStringLiteral("1234")));
    }

    void registrationIdTravelsAsHeader()
    {
        Fixture f;
        acceptLogin(*f.api, QStringLiteral("pw"));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_no_party.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("walkin"));
        c.setPassword(QStringLiteral("pw"));
        QCoro::waitFor(c.run(QStringLiteral("REG-9")));
        // The value must arrive unchanged. Header values are bytes, hence the QByteArray on the
        // expected side.
        QCOMPARE(f.api->callsTo(QStringLiteral("switch/login")).first().call.headers.value("registrationId"), QByteArray("REG-9"));
        c.setPin(QStringLiteral("4321"));
        c.setPinConfirmation(QStringLiteral("4321"));
        QCoro::waitFor(c.storePin());
        // Without a party id the user name is stored in its place.
        QCOMPARE(f.api->storage.value(QStringLiteral("partyId")), QStringLiteral("walkin"));
    }

    // A PIN typed with Arabic-Indic digits is the same PIN in Latin digits.
    void arabicIndicPinIsStoredAsLatin()
    {
        Fixture f;
        acceptLogin(*f.api, QStringLiteral("pw"));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_success.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("u"));
        c.setPassword(QStringLiteral("pw"));
        QCoro::waitFor(c.run(std::nullopt));
        QVERIFY(c.pinSetupVisible());
        c.setPin(QStringLiteral("\u0661\u0662\u0663\u0664"));
        // The confirmation mixes two Latin digits with U+0663 and U+0664, while the PIN above is
        // U+0661 to U+0664. As raw text the two differ; converted digit by digit both become 1234,
        // so conversion has to come before the comparison.
        c.setPinConfirmation(QStringLiteral("12\u0663\u0664"));
        QCoro::waitFor(c.storePin());
        QCOMPARE(c.pinError(), QString());
        QCOMPARE(c.pinConfirmationError(), QString());
        QVERIFY(!c.pinSetupVisible());
        PinStore store(f.secure);
        QVERIFY(QCoro::waitFor(store.verifyPin(QStringLiteral("1234"))));
    }

    // "click here to register": the account-opening terms of the
    // customer's language first; only "Accept" opens the registration.
    void registrationAfterTerms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("accepted") << "en" << true << true << "Terms and conditions for opening an account"
                                  << QStringList{"push /app/auth/register"};
        QTest::newRow("closed") << "en" << true << false << "Terms and conditions for opening an account" << QStringList{};
        QTest::newRow("arabic") << "ar" << true << true << QStringLiteral("الشروط والأحكام لفتح حساب")
                                << QStringList{"push /app/auth/register"};
        // accept is true here, so the empty route list is due to the absent terms and not to a
        // refusal: without terms to show, registration stays closed.
        QTest::newRow("no terms, no dialog") << "en" << false << true << "" << QStringList{};
    }
    void registrationAfterTerms()
    {
        QFETCH(QString, language);
        QFETCH(bool, shipped);
        QFETCH(bool, accept);
        QFETCH(QString, begins);
        QFETCH(QStringList, routes);
        Fixture f;
        // The shell's answers are fixed before registerAfterTerms() runs, because the dialog is
        // shown and answered within that one call.
        f.shell->language = language;
        f.shell->shippedAssets = shipped;
        f.shell->acceptTerms = accept;
        SignInController c(f.context());
        QCoro::waitFor(c.registerAfterTerms());
        QCOMPARE(f.shell->termsShown.size(), shipped ? 1 : 0);
        // The list is empty when no terms are shipped, and first() must not be called on an empty
        // list.
        if (shipped)
            QVERIFY2(f.shell->termsShown.first().startsWith(begins), qPrintable(f.shell->termsShown.first().left(80)));
        // The whole list is compared, so a refusal must cause no navigation at all and an
        // acceptance exactly one push.
        QCOMPARE(f.navigator->routes, routes);
    }

    void supportChatLink_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        // The plus sign has to appear as %2B, since a bare + in a query string is commonly read as
        // a space.
        QTest::newRow("international") << "+967800100100"
            << "https://chat.example/send?phone=%2B967800100100&text=&type=phone_number&app_absent=0";
        QTest::newRow("spaces dropped") << " +967 800 100 100 "
            << "https://chat.example/send?phone=%2B967800100100&text=&type=phone_number&app_absent=0";
        QTest::newRow("no plus") << "800100100" << "https://chat.example/send?phone=800100100&text=&type=phone_number&app_absent=0";
        // Only the leading plus and the digits survive: from "+96&x=1#7" the characters &, x, =
        // and # are dropped, leaving +9617. Without this, & would start a new parameter and #
        // would cut the query short.
        QTest::newRow("nothing else gets in") << "+96&x=1#7" << "https://chat.example/send?phone=%2B9617&text=&type=phone_number&app_absent=0";
    }
    void supportChatLink()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        // The full qualification is required: inside the class the plain name finds this test
        // slot, which hides the free function.
        QCOMPARE(zivra::auth::supportChatLink(QStringLiteral("https://chat.example/send"), phone), link);
    }

    // The support chat leaves through the shell's port, with the deployed
    // chat service and phone, and nothing goes to the popups.
    void supportChatThroughTheShell()
    {
        Fixture f;
        SignInController c(f.context());
        c.openSupportChat();
        const QString expected = zivra::auth::supportChatLink(QString::fromUtf8(deployment::kSupportChatUrl),
                                                              QString::fromUtf8(deployment::kSupportPhone));
        // Comparing with a one-element list also proves that the link was opened just once.
        QCOMPARE(f.shell->openedLinks, QStringList{expected});
        QVERIFY(f.popups->calls.isEmpty());
    }

    void pinSetupRules_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("pinError");
        QTest::addColumn<QString>("confirmationError");
        QTest::newRow("empty") << "" << "" << "This field is required" << "This field is required";
        // Both fields hold the same text, so only the length rule can fail and the confirmation
        // stays without an error.
        QTest::newRow("three digits") << "123" << "123" << "Pin must be at least 4 digits" << "";
        // The accepted length is exactly four: five digits are refused with the same message as
        // three.
        QTest::newRow("five digits") << "12345" << "12345" << "Pin must be at least 4 digits" << "";
        QTest::newRow("letter") << "12a4" << "12a4" << "Pin must be at least 4 digits" << "";
        // Each value passes the length rule on its own, so pinError is empty and the error falls
        // on the confirmation. The digits are the same in another order, so order counts.
        QTest::newRow("mismatch") << "1234" << "1243" << "" << "Pin not match!";
    }
    void pinSetupRules()
    {
        QFETCH(QString, pin);
        QFETCH(QString, confirmation);
        QFETCH(QString, pinError);
        QFETCH(QString, confirmationError);
        Fixture f;
        // A complete login comes first, because the PIN step opens only after the user has been
        // fetched.
        acceptLogin(*f.api, QStringLiteral("pw"));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_success.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("u"));
        c.setPassword(QStringLiteral("pw"));
        QCoro::waitFor(c.run(std::nullopt));
        c.setPin(pin);
        c.setPinConfirmation(confirmation);
        QCoro::waitFor(c.storePin());
        QCOMPARE(c.pinError(), pinError);
        QCOMPARE(c.pinConfirmationError(), confirmationError);
        // A refused PIN leaves the step open for another try, writes nothing under "pin" and does
        // not authenticate the shell.
        QVERIFY(c.pinSetupVisible());
        QVERIFY(!f.api->storage.contains(QStringLiteral("pin")));
        QVERIFY(!f.shell->authenticated);
    }

    void failuresAreShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("error page") << 200 << "error_page.html" << "Username/password not correct!";
        QTest::newRow("wrong credentials") << 400 << "login_wrong.json" << "The user name or password is not valid";
        QTest::newRow("transport failure") << 0 << "transport_failure.json" << "No internet connection";
        QTest::newRow("no reply") << 200 << "" << "unknown_error";
    }
    void failuresAreShown()
    {
        QFETCH(int, status);
        QFETCH(QString, file);
        QFETCH(QString, message);
        Fixture f;
        f.api->script("POST", QStringLiteral("switch/login"), HttpReply{status, file.isEmpty() ? QByteArray() : fixture(file)});
        SignInController c(f.context());
        c.setUserName(QStringLiteral("demo"));
        c.setPassword(QStringLiteral("nope"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(f.popups->alerts.size(), 1);
        QCOMPARE(f.popups->lastAlert(), message);
        // Page 0 is the form, 1 the one-time-code step and 2 the new-password step. A failed login
        // stays on the form.
        QCOMPARE(c.page(), 0);
        QVERIFY(!c.pinSetupVisible());
        QVERIFY(!f.shell->authenticated);
    }

    // The login opens the session; the current user's request is
    // challenged, and the code goes back on that request, never on a second
    // login with the password.
    void challengeOnTheUserThenCode()
    {
        Fixture f;
        FakeApi *api = f.api.get();
        acceptLogin(*api, QStringLiteral("Otp@1234"));
        // The reply depends on the header: without an answer the request is challenged with 417, a
        // wrong code or reference brings a new challenge, and only "4321" with "ref 7/1" returns
        // the user.
        api->handle("GET", QStringLiteral("switch/me"), [](const ApiCall &call) {
            if (!call.headers.contains("X-CHALLENGE_RESPONSE"))
                return fixtureReply(417, QStringLiteral("login_challenge.json"));
            const QJsonObject answer = QJsonDocument::fromJson(call.headers.value("X-CHALLENGE_RESPONSE")).object();
            if (answer.value(QStringLiteral("otp")).toString() != QStringLiteral("4321")
                || answer.value(QStringLiteral("referenceNo")).toString() != QStringLiteral("ref 7/1"))
                return fixtureReply(417, QStringLiteral("otp_new_challenge.json"));
            return fixtureReply(200, QStringLiteral("me_success.json"));
        });
        SignInController c(f.context());
        c.setUserName(QStringLiteral("otpuser"));
        c.setPassword(QStringLiteral("Otp@1234"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(c.page(), 1);
        QVERIFY(c.otp());
        // The space and slash in this reference show that it passes from the challenge to the
        // answer header without being escaped or cut.
        QCOMPARE(c.params().value(QStringLiteral("referenceNo")).toString(), QStringLiteral("ref 7/1"));
        QCOMPARE(c.params().value(QStringLiteral("process")).toString(), QStringLiteral("login"));
        // The map's "phone" entry holds the user name that was typed, not a telephone number.
        QCOMPARE(c.params().value(QStringLiteral("phone")).toString(), QStringLiteral("otpuser"));
        QVERIFY(!c.params().contains(QStringLiteral("password")));
        QCOMPARE(c.otp()->resendsLeft(), 2);
        QVERIFY(f.popups->alerts.isEmpty());

        // Setting the complete code is enough to send it; there is no submit call and no task to
        // wait for, so the next line polls.
        c.otp()->setCode(QStringLiteral("4321"));
        QTRY_VERIFY(c.pinSetupVisible());
        QVERIFY(f.popups->alerts.isEmpty());
        QCOMPARE(api->callsTo(QStringLiteral("switch/login")).size(), 1);
        const auto users = api->callsTo(QStringLiteral("switch/me"));
        // One request that was challenged and one that carried the code. Together with the single
        // login above, this shows that the password was sent only once.
        QCOMPARE(users.size(), 2);
        const QByteArray answer = users.last().call.headers.value("X-CHALLENGE_RESPONSE");
        // The comparison is on bytes, so key order and spacing matter: the keys are in
        // alphabetical order with no blanks between them.
        QCOMPARE(answer, QByteArray(R"({"authType":"OTP","otp":"4321","referenceNo":"ref 7/1"})"));
        // The answer goes out under two header names, one with an underscore and one with a
        // hyphen, and both must hold the same bytes.
        QCOMPARE(users.last().call.headers.value("X-CHALLENGE-RESPONSE"), answer);
        QVERIFY(!answer.contains("Otp@1234"));
    }

    // A wrong code: the server's new challenge replaces reference and
    // counters, and the client's own text says another code was sent.
    void wrongCodeBringsTheNewChallenge()
    {
        Fixture f;
        FakeApi *api = f.api.get();
        acceptLogin(*api, QStringLiteral("Otp@1234"));
        // The two replies for this path are used in the order they are scripted: the first opens
        // the code step, the second answers the wrong code.
        api->script("GET", QStringLiteral("switch/me"), fixtureReply(417, QStringLiteral("login_challenge.json")));
        api->script("GET", QStringLiteral("switch/me"), fixtureReply(417, QStringLiteral("otp_new_challenge.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("otpuser"));
        c.setPassword(QStringLiteral("Otp@1234"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(c.page(), 1);
        c.otp()->setCode(QStringLiteral("1111"));
        QTRY_COMPARE(f.popups->alerts.size(), 1);
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("Otp is not correct! We send another OTP."));
        QCOMPARE(c.params().value(QStringLiteral("referenceNo")).toString(), QStringLiteral("ref-2"));
        QCOMPARE(c.otp()->code(), QString());
        // The count comes from the new challenge. The first one allowed 2 resends, as
        // challengeOnTheUserThenCode() checks with the same reply, so merely counting down would
        // leave 1, not 0.
        QCOMPARE(c.otp()->resendsLeft(), 0);
        QCOMPARE(c.page(), 1);
        QVERIFY(!c.pinSetupVisible());
        QCOMPARE(api->callsTo(QStringLiteral("switch/login")).size(), 1);
    }

    void leavingTheCodeStepClearsEverything()
    {
        Fixture f;
        // Here the login itself is challenged, not the user request, and the same code step opens.
        f.api->script("POST", QStringLiteral("switch/login"), fixtureReply(417, QStringLiteral("login_challenge.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("otpuser"));
        c.setPassword(QStringLiteral("x"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(c.page(), 1);
        // The count is taken just before back(), so resets made earlier do not matter and exactly
        // one more is expected.
        const int resets = f.api->resets;
        c.otp()->back();
        QCOMPARE(c.page(), 0);
        QVERIFY(c.params().isEmpty());
        QCOMPARE(f.api->resets, resets + 1);
    }

    // "-10": "Change now" opens the password step; the old password is not
    // left in the flow's map.
    void expiredPasswordOpensChangeStep()
    {
        Fixture f;
        f.api->script("POST", QStringLiteral("switch/login"), fixtureReply(400, QStringLiteral("login_expired.json")));
        SignInController c(f.context());
        c.setUserName(QStringLiteral("expired"));
        c.setPassword(QStringLiteral("Old@1234"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(f.popups->alerts.size(), 1);
        // This is a copy, so the callback stays valid even if the list of alerts changes while it
        // runs.
        const auto alert = f.popups->alerts.first();
        QCOMPARE(alert.message, QStringLiteral("Your password has expired, please change it"));
        QCOMPARE(alert.options.confirmText, QStringLiteral("Change now"));
        alert.options.onConfirm();
        QCOMPARE(c.page(), 2);
        QVERIFY(c.newPasswordStep());
        QCOMPARE(c.newPasswordStep()->title(), QStringLiteral("Change password"));
        QCOMPARE(c.params().value(QStringLiteral("referenceNo")).toString(), QStringLiteral("PWD-51"));
        // The old password is absent from the map but still needed: the request body checked below
        // carries it as oldPassword, so the flow has to hold it elsewhere until the change is
        // sent.
        QVERIFY(!c.params().contains(QStringLiteral("oldPassword")));

        f.api->script("PUT", QStringLiteral("switch/me/credentials"), fixtureReply(200, QStringLiteral("ok.json")));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_success.json")));
        // The accepting handler is installed only now, after the first login has received its
        // scripted 400. It takes the new password alone, so signing in again with the old one
        // would fail.
        acceptLogin(*f.api, QStringLiteral("New#Pass1"));
        c.newPasswordStep()->setNewPassword(QStringLiteral("New#Pass1"));
        c.newPasswordStep()->setConfirmation(QStringLiteral("New#Pass1"));
        QCoro::waitFor(c.newPasswordStep()->submit());
        const auto change = f.api->callsTo(QStringLiteral("switch/me/credentials")).first();
        QCOMPARE(change.body().value(QStringLiteral("oldPassword")).toString(), QStringLiteral("Old@1234"));
        QCOMPARE(change.body().value(QStringLiteral("changedPassword")).toString(), QStringLiteral("New#Pass1"));
        QCOMPARE(change.body().value(QStringLiteral("referenceNo")).toString(), QStringLiteral("PWD-51"));
        // The change opened no session: the sign-in runs again with the new
        // password, then goes on to the PIN.
        QTRY_VERIFY(c.pinSetupVisible());
        QCOMPARE(c.page(), 0);
        const auto logins = f.api->callsTo(QStringLiteral("switch/login"));
        QCOMPARE(logins.size(), 2);
        QCOMPARE(logins.last().body().value(QStringLiteral("j_password")).toString(), QStringLiteral("New#Pass1"));
        QVERIFY(c.params().isEmpty());
    }

    void firstLoginFlowRefusedSignsOut()
    {
        Fixture f;
        acceptLogin(*f.api, QStringLiteral("pw"));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_first_login.json")));
        // An invalid QVariant is the result of a first-login page closed without finishing;
        // firstLoginFlowCompletedGoesOnToPin() uses true instead.
        f.navigator->result = QVariant();
        auto ctx = f.context();
        QStringList seenSteps;
        f.navigator->onReplaceAll = nullptr;
        SignInController c(ctx);
        c.setUserName(QStringLiteral("newbie"));
        c.setPassword(QStringLiteral("pw"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(f.navigator->routes, QStringList{QStringLiteral("push /app/auth/firstLoginFlow")});
        // The login had already stored a credential, so giving up the first-login flow must end
        // that session and not just return to the form.
        QCOMPARE(f.api->logouts, 1);
        QVERIFY(!f.shell->authenticated);
        QVERIFY(!c.pinSetupVisible());
        // The flag stays unset after a refusal, whereas the completed flow stores "1".
        QVERIFY(!f.api->storage.contains(QStringLiteral("firstLoginFlow")));
    }

    void firstLoginFlowCompletedGoesOnToPin()
    {
        Fixture f;
        acceptLogin(*f.api, QStringLiteral("pw"));
        f.api->script("GET", QStringLiteral("switch/me"), fixtureReply(200, QStringLiteral("me_first_login.json")));
        f.navigator->result = true;
        auto ctx = f.context();
        SignInController c(ctx);
        c.setUserName(QStringLiteral("newbie"));
        c.setPassword(QStringLiteral("pw"));
        QCoro::waitFor(c.run(std::nullopt));
        QVERIFY(c.pinSetupVisible());
        QCOMPARE(f.api->storage.value(QStringLiteral("firstLoginFlow")), QStringLiteral("1"));
        QCOMPARE(f.api->logouts, 0);
    }

    // The application's own unit follows its application id: the Islamic
    // application offers no unit choice and signs in with its unit.
    void unitOfTheApplicationId_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<bool>("islamic");
        QTest::newRow("conventional") << "com.qvz.zivralite" << "RURE_BU" << true << false;
        QTest::newRow("islamic") << "com.qvzi.zivralite" << "RURE_IBU" << false << true;
        // An unknown application id gives an empty unit but still offers the choice, so only the
        // Islamic application hides it.
        QTest::newRow("unknown") << "com.example.other" << "" << true << false;
    }
    void unitOfTheApplicationId()
    {
        QFETCH(QString, appId);
        QFETCH(QString, unit);
        const QString saved = zivra::AppSettings::instance().appId;
        // AppSettings is shared by the whole process. The id is replaced before the Fixture and
        // the controller are built, so that both see it.
        zivra::AppSettings::instance().appId = appId;
        Fixture f;
        SignInController c(f.context());
        // The id is restored before the first check, because a failing QCOMPARE returns from the
        // slot at once and would leave the changed id to later tests. The checks below still
        // expect the unit of the replaced id, so it must have been taken before this line.
        zivra::AppSettings::instance().appId = saved;
        QCOMPARE(f.context()->appUnit, unit);
        // QTEST compares with the named column of the current row, so neither flag needs a QFETCH.
        QTEST(c.showUnitChoice(), "choice");
        QTEST(c.islamic(), "islamic");
    }

    void islamicUnitIsStored()
    {
        Fixture f;
        // The login is refused on purpose: the unit must be stored even though the sign-in fails.
        f.api->script("POST", QStringLiteral("switch/login"), fixtureReply(400, QStringLiteral("login_wrong.json")));
        SignInController c(f.context());
        QVERIFY(c.showUnitChoice());
        QVERIFY(!c.islamic());
        c.selectUnit(QStringLiteral("RURE_IBU"));
        QVERIFY(c.islamic());
        QCOMPARE(f.shell->appliedUnit, QStringLiteral("RURE_IBU"));
        // Selecting a unit applies it in the shell at once, but it is stored only when run() is
        // called.
        QVERIFY(f.shell->storedUnit.isEmpty());
        c.setUserName(QStringLiteral("a"));
        c.setPassword(QStringLiteral("b"));
        QCoro::waitFor(c.run(std::nullopt));
        QCOMPARE(f.shell->storedUnit, QStringLiteral("RURE_IBU"));
    }

    void rememberedUserNameFillsTheForm()
    {
        Fixture f;
        // The name has to be in storage before start(), which fills the form from it.
        f.api->storage.insert(QStringLiteral("userName"), QStringLiteral("salem01"));
        SignInController c(f.context());
        QCoro::waitFor(c.start());
        QCOMPARE(c.userName(), QStringLiteral("salem01"));
    }
};

#include "zivra_test_main.h"
// These tests open no window, so a main without GUI support is enough. The .moc include after it
// is needed because a Q_OBJECT class is defined in this source file; without it the class's
// meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"
