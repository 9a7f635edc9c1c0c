// The subset of the Windows API that the host uses, for systems other than
// Windows. Names, types and values follow the real API so that the host's
// sources compile unchanged against either; behaviour is built on Qt windows,
// a registry file in the user's configuration folder and the Qt event loop.
#pragma once

#if defined(_WIN32)
#error "On Windows the host compiles against the system's own headers"
#endif

#include <cstddef>
#include <cstdint>

// --- basic types --------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef BYTE *LPBYTE;
typedef unsigned short WORD;
// Fixed at 32 bits: the unsigned long used on Windows would have 64 bits on most other 64-bit
// systems.
typedef std::uint32_t DWORD;
typedef DWORD *LPDWORD;
// 32 bits for the same reason, and signed, so a failing HRESULT stays negative.
typedef std::int32_t LONG;
typedef LONG LSTATUS;
typedef LONG HRESULT;
typedef unsigned int UINT;
// This and LONG_PTR are as wide as a pointer, so message parameters and window user data can carry
// one.
typedef std::uintptr_t ULONG_PTR;
typedef std::intptr_t LONG_PTR;
typedef ULONG_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef void *PVOID;
typedef void *LPVOID;
typedef const void *LPCVOID;
// Usually four bytes outside Windows and two on it, so byte counts must use sizeof(WCHAR), not a
// fixed 2.
typedef wchar_t WCHAR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef char CHAR;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef WORD ATOM;
typedef DWORD REGSAM;
// Has to be cast to the function's real type before the call.
typedef long long (*FARPROC)();

// Gives each handle its own incomplete struct type, so passing an HKEY where an HWND is expected
// does not compile.
#define DECLARE_OPAQUE_HANDLE(name) struct name##__; typedef struct name##__ *name
DECLARE_OPAQUE_HANDLE(HWND);
DECLARE_OPAQUE_HANDLE(HKEY);
DECLARE_OPAQUE_HANDLE(HINSTANCE);
DECLARE_OPAQUE_HANDLE(HMONITOR);
DECLARE_OPAQUE_HANDLE(HICON);
DECLARE_OPAQUE_HANDLE(HCURSOR);
DECLARE_OPAQUE_HANDLE(HBRUSH);
DECLARE_OPAQUE_HANDLE(HMENU);
#undef DECLARE_OPAQUE_HANDLE
// The same type as HINSTANCE, so the two need no cast.
typedef HINSTANCE HMODULE;
typedef void *HLOCAL;
typedef HKEY *PHKEY;

#define WINAPI
#define APIENTRY
#define CALLBACK
// BOOL is an int and anything but zero means true, so test against zero and not for equality with
// TRUE.
#define TRUE 1
#define FALSE 0
// Counted in characters, with the terminating null included.
#define MAX_PATH 260

struct POINT
{
    LONG x;
    LONG y;
};
// Right and bottom lie just outside: left 10 and right 110 make a width of 100.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT *LPRECT;
struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG *LPMSG;

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSW
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// Reaches the window procedure through lParam of WM_NCCREATE and WM_CREATE; lpCreateParams is the
// last argument of CreateWindowExW. Height comes before width and y before x, which matters when
// it is filled by position.
struct CREATESTRUCTW
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW *LPCREATESTRUCTW;

