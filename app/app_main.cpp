// The application's entry, as the engine calls it: the application against
// the bank's server as this build is configured.
#include "application.h"
#include "engine/app_entry.h"
#include "engine/channels.h"

#include "deployment_config.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

#include <iostream>

Q_LOGGING_CATEGORY(lcAppEntry, "zivra.app")

namespace {

// Holds the subscription for as long as the root item lives.
class LinkListener : public QObject
{
public:
    LinkListener(engine::BinaryMessenger *messenger, QObject *parent)
        : QObject(parent), m_events(messenger, std::string(deployment::kAppId) + "/events")
    {
        // Test runs ask for each link on standard output to compare it.
        const bool echo = qEnvironmentVariableIsSet("ZIVRA_APP_ECHO_LINKS");
        m_events.listen({[echo](const engine::Value &event) {
                             const auto *link = event.get<std::string>();
                             if (!link)
                                 return;
                             qCDebug(lcAppEntry) << "deep link received," << link->size() << "bytes";
                             if (echo)
                                 std::cout << "deep link: " << *link << std::endl;
                         },
                         {},
                         {}});
    }

private:
    engine::EventSubscription m_events;
};

} // namespace

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    auto *window = static_cast<QQuickWindow *>(launch->quickWindow);
    zivra::ServerSettings server;
    server.baseUrls = QString::fromUtf8(deployment::kApiBaseUrls).split(QLatin1Char(','), Qt::SkipEmptyParts);
    server.apiVersion = QString::fromUtf8(deployment::kApiVersion);
    server.certificate = QString::fromUtf8(deployment::kApiCertificate);
    server.connectivityProbeUrl = QString::fromUtf8(deployment::kConnectivityProbeUrl);
    if (!zivra::startApplication(*launch, std::move(server)))
        return false;
    // Test runs ask for each link on standard output; their listener then
    // takes the event channel over.
    if (qEnvironmentVariableIsSet("ZIVRA_APP_ECHO_LINKS"))
        new LinkListener(launch->messenger, window);

    if (qEnvironmentVariableIsSet("ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME")) {
        // Test runs: close the window as a user would, once it has drawn.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
            std::cout << "first frame drawn" << std::endl;
            window->close();
        }, Qt::QueuedConnection);
    }
    return true;
}
