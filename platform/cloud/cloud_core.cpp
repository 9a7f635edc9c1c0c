/*
 * Keeps the process's applications in one map that owns them, so the pointers handed out hold
 * until resetAll.
 */
#include "cloud_core.h"

namespace cloud {
namespace {

std::map<std::string, std::unique_ptr<App>> &apps()
{
    static std::map<std::string, std::unique_ptr<App>> byName;
    return byName;
}

} // namespace

App *App::create(const AppOptions &options, const std::string &name)
{
    // Indexing adds an empty slot for a new name; a filled one is returned as it is.
    auto &slot = apps()[name];
    if (!slot)
        slot.reset(new App(name, options));
    return slot.get();
}

App *App::get(const std::string &name)
{
    const auto found = apps().find(name);
    return found == apps().end() ? nullptr : found->second.get();
}

std::vector<App *> App::all()
{
    std::vector<App *> list;
    for (auto &[name, app] : apps())
        list.push_back(app.get());
    return list;
}

void App::resetAll()
{
    // Destroys the applications, so pointers from create, get or all must not be used afterwards.
    apps().clear();
}

} // namespace cloud
