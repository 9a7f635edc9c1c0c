// The contract between the engine and the application library (data/app.so).
#pragma once

#include "engine/messenger.h"

#include <string>
#include <vector>

namespace engine {

// What the engine hands to the application's entry. The pointers stay valid
// until the engine shuts down.
struct AppLaunch
{
    BinaryMessenger *messenger = nullptr; // the application's end
    void *quickWindow = nullptr;           // QQuickWindow* the application draws in
    void *qmlEngine = nullptr;             // QQmlEngine* for the window
    // QObject* the application parents its own objects on: the engine
    // deletes it first at shut-down, while the window and the QML engine
    // those objects use still exist.
    void *appScope = nullptr;
    std::string dataFolder;                // absolute path of "data"
    std::string assetsFolder;              // absolute path of the assets inside it
    std::vector<std::string> arguments;    // entry arguments (the application ignores them)
};

} // namespace engine

// The entry the engine looks up in app.so; runs on the UI thread and returns
// false when the application could not start.
#define ZIVRA_APP_ENTRY_SYMBOL "zivra_app_main"
extern "C" typedef bool (*ZivraAppEntry)(const engine::AppLaunch *launch);
