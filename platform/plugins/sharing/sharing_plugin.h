// The sharing plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/sharing". On a desktop, sharing a
// document is saving a copy where the customer chose:
//   "saveAs" {path, destination} -> the saved file's path
// Errors: "refused" (not one of the application's documents, or a
// destination that is no absolute file path), "unwritable" (with the
// system's text).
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
