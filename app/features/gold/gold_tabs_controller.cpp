/*
 * Runs the gold page for held accounts: a carousel with one card per gold account, and four tabs
 * that work on the selected one. initGoldHome() loads the accounts, wraps each gold one in a
 * GoldAccountState and selects one; select() then points the dashboard at it, and the report too
 * while its tab is shown. The charts, news and report parts are made when setTabIndex() first
 * needs them. Signals from the states come back through refreshCard() to update their rows.
 * Raising m_load, by a new load or by close(), makes a running load stop at its next check.
 */
#include "gold_tabs_controller.h"

#include "gold_dashboard_controller.h"
#include "gold_display.h"
#include "gold_rules.h"

#include "account_filters.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace zivra::gold {

namespace {

const QString kNoAccount = QStringLiteral("You don't have a correct account to trade a golds!");

} // namespace

GoldTabsController::GoldTabsController(GoldPorts ports, GoldConfig config, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_config(std::move(config))
    , m_disclaimer(new GoldDisclaimer(ports.preferences, this))
    , m_accounts(new GoldListModel({"goldNumber", "karatName", "balanceText", "balanceUnit", "currentValue",
                                    "currentValueUnit", "linkedChoices", "linkedValue", "loading"},
                                   this))
    , m_dashboard(new GoldDashboardController(ports, m_disclaimer, this))
{
}

GoldTabsController::~GoldTabsController() = default;

void GoldTabsController::start()
{
    QCoro::connect(initGoldHome(), this, [] {});
}

void GoldTabsController::close()
{
    ++m_load;
    if (m_chartsTab)
        m_chartsTab->onClose();
    if (m_newsTab)
        m_newsTab->close();
    if (m_report) {
        // Deleted now instead of waiting for the owning controller to go. The signal follows the
        // delete, so a view that reads the report again does not get the deleted object.
        delete m_report.data();
        Q_EMIT historyReportChanged();
    }
}

void GoldTabsController::reloadHome()
{
    // Unlike retry(), this loads again even when states exist; the old ones stay in m_states until
    // the new load replaces them.
    setStatus(PageState::Loading);
    QCoro::connect(initGoldHome(), this, [] {});
}

void GoldTabsController::retry()
{
    if (m_states.isEmpty())
        QCoro::connect(initGoldHome(), this, [] {});
}

void GoldTabsController::setStatus(PageState::Value status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QString GoldTabsController::offerText() const
{
    if (!hasOffer())
        return QString();
    QString name = goldLocalized(m_offer->name, m_ports.text.languageCode());
    // A type with no name in the customer's language is offered under its id.
    if (name.isEmpty())
        name = m_offer->id;
    return goldOpenAccountText(m_ports.text.translate(QStringLiteral("To open account (%s) please")), name);
}

QString GoldTabsController::offerLink() const
{
    return hasOffer() ? m_ports.text.translate(QStringLiteral("click here")) : QString();
}

void GoldTabsController::openOffer()
{
    if (hasOffer())
        m_ports.navigator.open(QStringLiteral("/app/currency/add/") + m_offer->id);
}

QCoro::Task<> GoldTabsController::initGoldHome()
{
    QPointer<GoldTabsController> self(this);
    const quint64 load = ++m_load;
    const QList<Account> fetched = co_await m_ports.server.fetchAccounts();
    // self comes first in the test, as reading m_load needs a living controller. Nothing has been
    // created yet, so a plain return is enough.
    if (!self || load != m_load)
        co_return;
    QList<Account> active;
    for (const Account &a : fetched) {
        if (isActiveAccount(a))
            active.append(a);
    }
    QList<GoldAccountState *> states;
    const Translate translate = [text = &m_ports.text](const QString &key) { return text->translate(key); };
    for (const Account &gold : goldAccountsOf(active, m_config)) {
        // Unlike the showcase, each state gets its own linked candidates and services, worked out
        // from the gold account it stands for.
        auto *state = new GoldAccountState(m_ports.state(), gold, linkedCandidatesOf(gold, active),
                                           goldTypeServicesOf(gold, m_config), translate, this);
        states.append(state);
    }
    // Taken from the same active accounts as the states and announced before the wait, so the
    // offer can change even when this load later ends without a selection.
    m_offer = firstUnheldGoldType(active, m_config);
    Q_EMIT offerChanged();
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // Gone: its states went with it.
    if (!self)
        co_return;
    if (load != m_load) {
        // A stale load still owns the states it made, as they were never put in m_states, and has
        // to delete them itself.
        qDeleteAll(states);
        co_return;
    }
    GoldAccountState *picked = pickGoldState(states, m_selectedNumber);
    // A held gold account is not enough: the picked one also needs a linked candidate to trade
    // with. Otherwise the customer sees the alert and is taken back.
    if (!picked || picked->linkedCandidates().value_or(QList<AccountId>()).isEmpty()) {
        qDeleteAll(states);
        co_await m_ports.popups.showErrorAlert(m_ports.text.translate(kNoAccount));
        if (self)
            m_ports.navigator.back();
        co_return;
    }
    // The old states are deleted after select() has moved the dashboard to a new one, so it does
    // not follow a deleted state.
    const QList<GoldAccountState *> old = m_states;
    m_states = states;
    QList<QVariantMap> cards;
    for (GoldAccountState *state : m_states) {
        cards.append(cardOf(state));
        connect(state, &GoldAccountState::dataChanged, this, [this, state] { refreshCard(state); });
        connect(state, &GoldAccountState::isLoadingChanged, this, [this, state] { refreshCard(state); });
        // The card shows the linked account, so it must be rebuilt on this signal as well as on
        // data and loading changes.
        connect(state, &GoldAccountState::linkedAccountChanged, this, [this, state] { refreshCard(state); });
    }
    m_accounts->setRows(cards);
    // Assigned directly because setCarouselIndex() skips an unchanged index: if the picked state
    // is again at 0 after a reload, its new object would never be selected.
    m_carouselIndex = int(m_states.indexOf(picked));
    Q_EMIT carouselIndexChanged();
    select(picked);
    qDeleteAll(old);
    setStatus(PageState::Success);
}

QVariantMap GoldTabsController::cardOf(const GoldAccountState *state) const
{
    const Account &account = state->account();
    const std::optional<CurrencyAmount> balance = account.availableBalance;
    QVariantList choices;
    // Each choice pairs the text to show with the account value, and chooseLinkedAccount() later
    // finds the candidate by that value.
    for (const AccountId &id : state->linkedCandidates().value_or(QList<AccountId>())) {
        const QString value = id.value.value_or(QString());
        const QString text = goldLinkedAccountText(id, [this](const QString &key) { return m_ports.text.translate(key); });
        choices.append(QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("value"), value}});
    }
    return {
        {QStringLiteral("goldNumber"), state->goldAccountValue()},
        {QStringLiteral("karatName"), m_ports.text.translate(state->goldCurrency() + QStringLiteral("-Full"))},
        {QStringLiteral("balanceText"), goldBalanceText(balance)},
        {QStringLiteral("balanceUnit"), balance ? m_ports.text.translate(balance->currency) : QString()},
        {QStringLiteral("currentValue"), goldCurrentValueText(state->sellQuote(), balance, state->isLoading())},
        {QStringLiteral("currentValueUnit"), m_ports.text.translate(goldCurrentValueUnit(state->sellQuote(), balance))},
        {QStringLiteral("linkedChoices"), choices},
        {QStringLiteral("linkedValue"), state->linkedAccountValue()},
        {QStringLiteral("loading"), state->isLoading()},
    };
}

