#include "base_controller.h"

namespace zivra {

BaseController::BaseController(QObject *parent)
    : state::Controller(parent)
{
}

BaseController::~BaseController()
{
    // A controller deleted without its close hook must not stay on the bus.
    if (m_subscribed)
        unsubscribeRefreshEvents(this);
}

void BaseController::onStart()
{
    if (!m_subscribed) {
        subscribeRefreshEvents(this);
        m_subscribed = true;
    }
}

void BaseController::onClose()
{
    if (m_subscribed) {
        unsubscribeRefreshEvents(this);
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
