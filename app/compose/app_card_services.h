// The card pages' adapters: the bank's server through the API client, the
// home's last reply, the flow's PIN pad; and the pages the cards module adds.
#pragma once

#include "card_services.h"

namespace zivra {
class RootApp;
struct PageCatalog;
} // namespace zivra

namespace zivra::cards {

void addCardPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::cards
