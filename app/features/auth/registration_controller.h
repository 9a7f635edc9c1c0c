// Opening or activating a bank account through the partner platform, and
// turning a wallet into a bank account: the partner sign-in first, then a
// form whose fields the server defines, sent to "switch/register" (PUT for
// an activation, POST for an opening).
#pragma once

#include "auth_services.h"
#include "dynamic_form.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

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

class AccountUpgradeController : public zivra::auth::RegistrationFormSteps
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool embedded READ embedded CONSTANT FINAL)
public:
    // On the upgrade route: no origin, no callback, no result yet. Inside
    // the registration: its route as origin, its goToStep, and the result.
    AccountUpgradeController(std::shared_ptr<AuthContext> context, QString origin = {},
                             std::function<void(int)> stepCallback = {},
                             std::optional<PartnerSignInResult> partnerResult = std::nullopt, QObject *parent = nullptr);

    bool embedded() const { return m_origin == QLatin1String("/app/auth/register"); }
    // Runs once the controller is in place: the embedded form steps start at once.
    void start();

    Q_INVOKABLE void signInWithPartner() { partnerSignIn(); }
    Q_INVOKABLE void submitOpeningForm() { submitOpening(); }
    Q_INVOKABLE void leave();

    QCoro::Task<> partnerSignIn();
    void onPartnerResultForUpgrade(const std::optional<PartnerSignInResult> &result);
    QCoro::Task<> submitOpening();

private:
    QString m_origin;
    std::function<void(int)> m_stepCallback;
};

class RegistrationController : public zivra::auth::RegistrationFormSteps
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool loadingOptions READ loadingOptions NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool activationAllowed READ activationAllowed NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool guestAllowed READ guestAllowed NOTIFY optionsChanged FINAL)
    Q_PROPERTY(int registrationType READ registrationType WRITE setRegistrationType NOTIFY optionsChanged FINAL)
    Q_PROPERTY(zivra::auth::AccountUpgradeController *opening READ opening NOTIFY stepChanged FINAL)
public:
    explicit RegistrationController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);

    bool loadingOptions() const { return m_loadingOptions; }
    bool activationAllowed() const { return m_activationAllowed; }
    bool guestAllowed() const { return m_guestAllowed; }
    int registrationType() const { return m_type; }
    void setRegistrationType(int type);
    AccountUpgradeController *opening() const { return m_opening; }
    // The partner's consent mode for the current choice.
    ConsentMode partnerMode() const;

    void goToStep(int step) override;

    Q_INVOKABLE void reloadOptions() { loadRegistrationOptions(); }
    Q_INVOKABLE void signInWithPartner() { partnerSignIn(); }
    Q_INVOKABLE void openGuestRegistration();
    Q_INVOKABLE void submitActivationForm() { submitActivationRegistration(); }
    Q_INVOKABLE void leave();

    QCoro::Task<> loadRegistrationOptions();
    QCoro::Task<> partnerSignIn();
    void onPartnerResultForRegistration(const std::optional<PartnerSignInResult> &result);
    QCoro::Task<> submitActivationRegistration();

Q_SIGNALS:
    void optionsChanged();

private:
    bool m_loadingOptions = true;
    bool m_activationAllowed = false;
    bool m_guestAllowed = false;
    int m_type = 1;
    QPointer<AccountUpgradeController> m_opening;
};

// The user name a new account gets: characters 4 to 9 of its number;
// empty for a number shorter than 10.
QString userNameFromAccountNumber(const QString &accountNumber);

} // namespace zivra::auth
