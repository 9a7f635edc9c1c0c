/*
 * Runs the one-time code step on behalf of an owning flow, whose parameter map holds the
 * challenge. A complete code is submitted by itself; the reply may renew the challenge in that
 * map, and its message code then decides between telling the flow of success and showing an alert.
 * Resending asks for another code and counts the remaining resends down. After each wait a
 * QPointer check comes before any use of members.
 */
#include "otp_controller.h"

#include "auth_logging.h"
#include "digit_formatters.h"
#include "password_requests.h"

#include <QPointer>

namespace zivra::auth {

// Missing, non-numeric and overflowing values all give 0: " 3 " is 3, "3x" is 0.
int paramInt(const QVariantMap &params, const QString &key)
{
    bool ok = false;
    const int v = paramText(params, key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? v : 0;
}

OtpController::OtpController(std::shared_ptr<AuthContext> context, OtpFlow &flow, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_flow(flow)
{
    // Held as a member because resend() counts it down here, while attemptsLeft is read from the
    // flow's map each time.
    m_resendsLeft = paramInt(m_flow.otpParams(), QStringLiteral("resendsLeft"));
}

QString OtpController::attemptsLeft() const
{
    return paramText(m_flow.otpParams(), QStringLiteral("attemptsLeft")).value_or(QString());
}

void OtpController::setCode(const QString &typed)
{
    // Digits typed on an Arabic keyboard are the same code.
    const QString code = latinDigits(typed);
    // Compared after the digits are converted, so a page that writes the same code back does not
    // submit it a second time.
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
    // The fourth digit submits without a button: "123" waits, "1234" is sent.
    if (m_code.size() == 4)
        submitOtp();
}

void OtpController::submitOtp() { submit(); }
void OtpController::resendOtp() { resend(); }

void OtpController::back()
{
    m_flow.otpBack();
}

QCoro::Task<> OtpController::submit()
{
    QPointer<OtpController> self(this);
    m_flow.otpLoading(true);
    // A copy, so the answer is built from the challenge as it stands now; the flow's map can be
    // rewritten while the reply is pending.
    const QVariantMap snapshot = m_flow.otpParams();
    const AuthReply reply = co_await m_flow.completeOtp(challengeHeaders(challengeAnswer(snapshot, m_code)));
    if (!self)
        co_return;

    // A new challenge replaces the counters and the reference.
    if (reply.dataHas(QStringLiteral("authType"))) {
        const QJsonObject data = reply.data();
        QVariantMap &params = m_flow.otpParams();
        // A value absent from the reply is stored as a null variant, so nothing of the former
        // challenge stays behind in the map.
        for (const char *key : {"attemptsLeft", "resendsLeft", "referenceNo"}) {
            const auto v = dataText(data, QLatin1String(key));
            params.insert(QLatin1String(key), v ? QVariant(*v) : QVariant());
        }
        m_resendsLeft = paramInt(params, QStringLiteral("resendsLeft"));
        // Emptying the code also lets the same four digits be submitted again, which setCode would
        // otherwise ignore as unchanged.
        m_code.clear();
        Q_EMIT codeChanged();
        Q_EMIT countersChanged();
        m_flow.otpLoading(false);
    }

    // The flow may dispose of this step when it hears the outcome.
    OtpFlow &flow = m_flow;
    const QString code = reply.messageCode().value_or(QString());
    if (code == QStringLiteral("0")) {
        OtpOutcome outcome;
        // A reply with a registrationId is reduced to that id and, if present, the userId; any
        // other success is passed on whole.
        if (reply.dataHas(QStringLiteral("registrationId"))) {
            const QJsonObject data = reply.data();
            outcome.registration.insert(QStringLiteral("registrationId"),
                                        dataText(data, QStringLiteral("registrationId")).value_or(QString()));
            if (auto user = dataText(data, QStringLiteral("userId")))
                outcome.registration.insert(QStringLiteral("userId"), *user);
        } else {
            outcome.reply = reply;
        }
        flow.otpAccepted(std::move(outcome));
        co_return;
    }
    // This code counts as accepted only together with a referenceNo, and the flow receives the
    // full reply; without one it ends in the alert below.
    if (code == QStringLiteral("-10") && reply.dataHas(QStringLiteral("referenceNo"))) {
        flow.otpAccepted(OtpOutcome{reply, {}, {}});
        co_return;
    }

    QString message = reply.errorMessage();
    const auto &problem = reply.envelope.status && reply.envelope.status->message ? reply.envelope.status->message
                                                                                  : std::optional<ApiProblem>();
    // Blank titles and details count as no text. The built-in message then replaces the general
    // one for this code alone, so wording from the server wins.
    const bool noText = !problem || (problem->title.value_or(QString()).trimmed().isEmpty()
                                     && problem->detail.value_or(QString()).trimmed().isEmpty());
    if (noText && code == QStringLiteral("DIGX_AUTH_0003"))
        message = QStringLiteral("Otp is not correct! We send another OTP.");
    AlertRequest alert;
    alert.message = message;
    // Only this code leaves the step, and only once the alert is closed. The controller may be
    // gone by then, hence the guarded pointer in the callback.
    if (code == QStringLiteral("DIGX_TFA_0005")) {
        alert.onClose = [self] {
            if (self)
                self->back();
        };
    }
    showAlert(*m_ctx->popups, std::move(alert));
}

QCoro::Task<> OtpController::resend()
{
    QPointer<OtpController> self(this);
    m_flow.otpLoading(true);
    const QVariantMap snapshot = m_flow.otpParams();
    const AuthReply reply = co_await requestOtpResend(m_ctx->api, paramText(snapshot, QStringLiteral("process")).value_or(QString()),
                                                      paramText(snapshot, QStringLiteral("referenceNo")).value_or(QString()));
    if (!self)
        co_return;
    m_flow.otpLoading(false);
    if (reply.isSuccess()) {
        // The count is lowered here without reading one from the reply, and never goes below zero:
        // 2 becomes 1, 0 stays 0.
        m_resendsLeft = qMax(0, m_resendsLeft - 1);
        Q_EMIT countersChanged();
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    // Unlike a rejected code, any failed resend leaves the step when its alert is closed.
    alert.onClose = [self] {
        if (self)
            self->back();
    };
    showAlert(*m_ctx->popups, std::move(alert));
}

} // namespace zivra::auth
