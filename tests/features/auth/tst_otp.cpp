// The one-time-code step: the challenge answer, the counters and the resend.
#include "auth_fakes.h"
#include "otp_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace zivra::auth;
using namespace zivra::auth::test;

namespace {
// Drives the one-time-code controller without any page, with Step playing the flow that owns it.
// Step holds the parameters the controller works on, records the headers, outcomes and back calls
// it receives, and answers submitted codes from its own queue. A test fills the parameters and
// replies, calls make(), then uses setCode() or resend() and checks those records and the
// fixture's popups. Replies to a resend come from the fixture's api instead, scripted by path.
struct Step final : OtpFlow
{
    Fixture f;
    QVariantMap params;
    QList<QMap<QByteArray, QByteArray>> sent;
    QList<OtpOutcome> results;
    int backs = 0;
    // Consumed from the front, one per submitted code. Once it is empty, a submission gets a 200
    // with ok.json, so tests queue a reply only for other outcomes.
    std::deque<HttpReply> replies;
    // Declared last so that it is destroyed first, while the fixture and parameters it was built
    // on still exist.
    std::unique_ptr<OtpController> controller;

    // Separate from construction so a test can set params first; the counters are read straight
    // after this call.
    void make() { controller = std::make_unique<OtpController>(f.context(), *this); }

    // Handed out by reference: a new challenge written by the controller lands in this same map,
    // where the tests look for it.
    QVariantMap &otpParams() override { return params; }
    QCoro::Task<AuthReply> completeOtp(QMap<QByteArray, QByteArray> headers) override
    {
        return answer(this, std::move(headers));
    }
    void otpAccepted(OtpOutcome o) override { results.append(std::move(o)); }
    void otpLoading(bool) override {}
    void otpBack() override { ++backs; }
    // Headers are taken by value so they live in the coroutine frame. The body never suspends, so
    // the request is recorded and the reply taken before completeOtp() returns.
    static QCoro::Task<AuthReply> answer(Step *s, QMap<QByteArray, QByteArray> headers)
    {
        s->sent.append(headers);
        // Copies the front reply, because the pop that follows destroys the queued one.
        HttpReply r = s->replies.empty() ? fixtureReply(200, QStringLiteral("ok.json")) : s->replies.front();
        if (!s->replies.empty())
            s->replies.pop_front();
        co_return AuthReply::from(r);
    }
};
} // namespace

