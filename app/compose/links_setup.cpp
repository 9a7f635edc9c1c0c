#include "links_setup.h"

#include "exchange_controller.h"
#include "shared_links.h"

#include "state/registry.h"

namespace zivra::flow {

ExchangeController *registerExchange(state::ControllerRegistry *registry, state::Router *router)
{
    auto *exchange = new ExchangeController(ExchangeServices::real(router));
    registry->put(exchange, QString(), true);
    return exchange;
}

SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow)
{
    auto *links = new SharedLinkController(LinkServices::real(router, flow));
    registry->put(links, QString(), true);
    SharedLinkController::setCurrent(links);
    return links;
}

} // namespace zivra::flow
