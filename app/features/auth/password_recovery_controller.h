// Password recovery: user name and date of birth, the one-time code, a new
// password; it finishes by signing in with the new password.
#pragma once

#include "password_steps.h"

namespace zivra::auth {

class PasswordRecoveryController : public zivra::auth::PasswordSteps
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString dateOfBirth READ dateOfBirth WRITE setDateOfBirth NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY formChanged FINAL)
    // The problem of each field (a translation key), empty when none.
    Q_PROPERTY(QString userNameError READ userNameError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString dateOfBirthError READ dateOfBirthError NOTIFY formChanged FINAL)
public:
    // `signIn` is the sign-in page below this route.
    PasswordRecoveryController(std::shared_ptr<AuthContext> context, SignInPage &signIn, QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &v);
    QString dateOfBirth() const { return m_dateOfBirth; }
    void setDateOfBirth(const QString &v);
    QVariantMap errors() const { return m_errors; }
    QString userNameError() const { return m_errors.value(QStringLiteral("userName")).toString(); }
    QString dateOfBirthError() const { return m_errors.value(QStringLiteral("dateOfBirth")).toString(); }

    Q_INVOKABLE void submitForgetPassword() { submit(); }
    QCoro::Task<> submit();

Q_SIGNALS:
    void formChanged();

protected:
    QCoro::Task<AuthReply> requestCode(QMap<QByteArray, QByteArray> headers) override;
    void finish(const QVariantMap &result) override;

private:
    QString m_userName;
    QString m_dateOfBirth;
    QVariantMap m_errors;
};

} // namespace zivra::auth
