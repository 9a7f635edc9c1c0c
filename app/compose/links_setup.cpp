/*
 * Connects the shared-link controller to the running application through small adapters for the
 * server, the scanner page, the payment flow, the external launcher and the lock state, while the
 * popups come from AppPorts. Registration builds the adapters first, hands them to the controller,
 * ties their lifetime to it and then publishes it. The two free sharing functions use the same
 * server choice and sharing code but need no controller.
 */
#include "links_setup.h"

#include "api_service.h"
#include "app_flow_services.h"
#include "app_ports.h"
#include "link_sharing.h"
#include "popup_service.h"
#include "external_link.h"
#include "request_operations.h"
#include "transaction_flow_controller.h"

#include "state/registry.h"
#include "state/router.h"

namespace zivra::flow {

QString AppLinkServer::baseUrl() const
{
    return selectBaseUrl(apiService().context);
}

QCoro::Task<ApiResponse> AppLinkServer::fetchSharedLink(QString token)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject{{QStringLiteral("txnToken"), token}};
    const http::Response reply = co_await apiRequest(QStringLiteral("switch/sharing"), std::move(options));
    co_return ApiResponse::parse(reply.dataText());
}

AppLinkScanner::AppLinkScanner(state::Router *router)
    : m_router(router)
{
}

bool AppLinkScanner::scannerOnTop() const
{
    // The name keeps its query ("/app/qr?from=domestic"): the pattern does not.
    const state::RouteRecord *top = m_router ? m_router->current() : nullptr;
    // Without a router or a current page the answer is false, so close does nothing and replace
    // does not take the scanner as open.
    return top && top->pattern() == QLatin1String("/app/qr");
}

void AppLinkScanner::close(const QVariant &result)
{
    if (scannerOnTop())
        m_router->back(result);
}

void AppLinkScanner::replace(const QString &location)
{
    // Needed apart from scannerOnTop, which is also false without a router and would let a null
    // router reach push.
    if (!m_router)
        return;
    if (scannerOnTop())
        m_router->replace(location);
    else
        m_router->push(location);
}

bool AppLinkPayments::startTransaction(bool showFavouriteOption, FlowCallback onDone, ProcessPtr process,
                                       FlowStartOptions options)
{
    // Once the flow is gone the answer is false, and onDone is dropped here without being called.
    return m_flow && m_flow->startTransaction(showFavouriteOption, std::move(onDone), std::move(process), std::move(options));
}

QCoro::Task<bool> AppLinkLauncher::openExternalLink(std::optional<QString> address)
{
    return zivra::openExternalLink(std::move(address));
}

bool AppLinkLock::locked() const
{
    const PopupService *popups = PopupService::instance();
    return popups && popups->lockShown();
}

void shareAppText(const QString &text)
{
    AppClipboard clipboard;
    AppFlowOverlays overlays;
    shareText(clipboard, overlays, text);
}

QString appSharingLink(const QString &token)
{
    return sharingLink(AppLinkServer().baseUrl(), token);
}

namespace {

// The link controller's adapters, deleted with it (its children go after
// its own members).
class LinkPorts : public QObject
{
public:
    LinkPorts(state::Router *router, TransactionFlowController *flow)
        : scanner(router)
        , payments(flow)
    {
    }
    LinkServices services()
    {
        return LinkServices{server, scanner, payments, launcher, AppPorts::instance().popups, lock};
    }

    AppLinkServer server;
    AppLinkScanner scanner;
    AppLinkPayments payments;
    AppLinkLauncher launcher;
    AppLinkLock lock;
};

} // namespace

SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow)
{
    // The controller needs the adapters at construction, so they start without a parent and are
    // given to it right after; from then on deleting the controller deletes them too.
    auto *ports = new LinkPorts(router, flow);
    auto *links = new SharedLinkController(ports->services());
    ports->setParent(links);
    registry->put(links, QString(), true);
    SharedLinkController::setCurrent(links);
    return links;
}

} // namespace zivra::flow
