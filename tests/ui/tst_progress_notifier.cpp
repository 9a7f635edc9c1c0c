/*
 * Checks a countdown that falls from 1.0 to zero in 50 ms steps and reports its end through a
 * callback. Most timing tests hand the notifier a ManualTicks source and keep a raw pointer to it,
 * so that they can push ticks through without waiting. One test leaves the source out and runs on
 * the real timer. The end is reported once with false, whether the countdown runs out or stop()
 * cuts it short, while a restart reports nothing.
 */
#include "progress_notifier.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace zivra;

namespace {
// A tick source the test advances by hand.
class ManualTicks : public TickSource
{
public:
    // The counter lives in the test, so it outlasts this object, which the notifier owns.
    explicit ManualTicks(int *starts) : m_starts(starts) {}
    void start(int intervalMs, std::function<void()> onTick) override
    {
        interval = intervalMs;
        m_onTick = std::move(onTick);
        active = true;
        ++*m_starts;
    }
    // Keeps m_onTick in place: stop() can be called from inside that callback, and clearing it
    // there would destroy the function while it runs.
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void advance(int ticks)
    {
        // active is tested before every tick, so a callback that stops the source ends the loop
        // early.
        for (int i = 0; i < ticks && active; ++i)
            m_onTick();
    }
    int interval = 0;
    bool active = false;

private:
    int *m_starts;
    std::function<void()> m_onTick;
};
} // namespace

class TstProgressNotifier : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullCountdownTakesFifteenSeconds();
    void restartResetsAndKeepsOneTimer();
    void stopEndsEarly();
    void realTimerTicksEveryFiftyMs();
    void trackDisappearsAtZero_data();
    void trackDisappearsAtZero();
};

void TstProgressNotifier::fullCountdownTakesFifteenSeconds()
{
    int starts = 0;
    auto ticks = std::make_unique<ManualTicks>(&starts);
    // Taken before the move below empties the unique_ptr; valid only while the notifier keeps the
    // source.
    ManualTicks *clock = ticks.get();
    QList<bool> finished;
    ProgressNotifier notifier(QStringLiteral("HomeController"), [&](bool v) { finished.append(v); }, std::move(ticks));
    QCOMPARE(notifier.progress(), 0.0);

    notifier.start();
    QCOMPARE(notifier.progress(), 1.0);
    QCOMPARE(clock->interval, 50);

    // A full run is 15000 / 50 = 300 ticks, so 150 of them leave one half. The tolerance absorbs
    // the rounding of repeated subtraction.
    clock->advance(150); // 7.5 seconds
    QVERIFY(qAbs(notifier.progress() - 0.5) < 1e-9);
    QVERIFY(finished.isEmpty());

    clock->advance(149); // 14.95 s: one step left
    QVERIFY(notifier.progress() > 0);
    QVERIFY(finished.isEmpty());
    clock->advance(1); // 15 s: at (about) zero, the end is noticed on the next tick
    QVERIFY(qAbs(notifier.progress()) < 1e-9);
    // Repeated subtraction may leave a tiny positive rest: one more step then.
    clock->advance(2);
    QCOMPARE(finished, QList<bool>{false});
    QVERIFY(!notifier.running());
    // Ticks after the end must not report it a second time.
    clock->advance(10);
    QCOMPARE(finished.size(), 1);
}

void TstProgressNotifier::restartResetsAndKeepsOneTimer()
{
    int starts = 0;
    auto ticks = std::make_unique<ManualTicks>(&starts);
    ManualTicks *clock = ticks.get();
    int finished = 0;
    ProgressNotifier notifier(QStringLiteral("PNPLController"), [&](bool) { ++finished; }, std::move(ticks));
    notifier.start();
    clock->advance(100);
    // 100 of 300 ticks are gone, leaving about 0.667.
    QVERIFY(notifier.progress() < 0.7);
    notifier.start();
    QCOMPARE(notifier.progress(), 1.0);
    QVERIFY(notifier.running());
    // The same source was started again, and the abandoned first run did not count as finished.
    QCOMPARE(starts, 2);
    QCOMPARE(finished, 0);
    // 300 ticks plus a few spare ones for the rounding rest and for noticing the end.
    clock->advance(305);
    QCOMPARE(finished, 1);
}

void TstProgressNotifier::stopEndsEarly()
{
    int starts = 0;
    auto ticks = std::make_unique<ManualTicks>(&starts);
    QList<bool> finished;
    ProgressNotifier notifier(QStringLiteral("VirtualCardController"), [&](bool v) { finished.append(v); },
                              std::move(ticks));
    QSignalSpy running(&notifier, &ProgressNotifier::runningChanged);
    notifier.start();
    notifier.stop();
    QCOMPARE(notifier.progress(), 0.0);
    QVERIFY(!notifier.running());
    QCOMPARE(finished, QList<bool>{false});
    // One change when it starts and one when it stops.
    QCOMPARE(running.size(), 2);
}

void TstProgressNotifier::realTimerTicksEveryFiftyMs()
{
    ProgressNotifier notifier(QStringLiteral("HomeController"), [](bool) {});
    QSignalSpy progress(&notifier, &ProgressNotifier::progressChanged);
    notifier.start();
    // wait() needs a signal emitted after it is called, so one sent during start() does not
    // satisfy it. 500 ms leaves ample room for a late timer.
    QVERIFY(progress.wait(500)); // the first 50 ms tick lowers the progress
    QVERIFY(notifier.progress() < 1.0);
    notifier.stop();
}

void TstProgressNotifier::trackDisappearsAtZero_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("stroke");
    QTest::newRow("full") << 1.0 << 6.0;
    // One tick before the end the track still has its full width; it does not thin out gradually.
    QTest::newRow("last step") << 1.0 / 300 << 6.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    // Subtraction can overshoot zero slightly, and that must count as finished too.
    QTest::newRow("rest below zero") << -1e-17 << 0.0;
}

void TstProgressNotifier::trackDisappearsAtZero()
{
    QFETCH(double, progress);
    QFETCH(double, stroke);
    QCOMPARE(ProgressNotifier::trackStrokeWidth(progress), stroke);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstProgressNotifier)
#include "tst_progress_notifier.moc"
