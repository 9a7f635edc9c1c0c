// The application's entry as the host's engine starts it.
#pragma once

#include "root_app.h"

#include "engine/app_entry.h"

#include <QStringList>

namespace zivra {

// The bank's server as this build reaches it.
struct ServerSettings
{
    QStringList baseUrls;
    QString apiVersion;
    // The pinned certificate (PEM); a relative path is inside the assets folder.
    QString certificate;
    // Probed for connectivity when no base URL is under ".ye".
    QString connectivityProbeUrl;
};

// What the application library adds to the core: its feature pages and
// controllers, their app-wide objects and the lock screen.
struct AppFeatures
{
    std::function<void(RootApp &, PageCatalog &)> addPages;
    // Every route of the table has its feature's row (see RootApp::Options).
    bool everyRoute = false;
    std::function<void(RootApp &)> registerGlobalControllers;
    // Runs once in the session initialiser, after the API client is set up
    // and the stored session checked; it must not wait for anything.
    std::function<void()> sessionStart;
    QUrl lockScreen;
    // The navigation sidebar beside the pages in wide windows.
    QUrl sidebar;
};

// Fills the process records, then runs the start-up chain in the guarded
// zone; false only when the launch lacks the window or the engine.
bool appMain(const engine::AppLaunch &launch, ServerSettings server, AppFeatures features);

} // namespace zivra
