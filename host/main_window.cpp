/*
 * Ties the engine's view to the life of a native window. Creation builds the view controller, then
 * the payment channel and the plug-ins on its engine, and the window is shown only once a frame is
 * ready. Window messages go to the engine first, and deep links arriving as WM_COPYDATA pass on to
 * the payment plug-in's listener. The payment plug-in uses the engine's messenger, so it must be
 * released before the controller.
 */
#include "main_window.h"

#include "plugin_registrant.h"

#include <string>
#include <utility>

MainWindow::MainWindow(const engine::Project &project) : project_(project) {}

MainWindow::~MainWindow()
{
    payment_plugin_.reset();
    view_controller_.reset();
}

bool MainWindow::HandleWindowCreated()
{
    if (!Win32Window::HandleWindowCreated())
        return false;

    const RECT frame = ClientBounds();
    view_controller_.reset();
    view_controller_ = std::make_unique<engine::ViewController>(frame.right - frame.left, frame.bottom - frame.top,
                                                                project_);
    if (!view_controller_->engine() || !view_controller_->view())
        return false;

    payment_plugin_ = std::make_unique<PaymentPlugin>(view_controller_->engine()->messenger());
    RegisterAppPlugins(view_controller_->engine());
    AttachContentView(static_cast<HWND>(view_controller_->view()->nativeWindow()));

    // Set before the redraw is asked for, so the frame that follows finds the callback and shows
    // the window.
    view_controller_->engine()->setNextFrameCallback([this]() { ShowMainWindow(); });
    view_controller_->view()->forceRedraw();
    return true;
}

void MainWindow::ShowMainWindow()
{
    ::ShowWindow(WindowHandle(), SW_SHOWNORMAL);
    // Empties the member before the task runs, so a second call shows the window without running
    // it again.
    if (auto task = std::exchange(first_frame_task_, nullptr))
        task();
}

void MainWindow::HandleWindowDestroyed()
{
    // Same order as in the destructor, whose own resets then find null pointers and do nothing.
    payment_plugin_.reset();
    view_controller_.reset();
}

LRESULT MainWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (view_controller_) {
        // A result from the engine ends the handling: neither the cases below nor the base class
        // see that message.
        const auto result = view_controller_->handleTopLevelWindowProc(window, message, wparam, lparam);
        if (result)
            return static_cast<LRESULT>(*result);
    }

    switch (message) {
    case WM_FONTCHANGE:
        if (view_controller_ && view_controller_->engine())
            view_controller_->engine()->reloadSystemFonts();
        break;
    case WM_COPYDATA: {
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lparam);
        if (data && data->dwData == kDeepLinkCopyDataKind && (data->lpData || data->cbData == 0)) {
            // The sender's buffer is valid only during this message, so the text is copied. One
            // trailing NUL is dropped: 4 bytes "abc\0" become "abc".
            std::string text = data->cbData ? std::string(static_cast<const char *>(data->lpData), data->cbData)
                                            : std::string();
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            PaymentPlugin::SendDeepLinkEvent(text);
        }
        break;
    }
    default:
        break;
    }
    return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}
