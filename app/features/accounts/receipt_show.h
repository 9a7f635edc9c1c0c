// The one door to the receipt view: every receipt of the application opens
// here, as a popup that a tap outside does not close.
#pragma once

#include "receipt_view_controller.h"

namespace zivra::accounts::receipt {

// The services the door uses; the application sets them once at start.
void setServices(ServicesPtr services);
ServicesPtr services();

// Opens the receipt; onClose runs once when the view goes, whatever ends
// it. An empty download URL shows the receipt without its document
// actions. False when there is no window to show it in.
bool show(const Receipt &receipt, const QString &downloadUrl, const QVariantMap &query = {},
          ReceiptOnClose onClose = {});

} // namespace zivra::accounts::receipt
