// Waiting, as a port: controllers that pause (a retry's back-off, a poll)
// take a Clock, and tests give them one that does not wait.
#pragma once

#include <QCoro/QCoroTask>

namespace zivra {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QCoro::Task<> sleep(int ms) = 0;
};

// Event-loop timers.
class TimerClock final : public Clock
{
public:
    QCoro::Task<> sleep(int ms) override;
};

} // namespace zivra
