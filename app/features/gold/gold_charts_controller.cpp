/*
 * Loads and shows the charts of one gold account, in one of two ways. With a tabs controller,
 * followSelection() copies the selected state whenever the selection changes; without one,
 * initGoldCharts() fetches the accounts and builds the state from the two account numbers. Both
 * paths replace m_states, point the chart section at the new state through select(), and only then
 * delete the old ones.
 */
#include "gold_charts_controller.h"

#include "gold_rules.h"
#include "gold_tabs_controller.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace zivra::gold {

namespace {

// Also the key handed to translate(), so a change of wording changes the lookup.
const QString kChartsNoAccount = QStringLiteral("You don't have a correct account to trade a golds!");

} // namespace

GoldChartsController::GoldChartsController(GoldPorts ports, QString goldAccount, QString linkedAccount, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_goldAccount(std::move(goldAccount))
    , m_linkedAccount(std::move(linkedAccount))
    , m_charts(new GoldChartSection(ports, this))
{
}

GoldChartsController::GoldChartsController(GoldPorts ports, GoldTabsController *tabs, QObject *parent)
    : BaseController(ports.events, parent), m_ports(ports), m_tabs(tabs), m_charts(new GoldChartSection(ports, this))
{
    if (tabs)
        connect(tabs, &GoldTabsController::selectedStateChanged, this, &GoldChartsController::followSelection);
}

GoldChartsController::~GoldChartsController() = default;

void GoldChartsController::onStart()
{
    BaseController::onStart();
    if (m_tabs)
        followSelection();
    else
        QCoro::connect(initGoldCharts(), this, [] {});
}

// HomeLoaded is handled here alone and not passed to the base class; other events are.
void GoldChartsController::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::HomeLoaded)) {
        if (m_tabs)
            followSelection();
        else
            QCoro::connect(initGoldCharts(), this, [] {});
        return;
    }
    BaseController::onRefreshEvent(event);
}

// Does nothing once a state is held. Going through onStart() lets the route and the tab each take
// their own way of loading.
void GoldChartsController::retry()
{
    if (m_states.isEmpty())
        onStart();
}

void GoldChartsController::setStatus(PageState::Value status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// Keeps the account number beside the pointer, because the number outlives the state and lets a
// later load pick the same account again.
void GoldChartsController::select(GoldAccountState *state)
{
    m_selected = state;
    m_selectedNumber = state ? state->goldAccountValue() : QString();
    m_charts->follow(state);
}

void GoldChartsController::followSelection()
{
    GoldAccountState *shown = m_tabs ? m_tabs->selectedState() : nullptr;
    if (!shown)
        return;
    // A copy of its own: a late reply for an older selection changes only
    // that copy.
    GoldAccountState *copy = shown->copy(this);
    // The old states are deleted only after select() has moved the section to the copy, so it
    // never watches a deleted state in between.
    const QList<GoldAccountState *> old = m_states;
    m_states = {copy};
    select(copy);
    qDeleteAll(old);
    setStatus(PageState::Success);
    QCoro::connect(copy->refreshGoldCharts(), copy, [] {});
}

// Each call takes a new number from m_load, and a call that finds a newer number after a wait
// gives up. Overlapping loads therefore end with the states of the latest one.
QCoro::Task<> GoldChartsController::initGoldCharts()
{
    QPointer<GoldChartsController> self(this);
    const quint64 load = ++m_load;
    const QList<Account> fetched = co_await m_ports.server.fetchAccounts();
    // self is tested first, since m_load cannot be read once the controller is gone. Nothing has
    // been created yet, so there is nothing to delete.
    if (!self || load != m_load)
        co_return;
    QList<Account> active;
    for (const Account &a : fetched) {
        if (isActiveAccount(a))
            active.append(a);
    }
    const QList<AccountId> candidates = goldCashCandidates(active, m_linkedAccount);
    QList<GoldAccountState *> states;
    for (const Account &a : active) {
        if (a.isGoldAccount() && a.id && !m_goldAccount.isEmpty() && a.id->value == m_goldAccount)
            states.append(new GoldAccountState(m_ports.state(), a, candidates, std::nullopt, {}, this));
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // Gone: its states went with it.
    if (!self)
        co_return;
    // Here the controller still lives but a newer load has begun, so the states made above must be
    // deleted by hand or they would stay until their parent goes.
    if (load != m_load) {
        qDeleteAll(states);
        co_return;
    }
    GoldAccountState *picked = pickGoldState(states, m_selectedNumber);
    // A gold account without a linked candidate counts as not found. The alert is awaited before
    // going back, and the controller may be gone by then, hence the second test of self.
    if (!picked || picked->linkedCandidates().value_or(QList<AccountId>()).isEmpty()) {
        qDeleteAll(states);
        co_await m_ports.popups.showErrorAlert(m_ports.text.translate(kChartsNoAccount));
        if (self)
            m_ports.navigator.back();
        co_return;
    }
    picked->setChartFilter(m_charts->chartPeriod());
    const QList<GoldAccountState *> old = m_states;
    m_states = states;
    select(picked);
    qDeleteAll(old);
    setStatus(PageState::Success);
    co_await picked->refreshGoldCharts();
}

} // namespace zivra::gold
