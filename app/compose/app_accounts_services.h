// The accounts feature inside the application: its pages and controllers
// in the route table's catalog, the receipt door for every other feature,
// and the file plug-ins.
#pragma once

#include "accounts_services.h"

#include "app_router.h"

#include <memory>

namespace state {
class ControllerRegistry;
class Router;
} // namespace state

namespace zivra {
class RootApp;
namespace flow {
class FlowReceipts;
}
} // namespace zivra

namespace zivra::accounts {

// The services over the application's objects (the home, the router).
ServicesPtr appAccountsServices(RootApp *root);

// Pages and controllers of "/app/account/:id", "/app/currency/add/:currency"
// and "/app/reports/transactions/:id"; installs the receipt door.
void addAccountsPages(RootApp &root, PageCatalog &catalog);

// The plug-ins' file actions over the engine's channels.
std::shared_ptr<DocumentActions> pluginDocumentActions();

// The transaction flow's receipts open through the receipt door.
std::shared_ptr<flow::FlowReceipts> flowReceipts();

} // namespace zivra::accounts
