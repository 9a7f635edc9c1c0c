#include "event_bus.h"

namespace zivra {

EventBus &EventBus::instance()
{
    static EventBus bus;
    return bus;
}

void EventBus::subscribe(RefreshSubscriber *subscriber)
{
    if (subscriber)
        m_subscribers.append(subscriber);
}

void EventBus::unsubscribe(RefreshSubscriber *subscriber)
{
    m_subscribers.removeOne(subscriber);
}

EventBus &EventBus::broadcast(const RefreshEvent &event)
{
    // Delivered from a copy: a handler that closes a controller must not
    // break the walk over the list.
    const QList<RefreshSubscriber *> subscribers = m_subscribers;
    for (RefreshSubscriber *subscriber : subscribers) {
        if (m_subscribers.contains(subscriber))
            subscriber->onRefreshEvent(event);
    }
    return *this;
}

} // namespace zivra
