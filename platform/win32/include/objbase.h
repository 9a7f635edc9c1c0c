// COM initialisation of the Windows API (see windows.h).
#pragma once

#include <windows.h>
