// The main window with the real engine and a minimal app.so: hidden until the
// first frame, deep links through WM_COPYDATA, closing ends the loop.
#include "main_window.h"
#include "runner.h"

#include "win32/qt_bridge.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <iostream>
#include <sstream>

namespace {

// Redirects std::cout into a string while it lives. The application library runs in this process,
// so the links its listener prints land here too.
class CoutCapture
{
public:
    // m_buffer must stay declared before m_old: members are built in that order, and this
    // initializer already uses the buffer.
    CoutCapture() : m_old(std::cout.rdbuf(m_buffer.rdbuf())) {}
    // Puts the old buffer back before m_buffer is destroyed, so std::cout never points at a dead
    // stream.
    ~CoutCapture() { std::cout.rdbuf(m_old); }
    QString text() const { return QString::fromStdString(m_buffer.str()); }

private:
    std::ostringstream m_buffer;
    std::streambuf *m_old;
};

engine::Project buildProject()
{
    return engine::Project(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR").toStdString());
}

// The size sent is exactly bytes.size(), so a caller that wants a terminating NUL counted appends
// it. SendMessageW returns after the message is handled, so the bytes need to live only for this
// call.
void sendCopyData(HWND window, ULONG_PTR kind, const std::string &bytes)
{
    COPYDATASTRUCT data{kind, static_cast<DWORD>(bytes.size()), const_cast<char *>(bytes.data())};
    SendMessageW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data));
}

// Gives the first Quick window among the top-level ones, or null if there is none, which is also
// how a test sees that the engine is gone.
QQuickWindow *engineWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void shownOnlyAfterTheFirstFrame()
    {
        MainWindow window(buildProject());
        QVERIFY(window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(640, 360)));
        // Checked before any event is processed; the QTRY below runs the event loop until the
        // frame arrives.
        QVERIFY(!IsWindowVisible(window.WindowHandle()));
        QTRY_VERIFY(IsWindowVisible(window.WindowHandle()));
        QQuickWindow *quick = engineWindow();
        QVERIFY(quick);
        QCOMPARE(quick->size(), QSize(640, 360));
        QCOMPARE(quick->title(), QStringLiteral("zivra_ruza_qvz"));
    }

    void deepLinksThroughCopyData()
    {
        // Declared before the window so that it outlives it. The listener prints links only when
        // ZIVRA_APP_ECHO_LINKS is set, so this test needs that variable.
        CoutCapture out;
        MainWindow window(buildProject());
        QVERIFY(window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(320, 200)));
        HWND handle = window.WindowHandle();

        // Before the application's listener is attached: dropped.
        ForwardDeepLink(handle, "zivralite://early");
        QTRY_VERIFY(IsWindowVisible(handle));
        QCoreApplication::processEvents();
        QVERIFY(!out.text().contains("early"));

        // 13 characters and their NUL (cbData 14) arrive as the 13 characters.
        const std::string link("zivralite://x", 13);
        sendCopyData(handle, 1, link + '\0');
        // Another kind of data is ignored.
        sendCopyData(handle, 2, std::string("zivralite://ignored") + '\0');
        // The newline right after the x shows that the NUL was not passed on as part of the link.
        QTRY_VERIFY(out.text().contains("deep link: zivralite://x\n"));
        QCoreApplication::processEvents();
        QCOMPARE(out.text().count("deep link: "), 1);
        QVERIFY(!out.text().contains("ignored"));
    }

    void resizingKeepsTheViewCoveringTheClientArea()
    {
        MainWindow window(buildProject());
        QVERIFY(window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(0, 0), Win32Window::Size(300, 200)));
        // The flags make the call ignore the position and the null insert-after handle, so only
        // the size changes. The view's size is compared without running events, so it has to
        // follow within this call.
        SetWindowPos(window.WindowHandle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
        QQuickWindow *quick = engineWindow();
        QVERIFY(quick);
        QCOMPARE(quick->size(), QSize(700, 500));
        // And a resize from the desktop side reaches the window as WM_SIZE.
        quick->resize(500, 400);
        // This direction may need events to be processed, hence the retry; once the width matches,
        // the height is compared at once.
        QTRY_COMPARE(window.ClientBounds().right, LONG(500));
        QCOMPARE(window.ClientBounds().bottom, LONG(400));
    }

    void closingTheViewEndsTheMessageLoop()
    {
        MainWindow window(buildProject());
        QVERIFY(window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(0, 0), Win32Window::Size(300, 200)));
        window.SetQuitWhenClosed(true);
        QTRY_VERIFY(IsWindowVisible(window.WindowHandle()));
        QQuickWindow *quick = engineWindow();
        QVERIFY(quick);
        // Queued so that the close happens inside the message loop below, which therefore has to
        // deliver Qt's events as well.
        QMetaObject::invokeMethod(quick, [quick] { quick->close(); }, Qt::QueuedConnection);
        MSG message{};
        // GetMessageW returns 0 for WM_QUIT and -1 on error, and both end the loop; the check
        // after it tells them apart.
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        QCOMPARE(message.message, UINT(WM_QUIT));
        QVERIFY(!window.WindowHandle());
        QVERIFY(!engineWindow()); // the engine went with the window
    }

    void missingApplicationFailsToOpen()
    {
        MainWindow window(engine::Project("/nonexistent/data"));
        QVERIFY(!window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(0, 0), Win32Window::Size(300, 200)));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
