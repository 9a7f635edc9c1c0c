// The connectivity status plug-in: a library beside the host.
//
// Channel "plugins.zivra/connectivity", method "check": replies the current
// reachability as one of "online", "site", "local", "disconnected" or
// "unknown" (no way to tell on this system).
// Event channel "plugins.zivra/connectivity/status": the same texts, the
// current one right after listening and then each change.
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define CONNECTIVITY_PLUGIN_EXPORT __declspec(dllexport)
#else
#define CONNECTIVITY_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" CONNECTIVITY_PLUGIN_EXPORT void ConnectivityPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
