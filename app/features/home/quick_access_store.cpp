/*
 * Reads and writes one customer's tags inside a single stored value that all customers share. Both
 * operations first settle who the customer is, then let the helpers pick out or replace that
 * customer's part. With no customer known, reading gives an empty list and writing stores nothing.
 */
#include "quick_access_store.h"

#include "home_logging.h"
#include "home_sections.h"
#include "home_services.h"

namespace zivra::home {

namespace {

const QString kQuickAccess = QStringLiteral("quickAccess");

// The signed-in customer: the party id the sign-in stored, else that of the
// profile the home load cached.
QCoro::Task<QString> currentCustomer(SecureSettings &secure, HomeSession &session)
{
    const std::optional<QString> stored = co_await secure.read(QStringLiteral("partyId"));
    if (stored && !stored->isEmpty())
        co_return *stored;
    co_return session.cachedPartyId();
}

} // namespace

QCoro::Task<QStringList> readQuickAccessTags(SecureSettings &secure, HomeSession &session)
{
    const QString customer = co_await currentCustomer(secure, session);
    if (customer.isEmpty())
        co_return {};
    const std::optional<QString> stored = co_await secure.read(kQuickAccess);
    co_return customerQuickAccessTags(stored.value_or(QString()), customer);
}

// `tags` is taken by value so that the coroutine owns it while the storage calls are suspended.
QCoro::Task<> writeQuickAccessTags(SecureSettings &secure, HomeSession &session, QStringList tags)
{
    const QString customer = co_await currentCustomer(secure, session);
    if (customer.isEmpty()) {
        qCWarning(lcHome) << "quick access not kept: no signed-in customer";
        co_return;
    }
    // The current value is read first because the write replaces it whole, including the other
    // customers' choices.
    const std::optional<QString> stored = co_await secure.read(kQuickAccess);
    co_await secure.write(kQuickAccess, withCustomerQuickAccess(stored.value_or(QString()), customer, tags));
}

} // namespace zivra::home
