// The sharing, invoice, merchant and QR pages of the cards module: their
// adapters (the customer's accounts and profile, the sharing links, the
// flow, "Save as…" for QR pictures, the scanner's sources and the link
// handler) and their route rows.
#pragma once

namespace zivra {
class RootApp;
struct PageCatalog;
} // namespace zivra

namespace zivra::cards {

void addSharingPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::cards
