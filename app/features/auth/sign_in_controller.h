// Password sign-in from the form to "/app": the "login" request, how the
// server answered, the one-time-code and expired-password steps, and the
// after-login sequence (first-login flow, PIN set-up, party id, shell).
#pragma once

#include "new_password_controller.h"
#include "otp_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

enum class SignInOutcome {
    SignedIn,          // a credential is stored now
    WrongCredentials,  // the server's "Error Page"
    Challenge,         // 417 with a one-time-code challenge
    ExpiredPassword,   // message code "-10"
    Failed,            // any other reply with a body, transport failures included
    NoReply,           // no body at all
};

SignInOutcome classifySignIn(const HttpReply &reply, bool loggedIn);

// The support chat's address: the messaging service's "send" link with the
// support number (its leading plus as "%2B"), an empty text, the type
// "phone_number" and app_absent "0".
QString supportChatLink(const QString &serviceUrl, const QString &phone);

class SignInController : public QObject, public OtpFlow, public NewPasswordFlow
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged FINAL)
    Q_PROPERTY(QString userNameError READ userNameError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool obscurePassword READ obscurePassword WRITE setObscurePassword NOTIFY obscurePasswordChanged FINAL)
    Q_PROPERTY(QString selectedUnit READ selectedUnit NOTIFY selectedUnitChanged FINAL)
    Q_PROPERTY(bool showUnitChoice READ showUnitChoice CONSTANT FINAL)
    Q_PROPERTY(bool islamic READ islamic NOTIFY selectedUnitChanged FINAL)
    Q_PROPERTY(int page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::OtpController *otp READ otp NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::NewPasswordController *newPasswordStep READ newPasswordStep NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool pinSetupVisible READ pinSetupVisible NOTIFY pinChanged FINAL)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged FINAL)
    Q_PROPERTY(QString pinConfirmation READ pinConfirmation WRITE setPinConfirmation NOTIFY pinChanged FINAL)
    Q_PROPERTY(QString pinError READ pinError NOTIFY pinChanged FINAL)
    Q_PROPERTY(QString pinConfirmationError READ pinConfirmationError NOTIFY pinChanged FINAL)
public:
    explicit SignInController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);
    ~SignInController() override;

    // Reads the remembered user name.
    QCoro::Task<> start();

    QString userName() const { return m_userName; }
    void setUserName(const QString &v);
    QString password() const { return m_password; }
    void setPassword(const QString &v);
    QString userNameError() const { return m_userNameError; }
    QString passwordError() const { return m_passwordError; }
    bool obscurePassword() const { return m_obscure; }
    void setObscurePassword(bool v);
    QString selectedUnit() const { return m_unit; }
    bool showUnitChoice() const { return m_ctx->appUnit != QStringLiteral("RURE_IBU"); }
    bool islamic() const { return m_unit == QStringLiteral("RURE_IBU"); }
    int page() const { return m_page; }
    OtpController *otp() const { return m_otp; }
    NewPasswordController *newPasswordStep() const { return m_newPassword; }
    bool pinSetupVisible() const { return m_pinSetup; }
    QString pin() const { return m_pin; }
    void setPin(const QString &v);
    QString pinConfirmation() const { return m_pinConfirmation; }
    void setPinConfirmation(const QString &v);
    QString pinError() const { return m_pinError; }
    QString pinConfirmationError() const { return m_pinConfirmationError; }
    const QVariantMap &params() const { return m_params; }

    Q_INVOKABLE void signIn(const QString &registrationId = {}) { run(registrationId.isEmpty() ? std::nullopt : std::optional(registrationId)); }
    Q_INVOKABLE void selectUnit(const QString &unit);
    Q_INVOKABLE void savePin() { storePin(); }
    Q_INVOKABLE void leaveOtpStep();
    // The stand-alone code page of a sign-in: the code step over the route's
    // arguments; its answer goes with the current user's request and a
    // completed step runs the after-login sequence, which asks for the user
    // again.
    Q_INVOKABLE void openOtpPage(const QVariantMap &arguments);
    // "click here to register": the account-opening terms, then the
    // registration once they are accepted.
    Q_INVOKABLE void openRegistration() { registerAfterTerms(); }
    // The bank's support chat, outside the application.
    Q_INVOKABLE void openSupportChat();
    QCoro::Task<> registerAfterTerms();

    QCoro::Task<> run(std::optional<QString> registrationId);
    QCoro::Task<> afterLogin(std::optional<AuthReply> reply);
    QCoro::Task<> storePin();
    void startOtpStep(const AuthReply &reply);
    void openPasswordChangeStep(const AuthReply &reply);

Q_SIGNALS:
    void formChanged();
    void obscurePasswordChanged();
    void selectedUnitChanged();
    void pageChanged();
    void pinChanged();

private:
    // The code step's flow: the answer goes with the current user's request,
    // on the session that the sign-in opened.
    QVariantMap &otpParams() override { return m_params; }
    QCoro::Task<AuthReply> completeOtp(QMap<QByteArray, QByteArray> headers) override;
    void otpAccepted(OtpOutcome outcome) override;
    void otpLoading(bool on) override;
    void otpBack() override;
    // The expired password's step.
    QVariantMap &passwordParams() override { return m_params; }
    void passwordSet(OtpOutcome outcome) override { afterPasswordChange(std::move(outcome)); }

    bool validateForm();
    void showPage(int page);
    void onOtpResult(OtpOutcome outcome);
    QCoro::Task<> afterPasswordChange(OtpOutcome outcome);
    void alertExpiredPassword(const AuthReply &reply);
    QCoro::Task<> finishSignIn(std::optional<QString> partyId);

    std::shared_ptr<AuthContext> m_ctx;
    QString m_userName;
    QString m_password;
    QString m_userNameError;
    QString m_passwordError;
    bool m_obscure = true;
    QString m_unit;
    int m_page = 0;
    QVariantMap m_params;
    QPointer<OtpController> m_otp;
    // The code step came from the code page (its own route), not the password.
    bool m_otpFromPage = false;
    QPointer<NewPasswordController> m_newPassword;
    bool m_pinSetup = false;
    QString m_pin;
    QString m_pinConfirmation;
    QString m_pinError;
    QString m_pinConfirmationError;
    std::optional<QString> m_pendingPartyId;
};

} // namespace zivra::auth
