/*
 * Posts the account-opening form and chooses the ending by where it runs: embedded in the
 * registration, a success leads to "/app", while on its own route it signs the user out and stores
 * the new user name. A partner result can be given at construction or come from partnerSignIn(),
 * which moves on one step once the result is accepted. Failures show an alert and normally return
 * to the first step.
 */
#include "account_upgrade_controller.h"

#include "auth_logging.h"

namespace zivra::auth {

AccountUpgradeController::AccountUpgradeController(std::shared_ptr<AuthContext> context, QString origin,
                                                   std::function<void(int)> stepCallback,
                                                   std::optional<PartnerSignInResult> partnerResult, QObject *parent)
    : RegistrationFormSteps(std::move(context), parent)
    , m_origin(std::move(origin))
    , m_stepCallback(std::move(stepCallback))
{
    // An inherited member cannot appear in the initializer list, so it is set here.
    m_partnerResult = std::move(partnerResult);
}

void AccountUpgradeController::start()
{
    if (embedded())
        goToStep(1);
}

void AccountUpgradeController::leave()
{
    m_ctx->navigator->back(QVariant());
}

QCoro::Task<> AccountUpgradeController::partnerSignIn()
{
    QPointer<AccountUpgradeController> self(this);
    const PartnerOutcome outcome = co_await runPartnerSignIn(ConsentMode::None);
    if (!self)
        co_return;
    if (outcome.error)
        showPartnerError(*outcome.error);
    else if (outcome.result)
        onPartnerResultForUpgrade(outcome.result);
}

void AccountUpgradeController::onPartnerResultForUpgrade(const std::optional<PartnerSignInResult> &result)
{
    // A result that is not accepted leaves the step as it is; an accepted one at step 0 leads to
    // step 1.
    if (!acceptPartnerResult(result))
        return;
    goToStep(m_step + 1);
}

QCoro::Task<> AccountUpgradeController::submitOpening()
{
    // With no values to send, neither the wait popup nor the request is started.
    auto values = collectForSubmit();
    if (!values)
        co_return;
    QPointer<AccountUpgradeController> self(this);
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    auto api = m_ctx->api;
    auto secure = m_ctx->secure;
    popups->showPleaseWait();
    const AuthReply reply = co_await sendRegistration(api, "POST", std::move(*values));
    if (reply.isSuccess()) {
        if (self && embedded()) {
            const QString message = statusTitle(reply) + QStringLiteral("\n ") + shell->translate(kSentBySms);
            showNotice(*popups, message, shell->translate(QStringLiteral("Continue")),
                       [navigator] { navigator->replaceAll(QStringLiteral("/app")); });
            co_return;
        }
        const QString userName = userNameFromAccountNumber(statusDetail(reply));
        QString message = shell->translate(QStringLiteral("upgrade_success_message"));
        // The first "%s" is replaced by hand, two characters at its position; a translation
        // without it is shown unchanged.
        const qsizetype at = message.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            message.replace(at, 2, userName);
        // The new user name outlives the sign-out, so the sign-in page
        // opens with it filled in.
        showNotice(*popups, message, shell->translate(QStringLiteral("Continue")), [api, secure, userName] {
            // Passed as parameters, these stay alive in the coroutine frame across both awaits,
            // even when the popup has dropped the closure.
            [](std::shared_ptr<AuthApi> api, std::shared_ptr<SecureSettings> secure, QString userName) -> QCoro::Task<> {
                co_await api->logout();
                if (!userName.isEmpty())
                    co_await secure->write(QStringLiteral("userName"), userName);
            }(api, secure, userName);
        });
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    showAlert(*popups, std::move(alert));
    // The alert above needs local copies alone, but changing the step needs a living controller.
    // This message code keeps the user on the current step; other failures go back to step 0,
    // through the owner's callback when one was given.
    if (!self || reply.messageCode() == QStringLiteral("DIGX_SWITCH_REGISTER_100"))
        co_return;
    if (m_stepCallback)
        m_stepCallback(0);
    else
        goToStep(0);
}

} // namespace zivra::auth
