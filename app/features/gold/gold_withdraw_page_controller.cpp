/*
 * Joins a withdrawal order form and a list of past orders in one two-tab page. The form loads at
 * the start, the list only when its tab first shows. A finished order calls back into the page,
 * which refreshes the list and switches to it; duplicating an order goes the other way, back to
 * the form.
 */
#include "gold_withdraw_page_controller.h"

#include "gold_display.h"
#include "gold_withdrawal_controller.h"

#include "history_list_controller.h"

namespace zivra::gold {

GoldWithdrawPageController::GoldWithdrawPageController(GoldPorts ports, QString routeAccount, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
    QPointer<GoldWithdrawPageController> self(this);
    // The form reports an order through this callback, and the QPointer makes a late report
    // harmless once the page is destroyed.
    m_form = new GoldWithdrawalController(ports, routeAccount, [self] {
        if (self)
            self->showHistoryAfterOrder();
    }, this);
    m_history = new HistoryListController(HistoryKind::GoldOrder,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
    m_history->setAccount(routeAccount);
}

GoldWithdrawPageController::~GoldWithdrawPageController() = default;

PagedListController *GoldWithdrawPageController::historyList() const
{
    return m_history;
}

void GoldWithdrawPageController::onStart()
{
    BaseController::onStart();
    QCoro::connect(m_form->loadWithdrawalForm(), this, [] {});
}

void GoldWithdrawPageController::onClose()
{
    BaseController::onClose();
    m_history->close();
}

void GoldWithdrawPageController::setTabIndex(int index)
{
    // An index other than 0 or 1 is ignored, and so is the current one, so the signal means a real
    // change.
    if (index == m_tabIndex || index < 0 || index > 1)
        return;
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
    if (index == 1)
        startHistory();
}

void GoldWithdrawPageController::startHistory()
{
    // The list is started once. Later visits to the tab show what it already holds.
    if (m_historyStarted)
        return;
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

void GoldWithdrawPageController::showHistoryAfterOrder()
{
    // This has to come before setTabIndex. A list not yet started is loaded by the tab change
    // itself, and testing the flag afterwards would add a refresh to that first load.
    if (m_historyStarted)
        m_ports.events.broadcast(RefreshEvent(m_history->controllerName()));
    setTabIndex(1);
}

QVariantMap GoldWithdrawPageController::orderCard(const QVariant &order) const
{
    // A row that does not hold a withdrawal request gives an empty map.
    if (!order.canConvert<GoldWithdrawalRequest>())
        return {};
    const GoldOrderCard card = goldOrderCard(order.value<GoldWithdrawalRequest>());
    return {{QStringLiteral("amount"), card.amount},
            {QStringLiteral("currency"), m_ports.text.translate(card.currency)},
            {QStringLiteral("status"), card.status},
            {QStringLiteral("branch"), m_ports.text.translate(card.branch)},
            {QStringLiteral("reference"), card.reference}};
}

void GoldWithdrawPageController::duplicateOrder(const QVariant &order)
{
    if (!order.canConvert<GoldWithdrawalRequest>())
        return;
    // The form's tab is shown first, then the form is filled from the order.
    setTabIndex(0);
    m_form->duplicate(order.value<GoldWithdrawalRequest>());
}

} // namespace zivra::gold
