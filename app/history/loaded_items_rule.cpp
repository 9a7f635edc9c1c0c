/*
 * Turns a controller's offline rule and the facts of one load into an outcome: keep the screen,
 * show the result or show the empty state. The cases share three small builders, and the variants
 * differ mainly in which missing result they ignore while offline.
 */
#include "loaded_items_rule.h"

namespace zivra {

namespace {

LoadedItemsOutcome unchanged() { return {}; }

LoadedItemsOutcome shown(bool selectsFirst = false)
{
    return {true, true, selectsFirst, PageState::Success};
}

// The previous value stays stored as the state's value.
LoadedItemsOutcome emptyState() { return {true, false, false, PageState::Empty}; }

} // namespace

LoadedItemsOutcome decideLoadedItems(LoadedItemsRule rule, bool online, bool present, bool empty)
{
    const bool hasElements = present && !empty;
    switch (rule) {
    case LoadedItemsRule::Plain:
    case LoadedItemsRule::SelectFirst:
        if (!online && !hasElements)
            return unchanged();
        if (hasElements)
            return shown(rule == LoadedItemsRule::SelectFirst);
        return emptyState();
    case LoadedItemsRule::OnlineOnly:
        if (!online)
            return unchanged();
        // Online, this rule decides just as SingleObject does, so a present but empty result is
        // still shown as success.
        [[fallthrough]];
    case LoadedItemsRule::SingleObject:
        if (!present)
            return online ? emptyState() : unchanged();
        return shown();
    case LoadedItemsRule::NeverEmpty:
        if (hasElements || online)
            return shown(); // online, an absent list is shown as an empty one
        return unchanged();
    case LoadedItemsRule::KeepLast:
        return {true, present, false, PageState::Success};
    case LoadedItemsRule::AbsentOnlyGuard:
        if (!present)
            return online ? emptyState() : unchanged();
        // Unlike under Plain, the connection plays no part once a result is present.
        return empty ? emptyState() : shown();
    }
    return unchanged();
}

} // namespace zivra
