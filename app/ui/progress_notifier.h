#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace zivra {

// A periodic tick the notifier counts down with; tests drive a fake one.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

std::unique_ptr<TickSource> makeTimerTickSource();

// The 15-second countdown of a revealed balance: 1.0 on start, lowered by
// 1/300 every 50 ms; at the end the owner's callback hides the balances.
class ProgressNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its page's controller")

    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)
    Q_PROPERTY(QString tag READ tag CONSTANT FINAL)

public:
    static constexpr int TickIntervalMs = 50;
    static constexpr double Step = 1.0 / 300.0;

    ProgressNotifier(QString tag, std::function<void(bool)> onFinished,
                     std::unique_ptr<TickSource> ticks = makeTimerTickSource(), QObject *parent = nullptr);
    ~ProgressNotifier() override;

    double progress() const { return m_progress; }
    bool running() const;
    QString tag() const { return m_tag; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    void tick();

    // Stroke of the border's track: it disappears once the countdown is over.
    Q_INVOKABLE static double trackStrokeWidth(double progress) { return progress > 0 ? 6 : 0; }

Q_SIGNALS:
    void progressChanged();
    void runningChanged();

private:
    void setProgress(double progress);
    void finish();

    QString m_tag;
    std::function<void(bool)> m_onFinished;
    std::unique_ptr<TickSource> m_ticks;
    double m_progress = 0.0;
};

} // namespace zivra
