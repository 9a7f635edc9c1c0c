// The in-app browser's answer to a certificate the system does not trust:
// taken only when it is the partner's configured certificate. Built with
// Qt WebEngine only.
#pragma once

#include <QObject>
#include <QWebEngineCertificateError>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class PartnerSignInSession;

class PartnerCertificateCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static bool trusts(zivra::auth::PartnerSignInSession *session, const QWebEngineCertificateError &error);
};

} // namespace zivra::auth
