#include "base_controller.h"

#include "ports.h"

namespace zivra {

BaseController::BaseController(RefreshEvents &events, QObject *parent)
    : state::Controller(parent)
    , m_events(events)
{
}

BaseController::~BaseController()
{
    // A controller deleted without its close hook must not stay on the bus.
    if (m_subscribed)
        m_events.unsubscribe(this);
}

void BaseController::onStart()
{
    if (!m_subscribed) {
        m_events.subscribe(this);
        m_subscribed = true;
    }
}

void BaseController::onClose()
{
    if (m_subscribed) {
        m_events.unsubscribe(this);
        m_subscribed = false;
    }
}

void BaseController::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::NetworkBack))
        reload();
}

void BaseController::reload() {}

} // namespace zivra
