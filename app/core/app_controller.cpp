/*
 * Holds the app-wide flags and locks the session once the app has stayed paused for two minutes.
 * Setters store the value before they signal, and signal only on a change, so a handler reads the
 * new state. Pausing asks the session check and, for a remembered session, starts a timer;
 * resuming cancels it. The timeout clears the window, sets the locked flag and then calls the
 * registered session lock.
 */
#include "app_controller.h"

#include "core_logging.h"
#include "scheduler.h"
#include "session_lock.h"
#include "state/registry.h"

#include <QMetaObject>
#include <QPointer>

namespace zivra {

AppController::AppController(Services services, QObject *parent)
    : state::Controller(parent)
    , m_services(services)
{
}

AppController::~AppController()
{
    cancelInactivityTimer();
}

void AppController::setNetworkStatus(bool value)
{
    if (m_networkStatus == value)
        return;
    m_networkStatus = value;
    Q_EMIT networkStatusChanged();
}

void AppController::setAuthenticated(bool value)
{
    if (m_authenticated == value)
        return;
    m_authenticated = value;
    Q_EMIT authenticatedChanged();
}

bool AppController::setLandingPending(bool value)
{
    if (m_landingPending != value) {
        m_landingPending = value;
        Q_EMIT landingPendingChanged();
    }
    return value;
}

bool AppController::setPrivacyAgreed(bool value)
{
    if (m_privacyAccepted != value) {
        m_privacyAccepted = value;
        Q_EMIT privacyAcceptedChanged();
    }
    return value;
}

void AppController::setAllowPowerSaving(bool value)
{
    if (m_allowPowerSaving == value)
        return;
    m_allowPowerSaving = value;
    Q_EMIT allowPowerSavingChanged();
}

void AppController::setPinnedAccount(const QString &value)
{
    if (m_pinnedAccount == value)
        return;
    m_pinnedAccount = value;
    Q_EMIT pinnedAccountChanged();
}

void AppController::setLocked(bool value)
{
    if (m_locked == value)
        return;
    m_locked = value;
    Q_EMIT lockedChanged();
}

void AppController::setMenuIndex(int value)
{
    if (m_menuIndex == value)
        return;
    m_menuIndex = value;
    Q_EMIT menuIndexChanged();
}

void AppController::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
    // The task is dropped on purpose of not waiting: it runs on by itself, so the timer may start
    // after setPaused has returned.
    if (paused)
        startInactivityTimer();
    else
        cancelInactivityTimer();
}

QCoro::Task<> AppController::startInactivityTimer()
{
    // The controller can be destroyed during the await, so members are touched only through self
    // afterwards.
    QPointer<AppController> self(this);
    const bool loggedIn = co_await m_services.session.isLoggedIn();
    if (!self || !loggedIn)
        co_return;
    // Two quick pauses can both be waiting above; without this the earlier timer would lose its id
    // and still fire.
    self->cancelInactivityTimer();
    self->m_timer = self->m_services.scheduler.start(kInactivityMs, [self] {
        if (self) {
            self->m_timer = 0;
            self->onInactivityTimeout();
        }
    });
}

void AppController::cancelInactivityTimer()
{
    // Zero stands for "no timer", which relies on the scheduler never handing out 0 as an id.
    if (m_timer)
        m_services.scheduler.cancel(m_timer);
    m_timer = 0;
}

bool AppController::inactivityTimerActive() const
{
    return m_timer && m_services.scheduler.isActive(m_timer);
}

void AppController::onInactivityTimeout()
{
    // A resume during the login check finds no timer to cancel, so one can still start and fire
    // while the app is in use; this test stops it.
    if (!m_paused)
        return;
    qCDebug(lcCore) << "inactivity lock";
    m_services.window.clear();
    // The lock holds even when nothing is there to ask for the PIN.
    setLocked(true);
    // Reached even if m_locked was already true, its starting value, when setLocked sends no
    // signal.
    if (SessionLock *lock = m_services.registry.find<SessionLock>())
        lock->lockAgain();
    else
        qCWarning(lcCore) << "inactivity lock: no session lock is registered";
}

void AppController::onPlatformEvent()
{
    if (m_sessionHook)
        m_sessionHook(this);
}

} // namespace zivra
