#include "home_request.h"

#include "home_logging.h"
#include "quick_access_store.h"

#include "request_operations.h"
#include "session_store.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::home {

namespace {

std::shared_ptr<MemoryCacheStore> &storeSlot()
{
    static std::shared_ptr<MemoryCacheStore> store = std::make_shared<MemoryCacheStore>();
    return store;
}

QJsonObject objectOf(const QVariant &data)
{
    if (data.canConvert<QJsonValue>() && data.metaType().id() == qMetaTypeId<QJsonValue>())
        return data.value<QJsonValue>().toObject();
    if (data.metaType().id() == QMetaType::QJsonObject)
        return data.toJsonObject();
    const QByteArray text = data.metaType().id() == QMetaType::QByteArray ? data.toByteArray() : data.toString().toUtf8();
    return QJsonDocument::fromJson(text).object();
}

bool hasServices(const QJsonObject &body)
{
    return !body.value(QLatin1String("services")).toArray().isEmpty();
}

} // namespace

std::shared_ptr<MemoryCacheStore> homeCacheStore() { return storeSlot(); }

void clearHomeCache() { storeSlot() = std::make_shared<MemoryCacheStore>(); }

QString homeCacheKey(const http::RequestOptions &request)
{
    return defaultCacheKey(request) + QStringLiteral("_cacheSignature=")
        + request.queryParameters.value(QStringLiteral("cacheSignature")).toString();
}

QJsonObject replyBody(const http::Response &response) { return objectOf(response.data); }

HomeReply readHomeReply(const QJsonObject &body, bool quickAccessAllowed, const QStringList &quickAccessTags)
{
    HomeReply reply;
    reply.body = body;
    reply.response = ApiResponse::fromJson(body);
    reply.sections = processHomeSections(reply.response.services.value_or(QList<ServiceItem>()));
    applySavedQuickAccess(reply.sections, quickAccessAllowed, quickAccessTags);
    return reply;
}

QCoro::Task<HomeReply> fetchHomeData(HomeFetchOptions options, int retry)
{
    const std::optional<QString> signature = co_await secureRead(QStringLiteral("cache_signature"));
    const std::optional<QString> defaultAccount = co_await secureRead(QStringLiteral("default_account"));
    const std::optional<QString> histories = co_await secureRead(QStringLiteral("appVersionHistories"));
    const std::optional<QString> newUpdates = co_await secureRead(QStringLiteral("appVersionNewUpdates"));
    const QStringList tags = co_await readQuickAccessTags();
    const QString build = QString::number(options.buildNumber);

    ApiRequestOptions request;
    request.method = QStringLiteral("GET");
    QJsonObject query{{QStringLiteral("cacheSignature"),
                       signature && !signature->isEmpty() ? *signature : QStringLiteral("-1")}};
    if (defaultAccount && !defaultAccount->isEmpty()) {
        query.insert(QStringLiteral("account"), *defaultAccount);
        query.insert(QStringLiteral("v"), build);
    }
    request.data = query;
    request.headers.set(QStringLiteral("avhs"), histories.value_or(QStringLiteral("0")));
    request.headers.set(QStringLiteral("avnus"), newUpdates.value_or(build));
    request.timeout = kHomeTimeoutMs;
    request.useCache = true;
    request.cacheStore = homeCacheStore();
    request.cacheKey = homeCacheKey;

    // The cached body's sections, for a network reply that leaves them out.
    auto cachedServices = std::make_shared<QJsonArray>();
    const bool quickAllowed = options.quickAccessAllowed;
    auto onCached = options.onCached;
    request.onCachedResponse = [cachedServices, quickAllowed, tags, onCached](
                                   http::Response cached, http::RequestOptions &outgoing) -> QCoro::Task<std::optional<bool>> {
        const QJsonObject body = objectOf(cached.data);
        if (hasServices(body)) {
            *cachedServices = body.value(QLatin1String("services")).toArray();
            if (onCached)
                onCached(readHomeReply(QJsonObject{{QStringLiteral("services"), *cachedServices}}, quickAllowed, tags));
            co_return true;
        }
        co_await secureDelete(QStringLiteral("cache_signature"));
        outgoing.queryParameters.insert(QStringLiteral("cacheSignature"),
                                        QString::number(QDateTime::currentMSecsSinceEpoch()));
        co_return false;
    };
    request.onNetworkResponse = [cachedServices](http::Response &response) -> QCoro::Task<std::optional<bool>> {
        QJsonObject body = objectOf(response.data);
        const QJsonValue fresh = body.value(QLatin1String("config")).toObject().value(QLatin1String("cacheSignature"));
        const QString signature = fresh.isString() ? fresh.toString() : QString();
        if (signature.isEmpty())
            co_await secureDelete(QStringLiteral("cache_signature"));
        else
            co_await secureWrite(QStringLiteral("cache_signature"), signature);
        response.request.queryParameters.insert(QStringLiteral("cacheSignature"), signature);
        if (!hasServices(body) && !cachedServices->isEmpty()) {
            body.insert(QStringLiteral("services"), *cachedServices);
            if (response.data.metaType().id() == qMetaTypeId<QJsonValue>())
                response.data = QVariant::fromValue(QJsonValue(body));
            else
                response.data = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
        }
        co_return true;
    };

    const http::Response response = co_await apiRequest(QStringLiteral("switch/home"), request);
    HomeReply reply = readHomeReply(replyBody(response), options.quickAccessAllowed, tags);
    if (defaultAccount && !defaultAccount->isEmpty())
        reply.itemsAccount = defaultAccount;
    if (!reply.isSuccess())
        co_return reply;
    if (reply.sections.isEmpty() && retry == 0) {
        qCDebug(lcHome) << "home reply without sections: once more without the signature";
        co_await secureDelete(QStringLiteral("cache_signature"));
        co_return co_await fetchHomeData(std::move(options), 1);
    }
    if (options.sortAndCacheAccounts)
        reply.response.accounts = options.sortAndCacheAccounts(reply.accounts());
    co_return reply;
}

} // namespace zivra::home
