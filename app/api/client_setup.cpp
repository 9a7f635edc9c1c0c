/*
 * Assembles the HTTP clients from a service context. One function builds a client around the
 * certificate named in the client configuration; the other fills the default service's context and
 * then stacks the request stages on a client made by the first. The order matters: the
 * configuration has to be in the context before the client is built, because the certificate path
 * and the receive timeout are read from there.
 */
#include "client_setup.h"

#include "api_log.h"
#include "cache_stage.h"
#include "failover_stages.h"
#include "session_stage.h"

#include <QDir>
#include <QStandardPaths>

namespace zivra {

http::ClientPtr createPinnedClient(const ApiServiceContext &context, bool withLog, LogSettings settings)
{
    // A context whose client configuration is not set yet gives an empty path here, and the
    // timeout below is then left alone.
    const QString path = context.clientConfig ? context.clientConfig->certificatePath : QString();
    const QList<QSslCertificate> pinned = http::loadCertificates(path);
    // Never the platform's authorities instead: without the pinned
    // certificate every secure connection is refused.
    if (pinned.isEmpty())
        qCCritical(lcApi) << "The pinned server certificate could not be read from" << path
                          << "- every secure connection to the bank's servers is refused";
    auto client = std::make_shared<http::Client>(std::make_shared<http::NetworkTransport>(pinned));
    if (context.clientConfig)
        client->base().receiveTimeoutMs = context.clientConfig->receiveTimeoutMs;
    if (withLog)
        client->addStage(std::make_shared<LogStage>(settings));
    return client;
}

QCoro::Task<> setUpApiClient(ApiSetup setup)
{
    ApiService &service = apiService();
    ApiServiceContext &context = service.context;
    context.storagePrefix = service.name;
    // The cipher stage below gets this same object, so the stage and the context share one cipher.
    context.payloadCipher = std::make_shared<PayloadCipher>();
    context.documentsPath = setup.documentsPath.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        : setup.documentsPath;
    context.cachePath = setup.cachePath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                  : setup.cachePath;
    context.storage = setup.storage;
    // Without a store of the caller's, the application's own (the same file
    // as its preferences), never one named after an unset organisation.
    context.preferences = setup.preferences
        ? setup.preferences
        : std::make_shared<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zivralite"),
                                      QStringLiteral("preferences"));
    context.clientConfig = setup.clientConfig;
    context.serverConfig = setup.serverConfig;
    context.sessionConfig = setup.sessionConfig;

    // No log stage from the helper: the main client gets its own as the last stage, and asking
    // here would add a second one at the front.
    http::ClientPtr client = createPinnedClient(context, false);
    http::BaseOptions &base = client->base();
    base.contentType = QStringLiteral("application/x-www-form-urlencoded");
    base.headers = http::Headers();
    base.headers.set(QStringLiteral("accept"), setup.clientConfig.headerProvider.accept);
    // Eight seconds to connect; the health check and the connectivity probe allow only three.
    base.connectTimeoutMs = 8000;
    base.receiveTimeoutMs = setup.clientConfig.receiveTimeoutMs;

    client->addStage(std::make_shared<MockStage>());
    // The two stages belong together: the switch stage does not walk over the servers until the
    // service is marked healthy, which the health check does.
    if (setup.clientConfig.healthCheckEnabled) {
        client->addStage(std::make_shared<HealthCheckStage>(service));
        client->addStage(std::make_shared<ServerSwitchStage>(service));
    }
    client->addStage(std::make_shared<CacheStage>(std::make_shared<MemoryCacheStore>()));
    client->addStage(std::make_shared<CipherStage>(context.payloadCipher));
    client->addStage(std::make_shared<SessionStage>(service));
    client->addStage(std::make_shared<LogStage>());
    context.requestClient = client;

    if (setup.reportNetworkStatus)
        setup.reportNetworkStatus(true);
    // Nothing above is awaited; this statement is what makes the function a coroutine, as its
    // return type needs.
    co_return;
}

} // namespace zivra
