// The host's main window: embeds the engine's view, owns the payment channel
// and forwards deep links that arrive as WM_COPYDATA.
#pragma once

#include "payment_plugin.h"
#include "win32_window.h"

#include "engine/embedding.h"

#include <functional>
#include <memory>

// The only kind of WM_COPYDATA the host sends or accepts: a deep-link text.
constexpr ULONG_PTR kDeepLinkCopyDataKind = 1;

class MainWindow : public Win32Window
{
public:
    explicit MainWindow(const engine::Project &project);
    ~MainWindow() override;

    // Runs once, when the window shows with its first frame drawn.
    void SetFirstFrameTask(std::function<void()> task) { first_frame_task_ = std::move(task); }

protected:
    bool HandleWindowCreated() override;
    void HandleWindowDestroyed() override;
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void ShowMainWindow();

    engine::Project project_;
    std::unique_ptr<engine::ViewController> view_controller_;
    std::unique_ptr<PaymentPlugin> payment_plugin_;
    std::function<void()> first_frame_task_;
};
