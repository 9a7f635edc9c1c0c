// The application library the render tool's engine loads: the real
// application, pointed at the sandbox the tool started.
#include "application.h"

#include <iostream>

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    zivra::ServerSettings server;
    server.baseUrls = qEnvironmentVariable("ZIVRA_RENDER_BASE_URLS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    server.certificate = qEnvironmentVariable("ZIVRA_RENDER_CERTIFICATE");
    server.connectivityProbeUrl = qEnvironmentVariable("ZIVRA_RENDER_PROBE_URL");
    if (server.baseUrls.isEmpty()) {
        std::cerr << "ZIVRA_RENDER_BASE_URLS is not set" << std::endl;
        return false;
    }
    return zivra::startApplication(*launch, std::move(server));
}
