// Guest registration: name and mobile number, the one-time code, a
// password; it finishes by signing in with that password.
#pragma once

#include "password_steps.h"

namespace zivra::auth {

// The guest form's rules: the translated problem of each field, empty when valid.
QVariantMap guestFormProblems(const QString &firstName, const QString &lastName, const QString &mobileNumber);

class GuestRegistrationController : public zivra::auth::PasswordSteps
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString mobileNumber READ mobileNumber WRITE setMobileNumber NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY formChanged FINAL)
public:
    // `signIn` is the sign-in page that replaces the stack when the
    // password is set.
    GuestRegistrationController(std::shared_ptr<AuthContext> context, SignInPage &signIn, QObject *parent = nullptr);

    QString firstName() const { return m_first; }
    void setFirstName(const QString &v) { m_first = v; m_errors.remove(QStringLiteral("firstName")); Q_EMIT formChanged(); }
    QString lastName() const { return m_last; }
    void setLastName(const QString &v) { m_last = v; m_errors.remove(QStringLiteral("lastName")); Q_EMIT formChanged(); }
    QString mobileNumber() const { return m_mobile; }
    void setMobileNumber(const QString &v) { m_mobile = v; m_errors.remove(QStringLiteral("mobileNumber")); Q_EMIT formChanged(); }
    QVariantMap errors() const { return m_errors; }

    Q_INVOKABLE void submitGuestForm() { submit(); }
    QCoro::Task<> submit();

Q_SIGNALS:
    void formChanged();

protected:
    QCoro::Task<AuthReply> requestCode(QMap<QByteArray, QByteArray> headers) override;
    void finish(const QVariantMap &result) override;

private:
    QString m_first;
    QString m_last;
    QString m_mobile;
    QVariantMap m_errors;
};

} // namespace zivra::auth
