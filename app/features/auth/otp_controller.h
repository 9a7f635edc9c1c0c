// The one-time-code step of sign-in, recovery and guest registration: the
// typed code goes back as the challenge answer on the request that completes
// the process; counters and resend follow the server.
#pragma once

#include "auth_reply.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::auth {

// What the step hands to the screen that started it.
struct OtpOutcome
{
    std::optional<AuthReply> reply;   // set unless the server handed out a registration id
    QVariantMap registration;         // {"registrationId", "userId"} otherwise
    QString newPassword;              // set by the new-password step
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
    // The flow's parameters; given by every caller, null once the flow is gone.
    using Params = std::function<QVariantMap *()>;
    // Sends the completing request of the process with the answer headers.
    using Completer = std::function<QCoro::Task<AuthReply>(QMap<QByteArray, QByteArray> headers)>;
    using ResultFn = std::function<void(OtpOutcome)>;

    OtpController(std::shared_ptr<AuthContext> context, Params params, Completer complete, ResultFn onResult,
                  std::function<void(bool)> onLoading, std::function<void()> onBack, QObject *parent = nullptr);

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
    QVariantMap *params() const { return m_params(); }
    void loading(bool on) { if (m_onLoading) m_onLoading(on); }

    std::shared_ptr<AuthContext> m_ctx;
    Params m_params;
    Completer m_complete;
    ResultFn m_onResult;
    std::function<void(bool)> m_onLoading;
    std::function<void()> m_onBack;
    QString m_code;
    int m_resendsLeft = 0;
};

// An integer read from a parameter's text form; 0 when absent or not a number.
int paramInt(const QVariantMap &params, const QString &key);

} // namespace zivra::auth
