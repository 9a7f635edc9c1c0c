// The permissions plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/permissions".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define PERMISSIONS_PLUGIN_EXPORT __declspec(dllexport)
#else
#define PERMISSIONS_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PERMISSIONS_PLUGIN_EXPORT void PermissionsPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
