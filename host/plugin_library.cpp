#include "plugin_library.h"

#include <windows.h>

#include "engine/embedding.h"

#include <iostream>
#include <map>
#include <memory>
#include <utility>

namespace {

using RegisterFunction = void (*)(engine::PluginRegistrar *);

#if defined(_WIN32)
constexpr wchar_t kSeparator = L'\\';
#else
constexpr wchar_t kSeparator = L'/';
#endif

// The messenger a lazily opened plug-in registers through: everything goes
// to the engine's messenger, and the handlers it installs while registering
// are kept so that the message that opened it can be handed on.
class RecordingMessenger : public engine::BinaryMessenger
{
public:
    explicit RecordingMessenger(engine::BinaryMessenger *target) : m_target(target) {}

    void send(const std::string &channel, const engine::Bytes &message, engine::BinaryReply reply) override
    {
        m_target->send(channel, message, std::move(reply));
    }

    void setMessageHandler(const std::string &channel, engine::BinaryMessageHandler handler) override
    {
        if (m_recording)
            m_recorded[channel] = handler;
        m_target->setMessageHandler(channel, std::move(handler));
    }

    void startRecording() { m_recording = true; }

    std::map<std::string, engine::BinaryMessageHandler> stopRecording()
    {
        m_recording = false;
        return std::exchange(m_recorded, {});
    }

private:
    engine::BinaryMessenger *m_target;
    bool m_recording = false;
    std::map<std::string, engine::BinaryMessageHandler> m_recorded;
};

class LibraryRegistrar : public engine::PluginRegistrar
{
public:
    explicit LibraryRegistrar(engine::PluginRegistrar *host) : m_host(host), m_messenger(host->messenger()) {}
    // The plug-in's objects go first, while its messenger still exists.
    ~LibraryRegistrar() override { releasePlugins(); }

    engine::BinaryMessenger *messenger() override { return &m_messenger; }
    void *nativeViewWindow() override { return m_host->nativeViewWindow(); }
    RecordingMessenger &recorder() { return m_messenger; }

private:
    engine::PluginRegistrar *m_host;
    RecordingMessenger m_messenger;
};

struct LibraryState
{
    engine::PluginRegistrar *host = nullptr;
    std::wstring path;
    PluginLibrary library;
    bool opened = false;
    std::unique_ptr<LibraryRegistrar> registrar;
};

// Kept by the host's registrar, so the plug-in's objects go with the engine's
// other plug-ins, while the messenger still exists.
class DeferredLibrary : public engine::Plugin
{
public:
    explicit DeferredLibrary(std::shared_ptr<LibraryState> state) : m_state(std::move(state)) {}
    ~DeferredLibrary() override
    {
        if (!m_state->opened) {
            for (const std::string &channel : m_state->library.channels)
                m_state->host->messenger()->setMessageHandler(channel, {});
        }
        m_state->registrar.reset();
    }

private:
    std::shared_ptr<LibraryState> m_state;
};

// Opens the library and lets it register; gives the handlers it installed.
// The library is never closed: its handlers stay with the messenger until
// the engine's end, and its code with them.
std::map<std::string, engine::BinaryMessageHandler> openLibrary(LibraryState &state)
{
    state.opened = true;
    HMODULE module = ::LoadLibraryW(state.path.c_str());
    if (!module) {
        std::wcerr << L"Plug-in library not loadable: " << state.path << std::endl;
        return {};
    }
    auto registration = reinterpret_cast<RegisterFunction>(
        reinterpret_cast<void *>(::GetProcAddress(module, state.library.entry.c_str())));
    if (!registration) {
        std::wcerr << L"Plug-in library without its registration: " << state.path << std::endl;
        return {};
    }
    state.registrar = std::make_unique<LibraryRegistrar>(state.host);
    state.registrar->recorder().startRecording();
    registration(state.registrar.get());
    return state.registrar->recorder().stopRecording();
}

} // namespace

std::wstring ExecutableFolder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    const std::size_t end = path.find_last_of(L"\\/");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end);
}

void RegisterPluginLibrary(engine::PluginRegistrar *registrar, const std::wstring &folder, PluginLibrary library)
{
    if (!registrar || !registrar->messenger())
        return;
    auto state = std::make_shared<LibraryState>();
    state->host = registrar;
    state->path = folder.empty() ? library.file : folder + kSeparator + library.file;
    state->library = std::move(library);
    std::weak_ptr<LibraryState> weak = state;
    for (const std::string &channel : state->library.channels) {
        registrar->messenger()->setMessageHandler(
            channel, [weak, channel](const engine::Bytes &message, engine::BinaryReply reply) {
                auto state = weak.lock();
                if (!state || state->opened) {
                    // Opened already and the plug-in left this channel to us: nobody answers.
                    reply({});
                    return;
                }
                auto installed = openLibrary(*state);
                auto found = installed.find(channel);
                if (found == installed.end() || !found->second) {
                    reply({});
                    return;
                }
                engine::BinaryMessageHandler handler = std::move(found->second);
                installed.clear();
                handler(message, std::move(reply));
            });
    }
    registrar->addPlugin(std::make_unique<DeferredLibrary>(std::move(state)));
}
