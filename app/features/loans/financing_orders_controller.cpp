/*
 * Loads the orders into the list model and moves the page between its loading, success and empty
 * states. One load runs at a time, and a retry goes through only while the model has no rows.
 */
#include "financing_orders_controller.h"

#include "loans_services.h"

#include <QPointer>

namespace zivra::loans {

FinancingOrdersController::FinancingOrdersController(FinancingServer &server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{
}

void FinancingOrdersController::load()
{
    if (!m_loading)
        loadOrders();
}

void FinancingOrdersController::retry()
{
    if (m_orders.rowCount() == 0)
        load();
}

QCoro::Task<> FinancingOrdersController::loadOrders()
{
    m_loading = true;
    setPageState(PageState::Loading);
    QPointer<FinancingOrdersController> self(this);
    std::optional<QList<FinancingOrder>> orders = co_await m_server.fetchFinancingOrders();
    // The page may be destroyed during the request; no member may be touched before this test.
    if (!self)
        co_return;
    // Cleared ahead of the offline exit, or "Try again" could not start another load.
    m_loading = false;
    // Offline without a list: the loading view stays, with "Try again".
    if (!orders && !m_server.isOnline())
        co_return;
    if (orders && !orders->isEmpty()) {
        m_orders.setOrders(std::move(*orders));
        setPageState(PageState::Success);
        co_return;
    }
    // Reached by an empty list and by a failed load while online.
    setPageState(PageState::Empty);
}

void FinancingOrdersController::setPageState(PageState state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    emit pageStateChanged();
}

} // namespace zivra::loans
