/*
 * Walks the user through the server's ordered list of first-login steps, with m_index marking the
 * one on show. Accepting the terms moves the index on by one. The password step changes the
 * password, reports itself, then reports the security questions too and closes the route with
 * true. Requests run behind the please-wait popup, which closePopups ends on success and an alert
 * answers on failure. The step coroutines hold a QPointer to the controller across their waits and
 * stop when it is gone.
 */
#include "first_login_flow_controller.h"

#include "auth_reply.h"
#include "open_account_terms.h"
#include "password_requests.h"

#include <QPointer>

namespace zivra::auth {

namespace {
const QString kRequired = QStringLiteral("This field is required");
}

FirstLoginFlowController::FirstLoginFlowController(std::shared_ptr<AuthContext> context, QStringList steps,
                                                   QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_steps(std::move(steps))
{
    // `context` has been moved from by now, so m_ctx is read instead. A missing or blank asset
    // leaves an empty text, which setTermsAccepted takes as the sign to refuse acceptance.
    m_termsText = auth::termsText(*m_ctx->shell, QString::fromLatin1(kFirstLoginTerms)).value_or(QString());
}

QString FirstLoginFlowController::status() const
{
    return m_steps.isEmpty() ? QStringLiteral("empty") : QStringLiteral("success");
}

QString FirstLoginFlowController::stepKind() const
{
    // The index can equal the list's size: with a single step, accepting the terms takes it from 0
    // to 1. QList::at needs a valid index, so this check comes first.
    if (m_index < 0 || m_index >= m_steps.size())
        return {};
    const QString kind = m_steps.at(m_index);
    static const QStringList known{QStringLiteral("ACCEPT_TERMS_CONDS"), QStringLiteral("FORCE_CHANGE_PASSWORD"),
                                   QStringLiteral("SETUP_SECURITY_QUESTIONS")};
    // A kind the pages do not know is reported as an empty string, the same as having no step.
    return known.contains(kind) ? kind : QString();
}

void FirstLoginFlowController::setTermsAccepted(bool v)
{
    // Only switching on is refused without a text; switching off is still let through.
    if (v == m_terms || (v && m_termsText.isEmpty()))
        return;
    m_terms = v;
    Q_EMIT changed();
}

// Typing in a field drops that field's own error at once; the errors of the other fields stay
// until they are edited or the form is submitted.
void FirstLoginFlowController::setOldPassword(const QString &v) { m_old = v; m_errors.remove(QStringLiteral("oldPassword")); Q_EMIT changed(); }
void FirstLoginFlowController::setNewPassword(const QString &v) { m_new = v; m_errors.remove(QStringLiteral("newPassword")); Q_EMIT changed(); }
void FirstLoginFlowController::setConfirmation(const QString &v) { m_confirm = v; m_errors.remove(QStringLiteral("confirmation")); Q_EMIT changed(); }
void FirstLoginFlowController::setAnswer(const QString &v) { m_answer = v; m_errors.remove(QStringLiteral("answer")); Q_EMIT changed(); }

void FirstLoginFlowController::leave()
{
    clearPasswords();
    m_ctx->navigator->back(QVariant());
}

void FirstLoginFlowController::clearPasswords()
{
    m_old.clear();
    m_new.clear();
    m_confirm.clear();
    Q_EMIT changed();
}

QCoro::Task<bool> FirstLoginFlowController::report(QString step)
{
    ApiCall call;
    call.path = QStringLiteral("me/loginFlow");
    call.body = QJsonObject{{QStringLiteral("loginConfigId"), step}};
    // Copied before the wait, because the controller may be gone when the reply arrives; after it,
    // only locals are used. The step name is taken by value for the same reason.
    auto popups = m_ctx->popups;
    const AuthReply reply = AuthReply::from(co_await m_ctx->api->request(std::move(call)));
    if (!reply.isSuccess()) {
        showAlert(*popups, AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return false;
    }
    co_return true;
}

QCoro::Task<> FirstLoginFlowController::acceptTerms()
{
    if (!m_terms)
        co_return;
    QPointer<FirstLoginFlowController> self(this);
    auto popups = m_ctx->popups;
    popups->showPleaseWait();
    const bool termsReported = co_await report(QStringLiteral("ACCEPT_TERMS_CONDS"));
    // On failure report() has already shown the alert, so there is nothing more to do here and the
    // step stays current.
    if (!termsReported || !self)
        co_return;
    popups->closePopups(QVariant());
    ++m_index;
    Q_EMIT changed();
}

QCoro::Task<> FirstLoginFlowController::submitForcedPasswordChange()
{
    // Errors are collected for the whole form before returning, so the page can mark several
    // fields at once. An empty old password with the confirmation "abd" for "abc" yields both a
    // required and a mismatch error.
    m_errors.clear();
    if (m_old.isEmpty())
        m_errors.insert(QStringLiteral("oldPassword"), kRequired);
    if (const QString problem = newPasswordProblem(m_new); !problem.isEmpty())
        m_errors.insert(QStringLiteral("newPassword"), problem);
    if (m_confirm.isEmpty())
        m_errors.insert(QStringLiteral("confirmation"), kRequired);
    else if (m_confirm != m_new)
        m_errors.insert(QStringLiteral("confirmation"), QStringLiteral("Password confirmation not match!"));
    Q_EMIT changed();
    if (!m_errors.isEmpty())
        co_return;

    QPointer<FirstLoginFlowController> self(this);
    auto popups = m_ctx->popups;
    popups->showPleaseWait();
    const AuthReply reply = co_await changePassword(m_ctx->api, m_old, m_new);
    if (!self)
        co_return;
    if (!reply.isSuccess()) {
        showAlert(*popups, AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return;
    }
    // The server has accepted the new password, so the plain texts are dropped before the next
    // wait.
    clearPasswords();
    const bool passwordReported = co_await report(QStringLiteral("FORCE_CHANGE_PASSWORD"));
    if (!passwordReported || !self)
        co_return;
    popups->closePopups(QVariant());
    co_await completeSecurityQuestions(true, false);
}

// Confirming passes (false, true), so an empty answer stops it; skipping passes (true, true). The
// password step passes (true, false), since its user was not asked for an answer.
QCoro::Task<> FirstLoginFlowController::completeSecurityQuestions(bool skipValidation, bool showWait)
{
    if (!skipValidation) {
        if (m_answer.isEmpty()) {
            m_errors.insert(QStringLiteral("answer"), kRequired);
            Q_EMIT changed();
            co_return;
        }
    }
    QPointer<FirstLoginFlowController> self(this);
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    if (showWait)
        popups->showPleaseWait();
    const bool questionsReported = co_await report(QStringLiteral("SETUP_SECURITY_QUESTIONS"));
    if (!questionsReported || !self)
        co_return;
    popups->closePopups(QVariant());
    navigator->back(true);
}

} // namespace zivra::auth
