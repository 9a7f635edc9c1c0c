// Password recovery (user name and date of birth, one-time code, new
// password) and guest registration (name and mobile number, one-time code,
// password). Both finish by signing in with the new password.
#pragma once

#include "new_password_controller.h"
#include "otp_controller.h"

#include <QPointer>

namespace zivra::auth {

class SignInController;

// The page picks the step: 0 the form, 1 the one-time code, 2 the new password. otp and
// newPasswordStep are null until their page is first opened, and an old step object can remain
// after going back, so go by the page, not by the pointers.
class RecoveryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString dateOfBirth READ dateOfBirth WRITE setDateOfBirth NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY formChanged FINAL)
    Q_PROPERTY(zivra::auth::OtpController *otp READ otp NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::NewPasswordController *newPasswordStep READ newPasswordStep NOTIFY pageChanged FINAL)
public:
    // `signIn` finds the sign-in page's controller below this route.
    RecoveryController(std::shared_ptr<AuthContext> context, std::function<SignInController *()> signIn,
                       QObject *parent = nullptr);

    int page() const { return m_page; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &v);
    QString dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(const QString &v);
    // Keyed by field name, "userName" and "dateOfBirth"; no key means no problem.
    QVariantMap errors() const { return m_errors; }
    OtpController *otp() const { return m_otp; }
    NewPasswordController *newPasswordStep() const { return m_newPassword; }
    const QVariantMap &params() const { return m_params; }

    // Drops the task, so the caller gets control back at the first wait and learns the outcome
    // through the signals.
    Q_INVOKABLE void submitForgetPassword() { submit(); }
    QCoro::Task<> submit();

Q_SIGNALS:
    void pageChanged();
    void formChanged();

private:
    // Takes the parameters for the next step; a "registrationId" key among them skips the one-time
    // code.
    void onFormResult(const QVariantMap &map);
    void goTo(int page);
    // `result` brings "newPassword" and "registrationId"; the phone comes from m_params.
    void finish(const QVariantMap &result);

    std::shared_ptr<AuthContext> m_ctx;
    // May be empty or return null; finish() then skips the sign-in.
    std::function<SignInController *()> m_signIn;
    int m_page = 0;
    QString m_userName;
    QString m_dateOfBirth;
    QVariantMap m_errors;
    // Shared with the steps and filled as the flow goes on; emptied on going back from the code
    // and by finish().
    QVariantMap m_params;
    // Owned through the QObject parent; the QPointer turns null when goTo() deletes a step.
    QPointer<OtpController> m_otp;
    QPointer<NewPasswordController> m_newPassword;
};

// The guest form's rules: the translated problem of each field, empty when valid.
QVariantMap guestFormProblems(const QString &firstName, const QString &lastName, const QString &mobileNumber);

// Uses the same kinds of step objects as recovery, but the form has three fields and the code is
// sent through verifyGuest(). finish() replaces the whole stack, which ends this controller's
// life.
class GuestRegistrationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString mobileNumber READ mobileNumber WRITE setMobileNumber NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY formChanged FINAL)
    Q_PROPERTY(zivra::auth::OtpController *otp READ otp NOTIFY pageChanged FINAL)
    Q_PROPERTY(zivra::auth::NewPasswordController *newPasswordStep READ newPasswordStep NOTIFY pageChanged FINAL)
public:
    // `signIn` finds the sign-in page's controller after the stack was
    // replaced with the sign-in page.
    GuestRegistrationController(std::shared_ptr<AuthContext> context, std::function<SignInController *()> signIn,
                                QObject *parent = nullptr);

    int page() const { return m_page; }
    QString firstName() const { return m_first; }
    void setFirstName(const QString &v) { m_first = v; m_errors.remove(QStringLiteral("firstName")); Q_EMIT formChanged(); }
    QString lastName() const { return m_last; }
    void setLastName(const QString &v) { m_last = v; m_errors.remove(QStringLiteral("lastName")); Q_EMIT formChanged(); }
    QString mobileNumber() const { return m_mobile; }
    // Whether the number has nine digits is checked only on submit, so a half-typed one shows no
    // error.
    void setMobileNumber(const QString &v) { m_mobile = v; m_errors.remove(QStringLiteral("mobileNumber")); Q_EMIT formChanged(); }
    QVariantMap errors() const { return m_errors; }
    OtpController *otp() const { return m_otp; }
    NewPasswordController *newPasswordStep() const { return m_newPassword; }
    const QVariantMap &params() const { return m_params; }

    Q_INVOKABLE void submitGuestForm() { submit(); }
    QCoro::Task<> submit();

Q_SIGNALS:
    void pageChanged();
    void formChanged();

private:
    void goTo(int page);
    // Copies what it needs first, since the controller is gone before the sign-in starts.
    void finish(const QVariantMap &result);

    std::shared_ptr<AuthContext> m_ctx;
    std::function<SignInController *()> m_signIn;
    int m_page = 0;
    QString m_first;
    QString m_last;
    QString m_mobile;
    QVariantMap m_errors;
    // Results are merged into this map: the phone from the form, then the registration from the
    // code step.
    QVariantMap m_params;
    QPointer<OtpController> m_otp;
    QPointer<NewPasswordController> m_newPassword;
};

} // namespace zivra::auth
