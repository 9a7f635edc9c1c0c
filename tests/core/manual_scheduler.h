// A scheduler whose time moves only when the test says so.
#pragma once

#include "scheduler.h"

#include <QMap>

class ManualScheduler : public zivra::Scheduler
{
public:
    qint64 now = 0;

    int start(int ms, std::function<void()> callback) override
    {
        const int handle = m_next++;
        m_timers.insert(handle, {now + ms, std::move(callback)});
        return handle;
    }
    void cancel(int handle) override { m_timers.remove(handle); }
    bool isActive(int handle) const override { return m_timers.contains(handle); }
    int activeCount() const { return int(m_timers.size()); }

    void advance(qint64 ms)
    {
        // The clock jumps to its end before any callback runs, so a timer started inside a
        // callback counts from the new time.
        now += ms;
        for (bool fired = true; fired;) {
            fired = false;
            // Due timers fire in handle order, not in order of due time. The scan starts over
            // after each callback, since the callback may start or cancel timers and change the
            // map.
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->due <= now) {
                    auto callback = std::move(it->callback);
                    // Removed before the call, so the timer is already inactive when its callback
                    // runs.
                    m_timers.erase(it);
                    callback();
                    fired = true;
                    break;
                }
            }
        }
    }

private:
    struct Timer
    {
        qint64 due;
        std::function<void()> callback;
    };
    QMap<int, Timer> m_timers;
    int m_next = 1;
};
