/*
 * Joins the deposit form and the history list into one page and passes records from the list to
 * the card and receipt rules. Both parts are children of the page and are made in its constructor,
 * but only the form starts with it. A finished deposit comes back through the form's callback,
 * which refreshes the history and switches to its tab.
 */
#include "agent_deposit_page_controller.h"

#include "agent_deposit_rules.h"

#include "formatting.h"

#include <QPointer>

namespace zivra::remittances {

AgentDepositPageController::AgentDepositPageController(RemittancePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
    // The form keeps the callback, so it holds a guarded pointer, which turns null once the page
    // is destroyed, instead of a bare this.
    QPointer<AgentDepositPageController> self(this);
    m_form = new AgentDepositFormController(
        m_ports,
        [self] {
            if (!self)
                return;
            // setTabIndex starts the list only once, so a list already running hears of the new
            // deposit through this event.
            self->m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kAgentDepositHistoryEvent)));
            self->setTabIndex(1);
        },
        this);
    m_history = new HistoryListController(HistoryKind::AgentDeposit,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
}

AgentDepositPageController::~AgentDepositPageController() = default;

void AgentDepositPageController::onStart()
{
    BaseController::onStart();
    m_form->onStart();
}

void AgentDepositPageController::onClose()
{
    // Both parts close before the base does, the reverse of the order in onStart.
    m_history->close();
    m_form->onClose();
    BaseController::onClose();
}

QString AgentDepositPageController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void AgentDepositPageController::setTabIndex(int index)
{
    // Choosing the current tab again does nothing, so no signal is sent and a binding cannot loop.
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    if (m_tabIndex == 1 && !m_historyStarted) {
        // Set before the start, so a nested tab change cannot start the list twice.
        m_historyStarted = true;
        m_ports.history.start(m_history);
    }
    Q_EMIT tabIndexChanged();
}

QVariantMap AgentDepositPageController::historyCard(const QVariant &record) const
{
    // A record of another type gives an empty map rather than a card of blank values.
    if (!record.canConvert<AgentDeposit>())
        return {};
    return agentDepositCard(record.value<AgentDeposit>(), [this](const QString &key) { return tr(key); });
}

QString AgentDepositPageController::dayTitle(const QDateTime &date) const
{
    return formatLongDate(date, m_ports.window.languageCode());
}

void AgentDepositPageController::showDepositReceipt(const QVariant &record)
{
    if (!record.canConvert<AgentDeposit>())
        return;
    const std::optional<AgentDepositReceipt> shown =
        agentDepositReceipt(record.value<AgentDeposit>(), [this](const QString &key) { return tr(key); });
    if (!shown)
        return;
    // The document path is relative to the service prefix: reference A1 gives "switch/harvest/A1".
    m_ports.receipts.show(shown->receipt, m_ports.api.address(QStringLiteral("switch/") + shown->documentPath), {});
}

} // namespace zivra::remittances
