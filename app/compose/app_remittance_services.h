// The remittances feature inside the application: its pages and
// controllers in the route table's catalog, and the adapters of their
// ports over the bank's requests, the accounts cache, the one transaction
// flow, the receipt view and the contact picker.
#pragma once

#include "app_router.h"

namespace zivra {
class RootApp;
}

namespace zivra::remittances {

void addRemittancePages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::remittances
