/*
 * Fills the rates page from the dashboard's held areas without a request of its own; starting and
 * reloading both run load().
 */
#include "exchange_rates_controller.h"

namespace zivra::home {

ExchangeRatesController::ExchangeRatesController(HomeDashboard &dashboard, HomeSession &session,
                                                 RefreshEvents &events, QObject *parent)
    : BaseController(events, parent)
    , m_dashboard(dashboard)
    , m_session(session)
{
}

void ExchangeRatesController::onStart()
{
    BaseController::onStart();
    load();
}

void ExchangeRatesController::load()
{
    if (m_areas.count() > 0)
        return;
    QList<RateArea> areas = m_dashboard.fxAreas();
    const bool online = m_session.isOnline();
    // Offline, having no areas doesn't prove there are none, so Empty is kept for the online case.
    if (!online && areas.isEmpty())
        return;
    // Noted before the move empties areas.
    const bool none = areas.isEmpty();
    m_areas.setAreas(std::move(areas));
    setStatus(none ? PageState::Empty : PageState::Success);
}

void ExchangeRatesController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace zivra::home
