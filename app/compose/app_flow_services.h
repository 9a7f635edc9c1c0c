// The transaction flow's ports over the real application: the API client,
// the accounts cache, the sign-in feature's PIN pad, the clipboard and the
// router, the home dashboard's reload and settings, the activation prompt.
#pragma once

#include "flow_services.h"

#include <memory>

namespace state {
class ControllerRegistry;
class Router;
}

namespace zivra::home {
class HomeController;
}

namespace zivra::flow {

// The home dashboard as the flow reaches it: its forced reloads and the
// customer settings of its last reply; nothing while no home is open.
std::unique_ptr<FlowHome> flowHome(std::function<home::HomeController *()> findHome);

// The review sheet, the PIN pad's popup and the bars over the window's
// popup service.
class AppFlowOverlays final : public FlowOverlays
{
public:
    QCoro::Task<QVariant> showSheet(AvatarSheetOptions options) override;
    bool showOverPage(const QUrl &view, const QVariantMap &properties, std::function<void()> onClosed) override;
    void showBar(const QUrl &view, const QVariantMap &properties, int durationMs) override;
};

// The system clipboard.
class AppClipboard final : public FlowClipboard
{
public:
    void copy(const QString &text) override;
};

// No receipt view of its own: the success dialog shows instead.
class NoFlowReceipts final : public FlowReceipts
{
public:
    bool show(const Receipt &, const QString &, std::function<void()>) override { return false; }
};

// The application's adapters of the flow's ports, one of each. Compose
// keeps them as long as the flow controller that uses them.
struct AppFlowPorts
{
    std::unique_ptr<FlowApi> api;
    std::unique_ptr<FlowAccounts> accounts;
    std::shared_ptr<FlowReceipts> receipts;
    std::unique_ptr<FlowHome> home;
    std::unique_ptr<FlowPin> pin;
    std::unique_ptr<FlowActivation> activation;
    std::unique_ptr<FlowClipboard> clipboard;
    std::unique_ptr<FlowNavigator> navigator;
    std::unique_ptr<FlowOverlays> overlays;

    FlowServices services() const;
    ProcessServices processServices() const { return ProcessServices{*api, *accounts, *receipts}; }
};

// The adapters over the registry (sign-in's unlock object, the home) and
// the router; receipts open in `receipts` (none: the success dialog).
std::shared_ptr<AppFlowPorts> appFlowPorts(state::ControllerRegistry *registry, state::Router *router,
                                           std::shared_ptr<FlowReceipts> receipts = nullptr);

// Registers the one flow controller by type; it keeps the ports.
class TransactionFlowController;
TransactionFlowController *registerTransactionFlow(std::shared_ptr<AppFlowPorts> ports,
                                                   state::ControllerRegistry *registry);

} // namespace zivra::flow
