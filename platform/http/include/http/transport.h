// The connection a request client sends through.
#pragma once

#include "http/request.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>

class QNetworkAccessManager;

namespace http {

class Transport
{
public:
    virtual ~Transport() = default;
    // Sends a fully composed request. Every status comes back as a reply;
    // only failures to get one are errors.
    virtual QCoro::Task<Result> perform(RequestOptions options) = 0;
};

// The transport on QNetworkAccessManager.
class NetworkTransport : public Transport
{
public:
    // Trusts the platform's certificate authorities.
    NetworkTransport();
    // Trusts only these certificates. With an empty list every secure
    // request fails at once (a bad certificate), never trusting the
    // platform's authorities instead.
    explicit NetworkTransport(const QList<QSslCertificate> &trusted);
    ~NetworkTransport() override;

    bool pinned() const { return m_pinned; }
    QCoro::Task<Result> perform(RequestOptions options) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QList<QSslCertificate> m_trusted;
    bool m_pinned = false;
};

// Reads the certificates of a file (or resource) in PEM, or the one in DER;
// empty when the file is missing, unreadable or holds no certificate.
QList<QSslCertificate> loadCertificates(const QString &path);

// TLS settings that trust only these certificates: the platform's
// authorities are never consulted, so an empty list trusts nobody.
QSslConfiguration pinnedSslConfiguration(const QList<QSslCertificate> &trusted);

} // namespace http
