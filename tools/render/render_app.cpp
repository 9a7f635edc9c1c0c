// The application library the render tool's engine loads: the real
// application, pointed at the sandbox the tool started.
#include "application.h"
#include "app_virtual_card_terms.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include <iostream>

namespace {

QPointer<QObject> &appScope()
{
    static QPointer<QObject> scope;
    return scope;
}

} // namespace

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
    // Where the application's root object will live (as the entry places it).
    appScope() = launch->appScope ? static_cast<QObject *>(launch->appScope)
                                  : static_cast<QObject *>(static_cast<QQuickWindow *>(launch->quickWindow));
    return zivra::startApplication(*launch, std::move(server));
}

// For looking at the virtual-card terms dialog, which only a card issuance
// asks: the application's own dialog over its assets. --vc-terms calls it.
extern "C" __attribute__((visibility("default"))) bool zivra_render_vc_terms()
{
    QCoro::connect(zivra::AppVirtualCardTerms::instance().showVirtualCardTerms(), qApp, [](bool) {});
    return true;
}
