/*
 * Wraps one top-level window in an object and routes its messages to virtual handlers that a
 * derived class can override. OpenWindow passes the object's pointer to Windows, StaticWindowProc
 * stores it in the window during WM_NCCREATE, and later messages find their way back through it to
 * HandleWindowMessage. Closing goes through CloseWindowAndClass, whether the object or the system
 * starts it, so that function is entered again from WM_DESTROY. The objects share one window class
 * and a count of live objects.
 */
#include "win32_window.h"

#include "engine/embedding.h"

#include <dwmapi.h>

namespace {

const wchar_t kWindowClassName[] = L"ZIVRA_RUNNER_WINDOW";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
constexpr int kAppIconResource = 101;

const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);

// Looked up at run time because older Windows versions lack the function; a direct import would
// keep the program from starting there.
void EnableFullDpiSupportIfAvailable(HWND window)
{
    HMODULE user32 = ::LoadLibraryA("User32.dll");
    if (!user32)
        return;
    auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void *>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    ::FreeLibrary(user32);
}

void RegisterWindowClass()
{
    WNDCLASSW window_class{};
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClassName;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kAppIconResource));
    // Without a brush Windows does not erase the background before painting; the content window
    // covers the client area.
    window_class.hbrBackground = nullptr;
    window_class.lpszMenuName = nullptr;
    window_class.lpfnWndProc = Win32Window::StaticWindowProc;
    ::RegisterClassW(&window_class);
}

} // namespace

// Counts objects from constructor to destructor, whether or not they have a window open.
int Win32Window::live_windows_ = 0;
bool Win32Window::class_registered_ = false;

void ApplySystemTheme(HWND window)
{
    DWORD light_mode = 0;
    DWORD size = sizeof(light_mode);
    const LSTATUS result = ::RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD,
                                          nullptr, &light_mode, &size);
    // Without a readable setting the frame keeps the look it has.
    if (result != ERROR_SUCCESS)
        return;
    // The setting speaks of light, the attribute of dark, so it is inverted: 0 gives TRUE, 1 gives
    // FALSE.
    BOOL dark_mode = light_mode == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(window, kDwmUseImmersiveDarkMode, &dark_mode, sizeof(dark_mode));
}

Win32Window::Win32Window()
{
    ++live_windows_;
}

Win32Window::~Win32Window()
{
    // Counted down first, so that the last object finds 0 in CloseWindowAndClass. In a destructor
    // the virtual calls reach this class's versions, so a derived class must do its own cleanup in
    // its own destructor.
    --live_windows_;
    CloseWindowAndClass();
}

bool Win32Window::OpenWindow(const std::wstring &title, const Point &origin, const Size &size)
{
    // Drops a window left from an earlier call. The class stays registered, as this object itself
    // keeps the count above 0.
    CloseWindowAndClass();
    if (!class_registered_) {
        RegisterWindowClass();
        class_registered_ = true;
    }

    const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = ::MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
    const unsigned int dpi = engine::monitorDpi(monitor);
    // 96 DPI is scale 1. At 144 DPI the scale is 1.5, so a width of 800 becomes 1200 pixels and an
    // origin of 10 becomes 15.
    const double scale = dpi / 96.0;

    HWND window = ::CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                    static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                                    static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    // Lets a derived class report failure once the window exists.
    return HandleWindowCreated();
}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages that come before this one find no stored pointer and get the default handling. This
    // one goes on to DefWindowProcW too, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Windows expects this call while WM_NCCREATE is being handled.
        EnableFullDpiSupportIfAvailable(window);
        if (auto *that = static_cast<Win32Window *>(create->lpCreateParams))
            that->window_handle_ = window;
    } else if (Win32Window *that = GetThisFromHandle(window)) {
        return that->HandleWindowMessage(window, message, wparam, lparam);
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Cleared before CloseWindowAndClass, which would otherwise destroy a window already being
        // destroyed.
        window_handle_ = nullptr;
        child_content_ = nullptr; // it goes with the engine
        CloseWindowAndClass();
        if (quit_when_closed_)
            ::PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle scaled for the new DPI. Taking it changes the window size,
        // and the WM_SIZE that follows fits the content.
        auto *suggested = reinterpret_cast<RECT *>(lparam);
        if (suggested) {
            ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                           suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_SIZE: {
        const RECT bounds = ClientBounds();
        if (child_content_) {
            ::MoveWindow(child_content_, bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // Keyboard input belongs to the content window, not to the frame.
        if (child_content_)
            ::SetFocus(child_content_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::HandleWindowCreated()
{
    return true;
}

void Win32Window::HandleWindowDestroyed() {}

void Win32Window::CloseWindowAndClass()
{
    // Runs even when no window is open, and twice when DestroyWindow below brings WM_DESTROY back
    // here, so overrides must bear repeated calls.
    HandleWindowDestroyed();
    if (window_handle_) {
        HWND window = window_handle_;
        // Cleared first because DestroyWindow sends WM_DESTROY before it returns, and the nested
        // call must find no handle.
        window_handle_ = nullptr;
        ::DestroyWindow(window);
    }
    if (live_windows_ == 0 && class_registered_) {
        ::UnregisterClassW(kWindowClassName, nullptr);
        class_registered_ = false;
    }
}

Win32Window *Win32Window::GetThisFromHandle(HWND window)
{
    // Null until WM_NCCREATE has stored the pointer.
    return reinterpret_cast<Win32Window *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32Window::AttachContentView(HWND content)
{
    // Call this only with the window open: SetParent takes a null parent for the desktop.
    child_content_ = content;
    ::SetParent(content, window_handle_);
    const RECT bounds = ClientBounds();
    ::MoveWindow(content, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    ::SetFocus(child_content_);
}

RECT Win32Window::ClientBounds()
{
    // Left and top of a client area are 0, so right and bottom are its width and height. With no
    // window the rectangle stays all zero.
    RECT bounds{0, 0, 0, 0};
    ::GetClientRect(window_handle_, &bounds);
    return bounds;
}

HWND Win32Window::WindowHandle()
{
    return window_handle_;
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed)
{
    // Read when WM_DESTROY arrives, so it can change while the window is open.
    quit_when_closed_ = quit_when_closed;
}
