// The one-time-code step of sign-in, recovery and guest registration: the
// typed code goes back as the challenge answer on the request that completes
// the process; counters and resend follow the server.
#pragma once

#include "auth_reply.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace zivra::auth {

// What the step hands to the screen that started it.
struct OtpOutcome
{
    std::optional<AuthReply> reply;   // set unless the server handed out a registration id
    QVariantMap registration;         // {"registrationId", "userId"} otherwise
    QString newPassword;              // set by the new-password step
};

// The flow a one-time-code step belongs to; it owns the step and outlives it.
class OtpFlow
{
public:
    virtual ~OtpFlow() = default;
    // The flow's parameters: the step reads the reference and the counters
    // and writes a new challenge's back.
    virtual QVariantMap &otpParams() = 0;
    // Sends the request that completes the process, with the answer headers.
    virtual QCoro::Task<AuthReply> completeOtp(QMap<QByteArray, QByteArray> headers) = 0;
    // The server took the code; the flow may dispose of the step from here.
    virtual void otpAccepted(OtpOutcome outcome) = 0;
    // A request of the step starts (true) or has ended (false).
    virtual void otpLoading(bool on) = 0;
    // The customer leaves the step.
    virtual void otpBack() = 0;
};

class OtpController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its flow")
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged FINAL)
    Q_PROPERTY(int resendsLeft READ resendsLeft NOTIFY countersChanged FINAL)
    Q_PROPERTY(QString attemptsLeft READ attemptsLeft NOTIFY countersChanged FINAL)
    Q_PROPERTY(bool canResend READ canResend NOTIFY countersChanged FINAL)
public:
    OtpController(std::shared_ptr<AuthContext> context, OtpFlow &flow, QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    int resendsLeft() const { return m_resendsLeft; }
    QString attemptsLeft() const;
    bool canResend() const { return m_resendsLeft >= 1; }

    Q_INVOKABLE void submitOtp();
    Q_INVOKABLE void resendOtp();
    Q_INVOKABLE void back();

    // For tests and callers that wait.
    QCoro::Task<> submit();
    QCoro::Task<> resend();

Q_SIGNALS:
    void codeChanged();
    void countersChanged();

private:
    std::shared_ptr<AuthContext> m_ctx;
    OtpFlow &m_flow;
    QString m_code;
    int m_resendsLeft = 0;
};

// An integer read from a parameter's text form; 0 when absent or not a number.
int paramInt(const QVariantMap &params, const QString &key);

} // namespace zivra::auth
