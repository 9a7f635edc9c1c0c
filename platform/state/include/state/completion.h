// A value that arrives later, awaitable from coroutines. Completing it
// resumes the waiters from the event loop, never on the completing call's
// stack: a waiter that opens the next popup or route must not run inside the
// close of the previous one. The shared state outlives whoever completed it.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

namespace state {

class Completion
{
public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool isDone() const { return m_state->done; }
    QVariant value() const { return m_state->value; }

    // Only the first call counts.
    void complete(const QVariant &value = {})
    {
        auto keep = m_state;
        if (keep->done)
            return;
        keep->done = true;
        keep->value = value;
        auto waiters = std::move(keep->waiters);
        keep->waiters.clear();
        QCoreApplication *app = QCoreApplication::instance();
        for (auto handle : waiters) {
            if (app)
                QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
            else
                handle.resume();
        }
    }

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> handle) { m_state->waiters.push_back(handle); }
    QVariant await_resume() const { return m_state->value; }

private:
    struct State
    {
        bool done = false;
        QVariant value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state;
};

} // namespace state
