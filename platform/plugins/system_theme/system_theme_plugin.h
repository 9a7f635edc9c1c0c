// The system theme plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/system_theme".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define SYSTEM_THEME_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SYSTEM_THEME_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SYSTEM_THEME_PLUGIN_EXPORT void SystemThemePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