// Tests that need a Step build it as a local, so parameters, replies and counts do not carry over
// between slots or data rows.
class TestOtp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answerKeepsKeyOrder_data()
    {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("answer");
        // The expected value is raw bytes, so key order counts as well as content. The process
        // parameter must not appear in the answer, and the code keeps its leading zeros.
        QTest::newRow("login") << QVariantMap{{"referenceNo", "R1"}, {"process", "login"}} << "0042"
                               << QByteArray("{\"authType\":\"OTP\",\"otp\":\"0042\",\"referenceNo\":\"R1\"}");
        QTest::newRow("with signature") << QVariantMap{{"referenceNo", "R2"}, {"signature", "sig=="}} << "1234"
                                        << QByteArray("{\"authType\":\"OTP\",\"otp\":\"1234\",\"referenceNo\":\"R2\",\"signature\":\"sig==\"}");
        // The typed text 1","x contains quotes and a comma; escaped, it stays one string value and
        // cannot add a member to the JSON.
        QTest::newRow("hostile code is quoted") << QVariantMap{{"referenceNo", "R3"}} << "1\",\"x"
                                                << QByteArray("{\"authType\":\"OTP\",\"otp\":\"1\\\",\\\"x\",\"referenceNo\":\"R3\"}");
    }
    void answerKeepsKeyOrder()
    {
        QFETCH(QVariantMap, params);
        QFETCH(QString, code);
        QFETCH(QByteArray, answer);
        QCOMPARE(challengeAnswer(params, code), answer);
        const auto headers = challengeHeaders(answer);
        // The same answer travels under two header names, one with an underscore and one with a
        // hyphen.
        QCOMPARE(headers.value("X-CHALLENGE_RESPONSE"), answer);
        QCOMPARE(headers.value("X-CHALLENGE-RESPONSE"), answer);
    }

    void resendsLeftFromParams_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("resends");
        QTest::addColumn<bool>("canResend");
        QTest::newRow("two") << QVariant("2") << 2 << true;
        QTest::newRow("number") << QVariant(3) << 3 << true;
        QTest::newRow("zero") << QVariant("0") << 0 << false;
        // An invalid variant makes the test skip the insert, so the key is missing rather than
        // present with an empty value.
        QTest::newRow("absent") << QVariant() << 0 << false;
        QTest::newRow("not a number") << QVariant("many") << 0 << false;
    }
    void resendsLeftFromParams()
    {
        QFETCH(QVariant, value);
        QFETCH(int, resends);
        QFETCH(bool, canResend);
        Step s;
        if (value.isValid())
            s.params.insert(QStringLiteral("resendsLeft"), value);
        s.make();
        QCOMPARE(s.controller->resendsLeft(), resends);
        QCOMPARE(s.controller->canResend(), canResend);
    }

    void fourthDigitSubmits()
    {
        Step s;
        s.params = {{"referenceNo", "R"}, {"process", "forget"}};
        s.make();
        s.controller->setCode(QStringLiteral("123"));
        QVERIFY(s.sent.isEmpty());
        s.controller->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(s.sent.size(), 1);
        // Going back to three digits and completing the code again must send a second request: one
        // submission does not lock the step.
        s.controller->setCode(QStringLiteral("123"));
        s.controller->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(s.sent.size(), 2);
        QCOMPARE(s.results.size(), 2);
        // A success without a registration id is handed over as the reply itself.
        QVERIFY(s.results.first().reply);
    }

    // Digits from an Arabic keyboard: the code and its answer are Latin.
    void arabicIndicDigitsAreTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("arabic-indic") << QStringLiteral("\u0664\u0663\u0662\u0661") << "4321";
        QTest::newRow("mixed") << QStringLiteral("4\u06633\u0660") << "4330";
    }
    void arabicIndicDigitsAreTheCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        Step s;
        s.params = {{"referenceNo", "R"}, {"process", "login"}};
        s.make();
        s.controller->setCode(typed);
        QCOMPARE(s.controller->code(), code);
        QTRY_COMPARE(s.sent.size(), 1);
        const QJsonObject answer = QJsonDocument::fromJson(s.sent.first().value("X-CHALLENGE_RESPONSE")).object();
        QCOMPARE(answer.value(QStringLiteral("otp")).toString(), code);
    }

    void newChallengeReplacesCounters()
    {
        Step s;
        s.params = {{"referenceNo", "ref-1"}, {"attemptsLeft", "3"}, {"resendsLeft", "2"}, {"process", "login"}};
        s.replies.push_back(fixtureReply(417, QStringLiteral("otp_new_challenge.json")));
        s.make();
        // Attached after make() and before the code is typed, so it counts only changes caused by
        // the reply.
        QSignalSpy counters(s.controller.get(), &OtpController::countersChanged);
        s.controller->setCode(QStringLiteral("9999"));
        // The alert is the point to wait for; the checks below read state without waiting. The
        // reference goes from ref-1 to ref-2, attempts from 3 to 1 and resends from 2 to 0.
        QTRY_COMPARE(s.f.popups->alerts.size(), 1);
        QCOMPARE(s.params.value(QStringLiteral("referenceNo")).toString(), QStringLiteral("ref-2"));
        QCOMPARE(s.controller->attemptsLeft(), QStringLiteral("1"));
        QCOMPARE(s.controller->resendsLeft(), 0);
        QVERIFY(s.controller->code().isEmpty());
        QVERIFY(counters.count() >= 1);
        // An empty message with this code gets the fixed text.
        QCOMPARE(s.f.popups->lastAlert(), QStringLiteral("Otp is not correct! We send another OTP."));
        QVERIFY(s.results.isEmpty());
        // A close callback is optional here, but if there is one it must not leave the step, since
        // the customer has a new code to enter.
        if (const zivra::PopupCallback onClose = s.f.popups->alerts.first().options.onClose)
            onClose();
        QCOMPARE(s.backs, 0);
    }

    void blockedCodeLeavesTheStep()
    {
        Step s;
        s.params = {{"referenceNo", "ref-1"}};
        s.replies.push_back(json(400, QJsonObject{{"message", QJsonObject{{"code", "DIGX_TFA_0005"}, {"title", "Too many attempts"}}}}));
        s.make();
        s.controller->setCode(QStringLiteral("0000"));
        QTRY_COMPARE(s.f.popups->alerts.size(), 1);
        QCOMPARE(s.f.popups->lastAlert(), QStringLiteral("Too many attempts"));
        QVERIFY(s.f.popups->alerts.first().options.onClose);
        // Leaving hangs on closing the alert, so the test closes it by hand and then expects one
        // step back.
        s.f.popups->alerts.first().options.onClose();
        QCOMPARE(s.backs, 1);
    }

    void registrationIdYieldsMap_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("id and user") << QJsonObject{{"registrationId", "REG1"}, {"userId", "u1"}}
                                     << QVariantMap{{"registrationId", "REG1"}, {"userId", "u1"}};
        // A numeric id comes out as the string "77", and a missing userId adds no key to the map.
        QTest::newRow("id only") << QJsonObject{{"registrationId", 77}} << QVariantMap{{"registrationId", "77"}};
    }
    void registrationIdYieldsMap()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QVariantMap, expected);
        Step s;
        // Starts from the ordinary success body and replaces just its data, so the registration id
        // is what changes the outcome.
        QJsonObject body = QJsonDocument::fromJson(fixture(QStringLiteral("ok.json"))).object();
        body.insert(QStringLiteral("data"), data);
        s.replies.push_back(json(200, body));
        s.make();
        s.controller->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(s.results.size(), 1);
        // The outcome carries the registration map in place of a reply.
        QVERIFY(!s.results.first().reply);
        QCOMPARE(s.results.first().registration, expected);
    }

    void expiredPasswordIsHandedOver()
    {
        Step s;
        s.replies.push_back(fixtureReply(400, QStringLiteral("login_expired.json")));
        s.make();
        s.controller->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(s.results.size(), 1);
        // This 400 raises no alert: the reply goes to the flow, which can read the message code
        // from it.
        QVERIFY(s.f.popups->alerts.isEmpty());
        QCOMPARE(s.results.first().reply->messageCode(), QStringLiteral("-10"));
    }

    void transportFailureStays()
    {
        Step s;
        s.replies.push_back(fixtureReply(0, QStringLiteral("transport_failure.json")));
        s.make();
        s.controller->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(s.f.popups->alerts.size(), 1);
        QCOMPARE(s.f.popups->lastAlert(), QStringLiteral("No internet connection"));
        // No close callback means that dismissing the alert leaves the customer on the step.
        QVERIFY(!s.f.popups->alerts.first().options.onClose);
        QVERIFY(s.results.isEmpty());
    }

    void resendPathAndCounter_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("path");
        // The reference "a/b c" is percent-encoded, so its slash stays inside one path segment. Of
        // the three processes, login alone gets the switch/ prefix.
        QTest::newRow("login") << "login" << "switch/2fa/a%2Fb%20c/resend";
        QTest::newRow("forget") << "forget" << "2fa/a%2Fb%20c/resend";
        QTest::newRow("register") << "register" << "2fa/a%2Fb%20c/resend";
    }
    void resendPathAndCounter()
    {
        QFETCH(QString, process);
        QFETCH(QString, path);
        Step s;
        s.params = {{"referenceNo", "a/b c"}, {"resendsLeft", "2"}, {"process", process}};
        s.f.api->script("POST", path, fixtureReply(200, QStringLiteral("ok.json")));
        s.make();
        // Blocks until the resend task has finished, so the counter can be compared at once: 2,
        // then 1, then 0, where resending is no longer offered.
        QCoro::waitFor(s.controller->resend());
        QCOMPARE(s.f.api->callsTo(path).size(), 1);
        QCOMPARE(s.controller->resendsLeft(), 1);
        QCoro::waitFor(s.controller->resend());
        QCOMPARE(s.controller->resendsLeft(), 0);
        QVERIFY(!s.controller->canResend());
        QVERIFY(s.f.popups->alerts.isEmpty());
    }

    void refusedResendLeaves()
    {
        Step s;
        s.params = {{"referenceNo", "r"}, {"resendsLeft", "1"}, {"process", "login"}};
        s.f.api->script("POST", QStringLiteral("switch/2fa/r/resend"),
                        json(400, QJsonObject{{"message", QJsonObject{{"code", "DIGX_TFA_0002"}, {"title", "No more codes"}}}}));
        s.make();
        QCoro::waitFor(s.controller->resend());
        // A refused resend does not use one up, so the counter keeps its 1.
        QCOMPARE(s.controller->resendsLeft(), 1);
        QCOMPARE(s.f.popups->lastAlert(), QStringLiteral("No more codes"));
        s.f.popups->alerts.first().options.onClose();
        QCOMPARE(s.backs, 1);
    }
};

#include "zivra_test_main.h"
// Runs on a core application without a GUI; its event loop serves the waiting checks above.
QTEST_GUILESS_MAIN(TestOtp)
#include "tst_otp.moc"
