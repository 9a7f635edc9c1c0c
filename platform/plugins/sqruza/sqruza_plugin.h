// The SQRuza libraries plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/sqruza".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define SQRUZA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SQRUZA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SQRUZA_PLUGIN_EXPORT void SqruzaPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
