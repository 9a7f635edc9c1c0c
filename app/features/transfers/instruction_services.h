// What the standing instructions and the group transfer reach outside the
// form ports they share with the transfer forms, as small ports: compose
// installs the adapters (app/compose/app_instruction_services.cpp), tests
// install fakes. The ports outlive the controllers.
#pragma once

#include "transfer_services.h"

#include "flow_services.h"

#include <QDate>
#include <QJsonObject>
#include <QVariantList>

namespace zivra {
class Clock;
class RefreshEvents;
} // namespace zivra

namespace zivra::transfers {

// The signed-in customer.
class SignedInUser
{
public:
    virtual ~SignedInUser() = default;
    // The party id once the profile is loaded; empty when no profile could
    // be had.
    virtual QCoro::Task<QString> partyId() = 0;
};

// The instructions' own dialogs. Each completes when it closes; closing it
// any other way is "no".
class InstructionDialogs
{
public:
    virtual ~InstructionDialogs() = default;
    // "Instruction details" with its rows; true when "Confirm" was pressed.
    virtual QCoro::Task<bool> showDetails(QVariantList rows) = 0;
    // The success dialog with a text.
    virtual QCoro::Task<> showSuccess(QString message) = 0;
    // A question with a confirm button; true when it was pressed.
    virtual QCoro::Task<bool> ask(QString question, QString confirmText) = 0;
};

// The home dashboard's balances.
class HomeBalances
{
public:
    virtual ~HomeBalances() = default;
    // A forced reload, not awaited; nothing without a home.
    virtual void reload() = 0;
};

class Calendar
{
public:
    virtual ~Calendar() = default;
    virtual QDate today() const = 0;
};

// What the standing instructions and the group transfer reach. Compose
// owns the ports; they outlive the controllers.
struct InstructionPorts
{
    TransferPorts forms;
    // The bank's server; its requests as JSON.
    flow::FlowApi &api;
    SignedInUser &user;
    InstructionDialogs &dialogs;
    HomeBalances &home;
    // The pause after the confirmation question closes.
    Clock &clock;
    Calendar &calendar;
};

} // namespace zivra::transfers
