// The signed-in customer's quick-access choices in secure storage ("quickAccess"),
// kept per customer so that another customer on this machine never sees them.
#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace zivra::home {

// The customer's chosen service tags, in their order (none when no customer
// is known).
QCoro::Task<QStringList> readQuickAccessTags();
// Replaces the customer's choices, keeping every other customer's.
QCoro::Task<> writeQuickAccessTags(QStringList tags);

} // namespace zivra::home
