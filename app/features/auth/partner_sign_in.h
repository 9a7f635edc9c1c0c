// The partner platform's OAuth 2 authorization-code sign-in. The result is
// taken only from a page whose scheme, host, port and path equal the
// configured redirect address and whose "state" echoes the random one sent;
// the browser stays on https pages of the partner's host.
#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::auth {

enum class ConsentMode { None, Face };

struct PartnerSignInResult
{
    std::optional<QString> authId;
    std::optional<QString> openId;
    std::optional<QJsonObject> user;

    static PartnerSignInResult fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct PartnerSignInError
{
    QString code = QStringLiteral("-1");
    QString message = QStringLiteral("User not complete the process");
};

struct PartnerConfig
{
    QUrl base;          // https://<partner host>:<port>
    QString clientId;
    QUrl redirect() const;   // base + "/api/v1/auth/callback"
    QUrl authorize() const;  // base + "/conn/auth"
};

// The deployment's partner address and client id.
PartnerConfig deployedPartnerConfig();

class PartnerSignInRequest
{
public:
    // `state` empty: a fresh random one.
    PartnerSignInRequest(PartnerConfig config, ConsentMode mode, QString state = {});

    QUrl authorizationUrl() const;
    const QString &state() const { return m_state; }

    enum class Page { Other, Result, Refused };
    // What a finished page load means; `authId` is set for a result.
    Page onPageFinished(const QUrl &url, QString *authId = nullptr) const;
    // Whether the browser may go to `url`.
    bool allowsNavigation(const QUrl &url) const;

    // The address as it may be written to the console: no query.
    static QString loggable(const QUrl &url);

private:
    bool isRedirect(const QUrl &url) const;

    PartnerConfig m_config;
    ConsentMode m_mode;
    QString m_state;
};

QString randomState();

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

// The deployment's certificate of the partner's pages, when one is pinned.
QByteArray deployedPartnerCertificate();
// Whether the in-app browser was built (Qt WebEngine found).
bool partnerBrowserBuilt();

// Why the browser engine would refuse to start, or empty. It refuses to run
// as root (real user id 0) with its sandbox on, and then ends the whole
// process; its sandbox is off only where the operator turned it off
// (QTWEBENGINE_DISABLE_SANDBOX set, or "--no-sandbox" among the engine's
// flags or the process's arguments).
QString browserEngineRefusal(unsigned realUserId, bool sandboxDisabled, const QStringList &flags);
// The same for this process.
QString browserEngineRefusal();

} // namespace zivra::auth
