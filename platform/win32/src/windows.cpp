// Windows, window classes and messages over Qt windows.
//
// Qt's offscreen platform cannot parent one native window into another, and a
// child of a hidden top-level window is never exposed, so it never renders the
// frame that is meant to make the window visible. So a top-level window made
// by CreateWindowExW is a logical object only; the content window attached to
// it with SetParent (the engine's Qt Quick window) becomes its real top-level
// Qt window. While the logical window is hidden, that Qt window is shown fully
// transparent: it is exposed and renders its first frame, and ShowWindow then
// makes it opaque. This works the same on offscreen and on xcb (without a
// compositor the transparent phase is merely not transparent).
//
// Geometry is kept in physical pixels as Windows reports it; Qt windows are
// placed in device-independent pixels (physical divided by the screen's
// device pixel ratio).
#include "window_handle.h"

#include "win32_logging.h"
#include "win32/qt_bridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace {

struct WindowClass
{
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
};

std::map<std::wstring, WindowClass> &classes()
{
    static std::map<std::wstring, WindowClass> all;
    return all;
}

std::set<HWND> &windows()
{
    static std::set<HWND> all;
    return all;
}

std::deque<MSG> &queue()
{
    static std::deque<MSG> messages;
    return messages;
}

QEventLoop *g_waiting = nullptr;
HWND g_focus = nullptr;

bool valid(HWND window)
{
    return window && windows().count(window);
}

qreal ratioOf(QWindow *window)
{
    if (window && window->screen())
        return window->screen()->devicePixelRatio();
    if (auto *screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 1.0;
}

// The rectangle of a window in physical screen pixels.
RECT screenRect(HWND window)
{
    RECT rect = window->rect;
    if (window->parent && !window->qwindow.isNull() && valid(window->parent)) {
        const RECT &outer = window->parent->rect;
        rect.left += outer.left;
        rect.right += outer.left;
        rect.top += outer.top;
        rect.bottom += outer.top;
    }
    return rect;
}

// Places the Qt window of a content window where its rectangle says.
void placeQtWindow(HWND window)
{
    QWindow *qt = window->qwindow.data();
    if (!qt)
        return;
    const RECT rect = screenRect(window);
    const qreal ratio = ratioOf(qt);
    const QRect wanted(qRound(rect.left / ratio), qRound(rect.top / ratio),
                       qRound((rect.right - rect.left) / ratio), qRound((rect.bottom - rect.top) / ratio));
    window->syncing = true;
    if (qt->geometry() != wanted)
        qt->setGeometry(wanted);
    window->syncing = false;
}

void presentContent(HWND top)
{
    for (HWND child : top->children) {
        QWindow *qt = child->qwindow.data();
        if (!qt)
            continue;
        qt->setTitle(QString::fromStdWString(top->title));
        placeQtWindow(child);
        qt->setOpacity(top->visible ? 1.0 : 0.0);
        if (!qt->isVisible())
            qt->show();
        if (top->visible)
            qt->requestActivate();
    }
}

void wake()
{
    if (g_waiting)
        g_waiting->quit();
}

} // namespace

// Turns what happens to a content Qt window into the messages its logical
// parent would receive on Windows.
class ContentWindowFilter : public QObject
{
public:
    explicit ContentWindowFilter(HWND window) : m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        HWND parent = valid(m_window) ? m_window->parent : nullptr;
        if (!valid(parent) || watched != m_window->qwindow.data())
            return false;
        switch (event->type()) {
        case QEvent::Close:
            // Closed by the user (or the application): Windows sends WM_CLOSE,
            // whose default destroys the window. Queued, because destroying
            // the engine inside its own window's event would pull the floor
            // from under Qt.
            event->ignore();
            PostMessageW(parent, WM_CLOSE, 0, 0);
            return true;
        case QEvent::Resize:
        case QEvent::Move: {
            if (m_window->syncing)
                return false;
            QWindow *qt = m_window->qwindow.data();
            const qreal ratio = ratioOf(qt);
            const QRect g = qt->geometry();
            const RECT before = parent->rect;
            parent->rect = RECT{LONG(qRound(g.x() * ratio)), LONG(qRound(g.y() * ratio)),
                                LONG(qRound((g.x() + g.width()) * ratio)), LONG(qRound((g.y() + g.height()) * ratio))};
            const LONG width = parent->rect.right - parent->rect.left;
            const LONG height = parent->rect.bottom - parent->rect.top;
            if (width != before.right - before.left || height != before.bottom - before.top)
                SendMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
            return false;
        }
        case QEvent::WindowActivate:
            SendMessageW(parent, WM_ACTIVATE, WA_ACTIVE, 0);
            return false;
        default:
            return false;
        }
    }

