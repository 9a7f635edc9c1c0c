// The printing plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/printing".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define PRINTING_PLUGIN_EXPORT __declspec(dllexport)
#else
#define PRINTING_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PRINTING_PLUGIN_EXPORT void PrintingPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
