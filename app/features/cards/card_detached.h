#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace zivra::cards {

// Starts a step without waiting for it; the step checks that its
// controller still exists after every wait.
inline void runDetached(QCoro::Task<> task)
{
    QCoro::connect(std::move(task), qApp, [] {});
}

} // namespace zivra::cards
