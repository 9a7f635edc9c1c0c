// Fakes of the authentication screens' boundaries: a scripted server with
// in-memory secure storage, a shell that records the flags it was given,
// the shared popups and navigator (core_fakes.h), and a clock that does not
// wait.
#pragma once

#include "app_controller.h"
#include "auth_services.h"
#include "new_password_controller.h"
#include "fakes/core_fakes.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QTimer>

#include <deque>
#include <functional>

namespace zivra::auth::test {

struct SentCall
{
    ApiCall call;
    QJsonObject body() const { return call.body.value_or(QJsonObject()); }
};

class FakeApi : public AuthApi
{
public:
    using Handler = std::function<HttpReply(const ApiCall &)>;

    // Replies per "METHOD path", used in order; the last one repeats.
    void script(const QByteArray &method, const QString &path, HttpReply reply)
    {
        m_replies[method + ' ' + path.toUtf8()].push_back(std::move(reply));
    }
    void handle(const QByteArray &method, const QString &path, Handler h) { m_handlers[method + ' ' + path.toUtf8()] = std::move(h); }

    QCoro::Task<HttpReply> request(ApiCall call) override
    {
        calls.append(SentCall{call});
        const QByteArray key = call.method + ' ' + call.path.toUtf8();
        if (auto h = m_handlers.find(key); h != m_handlers.end())
            co_return h->second(call);
        auto it = m_replies.find(key);
        if (it == m_replies.end() || it->second.empty())
            co_return HttpReply{0, R"({"status": 0, "messages": ["Server is not reachable. Please verify your internet connection and try again"]})"};
        HttpReply r = it->second.front();
        if (it->second.size() > 1)
            it->second.pop_front();
        co_return r;
    }
    // Scripted and recorded like any other call to "switch/me".
    QCoro::Task<HttpReply> fetchCurrentUser(QMap<QByteArray, QByteArray> headers) override
    {
        ApiCall call;
        call.method = "GET";
        call.path = QStringLiteral("switch/me");
        call.headers = std::move(headers);
        co_return co_await request(std::move(call));
    }
    QCoro::Task<bool> isLoggedIn() override { co_return storage.contains(QStringLiteral("crtl")); }
    // Stores a credential as the session layer does from a password.
    QCoro::Task<> completeSession(QString password) override
    {
        completedWith.append(password);
        if (!password.isEmpty() && !storage.contains(QStringLiteral("crtl")))
            storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt-from-password"));
        co_return;
    }
    QStringList completedWith;
    QCoro::Task<> resetSessionStorage(bool clearCredential) override
    {
        ++resets;
        if (clearCredential)
            storage.remove(QStringLiteral("crtl"));
        co_return;
    }
    QCoro::Task<> logout() override
    {
        ++logouts;
        for (const char *key : {"crtl", "pin", "userName"})
            storage.remove(QLatin1String(key));
        co_return;
    }
    QCoro::Task<> savePartyId(std::optional<QString> partyId) override
    {
        if (partyId)
            storage.insert(QStringLiteral("partyId"), *partyId);
        else
            storage.remove(QStringLiteral("partyId"));
        co_return;
    }
    QCoro::Task<QByteArray> terminalHeader() override { co_return QByteArray("eyJvcyI6IkFORFJPSUQifQ=="); }
    // Reads of the secure store (FakeSecure) that take this long, so that
    // a test can act while one runs.
    int readDelayMs = 0;

    QList<SentCall> callsTo(const QString &path) const
    {
        QList<SentCall> out;
        for (const SentCall &c : calls)
            if (c.call.path == path)
                out.append(c);
        return out;
    }

    QList<SentCall> calls;
    // The device's secure store: the session's keys and what the screens
    // keep (FakeSecure reads and writes it).
    QMap<QString, QString> storage;
    int resets = 0;
    int logouts = 0;

private:
    std::map<QByteArray, std::deque<HttpReply>> m_replies;
    std::map<QByteArray, Handler> m_handlers;
};

// The secure store over the fake server's storage, where the session keeps
// its credential too (a sign-out clears both).
class FakeSecure : public SecureSettings
{
public:
    explicit FakeSecure(FakeApi &api) : m_api(api) {}
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (m_api.readDelayMs > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(m_api.readDelayMs);
            co_await qCoro(&timer, &QTimer::timeout);
        }
        if (!m_api.storage.contains(key))
            co_return std::nullopt;
        co_return m_api.storage.value(key);
    }
    QCoro::Task<> write(QString key, std::optional<QString> value) override
    {
        if (value)
            m_api.storage.insert(key, *value);
        else
            m_api.storage.remove(key);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_api.storage.remove(key);
        co_return;
    }

private:
    FakeApi &m_api;
};

// The remembered session as the fake server's storage holds it.
class FakeApiSession : public SessionCheck
{
public:
    explicit FakeApiSession(FakeApi &api) : m_api(api) {}
    QCoro::Task<bool> isLoggedIn() override { return m_api.isLoggedIn(); }

private:
    FakeApi &m_api;
};

