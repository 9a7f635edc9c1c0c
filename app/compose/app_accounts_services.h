// The accounts feature inside the application: its pages and controllers
// in the route table's catalog, the receipt door for every other feature,
// and the file plug-ins.
#pragma once

#include "accounts_services.h"
#include "receipt_view_controller.h"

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

// The application's ports of the accounts controllers (once
// addAccountsPages made the navigator).
AccountsPorts appAccountsPorts();

// The one door to the receipt view: every receipt of the application opens
// here, as a popup that a tap outside does not close. onClose runs once
// when the view goes, whatever ends it. An empty download URL shows the
// receipt without its document actions. False when there is no window to
// show it in.
bool showReceipt(const Receipt &receipt, const QString &downloadUrl, const QVariantMap &query = {},
                 ReceiptOnClose onClose = {});

// Pages and controllers of "/app/account/:id", "/app/currency/add/:currency"
// and "/app/reports/transactions/:id"; installs the receipt door.
void addAccountsPages(RootApp &root, PageCatalog &catalog);

// The plug-ins' file actions over the engine's channels.
std::shared_ptr<DocumentActions> pluginDocumentActions();

// The transaction flow's receipts open through the receipt door.
std::shared_ptr<flow::FlowReceipts> flowReceipts();

} // namespace zivra::accounts
