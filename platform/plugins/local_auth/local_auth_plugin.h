// The local (biometric) authentication plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/local_auth".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define LOCAL_AUTH_PLUGIN_EXPORT __declspec(dllexport)
#else
#define LOCAL_AUTH_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" LOCAL_AUTH_PLUGIN_EXPORT void LocalAuthPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
