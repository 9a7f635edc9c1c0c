/*
 * Turns the plug-in's status texts into the controller's network flag and a refresh event. The
 * reply to the first check and the later status events both go through onStatus, which compares
 * the new state with the flag before changing it.
 */
#include "connectivity_listener.h"

#include "app_controller.h"
#include "ports.h"

#include "engine/channels.h"

namespace zivra {

namespace {
const char *const kConnectivityChannel = "plugins.zivra/connectivity";
const char *const kConnectivityEvents = "plugins.zivra/connectivity/status";
} // namespace

ConnectivityListener::ConnectivityListener(AppController &controller, RefreshEvents &events, QObject *parent)
    : QObject(parent)
    , m_controller(&controller)
    , m_events(events)
{
}

// Defined here because the unique_ptr members need the complete channel types, which the header
// only declares forward.
ConnectivityListener::~ConnectivityListener() = default;

void ConnectivityListener::attach(engine::BinaryMessenger *messenger)
{
    if (!messenger)
        return;
    // The callbacks can run after this object is gone, so they hold a guarded pointer and test it
    // first.
    QPointer<ConnectivityListener> self(this);
    m_channel = std::make_unique<engine::MethodChannel>(messenger, kConnectivityChannel);
    m_channel->invokeMethod("check", engine::Value(), [self](const engine::MethodReply &reply) {
        if (!self || reply.kind != engine::MethodReply::Kind::Success)
            return;
        if (const auto *text = reply.result.get<std::string>())
            self->onStatus(QString::fromStdString(*text));
    });
    m_statusEvents = std::make_unique<engine::EventSubscription>(messenger, kConnectivityEvents);
    m_statusEvents->listen({[self](const engine::Value &event) {
                          if (!self)
                              return;
                          if (const auto *text = event.get<std::string>())
                              self->onStatus(QString::fromStdString(*text));
                      },
                      {},
                      {}});
}

void ConnectivityListener::onStatus(const QString &status)
{
    if (!m_controller || status == QLatin1String("unknown"))
        return;
    const bool online = status != QLatin1String("disconnected");
    // Must be read before the flag is overwritten. "disconnected" then "online" broadcasts;
    // "online" then "site" does not.
    const bool cameBack = online && !m_controller->networkStatus();
    // Set before the broadcast, so that subscribers that reload already find the network marked as
    // available.
    m_controller->setNetworkStatus(online);
    if (cameBack)
        m_events.broadcast(RefreshEvent(RefreshCode::NetworkBack));
}

} // namespace zivra
