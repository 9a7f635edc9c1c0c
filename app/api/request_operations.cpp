/*
 * Builds requests, sends them through the service's main client and turns whatever comes back into
 * an http::Response. apiRequestOn and ApiClient::send follow the same path: fill a RequestOptions
 * inside a try, await the client, then choose between the server's answer and a made-up failure
 * body. They differ in the body's form: the first gives JSON text, the second keeps the client's
 * data and adapts only its own failure bodies to the reply type. Both take the cancel token from
 * one process-wide slot, so beginWaitCancellation must run before a request starts for that
 * request to carry the token.
 */
#include "request_operations.h"

#include "api_log.h"

#include "http/reply_limit.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace zivra {

namespace {

constexpr const char *kReplyTooLargeText =
    "The server's reply is too large to be shown. Please try again later or contact customer service.";
constexpr QLatin1String kCacheExtra("cache_interceptor_request");
constexpr QLatin1String kCipherExtra("cipher_interceptor_request");

// Without a store from the caller the reply goes into a new one that no other request shares, so
// requests that should find each other's replies must be given the same cacheStore.
CacheOptions requestCacheOptions(const ApiRequestOptions &options)
{
    CacheOptions cache;
    cache.refreshWithCallback = true;
    cache.serveStale = true;
    cache.useCacheOnError = false;
    cache.enabled = options.useCache;
    cache.store = options.cacheStore ? options.cacheStore : std::make_shared<MemoryCacheStore>();
    cache.keyBuilder = options.cacheKey ? options.cacheKey : defaultCacheKey;
    return cache;
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A reply whose data is text: anything decoded becomes its JSON text.
void textify(http::Response &response)
{
    // An unset reply type does not equal Stream, so such a reply is turned into text too.
    if (response.request.replyType == http::ReplyType::Stream)
        return;
    // Text is left alone; only other types pass through jsonText.
    if (response.data.metaType().id() != QMetaType::QString)
        response.data = http::jsonText(response.data);
}

int errorStatusOf(ApiService &service)
{
    // Without a client configuration the failure status is 0.
    return service.context.clientConfig ? service.context.clientConfig->errorStatus : 0;
}

QJsonObject unknownFailureBody(ApiService &service)
{
    // Has the same two members as failureBody, so callers read both alike; with no configuration
    // it holds status 0 and the one message "Unknown error".
    return QJsonObject{{QStringLiteral("status"), errorStatusOf(service)},
                       {QStringLiteral("messages"), QJsonArray{QStringLiteral("Unknown error")}}};
}

// What a stage or hook threw, for the log; the caller gets "Unknown error".
void logThrown(std::exception_ptr thrown)
{
    // Rethrowing is the way to get the type back from an exception_ptr; only a std::exception has
    // a text to log.
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception &e) {
        qCWarning(lcApi) << "a request failed with an exception:" << e.what();
    } catch (...) {
        qCWarning(lcApi) << "a request failed with an exception";
    }
}

} // namespace

// Returns a reference so that begin and end can replace the token in place. An empty pointer means
// no overlay is up.
std::shared_ptr<http::CancelToken> &waitTokenSlot()
{
    static std::shared_ptr<http::CancelToken> token;
    return token;
}

std::shared_ptr<http::CancelToken> pendingWaitToken() { return waitTokenSlot(); }

std::shared_ptr<http::CancelToken> beginWaitCancellation()
{
    // Requests already sent keep the token they copied; only requests started from now on take the
    // new one.
    waitTokenSlot() = std::make_shared<http::CancelToken>();
    return waitTokenSlot();
}

void endWaitCancellation(const std::shared_ptr<http::CancelToken> &token)
{
    // Clears the slot only for its own token. If overlay A opens, then B, and A ends last, the
    // slot still holds B's token and stays as it is. Ending does not cancel anything.
    if (waitTokenSlot() == token)
        waitTokenSlot().reset();
}

QString failureText(const http::Error &error)
{
    // Tested before the kind, so an oversized reply gets its own text whatever kind the error has.
    if (http::isReplyTooLarge(error))
        return QString::fromLatin1(kReplyTooLargeText);
    switch (error.kind) {
    case http::ErrorKind::ConnectTimeout:
    case http::ErrorKind::ReceiveTimeout:
        return QStringLiteral("Server is not reachable. Please verify your internet connection and try again");
    case http::ErrorKind::BadCertificate:
        return QStringLiteral("App can't work through vpn. please turn off vpn or update the app to the last version!");
    case http::ErrorKind::BadResponse:
        return QStringLiteral("Server error. Please connect customer service to fix the problem!");
    case http::ErrorKind::ConnectionError:
        // A connection that closed after the request went out is no
        // missing internet: only the connectivity probe says that.
        if (error.message == QLatin1String("servers_unreachable") || error.connected)
            return QStringLiteral("Server is not reachable. Please verify your internet connection and try again");
        return QStringLiteral("No internet connection");
    default:
        break;
    }
    // Reached only by kinds without a case above, where the message is the one remaining hint of a
    // lost connection.
    if (error.message.contains(QLatin1String("SocketException")))
        return QStringLiteral("No internet connection");
    return QStringLiteral("Unknown error");
}

