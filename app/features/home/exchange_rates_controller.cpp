#include "exchange_rates_controller.h"

#include "home_controller.h"

namespace zivra {

ExchangeRatesController::ExchangeRatesController(std::function<HomeController *()> home, std::function<bool()> online,
                                                 QObject *parent)
    : BaseController(parent)
    , m_home(std::move(home))
    , m_online(std::move(online))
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
    HomeController *home = m_home ? m_home() : nullptr;
    const QVariantList areas = home ? home->fxAreas() : QVariantList();
    const bool online = !m_online || m_online();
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

} // namespace zivra
