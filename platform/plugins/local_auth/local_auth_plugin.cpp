#include "local_auth_plugin.h"

#include "engine/channels.h"
#include "engine/embedding.h"

void LocalAuthPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    // Its methods come with the features that use them; until then every
    // call is answered as not implemented, so callers see a clear answer.
    engine::MethodChannel channel(registrar->messenger(), "plugins.zivra/local_auth");
    channel.setMethodCallHandler([](const engine::MethodCall &, std::unique_ptr<engine::MethodResult> result) {
        result->notImplemented();
    });
}
