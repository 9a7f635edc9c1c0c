// The first-login flow: the server's steps (terms, forced password change,
// security questions), each reported with "me/loginFlow"; the route's
// result is true once the flow is complete.
#pragma once

#include "auth_services.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class FirstLoginFlowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)       // "loading", "empty", "success"
    Q_PROPERTY(QString stepKind READ stepKind NOTIFY changed FINAL)   // configPackageId of the step shown, or ""
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY changed FINAL)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY changed FINAL)
    // The terms the terms step shows; empty when the application lacks them.
    Q_PROPERTY(QString termsText READ termsText CONSTANT FINAL)
    Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY changed FINAL)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed FINAL)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY changed FINAL)
    Q_PROPERTY(QString answer READ answer WRITE setAnswer NOTIFY changed FINAL)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY changed FINAL)
public:
    FirstLoginFlowController(std::shared_ptr<AuthContext> context, QStringList steps, QObject *parent = nullptr);

    QString status() const;
    QString stepKind() const;
    int stepIndex() const { return m_index; }
    bool termsAccepted() const { return m_terms; }
    // Terms it cannot show cannot be accepted.
    void setTermsAccepted(bool v);
    QString termsText() const { return m_termsText; }
    QString oldPassword() const { return m_old; }
    void setOldPassword(const QString &v);
    QString newPassword() const { return m_new; }
    void setNewPassword(const QString &v);
    QString confirmation() const { return m_confirm; }
    void setConfirmation(const QString &v);
    QString answer() const { return m_answer; }
    void setAnswer(const QString &v);
    QVariantMap errors() const { return m_errors; }

    Q_INVOKABLE void acceptTermsStep() { acceptTerms(); }
    Q_INVOKABLE void submitPasswordStep() { submitForcedPasswordChange(); }
    Q_INVOKABLE void confirmSecurityStep() { completeSecurityQuestions(false, true); }
    Q_INVOKABLE void skipSecurityStep() { completeSecurityQuestions(true, true); }
    Q_INVOKABLE void leave();

    QCoro::Task<> acceptTerms();
    QCoro::Task<> submitForcedPasswordChange();
    QCoro::Task<> completeSecurityQuestions(bool skipValidation, bool showWait);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> report(QString step);
    void clearPasswords();

    std::shared_ptr<AuthContext> m_ctx;
    QStringList m_steps;
    int m_index = 0;
    bool m_terms = false;
    QString m_termsText;
    QString m_old;
    QString m_new;
    QString m_confirm;
    QString m_answer;
    QVariantMap m_errors;
};

} // namespace zivra::auth
