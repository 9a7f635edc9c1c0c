// The payees feature inside the application: its pages and controllers in
// the route table's catalog, the one groups controller, the contact picker,
// the save-to-group entry other features' adapters use and the handler of
// shared account links.
#pragma once

#include "payee_groups_controller.h"
#include "payee_services.h"

#include "app_router.h"

#include <QCoro/QCoroTask>
#include <QVariant>

#include <optional>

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

// The application's ports of the payees controllers.
PayeeGroupsPorts appPayeeGroupsPorts();
FavoritesPorts appFavoritesPorts();

// One phone number from the customer's contacts: the consent prompt, then
// the desktop's contact dialog. Every feature's contact port uses it.
PhoneContacts &appPhoneContacts();
// Its two halves, for the features that take them as ports.
flow::ContactConsent &appContactConsent();
flow::ContactPicker &appContactPicker();

// Saving an account as a payee from other features (after a transfer):
// "Do you want to save this account in:" with "Existing group" and "New
// group"; completes when the customer's choice is done: what the editor
// returned, or an invalid value when the dialog was closed.
QCoro::Task<QVariant> askGroupForPayee(Payee payee, QString title, std::optional<QString> message = std::nullopt);

// The greeting of a shared account ("Our dear customer"), then the same
// choice; returns at once, the dialog runs on its own.
void promptSaveSharedAccount(Payee payee);

} // namespace zivra::payees