int failureStatus(const http::Error &error, int errorStatus)
{
    // A refused certificate has its own status, -6, whatever the configuration says; other kinds
    // take errorStatus.
    return error.kind == http::ErrorKind::BadCertificate ? -6 : errorStatus;
}

QJsonObject failureBody(const http::Error &error, int errorStatus)
{
    // For a ReceiveTimeout with errorStatus 3 this gives status 3 and the "Server is not
    // reachable" text; for BadCertificate it gives -6 and the vpn text.
    return QJsonObject{{QStringLiteral("status"), failureStatus(error, errorStatus)},
                       {QStringLiteral("messages"), QJsonArray{failureText(error)}}};
}

QCoro::Task<http::Headers> mergeHeaders(ApiService &service, http::Headers callHeaders)
{
    http::Headers merged = callHeaders;
    // Without a configuration the call's headers come back unchanged. What the callback throws
    // passes through the await into the sender's try block and ends as "Unknown error".
    if (service.context.clientConfig) {
        const HeaderProvider &provider = service.context.clientConfig->headerProvider;
        merged.merge(provider.staticHeaders);
        if (provider.callback)
            merged.merge(co_await provider.callback());
    }
    co_return merged;
}

QCoro::Task<http::Response> apiRequest(QString path, ApiRequestOptions options)
{
    // Not a coroutine itself: it hands on the task of apiRequestOn, which owns the moved path and
    // options.
    return apiRequestOn(apiService(), std::move(path), std::move(options));
}

QCoro::Task<http::Response> apiRequestOn(ApiService &service, QString path, ApiRequestOptions options)
{
    // Declared outside the try so that the failure reply can still carry as much of the request as
    // was filled in. An empty `sent` after the try means that nothing usable came back: something
    // threw, or the form was refused.
    http::RequestOptions request;
    std::optional<http::Result> sent;
    bool formUsed = false;
    try {
        request.url = QUrl(buildApiUrl(service.context, path, options.skipContext, options.skipVersion));
        request.method = options.method.toUpper();
        // Zero or a negative timeout falls back to 8000 ms; 3000 stays 3000.
        request.connectTimeoutMs = options.timeout > 0 ? options.timeout : 8000;
        // SessionStage acts on 302 and 303 itself to set up the session, so the redirect has to
        // come back as an answer.
        request.followRedirects = false;
        request.sendOnce = options.sendOnce;
        request.cancel = pendingWaitToken();
        request.headers = co_await mergeHeaders(service, options.headers);
        request.extra.insert(kCacheExtra, QVariant::fromValue(requestCacheOptions(options)));
        request.extra.insert(kCipherExtra, false);

        // A form takes precedence: options.data is not read when one is given.
        if (options.form) {
            QString problem;
            const auto body = multipartBody(*options.form, &problem);
            if (body) {
                request.data = *body;
            } else {
                // A form used twice is a caller's mistake; it still gets a body.
                qCWarning(lcApi) << problem;
                formUsed = true;
            }
        } else {
            // The default applies only when no data was given; an explicit empty object stays
            // empty.
            const QJsonObject data = options.data.value_or(QJsonObject{{QStringLiteral("web"), QString()}});
            // Relies on the method having been upper-cased above, so "get" is a GET here as well.
            if (request.method == QLatin1String("GET"))
                request.queryParameters = data.toVariantMap();
            else
                request.data = data;
            request.contentType = QStringLiteral("application/json");
            request.replyType = options.responseType;
            request.extra.insert(QStringLiteral("withCredentials"), true);
        }
        if (!formUsed)
            sent = co_await service.context.mainClient().send(request);
    } catch (...) {
        logThrown(std::current_exception());
    }
    // No status code is set here, which tells this reply from one the server answered.
    if (!sent) {
        http::Response failed;
        failed.request = request;
        failed.data = compactJson(unknownFailureBody(service));
        co_return failed;
    }

    http::Result &result = *sent;
    if (result.isReply()) {
        textify(result.reply());
        co_return std::move(result.reply());
    }
    http::Error &error = result.error();
    // The server's own body is preferred over the failure table: a 500 with a body is passed on as
    // text, while a 500 with an empty body gets failureBody and keeps its status code 500.
    if (error.response && !error.response->dataText().isEmpty()) {
        textify(*error.response);
        co_return std::move(*error.response);
    }
    http::Response made;
    made.request = error.request;
    made.request.url = QUrl();
    if (error.response)
        made.statusCode = error.response->statusCode;
    made.data = compactJson(failureBody(error, errorStatusOf(service)));
    co_return made;
}

