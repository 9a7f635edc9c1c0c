// The other flows: first login, new passwords, recovery, guest
// registration, the partner sign-in's result, landing and privacy.
#include "auth_fakes.h"
#include "auth_layout.h"
#include "first_login_flow_controller.h"
#include "landing_controller.h"
#include "privacy_controller.h"
#include "partner_sign_in.h"
#include "password_requests.h"
#include "guest_registration_controller.h"
#include "password_recovery_controller.h"
#include "sign_in_controller.h"

#include <QTest>

using namespace zivra::auth;
using namespace zivra::auth::test;

namespace {
// Puts one extra key on top of the shared success body in ok.json. An insert under a key the
// fixture already has replaces its value. The file is read anew on each call, so a row's change
// never reaches another row.
QJsonObject okWith(const QString &key, const QJsonValue &value)
{
    QJsonObject body = QJsonDocument::fromJson(fixture(QStringLiteral("ok.json"))).object();
    body.insert(key, value);
    return body;
}
// The rows of partnerResult differ from this address in scheme, host or port, one at a time, so
// changing it here means changing their URLs too.
const PartnerConfig kPartner{QUrl(QStringLiteral("https://tesa.test:4949")), QStringLiteral("qvz_ruza_app")};
} // namespace

// A test that needs a controller builds its own Fixture first and the controller after it. Calls,
// alerts, storage and routes therefore start fresh in each such test, and the controller is
// destroyed before the fakes it was given.
class TestFlows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first entry of the list decides the step shown. An unknown name gives an empty kind but
    // still the status "success"; only a list without entries gives "empty".
    void firstLoginSteps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::newRow("terms first") << QStringList{"ACCEPT_TERMS_CONDS", "FORCE_CHANGE_PASSWORD"} << "success" << "ACCEPT_TERMS_CONDS";
        QTest::newRow("unknown step") << QStringList{"SOMETHING_ELSE"} << "success" << "";
        QTest::newRow("no steps") << QStringList{} << "empty" << "";
    }
    void firstLoginSteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, status);
        QFETCH(QString, kind);
        Fixture f;
        FirstLoginFlowController c(f.context(), steps);
        QCOMPARE(c.status(), status);
        QCOMPARE(c.stepKind(), kind);
    }

    // The terms step shows the terms the application ships, in the
    // customer's language; terms it cannot show cannot be accepted.
    void firstLoginTermsShowTheirText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<QString>("begins");
        // The Arabic row proves that the language is followed, and the French row that a language
        // without its own text falls back to English. The last row asks for English with no assets
        // shipped, so the text itself is missing, not its translation.
        QTest::newRow("english") << "en" << true << "Terms and conditions of the digital banking service";
        QTest::newRow("arabic") << "ar" << true << QStringLiteral("الشروط والأحكام");
        QTest::newRow("other language reads english") << "fr" << true << "Terms and conditions";
        QTest::newRow("none shipped") << "en" << false << "";
    }
    void firstLoginTermsShowTheirText()
    {
        QFETCH(QString, language);
        QFETCH(bool, shipped);
        QFETCH(QString, begins);
        Fixture f;
        f.shell->language = language;
        f.shell->shippedAssets = shipped;
        f.api->script("POST", QStringLiteral("me/loginFlow"), fixtureReply(200, QStringLiteral("ok.json")));
        FirstLoginFlowController c(f.context(), {QStringLiteral("ACCEPT_TERMS_CONDS"), QStringLiteral("SETUP_SECURITY_QUESTIONS")});
        // Missing assets must show up as an empty text, since the rest of the test relies on the
        // controller refusing acceptance in that state.
        QCOMPARE(c.termsText().isEmpty(), !shipped);
        if (shipped)
            QVERIFY2(c.termsText().startsWith(begins), qPrintable(c.termsText().left(80)));
        // The tick is requested in every row, but without a text the setter leaves it false.
        // acceptTerms() then sends nothing and the step does not move on, which the next three
        // checks follow through.
        c.setTermsAccepted(true);
        QCOMPARE(c.termsAccepted(), shipped);
        QCoro::waitFor(c.acceptTerms());
        // One report for the accepted terms and no more: the following step, the security
        // questions, is shown but waits for the customer.
        QCOMPARE(f.api->callsTo(QStringLiteral("me/loginFlow")).size(), shipped ? 1 : 0);
        QCOMPARE(c.stepKind(), shipped ? QStringLiteral("SETUP_SECURITY_QUESTIONS") : QStringLiteral("ACCEPT_TERMS_CONDS"));
    }

    // Walks two steps in one controller: the terms are tried without and with the tick, then the
    // password is tried against the rule and with a good value. Each refused try must leave the
    // fake without a matching call before the good one is made.
    void firstLoginTermsThenPassword()
    {
        Fixture f;
        f.api->script("POST", QStringLiteral("me/loginFlow"), fixtureReply(200, QStringLiteral("ok.json")));
        // Both this reply and the one in firstLoginRefusedPasswordStays are HTTP 200; the body
        // tells them apart, with verificationStatus true here and false there. The status code
        // alone must not count as a changed password.
        f.api->script("PUT", QStringLiteral("me/credentials"),
                      json(200, QJsonObject{{"passwordValidationRepsonseDTO", QJsonObject{{"verificationStatus", true}}}}));
        FirstLoginFlowController c(f.context(), {QStringLiteral("ACCEPT_TERMS_CONDS"), QStringLiteral("FORCE_CHANGE_PASSWORD")});
        QCoro::waitFor(c.acceptTerms());
        QVERIFY(f.api->calls.isEmpty());   // not ticked yet
        c.setTermsAccepted(true);
        QCoro::waitFor(c.acceptTerms());
        QCOMPARE(c.stepKind(), QStringLiteral("FORCE_CHANGE_PASSWORD"));

        c.setOldPassword(QStringLiteral("Old#pass1"));
        // Both fields hold the same weak value, so the confirmation matches and the error under
        // newPassword can only come from the password rule. The rule is applied before anything is
        // sent.
        c.setNewPassword(QStringLiteral("weak"));
        c.setConfirmation(QStringLiteral("weak"));
        QCoro::waitFor(c.submitForcedPasswordChange());
        QVERIFY(c.errors().contains(QStringLiteral("newPassword")));
        QVERIFY(f.api->callsTo(QStringLiteral("me/credentials")).isEmpty());

        c.setNewPassword(QStringLiteral("New#pass1"));
        c.setConfirmation(QStringLiteral("New#pass1"));
        QCoro::waitFor(c.submitForcedPasswordChange());
        QStringList reported;
        // Collects the step names in the order they were reported, so the comparison below also
        // fails on a swapped or doubled report.
        for (const auto &call : f.api->callsTo(QStringLiteral("me/loginFlow")))
            reported.append(call.body().value(QStringLiteral("loginConfigId")).toString());
        // The security questions are reported as well, although the list given to the controller
        // ended with the password: a successful forced change closes both steps and then leaves
        // the flow.
        QCOMPARE(reported, (QStringList{"ACCEPT_TERMS_CONDS", "FORCE_CHANGE_PASSWORD", "SETUP_SECURITY_QUESTIONS"}));
        // A single step back carrying true tells the page below that the first login is complete;
        // leave() goes back with an empty value instead.
        QCOMPARE(f.navigator->backs, QVariantList{true});
        // Once the change has succeeded, neither password may stay readable in the controller.
        QVERIFY(c.oldPassword().isEmpty());
        QVERIFY(c.newPassword().isEmpty());
    }

    // A server refusal inside a 200 reply: the title from the body is shown, the step is not
    // reported as done and the page stays open, so the customer can try another password.
    void firstLoginRefusedPasswordStays()
    {
        Fixture f;
        f.api->script("PUT", QStringLiteral("me/credentials"),
                      json(200, QJsonObject{{"passwordValidationRepsonseDTO", QJsonObject{{"verificationStatus", false}}},
                                            {"status", QJsonObject{{"message", QJsonObject{{"code", "PWD_1"}, {"title", "Password reused"}}}}}}));
        FirstLoginFlowController c(f.context(), {QStringLiteral("FORCE_CHANGE_PASSWORD")});
        c.setOldPassword(QStringLiteral("Old#pass1"));
        c.setNewPassword(QStringLiteral("New#pass1"));
        c.setConfirmation(QStringLiteral("New#pass1"));
        QCoro::waitFor(c.submitForcedPasswordChange());
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("Password reused"));
        // Reporting must come after the password has been accepted. A report sent earlier would
        // mark the step as done while the old password still applied.
        QVERIFY(f.api->callsTo(QStringLiteral("me/loginFlow")).isEmpty());
        QVERIFY(f.navigator->backs.isEmpty());
    }

    void securityQuestions()
    {
        Fixture f;
        f.api->script("POST", QStringLiteral("me/loginFlow"), fixtureReply(200, QStringLiteral("ok.json")));
        FirstLoginFlowController c(f.context(), {QStringLiteral("SETUP_SECURITY_QUESTIONS")});
        // With false as the first argument the call ends in a required-field error under "answer"
        // and no request. The same call with true reports the step and, as it was the only one,
        // ends the flow.
        QCoro::waitFor(c.completeSecurityQuestions(false, true));
        QCOMPARE(c.errors().value(QStringLiteral("answer")).toString(), QStringLiteral("This field is required"));
        QVERIFY(f.api->calls.isEmpty());
        QCoro::waitFor(c.completeSecurityQuestions(true, true));
        QCOMPARE(f.navigator->backs, QVariantList{true});
        // Leaving adds a step back with an invalid QVariant, so the receiver can tell it from the
        // true of a completed flow.
        c.leave();
        QCOMPARE(f.navigator->backs.last(), QVariant());
    }

    // Rows around the edges of the rule: "Abcdef1#" has 8 characters and passes, the 16 of the
    // long row pass too, and the 5 of "Abc1#" do not. "Abcdef1#$" meets every other demand and
    // fails on the $ alone, so a symbol outside the accepted set spoils a password that is
    // otherwise good.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        const QString bad = QStringLiteral("Please check password is meet security checklist bellow:");
        QTest::newRow("valid") << "Abcdef1#" << "";
        QTest::newRow("long valid") << "Abcdefghijklm1#&" << "";
        QTest::newRow("empty") << "" << "This field is required";
        QTest::newRow("short") << "Abc1#" << bad;
        QTest::newRow("no special") << "Abcdefg1" << bad;
        QTest::newRow("other symbol") << "Abcdef1#$" << bad;
        // The space is not trimmed away: without it the rest is the valid password of the first
        // row, so trimming would make this row pass.
        QTest::newRow("leading space") << " Abcdef1#" << bad;
        QTest::newRow("no upper") << "abcdef1#" << bad;
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        QCOMPARE(newPasswordProblem(password), problem);
    }

    // The parameters pick the request: process "register" goes to the guest path, "forget" to the
    // recovery path, and a set without a process but with an old password to the signed-in
    // credentials. The guest row carries an old password as well, to show that process wins over
    // it.
    void newPasswordPicksRequest_data()
    {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("path");
        QTest::newRow("guest") << QVariantMap{{"process", "register"}, {"oldPassword", "x"}, {"registrationId", "R"}, {"signature", "s"}}
                               << "switch/register/guestPassword";
        QTest::newRow("recovery") << QVariantMap{{"process", "forget"}, {"phone", "u1"}, {"registrationId", "R"}}
                                  << "switch/users/changeCredentials";
        QTest::newRow("expired") << QVariantMap{{"oldPassword", "Old#pass1"}, {"referenceNo", "P1"}} << "switch/me/credentials";
    }
    void newPasswordPicksRequest()
    {
        QFETCH(QVariantMap, params);
        QFETCH(QString, path);
        Fixture f;
        FakePasswordFlow flow(params);
        NewPasswordController c(f.context(), flow);
        // The guest and expired rows put an old password into this map, and it must be gone once
        // the controller exists. The check works because the flow shares this very map and does
        // not hold a copy; the controller takes the value out when it is built.
        QVERIFY(!params.contains(QStringLiteral("oldPassword")));
        c.setNewPassword(QStringLiteral("New#pass1"));
        // Both values satisfy the password rule and differ in the last character only, so the
        // mismatch is the one possible error and must stop the request.
        c.setConfirmation(QStringLiteral("New#pass2"));
        QCoro::waitFor(c.submit());
        QCOMPARE(c.confirmationError(), QStringLiteral("Password confirmation not match!"));
        QVERIFY(f.api->calls.isEmpty());
        c.setConfirmation(QStringLiteral("New#pass1"));
        QCoro::waitFor(c.submit());
        // Counts all calls, not just those to the expected path, so a second request to another
        // address would fail the row.
        QCOMPARE(f.api->calls.size(), 1);
        QCOMPARE(f.api->calls.first().call.path, path);
        if (path == QStringLiteral("switch/register/guestPassword")) {
            const QJsonObject body = f.api->calls.first().body();
            QCOMPARE(body.value(QStringLiteral("newPassword")).toString(), QStringLiteral("New#pass1"));
            QCOMPARE(body.value(QStringLiteral("signature")).toString(), QStringLiteral("s"));
            // The row supplied "x" as old password; a guest has none to prove, so it must not
            // reach the body.
            QVERIFY(!body.contains(QStringLiteral("oldPassword")));
            // The typed password goes into the request but not back into the shared parameters,
            // which outlive this step.
            QVERIFY(!params.contains(QStringLiteral("newPassword")));
        }
    }

    // Only a phone is known here: no process, no registration id and no old password, so no
    // request can be chosen. The customer gets one alert, and the flow must not receive a result
    // it could take for success.
    void newPasswordWithoutRegistrationSendsNothing()
    {
        Fixture f;
        QVariantMap params{{"phone", "u1"}};
        FakePasswordFlow flow(params);
        NewPasswordController c(f.context(), flow);
        c.setNewPassword(QStringLiteral("New#pass1"));
        c.setConfirmation(QStringLiteral("New#pass1"));
        QCoro::waitFor(c.submit());
        QVERIFY2(flow.results.isEmpty(), "no result expected");
        QVERIFY(f.api->calls.isEmpty());
        QCOMPARE(f.popups->alerts.size(), 1);
    }

    // All rows ask for user u1. A plain 200 succeeds only if it echoes that user, so u2 fails; the
    // body built from ok.json counts as success by its own code, even with u2 in it.
    void changeCredentialsNeedsEchoedUser_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("success");
        QTest::newRow("echo") << 200 << QJsonObject{{"userId", "u1"}} << true;
        QTest::newRow("other user") << 200 << QJsonObject{{"userId", "u2"}} << false;
        QTest::newRow("other user but coded success") << 200 << okWith("userId", "u2") << true;
        QTest::newRow("refused") << 400 << QJsonObject{{"message", QJsonObject{{"code", "X"}}}} << false;
    }
    void changeCredentialsNeedsEchoedUser()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, success);
        Fixture f;
        f.api->script("PUT", QStringLiteral("switch/users/changeCredentials"), json(status, body));
        const AuthReply r = QCoro::waitFor(changeCredentials(f.api, QStringLiteral("u1"), QStringLiteral("R"), QStringLiteral("p")));
        QCOMPARE(r.isSuccess(), success);
        // The header is checked in the refused rows too, since it belongs to the request and not
        // to the outcome.
        QVERIFY(f.api->calls.first().call.headers.contains("terminal"));
    }

    // The whole recovery in one run: form, one-time code, new password, then a sign-in with that
    // password by the controller of the sign-in page. Pages are 0 for the form, 1 for the code and
    // 2 for the new password.
    void recoveryWithCodeSignsIn()
    {
        Fixture f;
        SignInController signIn(f.context());
        // A handler instead of a scripted reply, because the same address answers in two ways: 417
        // with a challenge while the code header is absent, and the registration once it is there.
        f.api->handle("POST", QStringLiteral("credentials/forgotCredentials"), [](const ApiCall &call) {
            if (!call.headers.contains("X-CHALLENGE_RESPONSE"))
                return fixtureReply(417, QStringLiteral("login_challenge.json"));
            return json(200, QJsonObject{{"registrationId", "REG-5"}, {"userId", "demo"}});
        });
        f.api->script("PUT", QStringLiteral("switch/users/changeCredentials"), json(200, QJsonObject{{"userId", "demo"}}));
        // The page hands out the controller through a function, so recovery asks for it when it is
        // needed and does not hold a pointer from the start.
        FakeSignInPage page([&signIn] { return &signIn; });
        PasswordRecoveryController r(f.context(), page);
        QCoro::waitFor(r.submit());
        QVERIFY(r.errors().contains(QStringLiteral("dateOfBirth")));
        r.setUserName(QStringLiteral("demo"));
        // The text has the right shape, but February has no 31st day; the form must check the
        // calendar and not just the pattern.
        r.setDateOfBirth(QStringLiteral("1990-02-31"));
        QCoro::waitFor(r.submit());
        QVERIFY(r.errors().contains(QStringLiteral("dateOfBirth")));
        r.setDateOfBirth(QStringLiteral("1990-02-03"));
        QCoro::waitFor(r.submit());
        QCOMPARE(r.page(), 1);
        QCOMPARE(r.params().value(QStringLiteral("process")).toString(), QStringLiteral("forget"));
        // Setting the full code is enough to send it; no submit follows. The answer arrives
        // through the event loop, hence the polling check on the page.
        r.otp()->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(r.page(), 2);
        QCOMPARE(r.params().value(QStringLiteral("registrationId")).toString(), QStringLiteral("REG-5"));
        // The request is repeated in full with the code in its header, so the last call must still
        // carry the form's fields.
        const auto answered = f.api->callsTo(QStringLiteral("credentials/forgotCredentials")).last();
        QCOMPARE(answered.body().value(QStringLiteral("dateOfBirth")).toString(), QStringLiteral("1990-02-03"));

        r.newPasswordStep()->setNewPassword(QStringLiteral("New#pass1"));
        r.newPasswordStep()->setConfirmation(QStringLiteral("New#pass1"));
        QCoro::waitFor(r.newPasswordStep()->submit());
        QCOMPARE(f.navigator->backs.size(), 1);
        QCOMPARE(signIn.userName(), QStringLiteral("demo"));
        // The parameters held the registration id of this recovery; they are emptied at the end so
        // that it cannot be used for another round.
        QVERIFY(r.params().isEmpty());
        // The sign-in is polled for, as it need not be finished, or even sent, when submit()
        // returns.
        QTRY_COMPARE(f.api->callsTo(QStringLiteral("switch/login")).size(), 1);
        QCOMPARE(f.api->callsTo(QStringLiteral("switch/login")).first().body().value(QStringLiteral("j_password")).toString(),
                 QStringLiteral("New#pass1"));
    }

    // A registration id in the first answer means the server asks for no code, so the controller
    // goes from page 0 straight to 2.
    void recoveryWithRegistrationSkipsCode()
    {
        Fixture f;
        f.api->script("POST", QStringLiteral("credentials/forgotCredentials"), json(200, QJsonObject{{"registrationId", "R9"}}));
        FakeSignInPage page;
        PasswordRecoveryController r(f.context(), page);
        r.setUserName(QStringLiteral("demo"));
        r.setDateOfBirth(QStringLiteral("1990-02-03"));
        QCoro::waitFor(r.submit());
        QCOMPARE(r.page(), 2);
        QCOMPARE(r.newPasswordStep()->title(), QStringLiteral("Reset password"));
    }

    // Only a challenge opens the code page. A 400 leaves the customer on the form, with the
    // server's message in an alert.
    void recoveryRefusedStays()
    {
        Fixture f;
        f.api->script("POST", QStringLiteral("credentials/forgotCredentials"), fixtureReply(400, QStringLiteral("login_wrong.json")));
        FakeSignInPage page;
        PasswordRecoveryController r(f.context(), page);
        r.setUserName(QStringLiteral("demo"));
        r.setDateOfBirth(QStringLiteral("1990-02-03"));
        QCoro::waitFor(r.submit());
        QCOMPARE(r.page(), 0);
        QCOMPARE(f.popups->lastAlert(), QStringLiteral("The user name or password is not valid"));
    }

    // "+77123456" and "7712 4567" are both 9 characters long, so counting characters would let
    // them pass; every one of the nine must be a digit. A name of spaces counts as empty, and an
    // empty number gets the required message, not the one about digits.
    void guestFormRules_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("firstError");
        QTest::addColumn<QString>("mobileError");
        QTest::newRow("valid") << "Ali" << "771234567" << "" << "";
        QTest::newRow("spaces only") << "   " << "771234567" << "This field is required" << "";
        QTest::newRow("eight digits") << "Ali" << "77123456" << "" << "Phone number must be 9 digits";
        QTest::newRow("ten digits") << "Ali" << "7712345678" << "" << "Phone number must be 9 digits";
        QTest::newRow("plus sign") << "Ali" << "+77123456" << "" << "Phone number must be 9 digits";
        QTest::newRow("inner space") << "Ali" << "7712 4567" << "" << "Phone number must be 9 digits";
        QTest::newRow("empty") << "Ali" << "" << "" << "This field is required";
    }
    void guestFormRules()
    {
        QFETCH(QString, first);
        QFETCH(QString, mobile);
        QFETCH(QString, firstError);
        QFETCH(QString, mobileError);
        // The last name is always filled in, so it adds no problem of its own. A field without a
        // problem has no entry, and a missing key reads as an empty string, which is what the rows
        // expect.
        const QVariantMap problems = guestFormProblems(first, QStringLiteral("Nasser"), mobile);
        QCOMPARE(problems.value(QStringLiteral("firstName")).toString(), firstError);
        QCOMPARE(problems.value(QStringLiteral("mobileNumber")).toString(), mobileError);
    }

    // Finishing replaces the stack first; the new sign-in page's controller
    // then signs in, so no running sign-in is disposed of.
    void guestFinishReplacesStackThenSignsIn()
    {
        // The context is kept in a variable because the navigator hook below builds a second
        // sign-in controller from it in the middle of the run.
        Fixture f;
        auto ctx = f.context();
        f.api->script("POST", QStringLiteral("switch/register/guest"),
                      fixtureReply(417, QStringLiteral("login_challenge.json")));
        // The guest replies carry the registration under "data", unlike the recovery reply, which
        // has it at the top level.
        f.api->script("POST", QStringLiteral("switch/register/guestVerify"),
                      json(200, okWith("data", QJsonObject{{"registrationId", "G-1"}, {"userId", "771234567"}})));
        f.api->script("POST", QStringLiteral("switch/register/guestPassword"),
                      json(200, okWith("data", QJsonObject{{"registrationId", "G-1"}})));
        std::unique_ptr<SignInController> oldPage = std::make_unique<SignInController>(ctx);
        std::unique_ptr<SignInController> newPage;
        QStringList order;
        // Plays the part of the real stack: replacing it destroys the old page's controller and
        // creates the new one. A sign-in started on the old controller would die right here.
        f.navigator->onReplaceAll = [&](const QString &route) {
            order.append(QStringLiteral("replace ") + route);
            oldPage.reset();
            newPage = std::make_unique<SignInController>(ctx);
        };
        // Captured by reference and read at the time of the call: before the replacement it yields
        // null, afterwards the new controller. Asking for it too early would leave nobody to sign
        // in.
        FakeSignInPage page([&] { return newPage.get(); });
        auto guest = std::make_unique<GuestRegistrationController>(ctx, page);
        guest->setFirstName(QStringLiteral("Ali"));
        guest->setLastName(QStringLiteral("Nasser"));
        guest->setMobileNumber(QStringLiteral("771234567"));
        QCoro::waitFor(guest->submit());
        QCOMPARE(guest->page(), 1);
        QVERIFY(f.api->callsTo(QStringLiteral("switch/register/guest")).first().call.headers.contains("terminal"));
        guest->otp()->setCode(QStringLiteral("5555"));
        QTRY_COMPARE(guest->page(), 2);
        guest->newPasswordStep()->setNewPassword(QStringLiteral("Guest#123"));
        guest->newPasswordStep()->setConfirmation(QStringLiteral("Guest#123"));
        QCoro::waitFor(guest->newPasswordStep()->submit());
        // Exactly one replacement, to the sign-in route; a second would destroy the controller
        // that has just been asked to sign in.
        QCOMPARE(order, QStringList{QStringLiteral("replace /app/auth")});
        QVERIFY(newPage);
        QCOMPARE(newPage->userName(), QStringLiteral("771234567"));
        QTRY_COMPARE(f.api->callsTo(QStringLiteral("switch/login")).size(), 1);
        const auto login = f.api->callsTo(QStringLiteral("switch/login")).first();
        // The first sign-in of a new guest names the registration in a header, while the password
        // travels in the body as usual.
        QCOMPARE(login.call.headers.value("registrationId"), QByteArray("G-1"));
        QCOMPARE(login.body().value(QStringLiteral("j_password")).toString(), QStringLiteral("Guest#123"));
        const QJsonObject sent = f.api->callsTo(QStringLiteral("switch/register/guestPassword")).first().body();
        QCOMPARE(sent.value(QStringLiteral("process")).toString(), QStringLiteral("register"));
        QCOMPARE(sent.value(QStringLiteral("registrationId")).toString(), QStringLiteral("G-1"));
        QVERIFY(guest->params().isEmpty());
    }

    // Most rows change one part of the good address, so each proves one condition by itself. A
    // result needs the scheme, host, port and path of the callback, the consent flag, a code and
    // the state of this request. Anything else is Other, and the code must then stay empty.
    void partnerResult_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("authId");
        // The code is percent-encoded in the address: AC%2B1 has to come out as AC+1, with a real
        // plus sign.
        const QString ok = QStringLiteral("https://tesa.test:4949/api/v1/auth/callback?isconsent=true&auth_code=AC%2B1&state=S1");
        QTest::newRow("result") << ok << int(PartnerSignInRequest::Page::Result) << "AC+1";
        QTest::newRow("wrong state") << QString(ok).replace("state=S1", "state=S2") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("no state") << QString(ok).remove("&state=S1") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("other host") << QString(ok).replace("tesa.test", "evil.test") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("other port") << QString(ok).replace(":4949", ":4950") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("plain http") << QString(ok).replace("https:", "http:") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("other path") << QString(ok).replace("/callback", "/callback2") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("no code") << QString(ok).remove("&auth_code=AC%2B1") << int(PartnerSignInRequest::Page::Other) << "";
        QTest::newRow("no consent flag") << QString(ok).remove("isconsent=true&") << int(PartnerSignInRequest::Page::Other) << "";
        // A refusal is recognised by isconsent=false and needs neither code nor state.
        QTest::newRow("refused") << "https://tesa.test:4949/api/v1/auth/callback?isconsent=false" << int(PartnerSignInRequest::Page::Refused) << "";
        // All the parameters are right, but the path is that of the login page; the parameters
        // alone must not produce a result.
        QTest::newRow("login page") << "https://tesa.test:4949/conn/auth?isconsent=true&auth_code=X&state=S1" << int(PartnerSignInRequest::Page::Other) << "";
    }
    void partnerResult()
    {
        QFETCH(QString, url);
        QFETCH(int, page);
        QFETCH(QString, authId);
        // The state is given here so that the rows can name it; without this argument the request
        // makes its own, as partnerRequestAddress shows.
        const PartnerSignInRequest request(kPartner, ConsentMode::Face, QStringLiteral("S1"));
        QString got;
        QCOMPARE(int(request.onPageFinished(QUrl(url), &got)), page);
        QCOMPARE(got, authId);
    }

    void partnerRequestAddress()
    {
        const PartnerSignInRequest request(kPartner, ConsentMode::None);
        const QUrl u = request.authorizationUrl();
        QCOMPARE(u.scheme(), QStringLiteral("https"));
        QCOMPARE(u.path(), QStringLiteral("/conn/auth"));
        const QUrlQuery q(u);
        QCOMPARE(q.queryItemValue(QStringLiteral("consent_mode")), QStringLiteral("none"));
        QCOMPARE(q.queryItemValue(QStringLiteral("client_id")), QStringLiteral("qvz_ruza_app"));
        // Read fully decoded, so the comparison does not depend on which characters the address
        // was written with in encoded form.
        QCOMPARE(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
                 QStringLiteral("https://tesa.test:4949/api/v1/auth/callback"));
        QCOMPARE(q.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                 QStringLiteral("user.profile fullNameEn homeAddress idCard mail phone workInfo"));
        QCOMPARE(q.queryItemValue(QStringLiteral("state")), request.state());
        QCOMPARE(request.state().size(), 32);
        // Two requests with the same settings must differ in their state. A constant one would let
        // the callback of an earlier request pass as the answer to this one.
        QVERIFY(request.state() != PartnerSignInRequest(kPartner, ConsentMode::None).state());
        // The code in a callback address is a credential, so the form meant for the log must leave
        // it out.
        QVERIFY(!PartnerSignInRequest::loggable(QUrl(QStringLiteral("https://tesa.test:4949/api/v1/auth/callback?auth_code=SECRET")))
                     .contains(QStringLiteral("SECRET")));
        // Another page on the partner's host is allowed over https; the same address over http is
        // not, nor is a different host.
        QVERIFY(request.allowsNavigation(QUrl(QStringLiteral("https://tesa.test:4949/conn/consent"))));
        QVERIFY(!request.allowsNavigation(QUrl(QStringLiteral("http://tesa.test:4949/conn/consent"))));
        QVERIFY(!request.allowsNavigation(QUrl(QStringLiteral("https://elsewhere.test/"))));
    }

    // Pages count from 0, so four steps lead from the first of five slides to index 4. Up to there
    // next() only turns the page; called on the last slide, it stores the first opening, clears
    // the pending landing and navigates.
    void landingActions()
    {
        Fixture f;
        LandingController c(f.context());
        QCOMPARE(c.count(), 5);
        for (int i = 0; i < 4; ++i)
            QCoro::waitFor(c.next(QString()));
        QCOMPARE(c.currentPage(), 4);
        QVERIFY(!f.api->storage.contains(QStringLiteral("firstOpen")));
        QVERIFY(f.shell->landingPending);
        QVERIFY(c.slides().last().toMap().value(QStringLiteral("animation")).toBool());
        QCoro::waitFor(c.next(QStringLiteral("/app/auth/register")));
        QCOMPARE(f.api->storage.value(QStringLiteral("firstOpen")), QStringLiteral("1"));
        QVERIFY(!f.shell->landingPending);
        // The order matters: the home replaces the stack first and the registration is pushed on
        // top. The other way round, the replacement would remove the page just opened.
        QCOMPARE(f.navigator->routes, (QStringList{"replaceAll /app", "push /app/auth/register"}));
        QCOMPARE(f.clock->slept, QList<int>{100});
    }

    // "click here" on the last slide: the terms first; declining keeps the
    // customer on the slide and stores nothing.
    void landingOpenAccountAfterTerms_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }
    void landingOpenAccountAfterTerms()
    {
        QFETCH(bool, accept);
        Fixture f;
        // The shell fake gives this answer when the terms are shown, so no dialog is needed.
        f.shell->acceptTerms = accept;
        LandingController c(f.context());
        for (int i = 0; i < 4; ++i)
            QCoro::waitFor(c.next(QString()));
        QCoro::waitFor(c.openAccountAfterTerms());
        QCOMPARE(f.shell->termsShown.size(), 1);
        QVERIFY(f.shell->termsShown.first().startsWith(QStringLiteral("Terms and conditions for opening an account")));
        QCOMPARE(f.api->storage.contains(QStringLiteral("firstOpen")), accept);
        QCOMPARE(f.shell->landingPending, !accept);
        // Accepting leads to the same two routes as finishing the slides in landingActions;
        // declining must not navigate at all.
        const QStringList routes = accept ? QStringList{"replaceAll /app", "push /app/auth/register"} : QStringList{};
        QCOMPARE(f.navigator->routes, routes);
        QCOMPARE(c.currentPage(), 4);
    }

    // The notice arrives as HTML and is shown as plain text: the br becomes a line break, the p
    // tags vanish and &amp; turns into an ampersand.
    void privacyActions()
    {
        Fixture f;
        f.api->script("GET", QStringLiteral("switch/privacy"),
                      HttpReply{200, "<p>First line<br>Second &amp; last</p>"});
        PrivacyController c(f.context());
        QCoro::waitFor(c.load());
        QCOMPARE(c.status(), QStringLiteral("success"));
        QCOMPARE(c.text(), QStringLiteral("First line\nSecond & last"));
        // Without the agreement accept() does nothing: neither the shell nor the storage may
        // record a consent that was not given.
        QCoro::waitFor(c.accept());
        QVERIFY(!f.shell->privacyAccepted);
        QVERIFY(!f.api->storage.contains(QStringLiteral("privacyAgreeStatus")));
        c.setAgreed(true);
        QCoro::waitFor(c.accept());
        QVERIFY(f.shell->privacyAccepted);
        QCOMPARE(f.api->storage.value(QStringLiteral("privacyAgreeStatus")), QStringLiteral("1"));
        QCOMPARE(f.navigator->routes, QStringList{"replaceAll /app"});
    }

    // A failed load shows what the server or the transport said, never a
    // missing connection by itself; "Try again" loads the notice again.
    void privacyLoadFailureOffersRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The three sources of the message: the title in the server's body, the body the transport
        // supplies with status 0, and a general text when a 500 page contains nothing to show.
        QTest::newRow("refused session") << 401
            << QByteArray(R"({"message": {"code": "DIGX_SESSION_EXPIRED", "title": "The session has expired", "type": "ERROR"}})")
            << "The session has expired";
        QTest::newRow("transport failure") << 0 << fixture(QStringLiteral("transport_failure.json")) << "No internet connection";
        QTest::newRow("server page without text") << 500 << QByteArray("<html><body></body></html>") << "Unknown error";
    }
    void privacyLoadFailureOffersRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Fixture f;
        // Two replies for one address are used in the order they were scripted, so the first load
        // fails and the second succeeds.
        f.api->script("GET", QStringLiteral("switch/privacy"), HttpReply{status, body});
        f.api->script("GET", QStringLiteral("switch/privacy"), HttpReply{200, "<h3>Notice</h3>Text"});
        PrivacyController c(f.context());
        QCoro::waitFor(c.load());
        QCOMPARE(c.status(), QStringLiteral("error"));
        QCOMPARE(c.errorText(), message);
        QCOMPARE(c.text(), QString());
        QCoro::waitFor(c.load());
        QCOMPARE(c.status(), QStringLiteral("success"));
        QCOMPARE(c.text(), QStringLiteral("Notice\nText"));
        // A successful retry must also clear the old message, or it would remain beside the loaded
        // notice.
        QCOMPARE(c.errorText(), QString());
    }

    void bottomCardMargins_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // At 1300 a centred card keeps 200 on both sides, which leaves it 900 wide. Placed at the
        // end it loses the start margin only, and at 900 or less there is no margin to give.
        QTest::newRow("1300 centred") << 1300.0 << true << 200.0 << 200.0;
        QTest::newRow("1300 at the end") << 1300.0 << false << 0.0 << 200.0;
        QTest::newRow("900") << 900.0 << true << 0.0 << 0.0;
        QTest::newRow("600") << 600.0 << true << 0.0 << 0.0;
    }
    void bottomCardMargins()
    {
        QFETCH(double, width);
        QFETCH(bool, centred);
        QFETCH(double, start);
        QFETCH(double, end);
        QCOMPARE(AuthLayout::cardStartMargin(width, centred), start);
        QCOMPARE(AuthLayout::cardEndMargin(width, centred), end);
    }

    void padMargins()
    {
        QCOMPARE(AuthLayout::padSideMargin(899), 0.0);
        QCOMPARE(AuthLayout::padSideMargin(1500), 200.0);
        // Four rows of keys with 12 between them fill the box, 32 to 72 each.
        QCOMPARE(AuthLayout::padKeySize(600), 72.0);
        // Four rows have three gaps, so 280 gives (280 - 36) / 4 = 61. A box of 600 would give 141
        // and is held at 72, while 100 would give 16 and is raised to 32, where the keys need more
        // height than the box has.
        QCOMPARE(AuthLayout::padKeySize(280), 61.0);
        QCOMPARE(AuthLayout::padKeySize(100), 32.0);
    }

    // An id must stay one segment of a path. The slash in "../admin" is encoded, so the dots
    // cannot climb a level, and an encoded ? or # cannot start a query or a fragment.
    void pathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("plain") << "0010012345001" << "0010012345001";
        QTest::newRow("slash and dots") << "../admin" << "..%2Fadmin";
        QTest::newRow("query") << "a?b=c#d" << "a%3Fb%3Dc%23d";
        QTest::newRow("space") << "a b" << "a%20b";
    }
    void pathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QCOMPARE(pathSegment(id), segment);
    }
};

#include "zivra_test_main.h"
// Runs without a GUI application, so a test added here must not need a window; the event loop that
// waitFor and QTRY_COMPARE rely on is still there.
QTEST_GUILESS_MAIN(TestFlows)
#include "tst_flows.moc"
