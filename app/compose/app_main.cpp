// The application's entry, as the engine calls it: the application against
// the bank's server as this build is configured.
#include "application.h"
#include "engine/app_entry.h"

#include "deployment_config.h"

#include <QQuickWindow>

#include <iostream>

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    auto *window = static_cast<QQuickWindow *>(launch->quickWindow);
    zivra::ServerSettings server;
    server.baseUrls = QString::fromUtf8(deployment::kApiBaseUrls).split(QLatin1Char(','), Qt::SkipEmptyParts);
    server.apiVersion = QString::fromUtf8(deployment::kApiVersion);
    server.certificate = QString::fromUtf8(deployment::kApiCertificateResource);
    server.connectivityProbeUrl = QString::fromUtf8(deployment::kConnectivityProbeUrl);
    if (!zivra::startApplication(*launch, std::move(server)))
        return false;
    if (qEnvironmentVariableIsSet("ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME")) {
        // Test runs: close the window as a user would, once it has drawn.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
            std::cout << "first frame drawn" << std::endl;
            window->close();
        }, Qt::QueuedConnection);
    }
    return true;
}
