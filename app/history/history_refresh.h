#pragma once

// How a history list joins and leaves the app-wide event bus. The bus lives
// in the application core; the core hands a list these two steps, so the
// list can be built and tested without it.

#include <functional>

namespace zivra {

struct HistoryBusLink {
    std::function<void()> subscribe;   // appends the list to the bus's listeners
    std::function<void()> unsubscribe; // removes that one entry again
};

} // namespace zivra
