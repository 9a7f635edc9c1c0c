// A hand-run task queue standing in for the UI thread's event loop.
#pragma once

#include "engine/messenger_pair.h"

#include <deque>
#include <functional>

class FakeLoop
{
public:
    engine::PostTask poster()
    {
        return [this](std::function<void()> task) { m_tasks.push_back(std::move(task)); };
    }
    // Runs until nothing is left; returns how many tasks ran.
    int drain()
    {
        int ran = 0;
        while (!m_tasks.empty()) {
            auto task = std::move(m_tasks.front());
            m_tasks.pop_front();
            task();
            ++ran;
        }
        return ran;
    }
    bool idle() const { return m_tasks.empty(); }

private:
    std::deque<std::function<void()>> m_tasks;
};
