// The form steps of opening or activating a bank account through the
// partner platform and of turning a wallet into a bank account: the partner
// sign-in first, then a form whose fields the server defines, sent to
// "switch/register" (PUT for an activation, POST for an opening).
#pragma once

#include "auth_reply.h"
#include "auth_services.h"
#include "partner_sign_in_session.h"
#include "dynamic_form.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

// The account form's request: POST opens, PUT activates.
QCoro::Task<AuthReply> sendRegistration(std::shared_ptr<AuthApi> api, QByteArray method, QJsonObject values);
// The title (else the detail) and the detail of the reply's status message.
QString statusTitle(const AuthReply &reply);
QString statusDetail(const AuthReply &reply);
// What the customer is told after an opening or activation.
extern const QString kSentBySms;

// The user name a new account gets: characters 4 to 9 of its number;
// empty for a number shorter than 10.
QString userNameFromAccountNumber(const QString &accountNumber);

// The form steps both screens share: the step shown, the server's field
// list for it and the page state of that list.
class RegistrationFormSteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString fieldsStatus READ fieldsStatus NOTIFY fieldsChanged FINAL)   // "loading", "success", "empty"
    Q_PROPERTY(zivra::forms::DynamicForm *form READ form CONSTANT FINAL)
    Q_PROPERTY(bool online READ online NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(zivra::auth::PartnerSignInSession *partnerSession READ partnerSession NOTIFY partnerSessionChanged FINAL)
public:
    int step() const { return m_step; }
    QString fieldsStatus() const { return m_fieldsStatus; }
    forms::DynamicForm *form() const { return m_form; }
    bool online() const { return m_ctx->shell->isOnline(); }
    PartnerSignInSession *partnerSession() const { return m_partnerSession; }
    const std::optional<PartnerSignInResult> &partnerResult() const { return m_partnerResult; }

    Q_INVOKABLE virtual void goToStep(int step);
    QCoro::Task<> loadStepForm(int type);

Q_SIGNALS:
    void stepChanged();
    void fieldsChanged();
    void partnerSessionChanged();

protected:
    RegistrationFormSteps(std::shared_ptr<AuthContext> context, QObject *parent);

    // The partner sign-in in the in-app browser; a cancellation is an
    // error with code "-1".
    QCoro::Task<PartnerOutcome> runPartnerSignIn(ConsentMode mode);
    // What the screens do with a partner error: nothing for "-1", an alert otherwise.
    void showPartnerError(const PartnerSignInError &error);
    // Keeps a partner result that names the customer; otherwise tells the
    // user and gives false.
    bool acceptPartnerResult(const std::optional<PartnerSignInResult> &result);
    void showStepForm(const std::optional<QJsonArray> &list);
    // Validates the form and gives the values with "authId"; none when
    // something is missing (the user has been told).
    std::optional<QJsonObject> collectForSubmit();

    std::shared_ptr<AuthContext> m_ctx;
    int m_step = 0;
    QString m_fieldsStatus = QStringLiteral("loading");
    forms::DynamicForm *m_form;
    QPointer<PartnerSignInSession> m_partnerSession;
    std::optional<PartnerSignInResult> m_partnerResult;
    int m_load = 0;   // the latest form load; older answers are dropped
};

} // namespace zivra::auth
