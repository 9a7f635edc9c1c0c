/*
 * Answers single reachability queries and streams later changes, both read from Qt's shared
 * network information object and turned into text by the same helper. Registration installs a
 * handler for each channel. The event channel is stored in a plug-in object given to the
 * registrar, and the stream handler keeps the sink between listening and cancelling.
 */
#include "connectivity_plugin.h"

#include "connectivity_status.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include <QNetworkInformation>
#include <QObject>

namespace {

const char kChannel[] = "plugins.zivra/connectivity";
const char kStatusChannel[] = "plugins.zivra/connectivity/status";

// The platform's default backend, loaded on first use rather than while the
// window is still to show; without one the status is "unknown".
QNetworkInformation *networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}

std::string currentReachability()
{
    auto *information = networkInformation();
    // Without a backend 0 is passed, which maps to "unknown"; a value of 4 gives "online".
    return plugins::reachabilityName(information ? static_cast<int>(information->reachability()) : 0);
}

// Lives as long as the engine's messenger keeps the channel handlers.
class StatusStream : public engine::StreamHandler
{
public:
    std::optional<engine::MethodReply> onListen(const engine::Value &, std::unique_ptr<engine::EventSink> sink) override
    {
        m_sink = std::move(sink);
        m_sink->success(engine::Value(currentReachability()));
        // This object is the connection's context, so destroying it disconnects the lambda below.
        // Listening again replaces it, which drops the earlier connection instead of sending each
        // change twice.
        m_watch = std::make_unique<QObject>();
        if (auto *information = networkInformation()) {
            QObject::connect(information, &QNetworkInformation::reachabilityChanged, m_watch.get(), [this] {
                if (m_sink)
                    m_sink->success(engine::Value(currentReachability()));
            });
        }
        return std::nullopt;
    }

    std::optional<engine::MethodReply> onCancel(const engine::Value &) override
    {
        // Disconnects first, so no change arrives while the sink is being released.
        m_watch.reset();
        m_sink.reset();
        return std::nullopt;
    }

private:
    std::unique_ptr<engine::EventSink> m_sink;
    // Declared after the sink and so destroyed before it, in the same order as on cancelling.
    std::unique_ptr<QObject> m_watch;
};

// The event channel must live as long as its listeners may call it.
struct ConnectivityPlugin : engine::Plugin
{
    explicit ConnectivityPlugin(engine::BinaryMessenger *messenger) : status(messenger, kStatusChannel) {}
    engine::EventChannel status;
};

} // namespace

void ConnectivityPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    engine::MethodChannel channel(registrar->messenger(), kChannel);
    channel.setMethodCallHandler([](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        if (call.method == "check")
            result->success(engine::Value(currentReachability()));
        else
            result->notImplemented();
    });

    auto plugin = std::make_unique<ConnectivityPlugin>(registrar->messenger());
    plugin->status.setStreamHandler(std::make_unique<StatusStream>());
    registrar->addPlugin(std::move(plugin));
}
