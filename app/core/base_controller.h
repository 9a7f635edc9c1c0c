// The base of the application's controllers: subscribed to refresh events
// from start to close, and reloading when the network comes back.
#pragma once

#include "event_bus.h"
#include "state/controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra {

class BaseController : public state::Controller, public RefreshSubscriber
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit BaseController(QObject *parent = nullptr);
    ~BaseController() override;

    void onStart() override;
    void onClose() override;
    // The default reaction: reload on the code 1006.
    void onRefreshEvent(const RefreshEvent &event) override;

protected:
    // What "reload" means for this controller; nothing by default.
    virtual void reload();

private:
    bool m_subscribed = false;
};

} // namespace zivra
