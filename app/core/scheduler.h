// One-shot timers behind an interface, so tests can move time by hand.
#pragma once

#include <functional>

namespace zivra {

class Scheduler
{
public:
    virtual ~Scheduler() = default;
    // Runs `callback` once after `ms`; returns a handle for cancel().
    virtual int start(int ms, std::function<void()> callback) = 0;
    virtual void cancel(int handle) = 0;
    virtual bool isActive(int handle) const = 0;
};

} // namespace zivra
