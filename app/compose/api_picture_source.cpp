/*
 * Supplies pictures with the server address, headers and connection that the API service's context
 * holds at the moment of each call, so a changed server or client takes effect on the next one.
 */
#include "api_picture_source.h"

#include "api_service.h"
#include "app_environment.h"

namespace zivra {

QString ApiPictureSource::baseUrl() const
{
    const ApiServiceContext &context = apiService().context;
    return context.serverConfig ? selectBaseUrl(context) : QString();
}

http::Headers ApiPictureSource::headers() const
{
    http::Headers headers;
    headers.set(QStringLiteral("X-Target-Entity"), AppEnvironment::instance().targetEntity);
    return headers;
}

QCoro::Task<http::Result> ApiPictureSource::fetch(http::RequestOptions options)
{
    const auto client = apiService().context.requestClient;
    // Without a client the caller gets a ConnectionError result carrying its request, as for a
    // failed connection.
    if (!client) {
        http::Error error;
        error.kind = http::ErrorKind::ConnectionError;
        error.request = options;
        co_return http::Result(error);
    }
    co_return co_await client->transport()->perform(std::move(options));
}

ApiPictureSource &ApiPictureSource::instance()
{
    static ApiPictureSource source;
    return source;
}

} // namespace zivra
