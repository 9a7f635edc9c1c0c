/*
 * Runs password recovery on top of PasswordSteps. submit() checks the form, asks for a code and
 * opens the code page, or goes straight to the new-password page when the reply already holds a
 * registration id. m_params carries the values from step to step; finish() uses its phone to sign
 * in with the new password and then leaves the route.
 */
#include "password_recovery_controller.h"

#include "password_requests.h"

#include <QDate>

namespace zivra::auth {

namespace {
const QString kRecoveryRequired = QStringLiteral("This field is required");
} // namespace

PasswordRecoveryController::PasswordRecoveryController(std::shared_ptr<AuthContext> context, SignInPage &signIn,
                                                       QObject *parent)
    : PasswordSteps(std::move(context), signIn, parent)
{
}

void PasswordRecoveryController::setUserName(const QString &v)
{
    m_userName = v;
    m_errors.remove(QStringLiteral("userName"));
    Q_EMIT formChanged();
}

void PasswordRecoveryController::setDateOfBirth(const QString &v)
{
    m_dateOfBirth = v;
    m_errors.remove(QStringLiteral("dateOfBirth"));
    Q_EMIT formChanged();
}

// Reads the phone and date that submit() stored in m_params, not the form fields, so later edits
// do not change the repeated request.
QCoro::Task<AuthReply> PasswordRecoveryController::requestCode(QMap<QByteArray, QByteArray> headers)
{
    return forgotCredentials(m_ctx->api, paramText(m_params, QStringLiteral("phone")).value_or(QString()),
                             paramText(m_params, QStringLiteral("dateOfBirth")).value_or(QString()), std::move(headers));
}

QCoro::Task<> PasswordRecoveryController::submit()
{
    m_errors.clear();
    if (m_userName.isEmpty())
        m_errors.insert(QStringLiteral("userName"), kRecoveryRequired);
    // A date that does not parse gets the same message as an empty one: "1990-02-30" is refused
    // because that day does not exist.
    if (m_dateOfBirth.isEmpty() || !QDate::fromString(m_dateOfBirth, QStringLiteral("yyyy-MM-dd")).isValid())
        m_errors.insert(QStringLiteral("dateOfBirth"), kRecoveryRequired);
    Q_EMIT formChanged();
    if (!m_errors.isEmpty())
        co_return;

    // Everything needed after the waits is copied here, since the controller may be destroyed
    // meanwhile; self tells whether members may still be touched.
    QPointer<PasswordRecoveryController> self(this);
    auto api = m_ctx->api;
    auto popups = m_ctx->popups;
    const QString phone = m_userName;
    const QString dateOfBirth = m_dateOfBirth;
    popups->showPleaseWait();
    co_await api->resetSessionStorage(true);
    const AuthReply reply = co_await forgotCredentials(api, phone, dateOfBirth);
    if (!self)
        co_return;
    QVariantMap next = nextStep(reply, phone, QStringLiteral("forget"));
    // Empty means the reply held neither an OTP challenge nor a registration id, so the form stays
    // open and the server's message is shown.
    if (next.isEmpty()) {
        showAlert(*popups, AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return;
    }
    const bool registered = next.contains(QStringLiteral("registrationId"));
    // The code's resend asks again with the date of birth.
    if (!registered)
        next.insert(QStringLiteral("dateOfBirth"), dateOfBirth);
    // Merged before goTo(), so the step created there finds its values.
    m_params.insert(next);
    goTo(registered ? 2 : 1);
    popups->closePopups(QVariant());
}

void PasswordRecoveryController::finish(const QVariantMap &result)
{
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    popups->closePopups(QVariant());
    // Must be read before m_params is cleared, or the sign-in would get an empty user name.
    const QString phone = paramText(m_params, QStringLiteral("phone")).value_or(QString());
    m_params = QVariantMap();
    signInWith(m_signIn, phone, result);
    navigator->back(QVariant());
}

} // namespace zivra::auth
