// The one adapter between the kit's lists and the application: a list's
// network flag follows AppController::networkStatus (the offline rule of
// the lists reads it), and a history list's bus link delivers the app-wide
// refresh events to its onAppEvent.
#pragma once

#include "event_bus.h"
#include "history_refresh.h"

#include <QObject>
#include <QPointer>

namespace zivra {

class AppController;
class PagedListController;
class RefreshEvents;

class ListAppBinding : public QObject, public RefreshSubscriber
{
    Q_OBJECT
public:
    // Lives as long as the list; leaves `events` when either goes. `events`
    // outlives the binding.
    ListAppBinding(PagedListController *list, AppController *controller, RefreshEvents &events);
    ~ListAppBinding() override;

    // What HistoryListController::start takes: joining and leaving the bus.
    HistoryBusLink busLink();

    void onRefreshEvent(const RefreshEvent &event) override;

private:
    void leaveBus();

    QPointer<PagedListController> m_list;
    QPointer<AppController> m_controller;
    RefreshEvents &m_events;
    int m_subscriptions = 0;
};

// Binds `list` to the application's network flag and to `events`; the
// binding is the list's child.
ListAppBinding *bindListToApp(PagedListController *list, AppController *controller, RefreshEvents &events);

} // namespace zivra
