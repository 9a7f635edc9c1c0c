// The registry of API services and the URL rule every request goes through.
#pragma once

#include "http/client.h"

#include <qcoro/qcorotask.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zivra {

class SecureStorage;
class PayloadCipher;

struct ServerConfig
{
    QStringList baseUrls;
    QString contextSegment = QStringLiteral("digx");
    QString apiVersion = QStringLiteral("v1");
};

// The common headers of every request.
struct HeaderProvider
{
    QString accept = QStringLiteral("application/json");
    http::Headers staticHeaders;
    std::function<QCoro::Task<http::Headers>()> callback;
};

struct ApiClientConfig
{
    int defaultTimeoutMs = 8000;
    // How long a request waits for the next byte of its reply once it is
    // sent; every client of the service has it.
    int receiveTimeoutMs = 30000;
    int errorStatus = 0;
    bool healthCheckEnabled = false;
    QString healthPath = QStringLiteral("healthCheck");
    HeaderProvider headerProvider;
    // Where the connectivity probe goes when no base URL is under ".ye".
    QString connectivityProbeUrl;
    // The pinned certificate (PEM or DER; the application's is a resource).
    // Without one every secure connection is refused.
    QString certificatePath;
};

struct SessionConfig
{
    QString jwtPath = QStringLiteral("jwt");
    QString noncePath = QStringLiteral("session/nonce");
    QString mePath = QStringLiteral("me");
    std::function<QCoro::Task<>(http::Error)> onSessionExpired;
};

struct ApiServiceContext
{
    std::optional<QString> documentsPath;
    // The application's own cache folder; the response cache's files live below it.
    std::optional<QString> cachePath;
    std::shared_ptr<QSettings> preferences;
    std::shared_ptr<SecureStorage> storage;
    std::optional<ApiClientConfig> clientConfig;
    std::optional<ServerConfig> serverConfig;
    std::optional<SessionConfig> sessionConfig;
    std::optional<QString> storagePrefix;
    std::shared_ptr<http::Client> requestClient;
    std::shared_ptr<PayloadCipher> payloadCipher;

    // Fields set by the client set-up; reading one earlier is a programming error.
    const ApiClientConfig &client() const;
    const ServerConfig &server() const;
    const QString &prefix() const;
    http::Client &mainClient() const;
};

struct ApiService
{
    QString name;
    bool healthy = false;
    ApiServiceContext context;
};

// The registered service, created on first use.
ApiService &apiService(const QString &name = {});

QString selectBaseUrl(const ApiServiceContext &context);
QString buildApiUrl(const ApiServiceContext &context, const std::optional<QString> &path, bool skipContext = false,
                    bool skipVersion = false);
QString apiUrl(const QString &path, bool skipContext = false, bool skipVersion = false);

// True when the URL goes to one of the configured https base URLs (scheme,
// host and port); only such requests may carry the session's credentials.
bool isServerOrigin(const ApiServiceContext &context, const QUrl &url);

// The preference key of the base-URL index.
QString urlIndexKey(const ApiServiceContext &context);

} // namespace zivra
