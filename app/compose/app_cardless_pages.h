// The cardless and goal-wallet pages' adapters (the customer's accounts,
// the history lists, the contacts, the signed-in profile) and their routes.
#pragma once

namespace zivra {
class RootApp;
struct PageCatalog;
} // namespace zivra

namespace zivra::cards {

void addCardlessPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::cards
