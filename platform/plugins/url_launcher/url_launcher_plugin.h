// The URL launching plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/url_launcher".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define URL_LAUNCHER_PLUGIN_EXPORT __declspec(dllexport)
#else
#define URL_LAUNCHER_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" URL_LAUNCHER_PLUGIN_EXPORT void UrlLauncherPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
