// The host's entry and the steps it runs before and around the message loop.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

int RunnerMain(HINSTANCE instance, HINSTANCE previous_instance, wchar_t *command_line, int show_command);

// Registers the URL scheme unless "FirstRun" says it was already attempted.
void EnsureUrlSchemeRegistered();
void RegisterUrlScheme(const std::wstring &scheme, const std::wstring &executable_path);

void AttachDebugConsole();
std::vector<std::string> CollectEntrypointArguments();
std::string WideToUtf8(const wchar_t *text);

// The deep link on a command line: everything from the first "<scheme>://"
// to the end, each UTF-16 unit cut to its low byte; none when absent.
std::optional<std::string> FindDeepLink(const wchar_t *command_line);
// Sends a deep link to the window as WM_COPYDATA (kind 1, NUL counted).
void ForwardDeepLink(HWND window, const std::string &link);
