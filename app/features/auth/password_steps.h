// The steps the password flows share (recovery, guest registration): the
// server's answer to the first form leads to the one-time-code step or
// straight to the new password; going back from the code starts again;
// the new password signs in on the sign-in page.
#pragma once

#include "new_password_controller.h"
#include "otp_controller.h"

#include <QPointer>

namespace zivra::auth {

class PasswordSteps : public QObject, public OtpFlow, public NewPasswordFlow
{
    Q_OBJECT
    QML_ANONYMOUS
    // 0 the flow's own form, 1 the one-time code, 2 the new password.
    Q_PROPERTY(int page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::OtpController *otp READ otp NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::NewPasswordController *newPasswordStep READ newPasswordStep NOTIFY pageChanged FINAL)
public:
    int page() const { return m_page; }
    OtpController *otp() const { return m_otp; }
    NewPasswordController *newPasswordStep() const { return m_newPassword; }
    const QVariantMap &params() const { return m_params; }

Q_SIGNALS:
    void pageChanged();

protected:
    PasswordSteps(std::shared_ptr<AuthContext> context, SignInPage &signIn, QObject *parent);

    // The code step's request (its resend and answer carry `headers`).
    virtual QCoro::Task<AuthReply> requestCode(QMap<QByteArray, QByteArray> headers) = 0;
    // The new password was set: `result` holds "newPassword" and "registrationId".
    virtual void finish(const QVariantMap &result) = 0;

    void goTo(int page);
    // What the first form's reply leads to: a one-time-code challenge (the
    // please-wait closed) or a registration id, as the flow's parameters;
    // empty for anything else.
    QVariantMap nextStep(const AuthReply &reply, const QString &phone, const QString &process);
    // The sign-in page signs in as `phone` with the new password (static:
    // the flow may be gone by then).
    static void signInWith(SignInPage &signIn, const QString &phone, const QVariantMap &result);

    std::shared_ptr<AuthContext> m_ctx;
    SignInPage &m_signIn;
    QVariantMap m_params;

private:
    QVariantMap &otpParams() override { return m_params; }
    QCoro::Task<AuthReply> completeOtp(QMap<QByteArray, QByteArray> headers) override
    {
        return requestCode(std::move(headers));
    }
    // A registration id moves on (and closes the please-wait); a whole reply
    // leaves the customer on the code page.
    void otpAccepted(OtpOutcome outcome) override;
    void otpLoading(bool on) override;
    void otpBack() override;
    QVariantMap &passwordParams() override { return m_params; }
    void passwordSet(OtpOutcome outcome) override { finish(outcome.registration); }

    int m_page = 0;
    QPointer<OtpController> m_otp;
    QPointer<NewPasswordController> m_newPassword;
};

} // namespace zivra::auth
