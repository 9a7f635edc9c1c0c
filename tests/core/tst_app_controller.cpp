/*
 * Checks how the controller locks the application after a paused spell, using a manual clock and
 * fakes for the session and the window. Before each test, init builds a new registry, router and
 * controller. The inactivity tests then unlock, pause or resume, move the clock and read the lock
 * flag, the timer and the window's clear count. The fake window's clear callback pops the real
 * router, so a test can also see the pages go.
 */
#include "app_controller.h"
#include "session_lock.h"
#include "fakes/core_fakes.h"
#include "manual_scheduler.h"
#include "state/registry.h"
#include "state/router.h"

#include <QTest>

using namespace zivra;

// The session lock as the inactivity lock finds it (by type).
class RecordingLock : public SessionLock
{
    Q_OBJECT
public:
    QStringList calls;
    void lockAgain() override { calls << "lockAgain"; }
};

class TestAppController : public QObject
{
    Q_OBJECT

    ManualScheduler scheduler;
    fakes::FakeSessionCheck session;
    // Clearing the window closes its popups and pops the test's pages.
    fakes::FakeLockedWindow window;
    // The router is given this registry's raw pointer, so the registry is made first and released
    // last.
    std::unique_ptr<state::ControllerRegistry> registry;
    std::unique_ptr<state::Router> router;
    AppController *controller = nullptr;

    // Dereferences the registry, so init must have created it before this is called.
    AppController::Services services() { return {scheduler, session, window, *registry}; }

    static state::RouteEntry page(const QString &path)
    {
        state::RouteEntry e;
        e.path = path;
        e.page = QUrl("qrc:/p.qml");
        return e;
    }

private Q_SLOTS:
    void init()
    {
        // Drops timers left by the previous test and puts the clock back to 0.
        scheduler = ManualScheduler();
        session.loggedIn = true;
        window.clears = 0;
        // The callback looks up the router when it runs, not here, so it can be set before the
        // router is built.
        window.onClear = [this] { router->popUntil(QStringLiteral("/app")); };
        registry = std::make_unique<state::ControllerRegistry>();
        state::RouteEntry app = page("/app");
        app.children = {page("/one"), page("/two")};
        router = std::make_unique<state::Router>(state::RouteTable({app}), registry.get());
        controller = new AppController(services());
        registry->put(controller);
    }
    void cleanup()
    {
        router.reset();
        registry.reset();
    }

    void initialState()
    {
        // A separate controller on its own ports keeps the check of the defaults apart from the
        // shared one.
        fakes::AppControllerFakes ports;
        AppController fresh(ports.services());
        QCOMPARE(fresh.locked(), true);
        QCOMPARE(fresh.menuIndex(), -1);
        QCOMPARE(fresh.networkStatus(), false);
        QCOMPARE(fresh.isAuthenticated(), false);
        QCOMPARE(fresh.landingPending(), false);
        QCOMPARE(fresh.privacyAccepted(), false);
        QCOMPARE(fresh.allowPowerSaving(), true);
        QVERIFY(fresh.pinnedAccount().isEmpty());
        QCOMPARE(fresh.setLandingPending(true), true);
        QCOMPARE(fresh.setPrivacyAgreed(true), true);
        QVERIFY(fresh.landingPending() && fresh.privacyAccepted());
    }

    void locksAfter120SecondsPaused()
    {
        auto *helper = new RecordingLock;
        // The explicit template argument registers the helper as SessionLock instead of the
        // deduced RecordingLock.
        registry->put<SessionLock>(helper);
        router->push("/app");
        router->push("/app/one");
        router->push("/app/two");
        controller->setLocked(false);
        controller->setPaused(true);
        QVERIFY(controller->inactivityTimerActive());
        // One millisecond short of the limit: 119'999 must leave it unlocked, and the next step
        // reaches exactly 120'000.
        scheduler.advance(119'999);
        QVERIFY(!controller->locked());
        scheduler.advance(1);
        QVERIFY(controller->locked());
        QCOMPARE(window.clears, 1);
        QCOMPARE(router->currentName(), QStringLiteral("/app"));
        QCOMPARE(router->depth(), 1);
        QCOMPARE(helper->calls, (QStringList{"lockAgain"}));
        // Not restarted by itself.
        QCOMPARE(scheduler.activeCount(), 0);
    }

    void resumingCancels()
    {
        controller->setLocked(false);
        controller->setPaused(true);
        scheduler.advance(60'000);
        controller->setPaused(false);
        QVERIFY(!controller->inactivityTimerActive());
        // A timer that survived the resume would be due at 120'000, which this step passes on its
        // way from 60'000 to 180'000.
        scheduler.advance(120'000);
        QVERIFY(!controller->locked());
        QCOMPARE(window.clears, 0);
    }

    void restartReplacesTimer()
    {
        controller->setLocked(false);
        controller->setPaused(true);
        scheduler.advance(100'000);
        // The replacement is due at 100'000 + 120'000 = 220'000, which the last step below reaches
        // exactly.
        controller->startInactivityTimer();
        QCOMPARE(scheduler.activeCount(), 1);
        scheduler.advance(20'000); // the first would have fired here
        QVERIFY(!controller->locked());
        scheduler.advance(100'000);
        QVERIFY(controller->locked());
    }

    void firesWhileActiveDoesNothing()
    {
        controller->setLocked(false);
        controller->setPaused(false);
        controller->startInactivityTimer();
        // The timer does run out, as the count of 0 shows, but the application is not paused at
        // that moment, so nothing locks.
        scheduler.advance(120'000);
        QVERIFY(!controller->locked());
        QCOMPARE(window.clears, 0);
        QCOMPARE(scheduler.activeCount(), 0);
    }

    void noSessionNoTimer()
    {
        session.loggedIn = false;
        controller->setLocked(false);
        controller->setPaused(true);
        QVERIFY(!controller->inactivityTimerActive());
        // Well past the 120'000 limit, so a timer started in spite of the missing session would
        // show up as a lock.
        scheduler.advance(200'000);
        QVERIFY(!controller->locked());
    }

    void platformEventChangesNothing()
    {
        int hooked = 0;
        controller->setSessionHook([&hooked](AppController *) { ++hooked; });
        router->push("/app");
        const bool locked = controller->locked();
        controller->onPlatformEvent();
        QCOMPARE(hooked, 1);
        QCOMPARE(controller->locked(), locked);
        QCOMPARE(router->depth(), 1);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestAppController)
#include "tst_app_controller.moc"
