// Start-up registration of the shared-link controller, permanent and
// found by type.
#pragma once

namespace state {
class ControllerRegistry;
class Router;
} // namespace state

namespace zivra::flow {

class SharedLinkController;
class TransactionFlowController;

// Payment requests go to the given flow.
SharedLinkController *registerSharedLinks(state::ControllerRegistry *registry, state::Router *router,
                                          TransactionFlowController *flow);

} // namespace zivra::flow
