/*
 * Answers the application's questions about the signed-in user, by a method call and by an event
 * stream. Both take the user from a temporary Auth over the default application and turn it into a
 * channel value with userValue, so the two replies agree.
 */
#include "cloud_auth_plugin.h"

#include "cloud_auth.h"
#include "cloud_core.h"

#include "engine/channels.h"
#include "engine/embedding.h"

namespace {

engine::Value userValue(const std::optional<cloud::User> &user)
{
    if (!user)
        return {};
    return engine::ValueMap{{"uid", user->uid}};
}

cloud::Auth defaultAuth()
{
    // App::get gives null until the default application is created; currentUser does not use the
    // pointer.
    return cloud::Auth(cloud::App::get());
}

class StateStream : public engine::StreamHandler
{
public:
    std::optional<engine::MethodReply> onListen(const engine::Value &, std::unique_ptr<engine::EventSink> sink) override
    {
        // Sent before the move, which leaves `sink` empty. The member then holds the sink until
        // onCancel.
        sink->success(userValue(defaultAuth().currentUser()));
        m_sink = std::move(sink);
        return std::nullopt;
    }
    std::optional<engine::MethodReply> onCancel(const engine::Value &) override
    {
        m_sink.reset();
        return std::nullopt;
    }

private:
    std::unique_ptr<engine::EventSink> m_sink;
};

struct CloudAuthPlugin : engine::Plugin
{
    explicit CloudAuthPlugin(engine::BinaryMessenger *messenger) : state(messenger, "plugins.zivra/cloud_auth/state") {}
    engine::EventChannel state;
};

} // namespace

void CloudAuthPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    engine::MethodChannel channel(registrar->messenger(), "plugins.zivra/cloud_auth");
    channel.setMethodCallHandler([](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        if (call.method == "currentUser")
            result->success(userValue(defaultAuth().currentUser()));
        else
            result->notImplemented();
    });
    // The event channel is a member of the plug-in, so handing that to the registrar lets it
    // outlive this function.
    auto plugin = std::make_unique<CloudAuthPlugin>(registrar->messenger());
    plugin->state.setStreamHandler(std::make_unique<StateStream>());
    registrar->addPlugin(std::move(plugin));
}
