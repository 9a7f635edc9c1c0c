// Every request of the application to the bank's server. None of these
// raises for a failed transport: the caller gets a reply whose body is the
// failure body {"status": N, "messages": [text]}.
#pragma once

#include "api_service.h"
#include "cache_stage.h"
#include "multipart_writer.h"

#include <QJsonObject>

namespace zivra {

struct ApiRequestOptions
{
    // Query parameters of a GET, JSON body otherwise; {"web": ""} when none.
    std::optional<QJsonObject> data;
    http::Headers headers;
    QString method = QStringLiteral("POST");
    bool skipContext = false;
    bool skipVersion = false;
    bool useCache = false;
    // The store the reply is kept in; a new one per request when none.
    std::shared_ptr<MemoryCacheStore> cacheStore;
    std::function<QString(const http::RequestOptions &)> cacheKey;
    std::shared_ptr<FormData> form;
    std::optional<http::ReplyType> responseType;
    int timeout = 8000;
    // The request moves money: it reaches the server at most once.
    bool sendOnce = false;
};

// The reply with its body as JSON text (a stream reply untouched).
QCoro::Task<http::Response> apiRequest(QString path, ApiRequestOptions options = {});
QCoro::Task<http::Response> apiRequestOn(ApiService &service, QString path, ApiRequestOptions options = {});

// Call headers, then the provider's static and common headers (which win).
QCoro::Task<http::Headers> mergeHeaders(ApiService &service, http::Headers callHeaders);

// The requests sent while a please-wait overlay is up carry its token;
// the customer closing the overlay cancels them, so no form waits on an
// answer nobody waits for. Begin when the overlay opens, end when it goes.
std::shared_ptr<http::CancelToken> pendingWaitToken();
std::shared_ptr<http::CancelToken> beginWaitCancellation();
void endWaitCancellation(const std::shared_ptr<http::CancelToken> &token);

// The text of the failure table for an error of the request client.
QString failureText(const http::Error &error);
int failureStatus(const http::Error &error, int errorStatus);
QJsonObject failureBody(const http::Error &error, int errorStatus);

// One request object per call.
struct ApiClient
{
    explicit ApiClient(ApiService &service) : service(&service) {}
    static ApiClient init(ApiService &service) { return ApiClient(service); }
    static ApiClient create(ApiService &service);

    bool skipVersion = false;
    bool withCredentials = true;
    // The request moves money: it reaches the server at most once, never
    // resent by a stage or by the transport.
    bool sendOnce = false;
    CacheOptions cacheOptions;
    http::Headers headers;
    std::optional<http::ReplyType> responseType;
    QString contentType = QStringLiteral("application/json");
    QVariantMap query;
    QVariant body;
    std::shared_ptr<FormData> form;
    ApiService *service;

    // The reply as the request client produced it; a transport failure gives
    // the failure body (a decoded object, or JSON text for plain clients).
    QCoro::Task<http::Response> send(QString path, QString method);
};

ApiClient newApiClient();

// A JSON request's answer: the reply's envelope and its HTTP status.
struct JsonReply
{
    // The reply body as an object: a transport failure is the failure body
    // {"status": N, "messages": [...]}, a body that is not a JSON object
    // reads as an empty object.
    QJsonObject body;
    // 0 when no reply came (lost, timed out, cancelled).
    int status = 0;
};

// Sends JSON through the API client: a GET sends `data` as its query, other
// methods as the JSON body; no data sends no body. `sendOnce` marks a
// request that moves money (never resent).
QCoro::Task<JsonReply> sendJson(ApiService &service, QString method, QString path, std::optional<QJsonObject> data,
                                bool sendOnce = false);

template<typename T>
struct TypedReply
{
    http::Response reply;
    std::optional<T> data;
};

template<typename T>
using Reader = std::function<std::optional<T>(const QVariant &data)>;

template<typename T>
QCoro::Task<TypedReply<T>> sendTyped(ApiClient client, QString path, QString method, Reader<T> reader, bool keepRawWhenNone)
{
    TypedReply<T> typed;
    typed.reply = co_await client.send(path, method);
    if (reader) {
        typed.data = reader(typed.reply.data);
        if (!typed.data && !keepRawWhenNone)
            typed.reply.data = QVariant();
    }
    co_return typed;
}

template<typename T>
QCoro::Task<TypedReply<T>> apiGetTyped(ApiClient client, Reader<T> parser, QString path, QVariantMap query = {})
{
    client.query = query;
    return sendTyped<T>(std::move(client), std::move(path), QStringLiteral("GET"), std::move(parser), true);
}

template<typename T>
QCoro::Task<TypedReply<T>> apiGet(QString path, QVariantMap query = {}, Reader<T> parser = {})
{
    return apiGetTyped<T>(ApiClient::init(apiService()), std::move(parser), std::move(path), std::move(query));
}

template<typename T>
QCoro::Task<TypedReply<T>> postTypedWith(ApiClient client, Reader<T> parser, QString path, QVariant body = {})
{
    client.body = body;
    return sendTyped<T>(std::move(client), std::move(path), QStringLiteral("POST"), std::move(parser), false);
}

template<typename T>
QCoro::Task<TypedReply<T>> postTyped(QString path, QVariant body, Reader<T> parser)
{
    return postTypedWith<T>(ApiClient::init(apiService()), std::move(parser), std::move(path), std::move(body));
}

template<typename T>
QCoro::Task<TypedReply<T>> putTyped(QString path, QVariant body, Reader<T> parser)
{
    ApiClient client = ApiClient::init(apiService());
    client.body = body;
    return sendTyped<T>(std::move(client), std::move(path), QStringLiteral("PUT"), std::move(parser), false);
}

// The PATCH of the transfer, instruction and gold confirmations; no body
// when none is given.
template<typename T>
QCoro::Task<TypedReply<T>> apiPatch(QString path, Reader<T> parser, QVariant body = {})
{
    ApiClient client = ApiClient::init(apiService());
    client.body = body;
    return sendTyped<T>(std::move(client), std::move(path), QStringLiteral("PATCH"), std::move(parser), false);
}

template<typename T>
QCoro::Task<TypedReply<T>> deleteTyped(QString path, Reader<T> parser)
{
    return sendTyped<T>(ApiClient::init(apiService()), std::move(path), QStringLiteral("DELETE"), std::move(parser), true);
}

} // namespace zivra
