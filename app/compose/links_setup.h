// Start-up registration of the exchange service and the shared-link
// controller, both permanent and found by type.
#pragma once

namespace state {
class ControllerRegistry;
class Router;
} // namespace state

namespace zivra::flow {

class ExchangeController;
class SharedLinkController;
class TransactionFlowController;

ExchangeController *registerExchange(state::ControllerRegistry *registry, state::Router *router);
// Payment requests go to the given flow.
SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow);

} // namespace zivra::flow
