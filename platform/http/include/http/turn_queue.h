// One-at-a-time turns for coroutines, handed out in arrival order. A queued
// stage holds a turn while it handles a request, a reply or an error.
#pragma once

#include <coroutine>
#include <deque>
#include <memory>

namespace http {

class TurnQueue
{
public:
    class Turn
    {
    public:
        explicit Turn(TurnQueue *queue) : m_queue(queue) {}
        Turn(Turn &&other) noexcept : m_queue(other.m_queue) { other.m_queue = nullptr; }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            if (m_queue)
                m_queue->release();
        }

    private:
        TurnQueue *m_queue;
    };

    struct Awaiter
    {
        TurnQueue *queue;
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        Turn await_resume() noexcept { return Turn(queue); }
    };

    // co_await queue.acquire() gives a Turn; its end lets the next one in.
    Awaiter acquire() { return Awaiter{this}; }
    bool busy() const { return m_busy; }

private:
    void release();
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

} // namespace http
