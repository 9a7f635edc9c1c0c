// The transfers feature inside the application: its pages and controllers
// in the route table's catalog, over the bank's requests, the popup
// service, the exchange service and the one transaction flow.
#pragma once

#include "transfer_page_controller.h"

#include "app_router.h"

namespace state {
class ControllerRegistry;
}

namespace zivra {
class AppController;
class RootApp;
}

namespace zivra::transfers {

// What the transfers take from features built elsewhere; empty until they land.
struct TransferHooks
{
    std::function<QCoro::Task<ApiResponse>(QString customerNumber)> lookupCustomerAccounts;
    std::function<QCoro::Task<std::optional<Payee>>(QString payeeType, std::optional<QString> bankCode)>
        pickFavouritePayee;
    std::function<QCoro::Task<>(Payee payee)> askGroupForPayee;
    std::function<void(Receipt receipt, QString downloadUrl)> showReceipt;
};

void addTransferPages(RootApp &root, PageCatalog &catalog, TransferHooks hooks = {});

// The forms' ports over the real application.
TransferServices appFormServices(QPointer<state::ControllerRegistry> registry, QPointer<AppController> app,
                                 const TransferHooks &hooks);

// The save-to-group prompt after a transfer to a typed number ("Add payee").
QCoro::Task<> askGroupAfterTransfer(Payee payee);

// The history lists' GET: the path with its query, through the API client.
QCoro::Task<HistoryReply> historyGet(QString path, HistoryQuery query);

} // namespace zivra::transfers
