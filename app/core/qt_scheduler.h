// The scheduler over Qt's timers.
#pragma once

#include "scheduler.h"

#include <QHash>
#include <QObject>

class QTimer;

namespace zivra {

// Qt's timers on the UI thread's event loop.
class QtScheduler : public QObject, public Scheduler
{
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;
    int start(int ms, std::function<void()> callback) override;
    void cancel(int handle) override;
    bool isActive(int handle) const override;

private:
    QHash<int, QTimer *> m_timers;
    int m_next = 1;
};

} // namespace zivra
