// The base of the application's controllers: subscribed to the refresh
// events they are given from start to close, and reloading when the
// network comes back.
#pragma once

#include "event_bus.h"
#include "state/controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra {

class RefreshEvents;

class BaseController : public state::Controller, public RefreshSubscriber
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    // `events` outlives the controller.
    explicit BaseController(RefreshEvents &events, QObject *parent = nullptr);
    ~BaseController() override;

    void onStart() override;
    void onClose() override;
    // The default reaction: reload on the code 1006.
    void onRefreshEvent(const RefreshEvent &event) override;

protected:
    // What "reload" means for this controller; nothing by default.
    virtual void reload();

private:
    RefreshEvents &m_events;
    bool m_subscribed = false;
};

} // namespace zivra
