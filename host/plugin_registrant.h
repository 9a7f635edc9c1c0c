// Registers the platform plug-ins with the engine, in their fixed order.
#pragma once

namespace engine {
class Engine;
}

void RegisterAppPlugins(engine::Engine *engine);
