// Window attributes of the desktop window manager (see windows.h). Nothing
// draws a Windows frame here, so attributes are accepted and have no effect.
#pragma once

#include <windows.h>

HRESULT DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size);
