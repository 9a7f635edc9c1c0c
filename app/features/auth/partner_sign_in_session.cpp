/*
 * Turns the browser window's reports into a single outcome for awaitPartnerSignIn().
 * pageFinished() stores the authorization code, while a closed window, a lost renderer and the
 * destructor end the session through fail() without a result. m_finished is set before done() is
 * emitted and is not reset, so done() is emitted at most once.
 */
#include "partner_sign_in_session.h"

#include "auth_logging.h"

#include <QCoro/QCoroSignal>
#include <QSslCertificate>
#include <QUrlQuery>

namespace zivra::auth {

PartnerSignInSession::PartnerSignInSession(PartnerSignInRequest request, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
{
    // The query without the state, which is for this sign-in only.
    QUrlQuery query(m_request.authorizationUrl());
    query.removeAllQueryItems(QStringLiteral("state"));
    qCInfo(lcAuth).noquote() << "?" + query.query(QUrl::FullyEncoded);
}

PartnerSignInSession::~PartnerSignInSession()
{
    // A waiting sign-in ends without a result.
    fail();
}

QString PartnerSignInSession::title() const
{
    return QString::fromUtf8("\u0645\u0646\u0635\u0629 \u062a\u064a\u0633\u0627");
}

bool PartnerSignInSession::allows(const QUrl &url) const
{
    return m_request.allowsNavigation(url);
}

void PartnerSignInSession::windowCreated()
{
    qCInfo(lcAuth) << "Browser Created!";
}

void PartnerSignInSession::pageStarted(const QUrl &url)
{
    qCInfo(lcAuth).noquote() << "Started " + PartnerSignInRequest::loggable(url);
}

void PartnerSignInSession::pageFinished(const QUrl &url)
{
    QString authId;
    switch (m_request.onPageFinished(url, &authId)) {
    case PartnerSignInRequest::Page::Result:
        // Only the first result is kept, and it is stored before done() because the waiting
        // coroutine reads it on waking. A repeated load of the redirect just asks the window to
        // close again.
        if (!m_finished) {
            m_finished = true;
            PartnerSignInResult result;
            result.authId = authId;
            m_result = result;
            Q_EMIT done();
        }
        Q_EMIT closeRequested();
        break;
    case PartnerSignInRequest::Page::Refused:
        // A refusal does not end the session by itself; that happens when the window then reports
        // windowClosed().
        Q_EMIT closeRequested();
        break;
    case PartnerSignInRequest::Page::Other:
        break;
    }
    qCInfo(lcAuth).noquote() << "Stopped " + PartnerSignInRequest::loggable(url);
}

void PartnerSignInSession::windowClosed()
{
    qCInfo(lcAuth) << "Browser closed!";
    // Does nothing after a result, so closing the window at the end of a successful sign-in keeps
    // the code.
    fail();
}

void PartnerSignInSession::rendererGone()
{
    fail();
    Q_EMIT closeRequested();
}

void PartnerSignInSession::fail()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT done();
}

bool PartnerSignInSession::trustsCertificate(const QByteArray &certificate) const
{
    if (m_trusted.isEmpty() || certificate.isEmpty())
        return false;
    // Tries DER, then PEM, so the configured file and the presented certificate may differ in
    // format and still compare equal.
    auto read = [](const QByteArray &bytes) {
        QSslCertificate c(bytes, QSsl::Der);
        return c.isNull() ? QSslCertificate(bytes, QSsl::Pem) : c;
    };
    const QSslCertificate trusted = read(m_trusted);
    // Without the null check, two unreadable inputs would match as null certificates.
    return !trusted.isNull() && trusted == read(certificate);
}

bool PartnerSignInSession::acceptsCertificate(const QUrl &url, const QByteArray &certificate) const
{
    const bool trusted = !certificate.isEmpty() && allows(url) && trustsCertificate(certificate);
    if (!trusted)
        qCWarning(lcAuth).noquote() << "partner page refused, certificate not trusted:" << PartnerSignInRequest::loggable(url);
    return trusted;
}

QCoro::Task<PartnerOutcome> awaitPartnerSignIn(QPointer<PartnerSignInSession> session)
{
    // A finished session emits no further done(), so waiting on it would hang.
    if (session && !session->finished())
        co_await qCoro(session.data(), &PartnerSignInSession::done);
    PartnerOutcome outcome;
    // The session is tested again because it may have been destroyed during the wait; the error
    // then takes the default code "-1".
    if (session && session->result())
        outcome.result = session->result();
    else
        outcome.error = PartnerSignInError{};
    co_return outcome;
}

} // namespace zivra::auth
