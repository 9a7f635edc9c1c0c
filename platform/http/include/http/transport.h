// The connection a request client sends through.
#pragma once

#include "http/request.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>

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
    // Trusts only these certificates; an empty list falls back to the
    // platform's authorities.
    explicit NetworkTransport(const QList<QSslCertificate> &trusted);
    ~NetworkTransport() override;

    bool pinned() const { return m_pinned; }
    QCoro::Task<Result> perform(RequestOptions options) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QList<QSslCertificate> m_trusted;
    bool m_pinned = false;
};

// Reads PEM certificates from a file; empty when missing or unreadable.
QList<QSslCertificate> loadCertificates(const QString &path);

} // namespace http
