// The inbox, mail and profile pages inside the application: their pages and
// controllers in the route table's catalog, over the app-wide services.
#pragma once

#include "app_router.h"

namespace zivra {
class RootApp;
}

namespace zivra::shell {

void addInboxAndProfilePages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::shell
