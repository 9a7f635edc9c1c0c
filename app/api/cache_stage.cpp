/*
 * Answers requests from an in-memory cache and fills that cache from successful replies. onRequest
 * looks up the entry for a request, leaves it in the request's extra map, and either answers with
 * it or lets the request go on to the server. onReply and onError later read that same entry to
 * answer a 304 or to stand in for a failed request. Requests without enabled cache options pass
 * through all three untouched. clearCacheFiles works separately, on folders on disk, and does not
 * touch the memory store.
 */
#include "cache_stage.h"

#include "api_log.h"
#include "api_service.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace zivra {

namespace {

// Keys of the request's extra map: the caller's cache options, the entry onRequest found, and the
// mark on a reply built from the cache.
constexpr QLatin1String kOptions("cache_interceptor_request");
constexpr QLatin1String kFound("cache_response");
constexpr QLatin1String kMarker("cache_interceptor_response");

std::optional<CacheOptions> optionsOf(const http::RequestOptions &request)
{
    // A request without options yields an invalid variant, which cannot convert, so absence and a
    // wrong type both end as no caching.
    const QVariant value = request.extra.value(kOptions);
    if (!value.canConvert<CacheOptions>())
        return std::nullopt;
    return value.value<CacheOptions>();
}

QString keyOf(const CacheOptions &options, const http::RequestOptions &request)
{
    return options.keyBuilder ? options.keyBuilder(request) : defaultCacheKey(request);
}

// The key as the log shows it: the default key holds the request body and
// URL, so it is built again from their masked forms; any other key is
// masked as text.
QString loggedKey(const CacheOptions &options, const http::RequestOptions &request)
{
    if (options.keyBuilder)
        return maskText(options.keyBuilder(request));
    const QString body = request.data.isValid() ? maskBody(request.data) : QStringLiteral("null");
    return request.method + QLatin1Char('_') + body + QLatin1Char('_') + maskUrl(request.url).remove(QLatin1Char('/'));
}

// Builds a reply from an entry in the form the request asked for, with Json as the default. Status
// 304 and the marker in extra tell it apart from a fresh reply; no stored headers are given back,
// as an entry keeps only its ETag.
http::Response replyFrom(const CachedResponse &entry, const http::RequestOptions &request)
{
    http::Response response;
    response.request = request;
    response.statusCode = 304;
    response.extra = request.extra;
    response.extra.insert(kMarker, QVariant::fromValue(entry));
    switch (request.replyType.value_or(http::ReplyType::Json)) {
    case http::ReplyType::Bytes:
    case http::ReplyType::Stream:
        response.data = entry.content;
        break;
    case http::ReplyType::Plain:
        response.data = QString::fromUtf8(entry.content);
        break;
    case http::ReplyType::Json: {
        const QJsonDocument document = QJsonDocument::fromJson(entry.content);
        // Content that does not parse as an object or array, such as plain text, is handed over as
        // a string instead of being lost.
        response.data = document.isObject() ? QVariant::fromValue(QJsonValue(document.object()))
            : document.isArray()            ? QVariant::fromValue(QJsonValue(document.array()))
                                            : QVariant(QString::fromUtf8(entry.content));
        break;
    }
    }
    return response;
}

QByteArray contentOf(const http::Response &response)
{
    // Raw bytes are kept as they are; passing binary content through text and back to UTF-8 could
    // change it.
    if (response.data.metaType().id() == QMetaType::QByteArray)
        return response.data.toByteArray();
    return response.dataText().toUtf8();
}

} // namespace

std::optional<CachedResponse> MemoryCacheStore::get(const QString &key) const
{
    // The entries are grouped by priority but the key does not say which group, so each list is
    // searched in turn.
    for (const auto &list : m_entries) {
        for (const auto &entry : list) {
            if (entry.key == key)
                return entry;
        }
    }
    return std::nullopt;
}

void MemoryCacheStore::remove(const QString &key)
{
    for (auto &list : m_entries)
        list.removeIf([&key](const CachedResponse &entry) { return entry.key == key; });
}

void MemoryCacheStore::set(CachedResponse entry)
{
    // Removing the key from every group first keeps at most one entry per key, so get cannot
    // return an older duplicate.
    remove(entry.key);
    m_entries[CachePriority::normal].append(std::move(entry));
}

qsizetype MemoryCacheStore::size() const
{
    qsizetype count = 0;
    for (const auto &list : m_entries)
        count += list.size();
    return count;
}

// Joins method, body text and the URL without its slashes: a GET without a body for a URL ending
// in "/v1/me" gives a key that starts with "GET_null_" and ends with "v1me". The body is part of
// the key, so two posts to one URL with different bodies get separate entries.
QString defaultCacheKey(const http::RequestOptions &options)
{
    const QString body = options.data.isValid() ? http::jsonText(options.data) : QStringLiteral("null");
    return options.method + QLatin1Char('_') + body + QLatin1Char('_')
        + options.url.toString().remove(QLatin1Char('/'));
}

std::shared_ptr<MemoryCacheStore> CacheStage::storeFor(const CacheOptions &options) const
{
    return options.store ? options.store : m_store;
}

