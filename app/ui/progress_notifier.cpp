/*
 * Counts a progress value down from 1.0 on a repeating tick and tells the owner when the countdown
 * ends or is stopped. start() arms the tick source, tick() lowers the value, and the first tick
 * that finds nothing left calls finish(). Whether it runs is asked of the tick source, not stored
 * here.
 */
#include "progress_notifier.h"

#include <QtCore/QTimer>

namespace zivra {

namespace {
class TimerTickSource : public TickSource
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        // Drops the earlier callback; otherwise a second start() would fire both on each timeout.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTick));
        m_timer.start(intervalMs);
    }
    void stop() override
    {
        m_timer.stop();
        m_timer.disconnect();
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
} // namespace

std::unique_ptr<TickSource> makeTimerTickSource()
{
    return std::make_unique<TimerTickSource>();
}

ProgressNotifier::ProgressNotifier(QString tag, std::function<void(bool)> onFinished,
                                   std::unique_ptr<TickSource> ticks, QObject *parent)
    : QObject(parent)
    , m_tag(std::move(tag))
    , m_onFinished(std::move(onFinished))
    , m_ticks(ticks ? std::move(ticks) : makeTimerTickSource())
{
}

ProgressNotifier::~ProgressNotifier()
{
    // The tick callback captures `this`, so ticking has to end first. The owner's callback is not
    // called here.
    m_ticks->stop();
}

bool ProgressNotifier::running() const
{
    return m_ticks->isActive();
}

void ProgressNotifier::start()
{
    // Read before the source is restarted, so restarting a running countdown does not send
    // runningChanged.
    const bool wasRunning = running();
    setProgress(1.0);
    m_ticks->stop();
    m_ticks->start(TickIntervalMs, [this] { tick(); });
    if (!wasRunning)
        Q_EMIT runningChanged();
}

void ProgressNotifier::stop()
{
    const bool wasRunning = running();
    m_ticks->stop();
    setProgress(0.0);
    if (wasRunning)
        Q_EMIT runningChanged();
    if (m_onFinished)
        m_onFinished(false);
}

void ProgressNotifier::tick()
{
    if (!running())
        return; // a late tick after the end must not finish twice
    // 300 steps of 50 ms make 15 seconds. Rounding can leave the last value slightly off 0, hence
    // a comparison rather than an equality test.
    if (m_progress > 0) {
        setProgress(m_progress - Step);
        return;
    }
    finish();
}

void ProgressNotifier::finish()
{
    const bool wasRunning = running();
    m_ticks->stop();
    if (wasRunning)
        Q_EMIT runningChanged();
    // Called last, when the source is already stopped, so the owner may start again from inside
    // it.
    if (m_onFinished)
        m_onFinished(false);
}

void ProgressNotifier::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

} // namespace zivra
