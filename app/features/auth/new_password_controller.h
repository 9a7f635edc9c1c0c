// The new-password step of the expired-password sign-in, recovery and guest
// registration; the flow's parameter map decides which request it sends.
#pragma once

#include "otp_controller.h"

namespace zivra::auth {

// The flow a new-password step belongs to; it owns the step and outlives it.
class NewPasswordFlow
{
public:
    virtual ~NewPasswordFlow() = default;
    // The flow's parameters: the phone, the references of the request, and
    // the old password, which the step takes out at once.
    virtual QVariantMap &passwordParams() = 0;
    // The new password was accepted; the flow may dispose of the step here.
    virtual void passwordSet(OtpOutcome outcome) = 0;
};

class NewPasswordController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its flow")
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY formChanged FINAL)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY formChanged FINAL)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
public:
    // Reads "phone" and takes "oldPassword" out of the map at once, so no
    // password stays in it.
    NewPasswordController(std::shared_ptr<AuthContext> context, NewPasswordFlow &flow, QObject *parent = nullptr);

    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &v);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &v);
    QString newPasswordError() const { return m_newPasswordError; }
    QString confirmationError() const { return m_confirmationError; }
    QString title() const;

    Q_INVOKABLE void submitNewPassword() { submit(); }
    QCoro::Task<> submit();

Q_SIGNALS:
    void formChanged();

private:
    bool validate();
    void clearForm();

    std::shared_ptr<AuthContext> m_ctx;
    NewPasswordFlow &m_flow;
    QString m_phone;
    std::optional<QString> m_oldPassword;
    QString m_newPassword;
    QString m_confirmation;
    QString m_newPasswordError;
    QString m_confirmationError;
};

} // namespace zivra::auth
