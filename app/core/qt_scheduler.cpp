/*
 * Runs one-shot callbacks from QTimers, each under an integer handle that leaves the table when
 * its timer fires or is cancelled.
 */
#include "qt_scheduler.h"

#include <QTimer>

namespace zivra {

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{
}

QtScheduler::~QtScheduler()
{
    qDeleteAll(m_timers);
}

int QtScheduler::start(int ms, std::function<void()> callback)
{
    const int handle = m_next++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, [this, handle, callback = std::move(callback)] {
        // The entry goes before the callback runs, so inside it isActive(handle) is false and
        // cancel(handle) does nothing. deleteLater is needed because the timer is still emitting
        // timeout.
        if (QTimer *done = m_timers.take(handle))
            done->deleteLater();
        callback();
    });
    m_timers.insert(handle, timer);
    timer->start();
    return handle;
}

void QtScheduler::cancel(int handle)
{
    if (QTimer *timer = m_timers.take(handle)) {
        timer->stop();
        timer->deleteLater();
    }
}

bool QtScheduler::isActive(int handle) const
{
    QTimer *timer = m_timers.value(handle);
    return timer && timer->isActive();
}

} // namespace zivra
