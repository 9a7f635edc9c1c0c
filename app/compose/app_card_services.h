// The card pages' adapters: the bank's server through the API client, the
// home's last reply, the flow's PIN pad; and the pages the cards module adds.
#pragma once

#include "card_services.h"

#include <QVariantMap>

namespace zivra {
class RootApp;
struct PageCatalog;
} // namespace zivra

namespace zivra::cards {

void addCardPages(RootApp &root, PageCatalog &catalog);
// The card ports and the PIN pad, for the other pages of the cards module.
CardPorts appCardPorts();
PaymentPin &appCardPaymentPin();
// The bank's server as every card page reaches it.
CardServer &appCardServer();
// Path and query parameters of the route being opened.
QVariantMap cardRouteParameters();

} // namespace zivra::cards
