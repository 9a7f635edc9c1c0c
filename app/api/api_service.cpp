/*
 * Keeps the process's API services by name and works out where their requests go. The context
 * accessors hand out set-up fields by reference and end the process when one is still unset.
 * buildApiUrl starts from selectBaseUrl, which picks a base URL by an index kept in the
 * preferences, then adds context segment, version and path. isServerOrigin checks a finished URL
 * against that same list of base URLs.
 */
#include "api_service.h"

#include <QHash>

namespace zivra {

namespace {

// qFatal ends the program, so the accessors below can dereference their field right after the
// check.
[[noreturn]] void unset(const char *field)
{
    qFatal("API service context read before set-up: %s", field);
}

} // namespace

const ApiClientConfig &ApiServiceContext::client() const
{
    if (!clientConfig)
        unset("clientConfig");
    return *clientConfig;
}

const ServerConfig &ApiServiceContext::server() const
{
    if (!serverConfig)
        unset("serverConfig");
    return *serverConfig;
}

const QString &ApiServiceContext::prefix() const
{
    if (!storagePrefix)
        unset("storagePrefix");
    return *storagePrefix;
}

http::Client &ApiServiceContext::mainClient() const
{
    if (!requestClient)
        unset("requestClient");
    return *requestClient;
}

// The table holds pointers, so a reference handed out earlier stays valid when a later insertion
// makes the hash grow.
ApiService &apiService(const QString &name)
{
    // Services live for the whole process; nothing is ever removed.
    static QHash<QString, ApiService *> registry;
    auto it = registry.find(name);
    if (it == registry.end()) {
        auto *service = new ApiService;
        service->name = name;
        it = registry.insert(name, service);
    }
    return **it;
}

QString urlIndexKey(const ApiServiceContext &context)
{
    return context.storagePrefix.value_or(QString()) + QStringLiteral("urlIndex");
}

bool isServerOrigin(const ApiServiceContext &context, const QUrl &url)
{
    if (!context.serverConfig || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    for (const QString &base : context.serverConfig->baseUrls) {
        const QUrl server(base);
        // port(443) fills in the https default, so a base URL without a port matches the same host
        // with an explicit 443.
        if (server.scheme() == QLatin1String("https") && server.host() == url.host()
            && server.port(443) == url.port(443))
            return true;
    }
    return false;
}

QString selectBaseUrl(const ApiServiceContext &context)
{
    const QStringList &urls = context.server().baseUrls;
    if (urls.isEmpty())
        qFatal("The base-URL list is empty");
    int index = 0;
    if (context.preferences) {
        bool ok = false;
        const int stored = context.preferences->value(urlIndexKey(context)).toInt(&ok);
        if (ok)
            index = stored;
    }
    // A missing, non-numeric, negative or too large index falls back to the first URL: with two
    // URLs, a stored 2 selects the first.
    return index >= 0 && index < urls.size() ? urls.at(index) : urls.first();
}

// With the default segment and version, base B (no "/api/" in it) and path "me" give
// "B/digx/v1/me"; skipContext gives "B/v1/me" and skipVersion "B/digx/me". An absolute http or
// https path is returned unchanged, before the server configuration is read.
QString buildApiUrl(const ApiServiceContext &context, const std::optional<QString> &path, bool skipContext,
                    bool skipVersion)
{
    const QString p = path.value_or(QString());
    if (path && (p.startsWith(QLatin1String("http://")) || p.startsWith(QLatin1String("https://"))))
        return p;
    const ServerConfig &server = context.server();
    QString url = selectBaseUrl(context);
    if (!server.contextSegment.isEmpty() && !skipContext) {
        if (!url.contains(QLatin1String("/api/")) && !p.contains(QLatin1String("/digx/")))
            url += QLatin1Char('/') + server.contextSegment + QLatin1Char('/');
    } else if (!p.startsWith(QLatin1Char('/'))) {
        url += QLatin1Char('/');
    }
    if (!server.apiVersion.isEmpty() && !skipVersion && !p.contains(server.apiVersion + QLatin1Char('/')))
        url += server.apiVersion + QLatin1Char('/');
    return url + p;
}

QString apiUrl(const QString &path, bool skipContext, bool skipVersion)
{
    return buildApiUrl(apiService().context, path, skipContext, skipVersion);
}

} // namespace zivra
