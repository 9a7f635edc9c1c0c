// Activating an account that is not active, from the activation prompt:
// online in the app ("local"), or after the partner sign-in ("tesa").
#pragma once

#include "auth_services.h"
#include "partner_sign_in_session.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class AccountActivationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the prompt's owner")
    Q_PROPERTY(zivra::auth::PartnerSignInSession *partnerSession READ partnerSession NOTIFY partnerSessionChanged FINAL)
public:
    struct Callbacks
    {
        std::function<void()> onPartnerStart;   // before the partner window opens
        std::function<void()> onActivated;      // after a successful activation
        std::function<void()> onFailed;         // after a failed or cancelled one
    };

    AccountActivationController(std::shared_ptr<AuthContext> context, Callbacks callbacks = {}, QObject *parent = nullptr);

    PartnerSignInSession *partnerSession() const { return m_partnerSession; }

    // "Activate Now" of the local channel.
    Q_INVOKABLE void activateNow(const QString &account) { activateAccount(account, std::nullopt); }
    // "Tesa Platform" of the partner channel.
    Q_INVOKABLE void activateWithPartner(const QString &account) { partnerActivation(account); }

    QCoro::Task<> activateAccount(QString account, std::optional<QString> authId);
    QCoro::Task<> partnerActivation(QString account);

Q_SIGNALS:
    void partnerSessionChanged();

private:
    std::shared_ptr<AuthContext> m_ctx;
    Callbacks m_callbacks;
    QPointer<PartnerSignInSession> m_partnerSession;
};

} // namespace zivra::auth
