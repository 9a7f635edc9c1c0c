// The response cache: copies of successful replies kept per request options.
#pragma once

#include "http/stage.h"

#include <QDateTime>
#include <QMap>

#include <functional>

namespace zivra {

enum class CachePriority { low, normal, high };

struct CachedResponse
{
    QString key;
    QDateTime expiresAt;
    QDateTime storedAt;
    std::optional<QString> eTag;
    CachePriority priority = CachePriority::normal;
    QByteArray content;
};

class MemoryCacheStore
{
public:
    std::optional<CachedResponse> get(const QString &key) const;
    void remove(const QString &key);
    void set(CachedResponse entry);
    qsizetype size() const;

private:
    QMap<CachePriority, QList<CachedResponse>> m_entries;
};

struct CacheOptions
{
    qint64 maxStaleSeconds = 30LL * 24 * 3600;
    CachePriority priority = CachePriority::normal;
    bool refreshWithCallback = true;
    bool serveStale = true;
    bool enabled = false;
    bool useCacheOnError = false;
    std::shared_ptr<MemoryCacheStore> store;
    std::function<QString(const http::RequestOptions &)> keyBuilder;
};

// Method, "_", body text, "_", the URL with every "/" removed.
QString defaultCacheKey(const http::RequestOptions &options);

class CacheStage : public http::Stage
{
public:
    explicit CacheStage(std::shared_ptr<MemoryCacheStore> store) : m_store(std::move(store)) {}
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;
    QCoro::Task<http::ReplyDecision> onReply(http::Response response) override;
    QCoro::Task<http::ErrorDecision> onError(http::Error error) override;

private:
    std::shared_ptr<MemoryCacheStore> storeFor(const CacheOptions &options) const;
    std::shared_ptr<MemoryCacheStore> m_store;
};

// Deletes the cache folders "0" and "1" of the default service ("2" stays),
// only ever inside the application's own cache folder.
QCoro::Task<bool> clearCacheFiles();

} // namespace zivra

Q_DECLARE_METATYPE(zivra::CacheOptions)
Q_DECLARE_METATYPE(zivra::CachedResponse)
