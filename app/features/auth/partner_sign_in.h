// The partner platform's OAuth 2 authorization-code sign-in. The result is
// taken only from a page whose scheme, host, port and path equal the
// configured redirect address and whose "state" echoes the random one sent;
// the browser stays on https pages of the partner's host.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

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
