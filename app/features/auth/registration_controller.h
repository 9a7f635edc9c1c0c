// Opening or activating a bank account, or registering as a guest: the
// choice of the three, then the chosen one's steps.
#pragma once

#include "account_upgrade_controller.h"

namespace zivra::auth {

// Adds the choice of type and the partner sign-in to the inherited form steps. Type 1 is an
// opening and type 2 an activation; a guest registration has no type, as it opens a route of its
// own.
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
    // Values other than 1 and 2 are ignored, and setting the current type again emits nothing.
    void setRegistrationType(int type);
    // Null unless step 1 runs through its own controller.
    AccountUpgradeController *opening() const { return m_opening; }
    // The partner's consent mode for the current choice.
    ConsentMode partnerMode() const;

    void goToStep(int step) override;

    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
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
    // Cleared only by a reply that has a config object, so a failed first load keeps the loading
    // view.
    bool m_loadingOptions = true;
    bool m_activationAllowed = false;
    bool m_guestAllowed = false;
    int m_type = 1;
    // The opening is owned through its QObject parent; this pointer only observes it.
    QPointer<AccountUpgradeController> m_opening;
};

} // namespace zivra::auth
