#include "links_setup.h"

#include "shared_links.h"

#include "state/registry.h"

namespace zivra::flow {

SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow)
{
    auto *links = new SharedLinkController(LinkServices::real(router, flow));
    registry->put(links, QString(), true);
    SharedLinkController::setCurrent(links);
    return links;
}

} // namespace zivra::flow
