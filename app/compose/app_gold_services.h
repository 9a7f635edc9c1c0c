// The gold pages' adapters: the bank's server through the API client and
// the accounts cache.
#pragma once

#include "gold_services.h"

namespace zivra::gold {

// Online while the app controller says so.
class AppGoldServer final : public GoldServer
{
public:
    bool isOnline() const override;
    QCoro::Task<QList<Account>> fetchAccounts() override;
    // A POST to "switch/gold" moves gold or orders it: it is never resent.
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override;
};

} // namespace zivra::gold
