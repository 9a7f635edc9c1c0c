// Start-up registration of the shared-link controller, permanent and
// found by type, and the application's adapters of its ports.
#pragma once

#include "shared_link_controller.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
class Router;
} // namespace state

namespace zivra::flow {

class TransactionFlowController;

// The server in use and its "switch/sharing" over the API client.
class AppLinkServer final : public LinkServer
{
public:
    QString baseUrl() const override;
    QCoro::Task<ApiResponse> fetchSharedLink(QString token) override;
};

// The scanner page ("/app/qr") in the window's router.
class AppLinkScanner final : public LinkScanner
{
public:
    explicit AppLinkScanner(state::Router *router);
    void close(const QVariant &result) override;
    void replace(const QString &location) override;

private:
    bool scannerOnTop() const;

    QPointer<state::Router> m_router;
};

// The application's transaction flow.
class AppLinkPayments final : public LinkPayments
{
public:
    explicit AppLinkPayments(TransactionFlowController *flow) : m_flow(flow) {}
    bool startTransaction(bool showFavouriteOption, FlowCallback onDone, ProcessPtr process,
                          FlowStartOptions options) override;

private:
    QPointer<TransactionFlowController> m_flow;
};

// The platform's launcher.
class AppLinkLauncher final : public LinkLauncher
{
public:
    QCoro::Task<bool> openExternalLink(std::optional<QString> address) override;
};

// The lock screen as the application's popups know it: up while a
// signed-in session is locked.
class AppLinkLock final : public LinkLock
{
public:
    bool locked() const override;
};

// Shares a text the desktop way: the clipboard, then "Link copied to clipboard".
void shareAppText(const QString &text);
// The link of a shared token on the server in use; empty without a token.
QString appSharingLink(const QString &token);

// Payment requests go to the given flow.
SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow);

} // namespace zivra::flow
