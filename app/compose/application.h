// The whole application as the entry starts it: the core with every
// feature's pages, controllers and app-wide objects.
#pragma once

#include "host_main.h"

namespace zivra {

// The features as the application adds them: their route rows, app-wide
// objects, lock screen and sidebar.
AppFeatures applicationFeatures();

// Starts the application in the engine's window against the given server.
bool startApplication(const engine::AppLaunch &launch, ServerSettings server);

} // namespace zivra
