// Fakes of the loans module's ports for its controller tests.
#pragma once

#include "loans_services.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <deque>

namespace zivra::loans::test {

// Answers each fetch with the next queued reply after one turn of the
// event loop, as a real reply would arrive.
class FakeFinancingServer : public FinancingServer
{
public:
    bool online = true;
    std::deque<std::optional<QList<FinancingOrder>>> replies;
    int fetches = 0;

    bool isOnline() const override { return online; }
    QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders() override
    {
        ++fetches;
        std::optional<QList<FinancingOrder>> reply;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
        co_return reply;
    }
};

} // namespace zivra::loans::test
