// Command-line splitting of the Windows shell API (see windows.h).
#pragma once

#include <windows.h>

LPWSTR *CommandLineToArgvW(LPCWSTR commandLine, int *count);
