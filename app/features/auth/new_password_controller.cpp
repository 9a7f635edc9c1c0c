/*
 * Takes a new password twice, checks it, sends it and tells the owning flow the outcome. The
 * flow's parameters choose the request: the process "register" sets a guest's password, otherwise
 * an old password leads to a change and its absence to a reset by registrationId. They also shape
 * the outcome, which carries either the server's reply or a map of results.
 */
#include "new_password_controller.h"

#include "password_requests.h"

#include <QPointer>

namespace zivra::auth {

NewPasswordController::NewPasswordController(std::shared_ptr<AuthContext> context, NewPasswordFlow &flow,
                                             QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_flow(flow)
{
    // A reference to the flow's own map, so the removal below takes the old password out of the
    // flow and not out of a copy.
    QVariantMap &params = m_flow.passwordParams();
    m_phone = paramText(params, QStringLiteral("phone")).value_or(QString());
    // Kept optional because its presence, not its content, later decides the title and the
    // request; an empty string would still count as an old password.
    m_oldPassword = paramText(params, QStringLiteral("oldPassword"));
    params.remove(QStringLiteral("oldPassword"));
}

QString NewPasswordController::title() const
{
    return m_oldPassword ? QStringLiteral("Change password") : QStringLiteral("Reset password");
}

void NewPasswordController::setNewPassword(const QString &v)
{
    if (v == m_newPassword)
        return;
    m_newPassword = v;
    m_newPasswordError.clear();
    Q_EMIT formChanged();
}

void NewPasswordController::setConfirmation(const QString &v)
{
    if (v == m_confirmation)
        return;
    m_confirmation = v;
    m_confirmationError.clear();
    Q_EMIT formChanged();
}

bool NewPasswordController::validate()
{
    // Both fields are judged before returning, so the page can show both errors together.
    m_newPasswordError = newPasswordProblem(m_newPassword);
    if (m_confirmation.isEmpty())
        m_confirmationError = QStringLiteral("This field is required");
    else if (m_confirmation != m_newPassword)
        m_confirmationError = QStringLiteral("Password confirmation not match!");
    else
        m_confirmationError.clear();
    Q_EMIT formChanged();
    return m_newPasswordError.isEmpty() && m_confirmationError.isEmpty();
}

void NewPasswordController::clearForm()
{
    m_newPassword.clear();
    m_confirmation.clear();
    Q_EMIT formChanged();
}

QCoro::Task<> NewPasswordController::submit()
{
    if (!validate())
        co_return;
    QPointer<NewPasswordController> self(this);
    // Copied because the field can be edited during the wait, and because clearForm() empties it
    // before the outcome is passed on.
    const QString newPassword = m_newPassword;
    auto popups = m_ctx->popups;
    auto api = m_ctx->api;
    popups->showPleaseWait();

    // The request and the handling of its reply work from the same parameters, even if the flow's
    // map changes in between.
    const QVariantMap snapshot = m_flow.passwordParams();
    // Stays empty when a reset has no registrationId: no request is sent and the alert below shows
    // "unknown_error".
    std::optional<AuthReply> reply;
    if (paramText(snapshot, QStringLiteral("process")) == QStringLiteral("register")) {
        QVariantMap body = snapshot;
        body.insert(QStringLiteral("newPassword"), newPassword);
        reply = co_await setGuestPassword(api, body);
    } else if (!m_oldPassword) {
        if (const auto registrationId = paramText(snapshot, QStringLiteral("registrationId")))
            reply = co_await changeCredentials(api, m_phone, *registrationId, newPassword);
    } else {
        reply = co_await changePassword(api, *m_oldPassword, newPassword,
                                        paramText(snapshot, QStringLiteral("referenceNo")));
    }
    if (!self)
        co_return;
    if (!reply || !reply->isSuccess()) {
        showAlert(*popups, AlertRequest{reply ? reply->errorMessage() : QStringLiteral("unknown_error"), {}, {}, {}, true});
        co_return;
    }
    // Dropped only after success, since a retry after a failure needs it again. Clearing touches
    // members, so it has to precede passwordSet().
    m_oldPassword.reset();
    clearForm();
    // The flow may dispose of this step when it hears the outcome.
    NewPasswordFlow &flow = m_flow;
    // Without a registrationId in the parameters the flow gets the reply and the password. With
    // one it gets a map holding the password and, if the reply names one, the reply's
    // registrationId.
    if (!snapshot.contains(QStringLiteral("registrationId"))) {
        flow.passwordSet(OtpOutcome{reply, {}, newPassword});
        co_return;
    }
    QVariantMap result{{QStringLiteral("newPassword"), newPassword}};
    if (const auto id = dataText(reply->data(), QStringLiteral("registrationId")))
        result.insert(QStringLiteral("registrationId"), *id);
    flow.passwordSet(OtpOutcome{std::nullopt, result, {}});
}

} // namespace zivra::auth
