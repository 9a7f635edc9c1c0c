/*
 * Fetches the home reply and prepares it for display. Stored settings become the query and
 * headers, and the body that comes back becomes sections with the customer's quick access filled
 * in. The stored signature ties the secure settings to the reply cache: it names the entry to look
 * up before the request, and the reply's new signature names the entry kept afterwards. A
 * successful reply that yields no sections leads to one second run.
 */
#include "home_request.h"

#include "home_logging.h"
#include "home_reply_cache.h"
#include "home_services.h"
#include "quick_access_store.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::home {

namespace {

// Accepts a JSON value, a JSON object, or bytes or text still to be parsed. Whatever does not
// parse to an object ends as an empty one, so callers need no error path.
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
    // A missing key, a value that is no array and an empty array all count as no services.
    return !body.value(QLatin1String("services")).toArray().isEmpty();
}

// Only a successful reply is kept, as the server sent it (with the
// sections it left out put back).
bool keptStatus(const http::Response &response)
{
    // A response without a status counts as 0 and is not kept.
    const int status = response.statusCode.value_or(0);
    return status == 200 || status == 201 || status == 202;
}

// Outside the coroutine: a logging line's holder has no place in its frame.
void logRetry()
{
    qCDebug(lcHome) << "home reply without sections: once more without the signature";
}

} // namespace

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

// A coroutine: ports and options are taken by value so that they live in its frame across each
// co_await. The ports still hold references, so what they refer to must outlive the task.
QCoro::Task<HomeReply> fetchHomeData(HomeFetchPorts ports, HomeFetchOptions options, int retry)
{
    SecureSettings &secure = ports.secure;
    const std::optional<QString> stored = co_await secure.read(QStringLiteral("cache_signature"));
    const std::optional<QString> defaultAccount = co_await secure.read(QStringLiteral("default_account"));
    const std::optional<QString> histories = co_await secure.read(QStringLiteral("appVersionHistories"));
    const std::optional<QString> newUpdates = co_await secure.read(QStringLiteral("appVersionNewUpdates"));
    const QStringList tags = co_await readQuickAccessTags(secure, ports.session);
    const QString build = QString::number(options.buildNumber);

    // "-1" stands for having no signature, in the query and in the cache key alike.
    const QString signature = stored && !stored->isEmpty() ? *stored : QStringLiteral("-1");
    QJsonObject query{{QStringLiteral("cacheSignature"), signature}};
    if (defaultAccount && !defaultAccount->isEmpty()) {
        query.insert(QStringLiteral("account"), *defaultAccount);
        query.insert(QStringLiteral("v"), build);
    }

    // The kept body's sections stand in for a reply that leaves them out
    // because the signature is current; a kept body without them is no use.
    QJsonArray cachedServices;
    const QString key = HomeReplyCache::homeKey(signature);
    if (const std::optional<QJsonObject> kept = ports.cache.find(key)) {
        if (hasServices(*kept)) {
            cachedServices = kept->value(QLatin1String("services")).toArray();
            // Runs before the request is sent, with a reply holding nothing but the kept services.
            // The test is needed because calling an empty std::function throws.
            if (options.onCached)
                options.onCached(readHomeReply(QJsonObject{{QStringLiteral("services"), cachedServices}},
                                               options.quickAccessAllowed, tags));
        } else {
            // Drops the useless entry and its signature together, then overwrites the signature
            // already in the query with the current time in milliseconds.
            ports.cache.remove(key);
            co_await secure.remove(QStringLiteral("cache_signature"));
            query.insert(QStringLiteral("cacheSignature"), QString::number(QDateTime::currentMSecsSinceEpoch()));
        }
    }

    ApiRequestOptions request;
    request.method = QStringLiteral("GET");
    request.data = query;
    request.headers.set(QStringLiteral("avhs"), histories.value_or(QStringLiteral("0")));
    // Without a stored mark the build number is sent instead.
    request.headers.set(QStringLiteral("avnus"), newUpdates.value_or(build));
    request.timeout = kHomeTimeoutMs;
    const http::Response response = co_await ports.api.request(QStringLiteral("switch/home"), request);

    QJsonObject body = replyBody(response);
    if (response.statusCode && *response.statusCode >= 200 && *response.statusCode < 300) {
        // A missing config or a signature that is not a string ends as empty text, which removes
        // the stored one below; the next request then sends "-1".
        const QJsonValue fresh = body.value(QLatin1String("config")).toObject().value(QLatin1String("cacheSignature"));
        const QString freshSignature = fresh.isString() ? fresh.toString() : QString();
        if (freshSignature.isEmpty())
            co_await secure.remove(QStringLiteral("cache_signature"));
        else
            co_await secure.write(QStringLiteral("cache_signature"), freshSignature);
        // Must happen before the body is kept: an entry without services would be thrown away by
        // the check at the next request.
        if (!hasServices(body) && !cachedServices.isEmpty())
            body.insert(QStringLiteral("services"), cachedServices);
        if (keptStatus(response))
            ports.cache.keep(HomeReplyCache::homeKey(freshSignature), body);
    }

    HomeReply reply = readHomeReply(body, options.quickAccessAllowed, tags);
    // Set before the success test, so a failed reply also tells which account was asked for.
    if (defaultAccount && !defaultAccount->isEmpty())
        reply.itemsAccount = defaultAccount;
    if (!reply.isSuccess())
        co_return reply;
    // The retry count ends the recursion after one more run. Removing the signature first makes
    // that run send "-1".
    if (reply.sections.isEmpty() && retry == 0) {
        logRetry();
        co_await secure.remove(QStringLiteral("cache_signature"));
        co_return co_await fetchHomeData(ports, std::move(options), 1);
    }
    // Comes after the retry, so the accounts of a reply that is given up are not cached; the
    // second run does this itself.
    if (options.keepAccounts)
        reply.response.accounts = ports.session.sortAndCacheAccounts(reply.accounts());
    co_return reply;
}

} // namespace zivra::home
