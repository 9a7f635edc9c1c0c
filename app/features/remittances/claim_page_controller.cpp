/*
 * Joins the claim form and the claim history under two tabs and passes the page's start and close
 * on to them. The form reports a finished claim through a callback, which announces the change and
 * opens the history tab. The history starts on the first visit to that tab.
 */
#include "claim_page_controller.h"

#include "claim_rules.h"

#include <QPointer>

namespace zivra::remittances {

ClaimMoneyPageController::ClaimMoneyPageController(RemittancePorts ports, QVariantMap routeParameters, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
    // Guards the callback below, which the form may run after a long wait.
    QPointer<ClaimMoneyPageController> self(this);
    m_form = new ClaimMoneyFormController(
        m_ports,
        [self] {
            if (!self)
                return;
            // A history that is already running can react to the event; one not yet started is
            // started by the tab change that follows.
            self->m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kHarvestHistoryEvent)));
            self->setTabIndex(1);
        },
        std::move(routeParameters), this);
    m_history = new HistoryListController(HistoryKind::Harvest,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
}

ClaimMoneyPageController::~ClaimMoneyPageController() = default;

void ClaimMoneyPageController::onStart()
{
    BaseController::onStart();
    m_form->onStart();
}

void ClaimMoneyPageController::onClose()
{
    // The children are closed before the base controller.
    m_history->close();
    m_form->onClose();
    BaseController::onClose();
}

QString ClaimMoneyPageController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void ClaimMoneyPageController::setTabIndex(int index)
{
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    // The flag keeps later visits to the tab from starting the list again.
    if (m_tabIndex == 1 && !m_historyStarted) {
        m_historyStarted = true;
        m_ports.history.start(m_history);
    }
    Q_EMIT tabIndexChanged();
}

QVariantMap ClaimMoneyPageController::historyCard(const QVariant &record) const
{
    // A record of another type gives an empty card instead of one built from default values.
    if (!record.canConvert<HarvestClaim>())
        return {};
    return harvestHistoryCard(record.value<HarvestClaim>(), [this](const QString &key) { return tr(key); },
                              m_ports.window.languageCode());
}

void ClaimMoneyPageController::showHarvestReceipt(const QVariant &record)
{
    if (!record.canConvert<HarvestClaim>())
        return;
    const HarvestReceipt shown = harvestReceipt(record.value<HarvestClaim>(), [this](const QString &key) { return tr(key); });
    m_ports.receipts.show(shown.receipt, m_ports.api.address(QStringLiteral("switch/") + shown.documentPath), {});
}

} // namespace zivra::remittances
