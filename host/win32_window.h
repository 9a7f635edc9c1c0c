// A top-level Win32 window with DPI-scaled placement, the system's dark-mode
// frame and one content window filling its client area.
#pragma once

#include <windows.h>

#include <string>

class Win32Window
{
public:
    struct Point
    {
        unsigned int x;
        unsigned int y;
        Point(unsigned int x, unsigned int y) : x(x), y(y) {}
    };
    struct Size
    {
        unsigned int width;
        unsigned int height;
        Size(unsigned int width, unsigned int height) : width(width), height(height) {}
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window, hidden, at origin and size given in logical pixels.
    bool OpenWindow(const std::wstring &title, const Point &origin, const Size &size);
    void CloseWindowAndClass();
    RECT ClientBounds();
    HWND WindowHandle();
    void AttachContentView(HWND content);
    void SetQuitWhenClosed(bool quit_when_closed);

    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool HandleWindowCreated();
    virtual void HandleWindowDestroyed();

private:
    static Win32Window *GetThisFromHandle(HWND window);

    static int live_windows_;
    static bool class_registered_;

    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_content_ = nullptr;
};

// Sets the window frame's dark mode from the user's app theme setting.
void ApplySystemTheme(HWND window);
