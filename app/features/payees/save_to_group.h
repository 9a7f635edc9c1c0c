// Saving an account as a payee from other features: after a transfer, from
// a shared account link.
#pragma once

#include "payee.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <optional>

namespace zivra::payees {

// "Do you want to save this account in:" with "Existing group" and "New
// group"; completes when the customer's choice is done: what the editor
// returned, or an invalid value when the dialog was closed.
QCoro::Task<QVariant> askGroupForPayee(Payee payee, QString title, std::optional<QString> message = std::nullopt);

// The greeting of a shared account ("Our dear customer"), then the same
// choice; returns at once, the dialog runs on its own.
void promptSaveSharedAccount(Payee payee);

} // namespace zivra::payees