// lifetime-ok(ApiClient): a value that its caller awaits in the frame that holds it.
ApiClient ApiClient::create(ApiService &service)
{
    ApiClient client(service);
    client.contentType = QStringLiteral("multipart/mixed");
    return client;
}

ApiClient newApiClient()
{
    ApiClient client(apiService());
    // With Json set, send delivers its failure body as a decoded object and not as text.
    client.responseType = http::ReplyType::Json;
    return client;
}

QCoro::Task<JsonReply> sendJson(ApiService &service, QString method, QString path, std::optional<QJsonObject> data,
                                bool sendOnce)
{
    ApiClient client = ApiClient::init(service);
    client.sendOnce = sendOnce;
    if (data) {
        // Compares the caller's own spelling, before send upper-cases it, so GET must be passed in
        // upper case for the data to become the query.
        if (method == QLatin1String("GET"))
            client.query = data->toVariantMap();
        else
            client.body = *data;
    }
    // The client is a local of this frame because send reads its members across awaits; it has to
    // live until send is done.
    const http::Response reply = co_await client.send(path, method);
    // A body such as [1,2] or plain text is no object and reads as an empty one.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.dataText().toUtf8());
    co_return JsonReply{doc.isObject() ? doc.object() : QJsonObject(), reply.statusCode.value_or(0)};
}

QCoro::Task<http::Response> ApiClient::send(QString path, QString method)
{
    // The coroutine works on this object and the service by pointer, so both must outlive the
    // returned task.
    ApiService &svc = *service;
    http::RequestOptions request;
    std::optional<http::Result> sent;
    try {
        request.connectTimeoutMs = 8000;
        request.url = QUrl(buildApiUrl(svc.context, path, false, skipVersion));
        request.method = method.toUpper();
        request.headers = co_await mergeHeaders(svc, headers);
        request.extra.insert(kCacheExtra, QVariant::fromValue(cacheOptions));
        request.extra.insert(kCipherExtra, false);
        request.extra.insert(QStringLiteral("mock"), QVariant());
        request.extra.insert(QStringLiteral("withCredentials"), withCredentials);
        request.replyType = responseType;
        request.contentType = contentType;
        request.followRedirects = false;
        request.sendOnce = sendOnce;
        request.cancel = pendingWaitToken();
        // The query is sent whatever the method is; the body is used only when there is no form.
        request.queryParameters = query;
        bool formUsed = false;
        if (form) {
            QString problem;
            const auto bytes = multipartBody(*form, &problem);
            if (bytes) {
                request.data = *bytes;
            } else {
                // Never an empty send in its place.
                qCWarning(lcApi) << problem;
                formUsed = true;
            }
        } else {
            request.data = body;
        }
        if (!formUsed)
            sent = co_await svc.context.mainClient().send(request);
    } catch (...) {
        logThrown(std::current_exception());
    }
    if (!sent) {
        http::Response made;
        made.request = request;
        made.request.url = QUrl();
        const QJsonObject failure = unknownFailureBody(svc);
        // Only Plain gets text. Any other type, an unset one included, gets a QJsonValue, which
        // readers such as those of sendTyped can take apart directly.
        if (responseType == http::ReplyType::Plain)
            made.data = compactJson(failure);
        else
            made.data = QVariant::fromValue(QJsonValue(failure));
        co_return made;
    }

    http::Result &result = *sent;
    // Unlike apiRequestOn, the data stays as the client decoded it.
    if (result.isReply())
        co_return std::move(result.reply());
    http::Error &error = result.error();
    if (error.response && !error.response->dataText().isEmpty())
        co_return std::move(*error.response);
    http::Response made;
    made.request = error.request;
    made.request.url = QUrl();
    const QJsonObject body = failureBody(error, errorStatusOf(svc));
    // The same choice of form as for a request that threw, so a caller reads both failures in one
    // way.
    if (responseType == http::ReplyType::Plain)
        made.data = compactJson(body);
    else
        made.data = QVariant::fromValue(QJsonValue(body));
    co_return made;
}

} // namespace zivra
