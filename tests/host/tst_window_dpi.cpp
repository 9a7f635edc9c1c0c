// Window placement on a monitor at 144 DPI (the test runs with Qt's scale
// factor 1.5) and the base window's handling of size and destruction.
#include "win32_window.h"

#include "engine/embedding.h"

#include "win32/qt_bridge.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// Checks that the logical position and size given to OpenWindow become physical pixels at ratio
// 1.5, that attached content follows the client area, and that closing the window ends the message
// loop. Each window test opens its own PlainWindow, which counts the destruction calls, and reads
// it back through Win32 functions. Window rectangles are in physical pixels and content geometry
// is in Qt's units, so one area shows up with two different sizes.
class PlainWindow : public Win32Window
{
public:
    int destroyedCalls = 0;

protected:
    void HandleWindowDestroyed() override { ++destroyedCalls; }
};

} // namespace

class TestWindowDpi : public QObject
{
    Q_OBJECT

private slots:
    void monitorReports144Dpi()
    {
        HMONITOR monitor = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST);
        QVERIFY(monitor);
        // Windows counts 96 DPI as 100 percent, and 96 * 1.5 = 144.
        QCOMPARE(engine::monitorDpi(monitor), 144u);
    }

    void windowIsScaled()
    {
        PlainWindow window;
        QVERIFY(window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(1280, 720)));
        RECT rect{};
        QVERIFY(GetWindowRect(window.WindowHandle(), &rect));
        // Position and size are both scaled: 10 * 1.5 = 15, 1280 * 1.5 = 1920 and 720 * 1.5 =
        // 1080.
        QCOMPARE(rect.left, LONG(15));
        QCOMPARE(rect.top, LONG(15));
        QCOMPARE(rect.right - rect.left, LONG(1920));
        QCOMPARE(rect.bottom - rect.top, LONG(1080));
        // The client area is as large as the whole window, so no frame is taken off it.
        const RECT client = window.ClientBounds();
        QCOMPARE(client.right - client.left, LONG(1920));
        QCOMPARE(client.bottom - client.top, LONG(1080));
        QVERIFY(!IsWindowVisible(window.WindowHandle())); // hidden until shown
    }

    void contentFollowsTheClientArea()
    {
        PlainWindow window;
        QVERIFY(window.OpenWindow(L"t", Win32Window::Point(10, 10), Win32Window::Size(400, 300)));
        QWindow content;
        HWND child = win32::windowForQWindow(&content);
        window.AttachContentView(child);
        // 600 x 450 physical pixels are 400 x 300 Qt pixels at ratio 1.5.
        QCOMPARE(content.size(), QSize(400, 300));
        // The window lies at 15 physical pixels, and 15 / 1.5 = 10.
        QCOMPARE(content.position(), QPoint(10, 10));
        QVERIFY(content.isVisible()); // exposed, so it can draw before being shown
        QCOMPARE(content.opacity(), 0.0);

        SetWindowPos(window.WindowHandle(), nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
        // The resize alone has to reach the content: 900 / 1.5 = 600 and 600 / 1.5 = 400.
        QCOMPARE(content.size(), QSize(600, 400));

        ShowWindow(window.WindowHandle(), SW_SHOWNORMAL);
        QVERIFY(IsWindowVisible(window.WindowHandle()));
        QCOMPARE(content.opacity(), 1.0);
    }

    void dpiChangeMovesToTheSuggestedRectangle()
    {
        PlainWindow window;
        QVERIFY(window.OpenWindow(L"t", Win32Window::Point(10, 10), Win32Window::Size(400, 300)));
        // The rectangle is applied as given: 800 x 500 is not scaled again for the new 192 DPI.
        // SendMessageW returns only after handling, so a pointer to a local will do.
        RECT suggested{30, 40, 30 + 800, 40 + 500};
        SendMessageW(window.WindowHandle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        RECT rect{};
        GetWindowRect(window.WindowHandle(), &rect);
        QCOMPARE(rect.left, LONG(30));
        QCOMPARE(rect.top, LONG(40));
        QCOMPARE(rect.right, LONG(830));
        QCOMPARE(rect.bottom, LONG(540));
    }

    void destroyEndsTheLoopWhenAsked()
    {
        PlainWindow window;
        QVERIFY(window.OpenWindow(L"t", Win32Window::Point(0, 0), Win32Window::Size(100, 100)));
        window.SetQuitWhenClosed(true);
        HWND handle = window.WindowHandle();
        // Posted and not sent, so the close request passes through the loop below and is counted
        // as its one dispatched message.
        PostMessageW(handle, WM_CLOSE, 0, 0);
        MSG message{};
        int dispatched = 0;
        // GetMessageW returns 0 for WM_QUIT and a negative value on failure; the comparison ends
        // the loop for both.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
            ++dispatched;
        }
        QCOMPARE(message.message, UINT(WM_QUIT));
        QCOMPARE(dispatched, 1);
        QVERIFY(!window.WindowHandle());
        QVERIFY(!IsWindow(handle));
        // The hook may run more than once for one window, so only a lower bound is checked.
        QVERIFY(window.destroyedCalls >= 1);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestWindowDpi)
#include "tst_window_dpi.moc"
