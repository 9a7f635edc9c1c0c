#pragma once

// How a list or page controller publishes a freshly loaded result, by the
// variant of the offline rule that the controller follows. Paged lists get
// the plain rule from their base; other controllers ask here.

#include "page_state.h"

namespace zivra {

enum class LoadedItemsRule {
    Plain,           // offline and empty: nothing changes; empty online: the empty state
    SelectFirst,     // as plain, and a non-empty list selects its first element
    SingleObject,    // one object: absent offline changes nothing, absent is empty, present is success
    OnlineOnly,      // offline nothing changes at all; otherwise as a single object
    NeverEmpty,      // any list while online (an empty one too) is shown as success
    KeepLast,        // a present result replaces the stored one; always success
    AbsentOnlyGuard, // offline only an absent result is ignored; an empty list is empty even offline
};

struct LoadedItemsOutcome {
    bool changes = false;      // false: keep everything on screen as it is
    bool stores = false;       // the result replaces the stored value
    bool selectsFirst = false; // the first element becomes the selected item
    PageState::Value state = PageState::Loading;
};

// present: the load gave a result at all; empty: the result holds no element.
LoadedItemsOutcome decideLoadedItems(LoadedItemsRule rule, bool online, bool present, bool empty);

} // namespace zivra
