// The geolocation plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/geolocation".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define GEOLOCATION_PLUGIN_EXPORT __declspec(dllexport)
#else
#define GEOLOCATION_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" GEOLOCATION_PLUGIN_EXPORT void GeolocationPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
