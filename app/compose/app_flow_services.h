// The transaction flow's ports over the real application: the API client,
// the accounts cache, the sign-in feature's PIN pad, the clipboard and the
// router, the home dashboard's reload and settings, the activation prompt.
#pragma once

#include "flow_services.h"

namespace state {
class ControllerRegistry;
class Router;
}

namespace zivra {
class HomeController;
}

namespace zivra::flow {

// The home dashboard as the flow reaches it: its forced reloads and the
// customer settings of its last reply; nothing while no home is open.
std::shared_ptr<FlowHome> flowHome(std::function<HomeController *()> findHome);

std::shared_ptr<FlowServices> appFlowServices(state::ControllerRegistry *registry, state::Router *router);

// Registers the one flow controller by type.
class TransactionFlowController;
TransactionFlowController *registerTransactionFlow(std::shared_ptr<FlowServices> services,
                                                   state::ControllerRegistry *registry);

} // namespace zivra::flow
