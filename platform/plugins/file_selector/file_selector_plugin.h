// The file selection plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/file_selector".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define FILE_SELECTOR_PLUGIN_EXPORT __declspec(dllexport)
#else
#define FILE_SELECTOR_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" FILE_SELECTOR_PLUGIN_EXPORT void FileSelectorPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