// The sign-in page the password flows end on: whatever `page` gives.
class FakeSignInPage : public SignInPage
{
public:
    FakeSignInPage() = default;
    explicit FakeSignInPage(std::function<SignInController *()> lookup) : page(std::move(lookup)) {}
    SignInController *find() override
    {
        ++lookups;
        return page ? page() : nullptr;
    }
    std::function<SignInController *()> page;
    int lookups = 0;
};

class FakeShell : public AuthShell
{
public:
    // The key itself, or what `translator` makes of it when a test sets one.
    QString translate(const QString &key) const override { return translator ? translator(key) : key; }
    std::function<QString(const QString &)> translator;
    void setAuthenticated(bool value) override { authenticated = value; }
    bool isLocked() const override { return locked; }
    void setLocked(bool value) override { locked = value; }
    void refreshLocked() override { ++lockRefreshes; }
    void setLandingPending(bool value) override { landingPending = value; }
    void setPrivacyAccepted(bool value) override { privacyAccepted = value; }
    bool isOnline() const override { return true; }
    void applyUnit(const QString &unit) override { appliedUnit = unit; }
    void storeUnit(const QString &unit) override { storedUnit = unit; }
    void reloadHomeIfLoaded() override { ++homeReloads; }
    QString languageCode() const override { return language; }
    // A test's own asset, else the one the application ships.
    std::optional<QString> readAsset(const QString &key) const override
    {
        if (assets.contains(key))
            return assets.value(key);
        QFile file(qEnvironmentVariable("ZIVRA_SOURCE_DIR") + QStringLiteral("/assets/") + key);
        if (!shippedAssets || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    QCoro::Task<bool> showTerms(QString text) override
    {
        termsShown.append(text);
        co_return acceptTerms;
    }
    void openExternalLink(QString address) override { openedLinks.append(address); }
    QStringList openedLinks;

    bool authenticated = false;
    bool locked = true;
    int lockRefreshes = 0;
    bool landingPending = true;
    bool privacyAccepted = false;
    QString appliedUnit;
    QString storedUnit;
    int homeReloads = 0;
    QString language = QStringLiteral("en");
    QMap<QString, QString> assets;   // by asset key
    QStringList termsShown;
    bool acceptTerms = true;
    bool shippedAssets = true;   // false: as if the application shipped none
};

// A new-password step's flow over `params`; the outcomes are kept.
class FakePasswordFlow : public NewPasswordFlow
{
public:
    explicit FakePasswordFlow(QVariantMap &params) : m_params(params) {}
    QVariantMap &passwordParams() override { return m_params; }
    void passwordSet(OtpOutcome outcome) override { results.append(std::move(outcome)); }
    QList<OtpOutcome> results;

private:
    QVariantMap &m_params;
};

class InstantClock : public Clock
{
public:
    QCoro::Task<> sleep(int ms) override
    {
        slept.append(ms);
        co_return;
    }
    QList<int> slept;
};

// An engine that gives `why` as its refusal (none: it starts).
class FakeBrowserEngine : public BrowserEngine
{
public:
    explicit FakeBrowserEngine(QString refusal = {}) : why(std::move(refusal)) {}
    QString refusal() const override { return why; }
    QString why;
};

class FakeBiometrics : public Biometrics
{
public:
    bool available = false;
    bool accept = false;
    int prompts = 0;
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<bool> authenticate(QString) override
    {
        ++prompts;
        co_return accept;
    }
};

struct Fixture
{
    std::shared_ptr<FakeApi> api = std::make_shared<FakeApi>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    // The notices' one button is pressed at once.
    std::shared_ptr<fakes::FakePopups> popups = [] {
        auto made = std::make_shared<fakes::FakePopups>();
        made->confirmInfo = true;
        return made;
    }();
    std::shared_ptr<fakes::FakeNavigator> navigator = std::make_shared<fakes::FakeNavigator>();
    std::shared_ptr<InstantClock> clock = std::make_shared<InstantClock>();
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();
    std::shared_ptr<FakeSecure> secure = std::make_shared<FakeSecure>(*api);
    std::shared_ptr<AuthContext> context()
    {
        if (!m_ctx) {
            m_ctx = std::make_shared<AuthContext>();
            m_ctx->api = api;
            m_ctx->secure = secure;
            m_ctx->shell = shell;
            m_ctx->popups = popups;
            m_ctx->navigator = navigator;
            m_ctx->clock = clock;
            m_ctx->biometrics = biometrics;
        }
        return m_ctx;
    }

private:
    std::shared_ptr<AuthContext> m_ctx;
};

inline HttpReply json(int status, const QJsonObject &body)
{
    return HttpReply{status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// A JSON fixture of tests/features/auth/data.
inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(ZIVRA_AUTH_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline HttpReply fixtureReply(int status, const QString &name) { return HttpReply{status, fixture(name)}; }

} // namespace zivra::auth::test
