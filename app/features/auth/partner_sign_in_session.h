// One running partner sign-in between the app and its browser window.
#pragma once

#include "partner_sign_in.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::auth {

// One running sign-in between the app and its browser window: the window
// reports its events here and closes when told to. Whichever of result and
// error comes first wins; the other is ignored.
class PartnerSignInSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the partner sign-in")
    Q_PROPERTY(QUrl address READ address CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool finished READ finished NOTIFY done FINAL)
public:
    explicit PartnerSignInSession(PartnerSignInRequest request, QObject *parent = nullptr);
    ~PartnerSignInSession() override;

    QUrl address() const { return m_request.authorizationUrl(); }
    QString title() const;
    bool finished() const { return m_finished; }
    const std::optional<PartnerSignInResult> &result() const { return m_result; }
    const PartnerSignInRequest &request() const { return m_request; }

    // Whether the window may load `url` (https pages of the partner only).
    Q_INVOKABLE bool allows(const QUrl &url) const;
    Q_INVOKABLE void windowCreated();
    Q_INVOKABLE void pageStarted(const QUrl &url);
    Q_INVOKABLE void pageFinished(const QUrl &url);
    Q_INVOKABLE void windowClosed();
    Q_INVOKABLE void rendererGone();
    // A certificate the system does not trust is taken only when it is the
    // partner's configured one (DER or PEM bytes).
    Q_INVOKABLE bool trustsCertificate(const QByteArray &certificate) const;
    // Whether the window may take the page at `url` whose certificate the
    // system does not trust: a partner page with the configured certificate
    // (`certificate` is the leaf's DER bytes). A refusal is logged.
    Q_INVOKABLE bool acceptsCertificate(const QUrl &url, const QByteArray &certificate) const;

    void setTrustedCertificate(QByteArray certificate) { m_trusted = std::move(certificate); }

Q_SIGNALS:
    void closeRequested();
    void done();

private:
    void fail();

    PartnerSignInRequest m_request;
    QByteArray m_trusted;
    std::optional<PartnerSignInResult> m_result;
    bool m_finished = false;
};

struct PartnerOutcome
{
    std::optional<PartnerSignInResult> result;
    std::optional<PartnerSignInError> error;
};

// Waits until the session ends; a session destroyed first ends without a result.
QCoro::Task<PartnerOutcome> awaitPartnerSignIn(QPointer<PartnerSignInSession> session);

} // namespace zivra::auth
