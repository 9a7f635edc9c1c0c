// The standing instructions and the group transfer inside the application:
// their pages and controllers in the route table's catalog, and the
// adapters of their ports over the bank's requests, the popup service, the
// flow's PIN pad and the home.
#pragma once

#include "group_transfer_batches.h"
#include "instruction_services.h"

#include "app_router.h"

#include <QPointer>

namespace state {
class ControllerRegistry;
}

namespace zivra {
class RootApp;
}

namespace zivra::transfers {

// One request of the bank's server through the API client, its reply body
// as an object.
QCoro::Task<QJsonObject> sendApiJson(QString method, QString path, std::optional<QJsonObject> data);

// The bank's server through the API client (sendApiJson).
class AppInstructionApi final : public flow::FlowApi
{
public:
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override;
    QString address(const QString &path) const override;
};

class AppSignedInUser final : public SignedInUser
{
public:
    QCoro::Task<QString> partyId() override;
};

class AppInstructionDialogs final : public InstructionDialogs
{
public:
    QCoro::Task<bool> showDetails(QVariantList rows) override;
    QCoro::Task<> showSuccess(QString message) override;
    QCoro::Task<bool> ask(QString question, QString confirmText) override;
};

// The home controller of the registry, when there is one.
class AppHomeBalances final : public HomeBalances
{
public:
    void reload() override;

    QPointer<state::ControllerRegistry> registry;
};

class SystemCalendar final : public Calendar
{
public:
    QDate today() const override { return QDate::currentDate(); }
};

class AppGroupBatches final : public GroupBatches
{
public:
    QCoro::Task<BatchOutcome> send(QList<BatchPart> parts) override;
};

void addInstructionPages(RootApp &root, PageCatalog &catalog);

} // namespace zivra::transfers
