// One-shot timers behind an interface, so tests can move time by hand.
#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QTimer;

namespace zivra {

class Scheduler
{
public:
    virtual ~Scheduler() = default;
    // Runs `callback` once after `ms`; returns a handle for cancel().
    virtual int start(int ms, std::function<void()> callback) = 0;
    virtual void cancel(int handle) = 0;
    virtual bool isActive(int handle) const = 0;
};

// Qt's timers on the UI thread's event loop.
class QtScheduler : public QObject, public Scheduler
{
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;
    int start(int ms, std::function<void()> callback) override;
    void cancel(int handle) override;
    bool isActive(int handle) const override;

private:
    QHash<int, QTimer *> m_timers;
    int m_next = 1;
};

} // namespace zivra
