/*
 * Suspends the awaiting coroutine on a single-shot timer while the event loop runs.
 */
#include "clock.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace zivra {

QCoro::Task<> TimerClock::sleep(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace zivra
