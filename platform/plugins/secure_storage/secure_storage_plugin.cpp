#include "secure_storage_plugin.h"

#include "engine/embedding.h"
#include "engine/messenger.h"

#include <string>

namespace {
const char *const kChannel = "plugins.zivra/secure_storage";
}

void SecureStoragePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    // Until the store is in place every call is answered as not handled.
    registrar->messenger()->setMessageHandler(kChannel, [](const engine::Bytes &, engine::BinaryReply reply) {
        reply({});
    });
}
