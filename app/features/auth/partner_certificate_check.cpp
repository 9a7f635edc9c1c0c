/*
 * Decides whether the in-app browser may go on after a certificate error: the session must exist,
 * allow the failing address and match the chain's first certificate, handed over as DER; a refusal
 * is logged.
 */
#include "partner_certificate_check.h"

#include "auth_logging.h"
#include "partner_sign_in.h"

#include <QSslCertificate>

namespace zivra::auth {

bool PartnerCertificateCheck::trusts(PartnerSignInSession *session, const QWebEngineCertificateError &error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const bool trusted = session && !chain.isEmpty() && session->allows(error.url())
        && session->trustsCertificate(chain.first().toDer());
    if (!trusted)
        qCWarning(lcAuth).noquote() << "partner page refused, certificate not trusted:" << PartnerSignInRequest::loggable(error.url());
    return trusted;
}

} // namespace zivra::auth
