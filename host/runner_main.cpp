/*
 * Runs the host from start to exit: console, COM, engine project, window, then the message loop. A
 * deep link on the command line is cut out by FindDeepLink and sent to the window as WM_COPYDATA,
 * so it takes the same path as one sent by another process.
 */
#include "runner.h"

#include "main_window.h"

#include "deployment_config.h"

#include <objbase.h>

#include <cwchar>
#include <iostream>
#include <memory>

namespace {

std::wstring SchemePrefix()
{
    const std::string scheme = deployment::kUrlScheme;
    // Widens the scheme character by character, which is right for ASCII, and URL schemes are
    // ASCII.
    return std::wstring(scheme.begin(), scheme.end()) + L"://";
}

} // namespace

std::optional<std::string> FindDeepLink(const wchar_t *command_line)
{
    if (!command_line)
        return std::nullopt;
    const std::wstring line = command_line;
    const std::wstring prefix = SchemePrefix();
    if (line.size() < prefix.size())
        return std::nullopt;
    const std::size_t start = line.find(prefix);
    if (start == std::wstring::npos)
        return std::nullopt;
    std::string link;
    link.reserve(line.size() - start);
    // One byte per UTF-16 unit: U+0041 stays 0x41, while U+0141 also becomes 0x41.
    for (std::size_t i = start; i < line.size(); ++i)
        link += static_cast<char>(static_cast<unsigned long>(line[i]) & 0xFFu);
    return link;
}

void ForwardDeepLink(HWND window, const std::string &link)
{
    std::string text = link; // the copy carries the terminating NUL
    COPYDATASTRUCT data{};
    data.dwData = kDeepLinkCopyDataKind;
    // Counts the NUL, so a 3-character link sends 4 bytes. SendMessageW returns only after the
    // window has handled the message, so the local buffer lives long enough.
    data.cbData = static_cast<DWORD>(text.size() + 1);
    data.lpData = text.data();
    ::SendMessageW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data));
}

int RunnerMain(HINSTANCE, HINSTANCE, wchar_t *command_line, int)
{
    std::wcout << L"Command line string: " << (command_line ? command_line : L"") << std::endl;

    // The parent's console is preferred; a new one is opened only when there is none to attach to
    // and a debugger is present.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        AttachDebugConsole();

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    auto project = std::make_unique<engine::Project>("data");
    project->setEntryArguments(CollectEntrypointArguments());

    auto window = std::make_unique<MainWindow>(*project);
    // The URL scheme's registration (on a first run it writes the registry
    // and the desktop's handler entry) waits for the window's first frame.
    window->SetFirstFrameTask([] { EnsureUrlSchemeRegistered(); });
    if (!window->OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(1280, 720))) {
        window.reset();
        return 1;
    }
    window->SetQuitWhenClosed(true);
    HWND main_window = window->WindowHandle();

    if (const auto link = FindDeepLink(command_line))
        ForwardDeepLink(main_window, *link);

    // GetMessageW gives -1 on failure: that ends the loop too, not only WM_QUIT.
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }

    ::CoUninitialize();
    // The window goes before the project it was built from.
    window.reset();
    project.reset();
    return 0;
}
