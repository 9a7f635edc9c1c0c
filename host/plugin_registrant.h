// Registers the platform plug-ins with the engine, in their fixed order.
#pragma once

#include <string>

namespace engine {
class Engine;
}

// The plug-ins' libraries lie beside the executable; each is opened on the
// first message to one of its channels (see plugin_library.h).
void RegisterAppPlugins(engine::Engine *engine);
// The same with the libraries in `pluginFolder`.
void RegisterAppPlugins(engine::Engine *engine, const std::wstring &pluginFolder);
