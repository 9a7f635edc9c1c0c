// The API client set up against a running sandbox the way the application
// sets it up, with its files in the test's temporary folder, and the demo
// customer's sign-in.
#pragma once

#include "sandbox_process.h"
#include "task_wait.h"

#include "client_setup.h"
#include "request_operations.h"
#include "session_store.h"

#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// What every sandbox client shares: the pinned sandbox certificate, the
// sandbox's addresses and probe, preferences and folders under `dir`. Tests
// add their own headers, session hooks and health checks.
inline zivra::ApiSetup sandboxApiSetup(const SandboxProcess &sandbox, const QTemporaryDir &dir,
                                std::shared_ptr<zivra::SecureStorage> storage)
{
    zivra::ApiSetup setup;
    setup.storage = std::move(storage);
    setup.preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    setup.documentsPath = dir.filePath(QStringLiteral("documents"));
    setup.cachePath = dir.filePath(QStringLiteral("cache"));
    setup.serverConfig.baseUrls = sandbox.baseUrls();
    setup.clientConfig.certificatePath = qEnvironmentVariable("ZIVRA_BUILD_DIR") + QStringLiteral("/sandbox/sandbox.crt");
    setup.clientConfig.connectivityProbeUrl = sandbox.controlUrl(QStringLiteral("/generate_204"));
    return setup;
}

// The language and unit headers the application sends; the language is read
// on every request, so a test can switch it between cases.
inline void sendAppHeaders(zivra::ApiSetup &setup, std::function<QString()> language = [] { return QStringLiteral("en"); },
                           QString entity = QStringLiteral("RURE_BU"))
{
    setup.clientConfig.headerProvider.callback = [language = std::move(language),
                                                  entity = std::move(entity)]() -> QCoro::Task<http::Headers> {
        http::Headers headers;
        headers.set(QStringLiteral("lang"), language());
        headers.set(QStringLiteral("X-Target-Entity"), entity);
        co_return headers;
    };
}

// Signs in through the login service; true once the session is open.
inline bool signInAs(const QString &user = QStringLiteral("demo"), const QString &password = QStringLiteral("Demo@1234"))
{
    zivra::ApiRequestOptions login;
    login.data = QJsonObject{{QStringLiteral("j_username"), user}, {QStringLiteral("j_password"), password}};
    run(zivra::apiRequest(QStringLiteral("switch/login"), login));
    return run(zivra::isLoggedIn());
}
