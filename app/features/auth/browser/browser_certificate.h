// What the in-app browser's pages need of a certificate the system does not
// trust: its leaf certificate, for the page's session to compare with the
// one it pins. The decision stays with the session.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QWebEngineCertificateError>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class BrowserCertificate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The DER bytes of the first certificate of the error's chain; empty
    // when the chain is.
    Q_INVOKABLE static QByteArray leaf(const QWebEngineCertificateError &error);
};

} // namespace zivra::auth
