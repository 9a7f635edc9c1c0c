// The signed-in customer's quick-access choices in secure storage ("quickAccess"),
// kept per customer so that another customer on this machine never sees them.
// The ports are compose's: they outlive any call.
#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace zivra {
class SecureSettings;
}

namespace zivra::home {

class HomeSession;

// The customer's chosen service tags, in their order (none when no customer
// is known).
QCoro::Task<QStringList> readQuickAccessTags(SecureSettings &secure, HomeSession &session);
// Replaces the customer's choices, keeping every other customer's.
QCoro::Task<> writeQuickAccessTags(SecureSettings &secure, HomeSession &session, QStringList tags);

} // namespace zivra::home
