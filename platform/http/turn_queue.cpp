#include "http/turn_queue.h"

#include <QTimer>

namespace http {

bool TurnQueue::Awaiter::await_ready() noexcept
{
    if (queue->m_busy)
        return false;
    queue->m_busy = true;
    return true;
}

void TurnQueue::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    queue->m_waiting.push_back(handle);
}

void TurnQueue::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes straight to the next waiter; it resumes from the event
    // loop so that a long queue never nests resumptions.
    const auto next = m_waiting.front();
    m_waiting.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

} // namespace http
