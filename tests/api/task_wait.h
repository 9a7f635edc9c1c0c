// Waits, on the event loop, for a coroutine of the code under test; a task
// that never finishes ends the test run.
#pragma once

#include <QCoro/QCoroTask>
#include <QTest>

#include <optional>

template<typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> value;
    QCoro::connect(std::move(task), qApp, [&value](T result) { value.emplace(std::move(result)); });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, 30000))
        qFatal("request never answered");
    return std::move(*value);
}

inline void runVoid(QCoro::Task<> task)
{
    bool done = false;
    QCoro::connect(std::move(task), qApp, [&done] { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qFatal("task never finished");
}
