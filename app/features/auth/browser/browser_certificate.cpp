/*
 * Hands out the leaf, which Qt places first in a certificate chain, encoded as DER.
 */
#include "browser_certificate.h"

#include <QSslCertificate>

namespace zivra::auth {

QByteArray BrowserCertificate::leaf(const QWebEngineCertificateError &error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    return chain.isEmpty() ? QByteArray() : chain.first().toDer();
}

} // namespace zivra::auth
