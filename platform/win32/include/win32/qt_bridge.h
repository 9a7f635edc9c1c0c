// What the layer adds to the Windows names on systems other than Windows: the
// process set-up that Windows does before the entry point, and the meeting
// points with the engine's Qt windows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class QGuiApplication;
class QScreen;
class QWindow;

namespace win32 {

// What the system does before a GUI entry point runs: the GUI application
// object, the command line (as GetCommandLineW returns it) and console
// streams that carry text outside ASCII. Lives as long as the entry.
class Process
{
public:
    Process(int &argc, char **argv);
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The command line without the program, as a GUI entry point receives it.
    LPWSTR commandLineTail();

private:
    std::unique_ptr<QGuiApplication> m_application;
    std::wstring m_tail;
};

// Sets the full command line that GetCommandLineW returns.
void setCommandLine(std::wstring commandLine);
// Quotes one argument the way CommandLineToArgvW splits it back.
std::wstring quoteArgument(const std::wstring &argument);

// The window handle of a Qt window (created on first use, gone with the window).
HWND windowForQWindow(QWindow *window);
QWindow *qWindowOf(HWND window);
// The screen behind a monitor handle, or null for an unknown handle.
QScreen *screenOf(HMONITOR monitor);
// Dots per inch of a monitor as Windows reports them: 96 times the screen's
// device pixel ratio (96 when unknown).
unsigned monitorDpi(HMONITOR monitor);

// Where the registry file lives (inside the user's configuration folder).
std::string registryFilePath();

} // namespace win32
