// The cloud authentication plug-in, linked into the host.
//
// Channel "plugins.zivra/cloud_auth": "currentUser" replies null (no user).
// Event channel "plugins.zivra/cloud_auth/state": the sign-in state, sent
// once after listening: null, nobody is signed in.
#pragma once

namespace engine {
class PluginRegistrar;
}

extern "C" void CloudAuthPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
