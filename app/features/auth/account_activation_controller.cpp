/*
 * Sends one activation request to the server, either directly or after a partner sign-in has
 * returned an authId. partnerActivation() ends by awaiting activateAccount() with that id, so both
 * routes share the same request, notice and failure alert. Each coroutine first copies the shared
 * services and the callbacks it uses into locals, which keeps them valid across a co_await even if
 * the controller is destroyed meanwhile.
 */
#include "account_activation_controller.h"

#include "auth_reply.h"

namespace zivra::auth {

AccountActivationController::AccountActivationController(std::shared_ptr<AuthContext> context, Callbacks callbacks,
                                                         QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_callbacks(std::move(callbacks))
{
}

QCoro::Task<> AccountActivationController::activateAccount(QString account, std::optional<QString> authId)
{
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    auto clock = m_ctx->clock;
    const Callbacks callbacks = m_callbacks;
    popups->showPleaseWait();
    ApiCall call;
    // The account's own number is the last segment, never the partner's id.
    call.path = QStringLiteral("switch/activateAccount/") + pathSegment(account);
    // Without an authId the body stays unset, so the default body of ApiCall goes out.
    if (authId)
        call.body = QJsonObject{{QStringLiteral("authId"), *authId}};
    const AuthReply reply = AuthReply::from(co_await m_ctx->api->request(std::move(call)));
    if (reply.isSuccess()) {
        QString title;
        if (reply.envelope.status && reply.envelope.status->message)
            title = reply.envelope.status->message->title.value_or(reply.envelope.status->message->detail.value_or(QString()));
        // The notice title prefers the server's title, then its detail, and may end up empty.
        showNotice(*popups, title, shell->translate(QStringLiteral("Continue")), [clock, callbacks] {
            // The clock and the callback go in as parameters because a coroutine keeps its
            // parameters in its own frame, while captures would vanish with the closure during the
            // sleep.
            [](std::shared_ptr<Clock> clock, std::function<void()> onActivated) -> QCoro::Task<> {
                co_await clock->sleep(300);
                if (onActivated)
                    onActivated();
            }(clock, callbacks.onActivated);
        });
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    alert.onClose = callbacks.onFailed;
    showAlert(*popups, std::move(alert));
}

QCoro::Task<> AccountActivationController::partnerActivation(QString account)
{
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    const Callbacks callbacks = m_callbacks;
    popups->closePopups(QVariant());
    if (callbacks.onPartnerStart)
        callbacks.onPartnerStart();
    PartnerOutcome outcome;
    // An unavailable browser becomes an ordinary outcome error, so it is shown by the same alert
    // code as a failed sign-in.
    if (auto unavailable = partnerSignInUnavailable(*m_ctx)) {
        outcome.error = std::move(*unavailable);
    } else if (m_partnerSession) {
        co_return;   // one sign-in at a time
    } else {
        QPointer<AccountActivationController> self(this);
        auto *session = new PartnerSignInSession(PartnerSignInRequest(m_ctx->partner, ConsentMode::Face), this);
        session->setTrustedCertificate(m_ctx->partnerCertificate);
        m_partnerSession = session;
        Q_EMIT partnerSessionChanged();
        outcome = co_await awaitPartnerSignIn(session);
        if (!self)
            co_return;
        // The property is cleared and announced before the session is released, so that bindings
        // let go of it first. deleteLater() is used because the session may still be on the call
        // stack that resumed this coroutine.
        m_partnerSession = nullptr;
        Q_EMIT partnerSessionChanged();
        session->deleteLater();
    }
    if (outcome.error) {
        // Code "-1" reports the failure at once and shows no alert. Other codes, such as the "-2"
        // of partnerSignInUnavailable(), show one and report when it is closed.
        if (outcome.error->code == QLatin1String("-1")) {
            if (callbacks.onFailed)
                callbacks.onFailed();
            co_return;
        }
        AlertRequest alert;
        alert.message = outcome.error->message.isEmpty() ? shell->translate(QStringLiteral("unknown_error"))
                                                         : outcome.error->message;
        alert.onClose = callbacks.onFailed;
        showAlert(*popups, std::move(alert));
        co_return;
    }
    if (outcome.result && outcome.result->authId)
        co_await activateAccount(account, outcome.result->authId);
}

} // namespace zivra::auth
