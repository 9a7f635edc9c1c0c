// The in-app web view plug-in: a library beside the host, reached by the application
// only over its channel "plugins.zivra/web_view".
#pragma once

namespace engine {
class PluginRegistrar;
}

#if defined(_WIN32)
#define WEB_VIEW_PLUGIN_EXPORT __declspec(dllexport)
#else
#define WEB_VIEW_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" WEB_VIEW_PLUGIN_EXPORT void WebViewPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
