// The transaction flow's ports over the real application: the API client,
// the accounts cache, the sign-in feature's PIN pad, the clipboard and the
// router. The home dashboard adds its reload once it exists.
#pragma once

#include "flow_services.h"

namespace state {
class ControllerRegistry;
class Router;
}

namespace zivra::flow {

std::shared_ptr<FlowServices> appFlowServices(state::ControllerRegistry *registry, state::Router *router);

// Registers the one flow controller by type.
class TransactionFlowController;
TransactionFlowController *registerTransactionFlow(std::shared_ptr<FlowServices> services,
                                                   state::ControllerRegistry *registry);

} // namespace zivra::flow
