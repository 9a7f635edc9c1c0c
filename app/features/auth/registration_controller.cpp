/*
 * Runs the registration screen: it loads which choices the server offers, signs the customer in
 * with the partner, then moves to the step of the chosen type. A partner result accepted at step 0
 * leads to step 1 for type 1 and to step 2 for type 2. Step 1 is handed to a separate upgrade
 * controller unless guests are allowed; other steps use the inherited form loading. The coroutines
 * hold a QPointer to the controller and test it before using members after a wait, since the
 * screen may be gone by then.
 */
#include "registration_controller.h"

#include "auth_logging.h"

namespace zivra::auth {

namespace {
const QString kRegisterRoute = QStringLiteral("/app/auth/register");
} // namespace

// --- registration ----------------------------------------------------------------

RegistrationController::RegistrationController(std::shared_ptr<AuthContext> context, QObject *parent)
    : RegistrationFormSteps(std::move(context), parent)
{
}

void RegistrationController::setRegistrationType(int type)
{
    if (type == m_type || (type != 1 && type != 2))
        return;
    m_type = type;
    Q_EMIT optionsChanged();
}

ConsentMode RegistrationController::partnerMode() const
{
    // The condition groups as (guest allowed or type 2), so type 1 also asks for Face while guests
    // are allowed.
    return m_guestAllowed || m_type == 2 ? ConsentMode::Face : ConsentMode::None;
}

void RegistrationController::goToStep(int step)
{
    if (m_opening) {
        // This call may come from the opening's own callback, so the object is deleted later from
        // the event loop and not while its code is still running.
        m_opening->deleteLater();
        m_opening = nullptr;
    }
    if (step == 1 && !m_guestAllowed) {
        // The opening's own form steps show this step; they load the form.
        m_step = step;
        QPointer<RegistrationController> self(this);
        m_opening = new AccountUpgradeController(m_ctx, kRegisterRoute, [self](int n) {
            if (self)
                self->goToStep(n);
        }, m_partnerResult, this);
        // The "opening" property is announced by this signal too, so m_opening has to be set
        // before it.
        Q_EMIT stepChanged();
        m_opening->start();
        return;
    }
    RegistrationFormSteps::goToStep(step);
}

QCoro::Task<> RegistrationController::loadRegistrationOptions()
{
    QPointer<RegistrationController> self(this);
    ApiCall call;
    call.method = "GET";
    call.path = QStringLiteral("switch/register");
    const AuthReply reply = AuthReply::from(co_await m_ctx->api->request(std::move(call)));
    if (!self)
        co_return;
    const QJsonValue config = reply.body.value(QStringLiteral("config"));
    if (!config.isObject()) {
        Q_EMIT optionsChanged();   // the loading view shows the network state again
        co_return;
    }
    const QJsonObject c = config.toObject();
    // Only the number 1 switches an option on; true or the text "1" reads as 0 here.
    m_guestAllowed = c.value(QStringLiteral("allowGuest")).toInt() == 1;
    if (m_guestAllowed)
        m_type = 2;
    m_activationAllowed = c.value(QStringLiteral("allowZivraActivation")).toInt() == 1;
    m_loadingOptions = false;
    Q_EMIT optionsChanged();
}

QCoro::Task<> RegistrationController::partnerSignIn()
{
    QPointer<RegistrationController> self(this);
    // Read before the wait, because a reload in the meantime could change the offer.
    const bool fromGuestOffer = m_guestAllowed;
    const PartnerOutcome outcome = co_await runPartnerSignIn(partnerMode());
    if (!self)
        co_return;
    if (outcome.error) {
        showPartnerError(*outcome.error);
        co_return;
    }
    // Neither an error nor a result means that another sign-in is already running.
    if (!outcome.result)
        co_return;
    // The type has to be set before the result is handled, because the next step is computed from
    // it.
    if (fromGuestOffer)
        setRegistrationType(2);
    onPartnerResultForRegistration(outcome.result);
}

void RegistrationController::onPartnerResultForRegistration(const std::optional<PartnerSignInResult> &result)
{
    if (!acceptPartnerResult(result))
        return;
    goToStep(m_step + m_type);
}

void RegistrationController::openGuestRegistration()
{
    m_ctx->navigator->open(QStringLiteral("/app/auth/guest"));
}

void RegistrationController::leave()
{
    m_ctx->navigator->back(QVariant());
}

QCoro::Task<> RegistrationController::submitActivationRegistration()
{
    auto values = collectForSubmit();
    if (!values)
        co_return;
    QPointer<RegistrationController> self(this);
    // Fetched before the wait, so that the outcome can be shown without going through a controller
    // that may be gone.
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    popups->showPleaseWait();
    const AuthReply reply = co_await sendRegistration(m_ctx->api, "PUT", std::move(*values));
    if (reply.isSuccess()) {
        const QString message = statusTitle(reply) + QStringLiteral("\n ") + shell->translate(kSentBySms);
        showNotice(*popups, message, shell->translate(QStringLiteral("Continue")),
                   [navigator] { navigator->replaceAll(QStringLiteral("/app/auth")); });
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    showAlert(*popups, std::move(alert));
    // With this one code the customer stays on the form with the entries kept; other failures go
    // back to the choice.
    if (self && reply.messageCode() != QStringLiteral("DIGX-SWITCH-REGISTER-001"))
        goToStep(0);
}
} // namespace zivra::auth
