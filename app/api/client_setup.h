// Builds the main request client of the default service, and the pinned
// side clients of the stages.
#pragma once

#include "api_service.h"
#include "simple_stages.h"

namespace zivra {

class SecureStorage;

// Everything the set-up is given. The storage, folders and certificate are
// the application's own; tests give their own.
struct ApiSetup
{
    std::function<void(bool)> reportNetworkStatus;
    SessionConfig sessionConfig;
    ApiClientConfig clientConfig;
    ServerConfig serverConfig;
    std::shared_ptr<SecureStorage> storage;
    std::shared_ptr<QSettings> preferences; // the application's store when none is given
    QString documentsPath;                  // looked up when empty
    QString cachePath;                      // looked up when empty
};

// Fills the default service's context, builds the main client with its
// stages and reports the network as available.
QCoro::Task<> setUpApiClient(ApiSetup setup);

// A client trusting only the pinned certificate (nobody when it cannot be
// read), with a log stage when asked.
http::ClientPtr createPinnedClient(const ApiServiceContext &context, bool withLog = false, LogSettings settings = {});

} // namespace zivra
