#include "permissions_plugin.h"

#include "engine/channels.h"
#include "engine/embedding.h"

void PermissionsPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    // Its methods come with the features that use them; until then every
    // call is answered as not implemented, so callers see a clear answer.
    engine::MethodChannel channel(registrar->messenger(), "plugins.zivra/permissions");
    channel.setMethodCallHandler([](const engine::MethodCall &, std::unique_ptr<engine::MethodResult> result) {
        result->notImplemented();
    });
}
