// The standing instructions and the group transfer inside the application:
// their pages and controllers in the route table's catalog, over the bank's
// requests, the popup service, the PIN pad of the transaction flow and the
// exchange service.
#pragma once

#include "instruction_services.h"

#include "app_router.h"

namespace state {
class ControllerRegistry;
}

namespace zivra {
class AppController;
class RootApp;
}

namespace zivra::transfers {

struct TransferHooks;

// One request of the bank's server through the API client, its reply body
// as an object.
QCoro::Task<QJsonObject> sendApiJson(QString method, QString path, std::optional<QJsonObject> data);

// The ports over the real application.
InstructionServices appInstructionServices(TransferServices forms, QPointer<state::ControllerRegistry> registry);

void addInstructionPages(RootApp &root, PageCatalog &catalog, const TransferHooks &hooks);

} // namespace zivra::transfers
