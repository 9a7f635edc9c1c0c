/*
 * Builds the partner's authorization address, recognises the redirect that brings the answer back,
 * and reads the deployment's partner settings. A request fixes its config, consent mode and state
 * when constructed; authorizationUrl() sends the state and onPageFinished() compares it with the
 * echoed one, so both must be called on the same request or a copy of it. The free functions at
 * the end tell whether a browser can be used at all and load the extra certificate.
 */
#include "partner_sign_in.h"

#include "auth_logging.h"
#include "crypto_functions.h"
#include "deployment_config.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrlQuery>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zivra::auth {

PartnerSignInResult PartnerSignInResult::fromJson(const QJsonObject &obj)
{
    PartnerSignInResult r;
    // An absent key and a JSON null both give nullopt; a value that is not a string is turned into
    // text, so the number 42 becomes "42".
    auto text = [&obj](const char *key) -> std::optional<QString> {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return v.isString() ? v.toString() : v.toVariant().toString();
    };
    r.authId = text("authId");
    r.openId = text("openId");
    if (obj.value(QStringLiteral("user")).isObject())
        r.user = obj.value(QStringLiteral("user")).toObject();
    return r;
}

// Absent fields are left out rather than written as null, and fromJson() reads them back as
// absent.
QJsonObject PartnerSignInResult::toJson() const
{
    QJsonObject obj;
    if (authId)
        obj.insert(QStringLiteral("authId"), *authId);
    if (openId)
        obj.insert(QStringLiteral("openId"), *openId);
    if (user)
        obj.insert(QStringLiteral("user"), *user);
    return obj;
}

QUrl PartnerConfig::redirect() const
{
    QUrl u = base;
    u.setPath(QStringLiteral("/api/v1/auth/callback"));
    return u;
}

QUrl PartnerConfig::authorize() const
{
    QUrl u = base;
    u.setPath(QStringLiteral("/conn/auth"));
    return u;
}

PartnerConfig deployedPartnerConfig()
{
    return PartnerConfig{QUrl(QString::fromUtf8(deployment::kPartnerBaseUrl)),
                         QString::fromUtf8(deployment::kPartnerClientId)};
}

// Gives 16 random bytes as 32 hex digits, or an empty string when the generator fails; with an
// empty state onPageFinished() never reports a result.
QString randomState()
{
    unsigned char bytes[16];
    if (!crypto::randomBytes(bytes, sizeof bytes))
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}

PartnerSignInRequest::PartnerSignInRequest(PartnerConfig config, ConsentMode mode, QString state)
    : m_config(std::move(config))
    , m_mode(mode)
    , m_state(state.isEmpty() ? randomState() : std::move(state))
{
}

QUrl PartnerSignInRequest::authorizationUrl() const
{
    QUrlQuery q;
    // Names and values are percent-encoded first because QUrlQuery expects its delimiters already
    // encoded; the spaces in the scope become "%20" and the "&" of a value could not split it.
    auto add = [&q](const QString &k, const QString &v) {
        q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(k)), QString::fromLatin1(QUrl::toPercentEncoding(v)));
    };
    add(QStringLiteral("response_type"), QStringLiteral("code"));
    add(QStringLiteral("client_id"), m_config.clientId);
    add(QStringLiteral("scope"), QStringLiteral("user.profile fullNameEn homeAddress idCard mail phone workInfo"));
    add(QStringLiteral("redirect_uri"), m_config.redirect().toString());
    add(QStringLiteral("channel"), QStringLiteral("api"));
    add(QStringLiteral("consent_mode"), m_mode == ConsentMode::Face ? QStringLiteral("Face") : QStringLiteral("none"));
    add(QStringLiteral("state"), m_state);
    QUrl u = m_config.authorize();
    u.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return u;
}

bool PartnerSignInRequest::isRedirect(const QUrl &url) const
{
    const QUrl r = m_config.redirect();
    return url.isValid() && url.scheme() == r.scheme() && url.host().compare(r.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == r.port(443) && url.path() == r.path();
}

PartnerSignInRequest::Page PartnerSignInRequest::onPageFinished(const QUrl &url, QString *authId) const
{
    if (!isRedirect(url))
        return Page::Other;
    const QUrlQuery q(url);
    const QString consent = q.queryItemValue(QStringLiteral("isconsent"), QUrl::FullyDecoded);
    if (consent == QStringLiteral("false"))
        return Page::Refused;
    // The test for an empty own state matters: a missing "state" item also reads as an empty
    // string, and the two would otherwise compare equal.
    if (consent != QStringLiteral("true") || !q.hasQueryItem(QStringLiteral("auth_code")) || m_state.isEmpty()
        || q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state)
        return Page::Other;
    const QString code = q.queryItemValue(QStringLiteral("auth_code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        return Page::Other;
    if (authId)
        *authId = code;
    return Page::Result;
}

// Demands https whatever scheme the base has, and the base's host and port; the path is free, so
// the partner's login pages can follow one another.
bool PartnerSignInRequest::allowsNavigation(const QUrl &url) const
{
    const QUrl b = m_config.base;
    return url.scheme() == QStringLiteral("https") && url.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == b.port(443);
}

// The redirect's query carries the authorization code and the state, so it must not reach the log.
QString PartnerSignInRequest::loggable(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

bool partnerBrowserBuilt()
{
#ifdef ZIVRA_AUTH_WEBENGINE
    return true;
#else
    return false;
#endif
}

// A line for the log only: the screens say "not available".
constexpr char kRootWithSandbox[] = "the browser engine does not run as root with its sandbox on";

// One condition is enough to let the engine start: a user id other than 0, the sandbox switched
// off, or the flag in the list.
QString browserEngineRefusal(unsigned realUserId, bool sandboxDisabled, const QStringList &flags)
{
    if (realUserId != 0 || sandboxDisabled || flags.contains(QLatin1String("--no-sandbox")))
        return {};
    return QString::fromLatin1(kRootWithSandbox);
}

QString browserEngineRefusal()
{
#ifdef Q_OS_UNIX
    // Flags come from the environment, split at spaces, and from the command line; the latter can
    // be read only once an application object exists.
    QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (QCoreApplication::instance())
        flags += QCoreApplication::arguments();
    // Only the presence of the variable counts here, so a value of "0" also reads as sandbox off.
    return browserEngineRefusal(unsigned(::getuid()), qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), flags);
#else
    return {};
#endif
}

// No configured path and an unreadable file both give empty bytes; a session holding those accepts
// no certificate in trustsCertificate().
QByteArray deployedPartnerCertificate()
{
    const QString path = QString::fromUtf8(deployment::kPartnerCertificate);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAuth) << "partner certificate not readable";
        return {};
    }
    return file.readAll();
}

} // namespace zivra::auth
