// What the authentication screens need of the rest of the application, as
// small interfaces: the bank's server and the session, secure storage, the
// shared popups and navigator, the shell (app-wide flags), biometrics and a
// clock.
// The composition root gives adapters over its real services; tests give
// fakes (tests/features/auth/auth_fakes.h). None of them is ever null.
#pragma once

#include "app_environment.h"
#include "auth_alerts.h"
#include "clock.h"
#include "partner_sign_in.h"
#include "ports.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrlQuery>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace zivra::auth {

// One request to the bank's server. `path` is a service path ("switch/login",
// "2fa/<ref>/resend"); the adapter makes it absolute under the API base and
// version of the server in use.
struct ApiCall
{
    QByteArray method = "POST";
    QString path;
    // None sends the request helpers' default body {"web": ""}.
    std::optional<QJsonObject> body;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;
    int timeoutMs = 8000;
};

// The reply as the request helpers give it: a transport failure is a reply
// too, with a body {"status": N, "messages": [text]}.
struct HttpReply
{
    int statusCode = 0;
    QByteArray body;
};

class AuthApi
{
public:
    virtual ~AuthApi() = default;
    virtual QCoro::Task<HttpReply> request(ApiCall call) = 0;
    // GET "switch/me" through the session's current-user request, with the
    // extra headers when given (the one-time-code answer).
    virtual QCoro::Task<HttpReply> fetchCurrentUser(QMap<QByteArray, QByteArray> headers) = 0;
    virtual QCoro::Task<bool> isLoggedIn() = 0;
    // After a one-time code the server accepted: the credential from the
    // sign-in's password when the answer brought none, and a nonce stock,
    // so that the session is complete before the home.
    virtual QCoro::Task<> completeSession(QString password) = 0;
    // Drops nonces, cookies and the anonymous session; the credential too
    // when asked.
    virtual QCoro::Task<> resetSessionStorage(bool clearCredential) = 0;
    // Ends the server session, clears the stored session and returns to "/app".
    virtual QCoro::Task<> logout() = 0;
    virtual QCoro::Task<> savePartyId(std::optional<QString> partyId) = 0;
    // The "terminal" header: Base64 of the device record's JSON text.
    virtual QCoro::Task<QByteArray> terminalHeader() = 0;
};

// What the sign-in screens need of the shell besides its popups and pages:
// the app-wide flags, the unit, the texts and the shipped assets.
class AuthShell
{
public:
    virtual ~AuthShell() = default;
    virtual QString translate(const QString &key) const = 0;

    virtual void setAuthenticated(bool value) = 0;
    virtual bool isLocked() const = 0;
    virtual void setLocked(bool value) = 0;
    // Runs every watcher of the locked flag again with its current value.
    virtual void refreshLocked() = 0;
    virtual void setLandingPending(bool value) = 0;
    virtual void setPrivacyAccepted(bool value) = 0;
    virtual bool isOnline() const = 0;

    // The unit chosen on the sign-in form: theme colours and environment.
    virtual void applyUnit(const QString &unit) = 0;
    // Preferences "targetEntity" and "tenant" as the sign-in stores them.
    virtual void storeUnit(const QString &unit) = 0;
    // Reloads the home data when the home page has loaded it once.
    virtual void reloadHomeIfLoaded() = 0;

    // The language of the texts shown ("en", "ar").
    virtual QString languageCode() const = 0;
    // The text of an asset the application ships ("packages/zivra/config/..."),
    // none when it is missing.
    virtual std::optional<QString> readAsset(const QString &key) const = 0;
    // The account-opening terms dialog: true when "Accept" was pressed,
    // false when it was closed.
    virtual QCoro::Task<bool> showTerms(QString text) = 0;
    // Opens an address outside the application (the support chat); its
    // own message shows when no program takes it.
    virtual void openExternalLink(QString address) = 0;
};

// The platform's local authentication. Where no biometric device exists it
// reports itself unavailable and never succeeds.
class Biometrics
{
public:
    virtual ~Biometrics() = default;
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;
};

class NoBiometrics final : public Biometrics
{
public:
    QCoro::Task<bool> isAvailable() override { co_return false; }
    QCoro::Task<bool> authenticate(QString) override { co_return false; }
};

// Pauses of the flows (the unlock's one second, the PIN pad's steps).
using zivra::Clock;
using zivra::TimerClock;
using zivra::SecureSettings;

// The in-app browser's engine on this machine.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;
    // Why it cannot start here; empty when it can. Asked before each
    // sign-in, since an engine that refuses to start ends the process.
    virtual QString refusal() const = 0;
};

// This process's engine (browserEngineRefusal).
class ProcessBrowserEngine final : public BrowserEngine
{
public:
    QString refusal() const override { return browserEngineRefusal(); }
};

class SignInController;

// The sign-in page below a flow that ends by signing in with the password
// it just set (recovery, guest registration). None open: nothing happens.
class SignInPage
{
public:
    virtual ~SignInPage() = default;
    virtual SignInController *find() = 0;
};

// Everything the authentication controllers share; made once by the
// composition root (tests make their own over fakes).
struct AuthContext
{
    std::shared_ptr<AuthApi> api;
    std::shared_ptr<AuthShell> shell;
    // The shared popups and page changes.
    std::shared_ptr<Popups> popups;
    std::shared_ptr<Navigator> navigator;
    // The remembered user name, the PIN digest, the first-start flags.
    std::shared_ptr<SecureSettings> secure;
    std::shared_ptr<Biometrics> biometrics = std::make_shared<NoBiometrics>();
    std::shared_ptr<Clock> clock = std::make_shared<TimerClock>();
    // The unit of the application id ("RURE_BU", "RURE_IBU" or "").
    QString appUnit = entityForAppId();
    // The first-login steps of the last sign-in reply, handed to the flow's
    // route when it opens (configPackageId of each step, in display order).
    QStringList pendingLoginFlow;
    // The partner platform's sign-in: its address, the certificate its
    // pages may show besides the system's, and whether this build has the
    // in-app browser.
    PartnerConfig partner = deployedPartnerConfig();
    QByteArray partnerCertificate = deployedPartnerCertificate();
    bool partnerBrowser = partnerBrowserBuilt();
    std::shared_ptr<BrowserEngine> browserEngine = std::make_shared<ProcessBrowserEngine>();
};

// Whether the partner sign-in cannot run here: then it logs why and gives
// the error the screens show ("not available here").
std::optional<PartnerSignInError> partnerSignInUnavailable(const AuthContext &context);

} // namespace zivra::auth