private:
    HWND m_window;
};

namespace win32 {

HWND windowForQWindow(QWindow *qt)
{
    if (!qt)
        return nullptr;
    for (HWND window : windows()) {
        if (window->qwindow.data() == qt)
            return window;
    }
    auto *window = new HWND__;
    window->qwindow = qt;
    window->style = WS_CHILD;
    const qreal ratio = ratioOf(qt);
    const QRect g = qt->geometry();
    window->rect = RECT{0, 0, LONG(qRound(g.width() * ratio)), LONG(qRound(g.height() * ratio))};
    window->filter = std::make_unique<ContentWindowFilter>(window);
    qt->installEventFilter(window->filter.get());
    windows().insert(window);
    QObject::connect(qt, &QObject::destroyed, [window] {
        // The Qt window is gone (the engine shut down): so is its handle.
        if (!valid(window))
            return;
        if (valid(window->parent))
            window->parent->children.erase(window);
        if (g_focus == window)
            g_focus = nullptr;
        windows().erase(window);
        delete window;
    });
    return window;
}

QWindow *qWindowOf(HWND window)
{
    return valid(window) ? window->qwindow.data() : nullptr;
}

} // namespace win32

ATOM RegisterClassW(const WNDCLASSW *windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    const std::wstring name = windowClass->lpszClassName;
    if (classes().count(name))
        return 0; // ERROR_CLASS_ALREADY_EXISTS
    classes()[name] = WindowClass{windowClass->lpfnWndProc, windowClass->hInstance};
    return static_cast<ATOM>(0xC000 + classes().size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className)
        return FALSE;
    return classes().erase(className) ? TRUE : FALSE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR)
{
    return nullptr; // Qt draws the standard arrow
}

HICON LoadIconW(HINSTANCE, LPCWSTR)
{
    return nullptr; // no resource section: the desktop supplies the icon
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (!className || !QGuiApplication::instance())
        return nullptr;
    const auto found = classes().find(className);
    if (found == classes().end())
        return nullptr;
    if (parent && !valid(parent))
        return nullptr;
    auto *window = new HWND__;
    window->procedure = found->second.procedure;
    window->title = windowName ? windowName : L"";
    window->style = style;
    window->rect = RECT{x, y, x + width, y + height};
    windows().insert(window);
    if (parent) {
        window->parent = parent;
        parent->children.insert(window);
    }
    CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, 0};
    const auto created = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageW(window, WM_NCCREATE, 0, created) || SendMessageW(window, WM_CREATE, 0, created) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    if (!valid(window) || window->destroying)
        return FALSE;
    window->destroying = true;
    SendMessageW(window, WM_DESTROY, 0, 0);
    // Content windows belong to whoever made their Qt window: hide them.
    const auto children = window->children;
    for (HWND child : children) {
        if (!valid(child))
            continue;
        if (QWindow *qt = child->qwindow.data())
            qt->hide();
        if (child->procedure)
            DestroyWindow(child);
        else
            child->parent = nullptr;
    }
    if (!valid(window))
        return TRUE;
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    if (valid(window->parent))
        window->parent->children.erase(window);
    if (g_focus == window)
        g_focus = nullptr;
    windows().erase(window);
    delete window;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return valid(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    if (!valid(window))
        return FALSE;
    if (window->qwindow)
        return window->qwindow->isVisible() && (!valid(window->parent) || window->parent->visible) ? TRUE : FALSE;
    return window->visible ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

BOOL ShowWindow(HWND window, int command)
{
    if (!valid(window))
        return FALSE;
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    window->visible = command != SW_HIDE;
    if (window->qwindow) {
        if (window->visible)
            window->qwindow->show();
        else
            window->qwindow->hide();
    }
    presentContent(window);
    return wasVisible;
}

HWND SetParent(HWND child, HWND parent)
{
    if (!valid(child) || (parent && !valid(parent)) || child == parent)
        return nullptr;
    HWND previous = child->parent;
    if (valid(previous))
        previous->children.erase(child);
    child->parent = parent;
    if (parent) {
        parent->children.insert(child);
        presentContent(parent);
    }
    // Windows returns the desktop for a window that had no parent.
    return previous ? previous : parent;
}

HWND GetParent(HWND window)
{
    return valid(window) ? window->parent : nullptr;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags)
{
    if (!valid(window))
        return FALSE;
    RECT &rect = window->rect;
    const LONG oldWidth = rect.right - rect.left;
    const LONG oldHeight = rect.bottom - rect.top;
    LONG left = rect.left;
    LONG top = rect.top;
    LONG width = oldWidth;
    LONG height = oldHeight;
    if (!(flags & SWP_NOMOVE)) {
        left = x;
        top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        width = cx;
        height = cy;
    }
    rect = RECT{left, top, left + width, top + height};
    if (window->qwindow) {
        placeQtWindow(window);
    } else {
        for (HWND child : window->children)
            placeQtWindow(child);
    }
    if (width != oldWidth || height != oldHeight)
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!valid(window) || !rect)
        return FALSE;
    // No frame is drawn by us: the client area is the whole window.
    *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!valid(window) || !rect)
        return FALSE;
    *rect = screenRect(window);
    return TRUE;
}

