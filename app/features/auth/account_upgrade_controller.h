// Turning a wallet into a bank account (its own route), and the opening
// step inside the registration.
#pragma once

#include "registration_form_steps.h"

namespace zivra::auth {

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

} // namespace zivra::auth