// cbData counts bytes. The receiver may use lpData only while it handles WM_COPYDATA and must copy
// what it keeps.
struct COPYDATASTRUCT
{
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
typedef COPYDATASTRUCT *PCOPYDATASTRUCT;

// --- errors ---------------------------------------------------------------------
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MORE_DATA 234L
#define ERROR_UNSUPPORTED_TYPE 1630L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
// Both mean success, as failures are negative; a check for S_OK alone would take S_FALSE for an
// error.
#define S_OK 0L
#define S_FALSE 1L
// The registry functions return their error code directly, so it is not fetched from here.
DWORD GetLastError();

// --- registry -------------------------------------------------------------------
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
// Contains KEY_QUERY_VALUE but neither write right; the 6 at the end of KEY_WRITE is KEY_SET_VALUE
// plus KEY_CREATE_SUB_KEY.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
// Each flag is 1 shifted by the value type: REG_SZ is 1 and gives 0x2, REG_DWORD is 4 and gives
// 0x10. They can be combined.
#define RRF_RT_REG_SZ 0x00000002
#define RRF_RT_REG_DWORD 0x00000010
#define RRF_RT_ANY 0x0000ffff

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                        REGSAM access, const void *security, PHKEY result, LPDWORD disposition);
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// The size is in bytes and for REG_SZ includes the terminating null: "ab" takes 3 * sizeof(WCHAR).
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE *data, DWORD size);
// The size goes in as the buffer's capacity in bytes and comes back as the value's size; null data
// asks for the size alone.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, LPDWORD type, PVOID data,
                     LPDWORD size);
LSTATUS RegCloseKey(HKEY key);

// --- windows and messages ----------------------------------------------------------
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_FONTCHANGE 0x001D
#define WM_COPYDATA 0x004A
// Comes before WM_CREATE, as WM_NCDESTROY comes after WM_DESTROY, so data tied to a window is
// attached in the first and released in the last.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_DPICHANGED 0x02E0
#define WM_DWMCOLORIZATIONCOLORCHANGED 0x0320
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define SIZE_RESTORED 0

#define WS_OVERLAPPED 0x00000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
// The parts add up to 0x00CF0000.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10
// These flags switch things off: with SWP_NOSIZE, for example, cx and cy are ignored.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define GWLP_USERDATA (-21)

// A 16-bit number in the guise of a string pointer; it must never be read as text.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IDC_ARROW MAKEINTRESOURCEW(32512)
// 0x00640032 splits into 50 here and 100 in HIWORD. The result is unsigned, so a coordinate of -10
// reads as 65526 until cast to a signed 16-bit type.
#define LOWORD(l) (static_cast<WORD>(static_cast<ULONG_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<ULONG_PTR>(l) >> 16) & 0xffff))
// Cutting the low part to 16 bits first keeps a negative value out of the high half: -1 and 0 give
// 0x0000FFFF.
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))

ATOM RegisterClassW(const WNDCLASSW *windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowWindow(HWND window, int command);
HWND SetParent(HWND child, HWND parent);
HWND GetParent(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
HWND SetFocus(HWND window);
// Returns the previous value, so zero can also mean that nothing was stored before.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Waits for the window procedure's answer, while PostMessageW only queues the message; a pointer
// to a local variable may be sent but not posted.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns zero for WM_QUIT, which ends the message loop; the exit code is then in wParam.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG *msg);
LRESULT DispatchMessageW(const MSG *msg);

// --- monitors ---------------------------------------------------------------------
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
HMONITOR MonitorFromPoint(POINT point, DWORD flags);

// --- process, modules, console, COM -------------------------------------------------
#define ATTACH_PARENT_PROCESS (static_cast<DWORD>(-1))
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The size is in characters, not bytes.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
BOOL AttachConsole(DWORD processId);
BOOL AllocConsole();
BOOL IsDebuggerPresent();
// Each successful call, S_FALSE included, needs its own CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
LPWSTR GetCommandLineW();
// Also frees the array from CommandLineToArgvW, whose strings lie in the same block.
HLOCAL LocalFree(HLOCAL memory);

// --- text ---------------------------------------------------------------------------
#define CP_UTF8 65001
#define WC_ERR_INVALID_CHARS 0x00000080
// A wideLength of -1 reads up to the terminating null and counts it in the result; a multiLength
// of 0 only returns the bytes needed. With CP_UTF8 the last two arguments must be null.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multi, int multiLength,
                        LPCSTR defaultChar, BOOL *usedDefaultChar);
