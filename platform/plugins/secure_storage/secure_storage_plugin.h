// Secure storage plug-in: an encrypted key-value store private to the user,
// reached by the application only over its method channel.
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define SECURE_STORAGE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SECURE_STORAGE_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SECURE_STORAGE_PLUGIN_EXPORT void
SecureStoragePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