HWND SetFocus(HWND window)
{
    HWND previous = g_focus;
    if (!valid(window))
        return nullptr;
    g_focus = window;
    if (QWindow *qt = window->qwindow.data()) {
        if (qt->isVisible())
            qt->requestActivate();
    }
    return previous;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    if (!valid(window) || index != GWLP_USERDATA)
        return 0;
    return std::exchange(window->userData, value);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    if (!valid(window) || index != GWLP_USERDATA)
        return 0;
    return window->userData;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!valid(window))
        return 0;
    if (!window->procedure)
        return DefWindowProcW(window, message, wParam, lParam);
    return window->procedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !valid(window))
        return FALSE;
    queue().push_back(MSG{window, message, wParam, lParam, 0, POINT{0, 0}});
    wake();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    queue().push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, POINT{0, 0}});
    wake();
}

BOOL GetMessageW(LPMSG msg, HWND, UINT, UINT)
{
    if (!msg)
        return -1;
    // The Qt event loop runs until a message is posted; Qt's own events
    // (input, paint, timers, the engine's tasks) are handled inside it.
    while (queue().empty()) {
        if (!QCoreApplication::instance())
            return -1;
        QEventLoop loop;
        g_waiting = &loop;
        if (queue().empty())
            loop.exec();
        g_waiting = nullptr;
    }
    *msg = queue().front();
    queue().pop_front();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG *)
{
    return FALSE; // keyboard input reaches Qt windows directly
}

LRESULT DispatchMessageW(const MSG *msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    const auto screens = QGuiApplication::screens();
    QScreen *nearest = nullptr;
    qint64 best = -1;
    for (QScreen *screen : screens) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        const QRect physical(qRound(g.x() * ratio), qRound(g.y() * ratio), qRound(g.width() * ratio),
                             qRound(g.height() * ratio));
        if (physical.contains(point.x, point.y))
            return reinterpret_cast<HMONITOR>(screen);
        const qint64 dx = std::max<qint64>({physical.left() - point.x, 0, point.x - physical.right()});
        const qint64 dy = std::max<qint64>({physical.top() - point.y, 0, point.y - physical.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (flags == MONITOR_DEFAULTTONEAREST)
        return reinterpret_cast<HMONITOR>(nearest);
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return reinterpret_cast<HMONITOR>(QGuiApplication::primaryScreen());
    return nullptr;
}

namespace win32 {

QScreen *screenOf(HMONITOR monitor)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (reinterpret_cast<HMONITOR>(screen) == monitor)
            return screen;
    }
    return nullptr;
}

unsigned monitorDpi(HMONITOR monitor)
{
    QScreen *screen = screenOf(monitor);
    if (!screen)
        return 96;
    return static_cast<unsigned>(qRound(96.0 * screen->devicePixelRatio()));
}

} // namespace win32