void GoldTabsController::refreshCard(GoldAccountState *state)
{
    // Gives -1 for a state that a reload has already taken out of m_states, and then no row is
    // touched.
    const int row = int(m_states.indexOf(state));
    if (row >= 0)
        m_accounts->updateRow(row, cardOf(state));
}

void GoldTabsController::select(GoldAccountState *state)
{
    // Compares objects, not account numbers, so after a reload the new state for the same account
    // still passes and the dashboard is moved to it.
    if (!state || m_selected == state)
        return;
    m_selected = state;
    m_selectedNumber = state->goldAccountValue();
    Q_EMIT selectedStateChanged();
    m_dashboard->follow(state);
    // On the other tabs the report is left alone; setTabIndex() gives it the current number when
    // tab 3 is opened again.
    if (m_tabIndex == 3 && m_report)
        m_ports.reports.showAccount(m_report, m_selectedNumber);
}

void GoldTabsController::setCarouselIndex(int index)
{
    if (index == m_carouselIndex)
        return;
    m_carouselIndex = index;
    Q_EMIT carouselIndexChanged();
    // The index is kept even when it is out of range, but the selected account then stays as it
    // was.
    if (index >= 0 && index < m_states.size())
        select(m_states.at(index));
}

void GoldTabsController::setTabIndex(int index)
{
    // Tabs run from 0 to 3. Showing the current tab again does nothing, so it neither rebuilds nor
    // reloads a part.
    if (index == m_tabIndex || index < 0 || index > 3)
        return;
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
    // Made on the first visit and reused on later ones. The signal goes out before onStart(), so
    // the view can bind to the controller before it begins its work.
    if (index == 1 && !m_chartsTab) {
        m_chartsTab = new GoldChartsController(m_ports, this, this);
        Q_EMIT chartsTabChanged();
        m_chartsTab->onStart();
    }
    if (index == 2 && !m_newsTab) {
        m_newsTab = new GoldNewsController(m_ports, m_disclaimer, this);
        Q_EMIT newsTabChanged();
        m_newsTab->start();
    }
    if (index != 3)
        return;
    // The report is made on the tab's first show and kept while the page lives.
    if (!m_report) {
        m_report = m_ports.reports.openReport(m_selectedNumber, this);
        Q_EMIT historyReportChanged();
    } else {
        m_ports.reports.showAccount(m_report, m_selectedNumber);
    }
}

void GoldTabsController::chooseLinkedAccount(int card, const QString &value)
{
    // The card number comes from the view and is checked before at(), which requires a valid
    // index.
    if (card < 0 || card >= m_states.size())
        return;
    GoldAccountState *state = m_states.at(card);
    for (const AccountId &id : state->linkedCandidates().value_or(QList<AccountId>())) {
        // Choosing the account that is already linked does nothing. id.value is an optional, and
        // an empty one never equals a string, so a candidate without a value cannot be chosen,
        // even with "".
        if (id.value == value && state->linkedAccountValue() != value) {
            QCoro::connect(state->chooseLinkedAccount(id), state, [] {});
            return;
        }
    }
}

} // namespace zivra::gold
