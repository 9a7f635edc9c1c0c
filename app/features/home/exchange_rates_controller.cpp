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
    if (!m_areas.isEmpty())
        return;
    const QVariantList areas = m_dashboard.fxAreas();
    const bool online = m_session.isOnline();
    if (!online && areas.isEmpty())
        return;
    m_areas = areas;
    Q_EMIT areasChanged();
    setStatus(areas.isEmpty() ? PageState::Empty : PageState::Success);
}

void ExchangeRatesController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace zivra::home
