/*
 * Connects a paged list to the application without the list knowing the controller or the bus.
 * Network changes are pushed into the list, and refresh events are passed on while the list has
 * subscribed through its bus link.
 */
#include "list_app_binding.h"

#include "app_controller.h"
#include "paged_list_controller.h"
#include "ports.h"

namespace zivra {

// Made a child of the list, so it is deleted with it.
ListAppBinding::ListAppBinding(PagedListController *list, AppController *controller, RefreshEvents &events)
    : QObject(list)
    , m_list(list)
    , m_controller(controller)
    , m_events(events)
{
    if (!list || !controller)
        return;
    // The signal reports later changes only, so the current status is copied first.
    list->setNetworkStatus(controller->networkStatus());
    connect(controller, &AppController::networkStatusChanged, this, [this] {
        if (m_list && m_controller)
            m_list->setNetworkStatus(m_controller->networkStatus());
    });
}

ListAppBinding::~ListAppBinding() { leaveBus(); }

void ListAppBinding::leaveBus()
{
    // The bus holds plain pointers: none may outlive this object.
    for (; m_subscriptions > 0; --m_subscriptions)
        m_events.unsubscribe(this);
}

HistoryBusLink ListAppBinding::busLink()
{
    // The list may keep these functions longer than the binding lives; they then do nothing.
    QPointer<ListAppBinding> self(this);
    HistoryBusLink link;
    link.subscribe = [self] {
        // Subscribing twice would deliver each event twice, so a repeated call is ignored.
        if (self && self->m_subscriptions == 0) {
            self->m_events.subscribe(self);
            ++self->m_subscriptions;
        }
    };
    link.unsubscribe = [self] {
        if (self)
            self->leaveBus();
    };
    return link;
}

void ListAppBinding::onRefreshEvent(const RefreshEvent &event)
{
    // Only lists that listen (the history family) have onAppEvent.
    if (m_list && m_list->metaObject()->indexOfMethod("onAppEvent(QVariant)") >= 0)
        QMetaObject::invokeMethod(m_list, "onAppEvent", Q_ARG(QVariant, event.toVariant()));
}

ListAppBinding *bindListToApp(PagedListController *list, AppController *controller, RefreshEvents &events)
{
    return new ListAppBinding(list, controller, events);
}

} // namespace zivra
