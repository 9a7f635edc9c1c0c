// The domestic network's ports over the real application: the bank-code
// table, the payee requests that have the partner bank check an account,
// the alert that leaves the page, and the favourite sheet of the forms.
#pragma once

#include "transfer_services.h"

namespace zivra::transfers {

void addDomesticServices(TransferServices &services);

} // namespace zivra::transfers
