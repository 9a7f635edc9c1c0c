// The payees feature inside the application: its pages and controllers in
// the route table's catalog, the one groups controller, the contact picker
// and the handler of shared account links.
#pragma once

#include "payee_groups_controller.h"

#include "app_router.h"

namespace zivra {
class RootApp;
}

namespace zivra::payees {

void addPayeePages(RootApp &root, PageCatalog &catalog);
// Once the global controllers exist: shared account links become payees.
void registerPayeeHandlers(RootApp &root);

// The registered groups controller, or a new one registered now (it then
// lives until the session's controllers are cleared).
PayeeGroupsController *payeeGroupsController();

// The real services of the controllers (exposed for the sandbox tests).
PayeeGroupsServices appPayeeGroupsServices();

} // namespace zivra::payees
