// The process entry: Windows' wide GUI entry point, or on other systems a
// main() that prepares what Windows would and hands over the command line.
#include "runner.h"

#if defined(_WIN32)

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE previous_instance, wchar_t *command_line, int show_command)
{
    return RunnerMain(instance, previous_instance, command_line, show_command);
}

#else

#include "win32/qt_bridge.h"

int main(int argc, char **argv)
{
    win32::Process process(argc, argv);
    return RunnerMain(::GetModuleHandleW(nullptr), nullptr, process.commandLineTail(), SW_SHOWDEFAULT);
}

#endif
