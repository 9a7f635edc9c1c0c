// The sharing plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/sharing".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define SHARING_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SHARING_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SHARING_PLUGIN_EXPORT void SharingPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
