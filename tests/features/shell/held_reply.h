// Replies that the test releases when it chooses, for closing a page while
// its request is in flight. Each keeps what it needs in its own frame
// (parameters by value): the page's services, and the fake lambda that
// handed the reply out, go with the page.
#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <memory>

struct HeldReplies
{
    HeldReplies()
    {
        release.setSingleShot(true);
        release.setInterval(0);
    }
    // Started by the test: every held reply answers.
    QTimer release;
    int answered = 0;
};

template<typename T>
QCoro::Task<T> heldReply(std::shared_ptr<HeldReplies> held, T value)
{
    co_await qCoro(&held->release, &QTimer::timeout);
    ++held->answered;
    co_return value;
}

inline QCoro::Task<> heldDone(std::shared_ptr<HeldReplies> held)
{
    co_await qCoro(&held->release, &QTimer::timeout);
    ++held->answered;
}