// Has three outcomes: a forced refresh goes to the server even when an entry exists, a usable
// entry resolves the request here, and a missing or expired one goes to the server.
QCoro::Task<http::RequestDecision> CacheStage::onRequest(http::RequestOptions options)
{
    const auto cache = optionsOf(options);
    if (!cache || !cache->enabled)
        co_return options;
    auto store = storeFor(*cache);
    const QString key = keyOf(*cache, options);
    const auto entry = store->get(key);
    if (entry) {
        // The entry is recorded even when it is not served now, because onReply and onError depend
        // on finding it here.
        options.extra.insert(kFound, QVariant::fromValue(*entry));
        // A forced refresh gets no conditional headers from this stage, so it does not itself
        // invite a 304 in place of new content.
        if (!cache->refreshWithCallback) {
            options.headers.set(QStringLiteral("If-Modified-Since"), entry->storedAt.toUTC().toString(Qt::RFC2822Date));
            if (entry->eTag)
                options.headers.set(QStringLiteral("ETag"), *entry->eTag);
        }
    }
    if (cache->refreshWithCallback) {
        if (entry) {
            apiDebug().noquote() << "[" + loggedKey(*cache, options) + "][" + maskUrl(options.url) + "] Update forced cache, call back cacheResponse";
        }
        co_return options;
    }
    if (!entry) {
        apiDebug().noquote() << "[" + loggedKey(*cache, options) + "][" + maskUrl(options.url) + "] No existing cache, starting a new request";
        co_return options;
    }
    // The expiry moment itself still counts as fresh: an entry stored at 12:00:00 with a limit of
    // 60 seconds is served up to 12:01:00. With serveStale the age does not matter.
    if (cache->serveStale || entry->expiresAt >= QDateTime::currentDateTimeUtc())
        co_return http::Resolve{replyFrom(*entry, options)};
    apiDebug().noquote() << "[" + loggedKey(*cache, options) + "][" + maskUrl(options.url) + "] Cache expired since "
                             << entry->expiresAt.toString(Qt::ISODate) << ", starting a new request";
    co_return options;
}

QCoro::Task<http::ReplyDecision> CacheStage::onReply(http::Response response)
{
    const auto cache = optionsOf(response.request);
    // A reply marked as built from the cache also has status 304; it must leave here, or it would
    // be taken for the server's own 304 below.
    if (response.extra.contains(kMarker) || !cache || !cache->enabled)
        co_return response;
    const int status = response.statusCode.value_or(0);
    if (status == 304) {
        // The server's 304 has no new content, so the entry found by onRequest supplies it. If
        // none was recorded, the 304 goes on to the caller as it came.
        const QVariant found = response.request.extra.value(kFound);
        if (found.canConvert<CachedResponse>())
            co_return http::Resolve{replyFrom(found.value<CachedResponse>(), response.request)};
    }
    if (status == 200 || status == 201 || status == 202) {
        CachedResponse entry;
        // The key is worked out again from the request held in the reply. If method, body or URL
        // changed after onRequest, the entry would be filed under another key than the one looked
        // up.
        entry.key = keyOf(*cache, response.request);
        entry.storedAt = QDateTime::currentDateTimeUtc();
        entry.expiresAt = entry.storedAt.addSecs(cache->maxStaleSeconds);
        if (response.headers.contains(QStringLiteral("ETag")))
            entry.eTag = response.headers.value(QStringLiteral("ETag"));
        entry.content = contentOf(response);
        // The line is written before the entry is moved into the store, since expiresAt is read
        // from it here.
        apiDebug().noquote() << "[" + loggedKey(*cache, response.request) + "][" + maskUrl(response.request.url)
                + "] Creating a new cache entry than expires on  " + entry.expiresAt.toString(Qt::ISODate);
        storeFor(*cache)->set(std::move(entry));
    }
    co_return response;
}

QCoro::Task<http::ErrorDecision> CacheStage::onError(http::Error error)
{
    const auto cache = optionsOf(error.request);
    // The fallback needs both the option and an entry recorded by onRequest. Neither the entry's
    // age nor the kind of error is checked, so an expired entry can be served here.
    if (cache && cache->enabled && cache->useCacheOnError) {
        const QVariant found = error.request.extra.value(kFound);
        if (found.canConvert<CachedResponse>()) {
            apiDebug().noquote() << "An error occured, but using an existing cache : " << http::errorKindName(error.kind);
            co_return http::Resolve{replyFrom(found.value<CachedResponse>(), error.request)};
        }
    }
    co_return error;
}

QCoro::Task<bool> clearCacheFiles()
{
    const ApiServiceContext &context = apiService().context;
    if (!context.cachePath || context.cachePath->isEmpty())
        co_return true;
    // canonicalPath resolves links and gives an empty string for a folder that does not exist. The
    // check below compares resolved paths, so the root must be resolved too.
    const QString root = QDir(*context.cachePath).canonicalPath();
    if (root.isEmpty())
        co_return true; // no cache folder yet: nothing to clear
    // A failure on one folder is remembered while the other is still tried; the result is true
    // only if neither failed.
    bool ok = true;
    for (const char *priority : {"0", "1"}) {
        const QString folder = QDir(root).filePath(QString::fromLatin1(priority));
        const QFileInfo info(folder);
        if (!info.exists())
            continue;
        // Never follow a link out of the application's own cache folder.
        const QString real = info.canonicalFilePath();
        // The added slash stops a sibling with the same beginning from matching: for root
        // "/a/cache", "/a/cache2/0" is refused.
        if (info.isSymLink() || !real.startsWith(root + QLatin1Char('/'))) {
            qCWarning(lcApi) << "refusing to clear a cache folder outside the cache:" << folder;
            ok = false;
            continue;
        }
        if (!QDir(real).removeRecursively())
            ok = false;
    }
    co_return ok;
}

} // namespace zivra
