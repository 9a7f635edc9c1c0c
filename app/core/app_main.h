// The application's entry as the host's engine starts it.
#pragma once

#include "engine/app_entry.h"

namespace zivra {

// Fills the process records, then runs the start-up chain in the guarded
// zone; false only when the launch lacks the window or the engine.
bool appMain(const engine::AppLaunch &launch);

} // namespace zivra
