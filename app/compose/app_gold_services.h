// The gold pages' adapters: the bank's server through the API client and
// the accounts cache, the flow, the accounts' transactions report, the
// route table; and the gold routes in the catalog.
#pragma once

#include "gold_services.h"

#include "app_router.h"

#include <QPointer>

namespace zivra {
class RootApp;
}

namespace zivra::gold {

// Online while the app controller says so.
class AppGoldServer final : public GoldServer
{
public:
    bool isOnline() const override;
    QCoro::Task<QList<Account>> fetchAccounts() override;
    // A POST to "switch/gold" moves gold or orders it: it is never resent.
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override;
    QCoro::Task<TextReply> sendForText(QString method, QString path, std::optional<QJsonObject> data) override;
};

// The gold routes ("/app/gold", its withdrawal, levels, history and charts
// pages, the gold transfer) with their controllers.
void addGoldPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::gold
