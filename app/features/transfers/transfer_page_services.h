// What the transfer pages reach besides their forms' ports: the history
// list's requests and binding, and the receipt view. Compose installs the
// adapters, tests install fakes; the ports outlive the pages.
#pragma once

#include "instruction_services.h"

#include "history_request.h"
#include "receipt.h"

#include <QUrl>

namespace zivra {
class BaseController;
class HistoryListController;
}

namespace zivra::transfers {

// The history lists of the pages.
class TransferHistory
{
public:
    virtual ~TransferHistory() = default;
    // One page: the GET of the path with its query.
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    // Starts the list, bound to the application's refresh events and
    // connection.
    virtual void start(HistoryListController *list) = 0;
};

class TransferReceipts
{
public:
    virtual ~TransferReceipts() = default;
    // Opens a record's receipt with its download path
    // ("switch/transfer/<id>").
    virtual void show(Receipt receipt, QString downloadPath) = 0;
};

// The purchases tab: the home's sections of the sub-home that the opening
// route names by its "id", opened as the home opens its services.
class TransferPurchases
{
public:
    virtual ~TransferPurchases() = default;
    // The sections' controller for the route being opened, not started yet,
    // owned by `owner`; none when the home cannot serve it.
    virtual BaseController *openSections(QObject *owner) = 0;
    // Their view: an item with a `controller`.
    virtual QUrl sectionsView() const = 0;
};

struct TransferPagePorts
{
    TransferPorts forms;
    TransferHistory &history;
    TransferReceipts &receipts;
    TransferPurchases &purchases;
};

struct InstructionPagePorts
{
    InstructionPorts instructions;
    TransferHistory &history;
};

} // namespace zivra::transfers
