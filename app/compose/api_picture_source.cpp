#include "picture_hooks.h"

#include "api_service.h"
#include "app_environment.h"

namespace zivra::flow {

forms::RemoteImageHooks apiPictureHooks()
{
    forms::RemoteImageHooks hooks;
    hooks.imageBaseUrl = [] {
        const ApiServiceContext &context = apiService().context;
        return context.serverConfig ? selectBaseUrl(context) : QString();
    };
    hooks.imageHeaders = [] {
        http::Headers headers;
        headers.set(QStringLiteral("X-Target-Entity"), AppEnvironment::instance().targetEntity);
        return headers;
    };
    hooks.fetch = [](http::RequestOptions options) -> QCoro::Task<http::Result> {
        const auto client = apiService().context.requestClient;
        if (!client) {
            http::Error error;
            error.kind = http::ErrorKind::ConnectionError;
            error.request = options;
            co_return http::Result(error);
        }
        co_return co_await client->transport()->perform(std::move(options));
    };
    return hooks;
}

} // namespace zivra::flow
