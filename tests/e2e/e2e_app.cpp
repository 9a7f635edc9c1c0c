// The application library of the end-to-end tests: the real application,
// pointed at the sandbox the test started (its addresses and certificate
// come from the test's environment instead of the build settings).
#include "application.h"

#include <QQuickWindow>

#include <iostream>

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    zivra::ServerSettings server;
    server.baseUrls = qEnvironmentVariable("ZIVRA_E2E_BASE_URLS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    server.certificate = qEnvironmentVariable("ZIVRA_E2E_CERTIFICATE");
    server.connectivityProbeUrl = qEnvironmentVariable("ZIVRA_E2E_PROBE_URL");
    if (server.baseUrls.isEmpty()) {
        std::cerr << "ZIVRA_E2E_BASE_URLS is not set" << std::endl;
        return false;
    }
    return zivra::startApplication(*launch, std::move(server));
}
