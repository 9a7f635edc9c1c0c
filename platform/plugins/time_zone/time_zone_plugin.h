// The time zone plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/time_zone".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define TIME_ZONE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define TIME_ZONE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TIME_ZONE_PLUGIN_EXPORT void TimeZonePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
