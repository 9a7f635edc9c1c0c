#include "quick_access_store.h"

#include "home_logging.h"
#include "home_sections.h"

#include "current_user.h"
#include "session_store.h"

namespace zivra::home {

namespace {

const QString kQuickAccess = QStringLiteral("quickAccess");

// The signed-in customer: the party id the sign-in stored, else that of the
// profile the home load cached.
QCoro::Task<QString> currentCustomer()
{
    const std::optional<QString> stored = co_await secureRead(QStringLiteral("partyId"));
    if (stored && !stored->isEmpty())
        co_return *stored;
    co_return cachedPartyId().value_or(QString());
}

} // namespace

QCoro::Task<QStringList> readQuickAccessTags()
{
    const QString customer = co_await currentCustomer();
    if (customer.isEmpty())
        co_return {};
    const std::optional<QString> stored = co_await secureRead(kQuickAccess);
    co_return customerQuickAccessTags(stored.value_or(QString()), customer);
}

QCoro::Task<> writeQuickAccessTags(QStringList tags)
{
    const QString customer = co_await currentCustomer();
    if (customer.isEmpty()) {
        qCWarning(lcHome) << "quick access not kept: no signed-in customer";
        co_return;
    }
    const std::optional<QString> stored = co_await secureRead(kQuickAccess);
    co_await secureWrite(kQuickAccess, withCustomerQuickAccess(stored.value_or(QString()), customer, tags));
}

} // namespace zivra::home
