// What the gold pages need from the rest of the application, as small
// ports: compose installs the adapters, tests install fakes
// (tests/features/gold/gold_fakes.h). The ports outlive the controllers.
#pragma once

#include "account.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {
class SecureSettings;
} // namespace zivra

namespace zivra::gold {

// The bank's server for the gold services. None raises: a failed
// transport comes back as its failure body {"status": N, "messages": [...]}.
class GoldServer
{
public:
    virtual ~GoldServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // The customer's accounts (the accounts cache); empty when they could
    // not be loaded.
    virtual QCoro::Task<QList<Account>> fetchAccounts() = 0;
    // A GET sends `data` as its query, other methods as the JSON body. The
    // reply body as an object; a body that is not an object reads as {}.
    virtual QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) = 0;
};

// What a gold account's state works with.
struct GoldStatePorts
{
    GoldServer &server;
    SecureSettings &storage;
};

} // namespace zivra::gold
