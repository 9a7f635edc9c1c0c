/*
 * Turns the balance of the route's gold account into list rows for the view. Starting, a
 * HomeLoaded event and retry all lead to loadGoldLevels, which fetches the accounts, picks the
 * matching one, fills m_bars and only then reports Success.
 */
#include "gold_levels_controller.h"

#include "gold_bars.h"
#include "gold_rules.h"

#include "account_filters.h"

#include <QPointer>

namespace zivra::gold {

GoldLevelsController::GoldLevelsController(GoldPorts ports, QString routeAccount, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_routeAccount(std::move(routeAccount))
    , m_bars(new GoldListModel({"image", "name", "isBadge"}, this))
{
}

void GoldLevelsController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadGoldLevels(), this, [] {});
}

void GoldLevelsController::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::HomeLoaded)) {
        setStatus(PageState::Loading);
        QCoro::connect(loadGoldLevels(), this, [] {});
        return;
    }
    BaseController::onRefreshEvent(event);
}

void GoldLevelsController::retry()
{
    // m_held turns true with the first successful load and is not reset, so a retry after that
    // does nothing; a HomeLoaded event still reloads.
    if (!m_held)
        QCoro::connect(loadGoldLevels(), this, [] {});
}

void GoldLevelsController::setStatus(PageState::Value status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QCoro::Task<> GoldLevelsController::loadGoldLevels()
{
    // The controller may be destroyed while the fetch is awaited, so the guard is checked before a
    // member is touched again.
    QPointer<GoldLevelsController> self(this);
    const QList<Account> accounts = co_await m_ports.server.fetchAccounts();
    if (!self)
        co_return;
    std::optional<Account> gold;
    for (const Account &a : accounts) {
        // The isEmpty test keeps an empty route from matching an account whose number is empty
        // too.
        if (isActiveAccount(a) && a.isGoldAccount() && a.id && a.id->value == m_routeAccount && !m_routeAccount.isEmpty()) {
            gold = a;
            break;
        }
    }
    if (!gold) {
        // Empty is reported only while online; offline, a missing account leaves the status as it
        // was.
        if (m_ports.server.isOnline())
            setStatus(PageState::Empty);
        co_return;
    }
    const double balance = gold->id->balance ? gold->id->balance->amount.value_or(0.0) : 0.0;
    const QList<GoldBar> levels = goldBarLevels(accountCurrencyCode(*gold), balance,
                                                [this](const QString &key) { return m_ports.text.translate(key); });
    QList<QVariantMap> rows;
    // The levels come flat: each size, then its slots.
    for (const GoldBar &bar : levels)
        rows.append({{QStringLiteral("image"), bar.image.value_or(QString())},
                     {QStringLiteral("name"), bar.name},
                     {QStringLiteral("isBadge"), bar.isBadge}});
    // Rows go in before the status changes, so a view reacting to Success already finds them.
    m_bars->setRows(rows);
    m_held = true;
    setStatus(PageState::Success);
}

} // namespace zivra::gold
