/*
 * Fetches the privacy notice as HTML, keeps it as plain text and records the customer's agreement.
 * load() moves the status from loading to success or error; accept() saves the agreement and opens
 * the app, but only while m_agreed is true.
 */
#include "privacy_controller.h"

#include "auth_reply.h"
#include "plain_text.h"

#include <QPointer>

namespace zivra::auth {

PrivacyController::PrivacyController(std::shared_ptr<AuthContext> context, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
{
}

void PrivacyController::setAgreed(bool v)
{
    // An unchanged value emits nothing, which stops a two-way binding from looping.
    if (v == m_agreed)
        return;
    m_agreed = v;
    Q_EMIT changed();
}

QCoro::Task<> PrivacyController::load()
{
    QPointer<PrivacyController> self(this);
    m_status = QStringLiteral("loading");
    Q_EMIT changed();
    ApiCall call;
    call.method = "GET";
    call.path = QStringLiteral("switch/privacy");
    const HttpReply reply = co_await m_ctx->api->request(std::move(call));
    if (!self)
        co_return;
    if (reply.statusCode >= 200 && reply.statusCode < 300) {
        m_text = htmlToPlainText(QString::fromUtf8(reply.body));
        m_errorText.clear();
        m_status = QStringLiteral("success");
    } else {
        // The server's or the transport's own words, with "Try again"; a
        // failure is never shown as a missing connection by itself.
        m_errorText = AuthReply::from(reply).errorMessage();
        if (m_errorText.trimmed().isEmpty())
            m_errorText = QStringLiteral("Unknown error");
        m_status = QStringLiteral("error");
    }
    Q_EMIT changed();
}

QCoro::Task<> PrivacyController::accept()
{
    if (!m_agreed)
        co_return;
    // Copied before the wait, since accept() does not check afterwards whether the controller
    // still exists.
    auto shell = m_ctx->shell;
    auto navigator = m_ctx->navigator;
    // Saved first: the app opens only after the write has been awaited.
    co_await m_ctx->secure->write(QStringLiteral("privacyAgreeStatus"), QStringLiteral("1"));
    shell->setPrivacyAccepted(true);
    navigator->replaceAll(QStringLiteral("/app"));
}

} // namespace zivra::auth
