// The desktop embedding of the UI engine, as the host sees it. Plain C++:
// native handles are opaque (an HWND on Windows, our own window handle
// elsewhere).
#pragma once

#include "engine/messenger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the engine runs: the "data" folder beside the executable (holding
// app.so and the assets) and the application's entry arguments.
class Project
{
public:
    explicit Project(std::string dataFolder);
    const std::string &dataFolder() const { return m_dataFolder; }
    const std::vector<std::string> &entryArguments() const { return m_entryArguments; }
    void setEntryArguments(std::vector<std::string> arguments) { m_entryArguments = std::move(arguments); }

private:
    std::string m_dataFolder;
    std::vector<std::string> m_entryArguments;
};

// A plug-in object whose lifetime the engine manages (see addPlugin).
class Plugin
{
public:
    virtual ~Plugin() = default;
};

// A plug-in's handle on the engine: its messenger and the view's window.
class PluginRegistrar
{
public:
    virtual ~PluginRegistrar() = default;
    virtual BinaryMessenger *messenger() = 0;
    virtual void *nativeViewWindow() = 0;
    // Keeps a plug-in's objects (its channels) until the engine shuts down;
    // they are destroyed while the messenger still exists.
    void addPlugin(std::unique_ptr<Plugin> plugin) { m_plugins.push_back(std::move(plugin)); }

protected:
    void releasePlugins() { m_plugins.clear(); }

private:
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

class Engine
{
public:
    virtual ~Engine() = default;
    virtual BinaryMessenger *messenger() = 0;
    // One registrar per plug-in name, owned by the engine.
    virtual PluginRegistrar *registrarForPlugin(const std::string &name) = 0;
    // Called once, after the next frame has been drawn.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    virtual void reloadSystemFonts() = 0;
};

class View
{
public:
    virtual ~View() = default;
    virtual void *nativeWindow() = 0;
    virtual void forceRedraw() = 0;
};

// Creating a view controller starts the engine (it loads app.so from the
// project's data folder and runs its entry); destroying it shuts it down.
class ViewController
{
public:
    ViewController(int width, int height, const Project &project);
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    // Null when the engine or its view could not start.
    Engine *engine();
    View *view();

    // A top-level window message, offered first to the engine; a value means
    // it was handled and is the message's result.
    std::optional<std::intptr_t> handleTopLevelWindowProc(void *window, unsigned message,
                                                          std::uintptr_t wparam, std::intptr_t lparam);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The DPI of a monitor (96 when unknown).
unsigned monitorDpi(void *monitor);
// Makes the engine's own output streams follow freshly reopened standard streams.
void resyncOutputStreams();

} // namespace engine
