// The bill module inside the application: its start-up registration, the
// adapters of its ports (the switch, saved subscribers, the transaction
// flow, its dialogs) and its pages in the route table's catalog.
#pragma once

#include "bills_services.h"
#include "biller_catalog.h"

#include "app_router.h"

#include <functional>

namespace zivra {
class RootApp;
}

namespace zivra::bills {

// What the module is configured with once per run.
struct BillModuleConfig
{
    // The enabled billers; an empty list stands for every built-in one.
    QList<Biller> billers;
    // The top-up switch's user of the banking unit in use.
    std::function<QString()> switchUser;
    std::function<QString(const QString &)> translate;
};

BillModuleConfig initBillModuleConfig(QList<Biller> billers, std::function<QString()> switchUser,
                                      std::function<QString(const QString &)> translate);
// Keeps the configuration for every page of the module.
void registerBillModule(BillModuleConfig config);
// The session initialiser's hook: the configuration of start-up, registered
// without waiting.
void startBillModule();
bool billModuleRegistered();

void addBillPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::bills
