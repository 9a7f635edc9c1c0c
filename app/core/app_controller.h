// The app-wide flags and the 120-second inactivity lock.
#pragma once

#include "state/controller.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace state {
class ControllerRegistry;
}

namespace zivra {

class Scheduler;

// Whether this machine remembers a signed-in session: the inactivity lock
// runs only then.
class SessionCheck
{
public:
    virtual ~SessionCheck() = default;
    virtual QCoro::Task<bool> isLoggedIn() = 0;
};

// The window the inactivity lock clears.
class LockedWindow
{
public:
    virtual ~LockedWindow() = default;
    // Closes every popup and pops the pages above "/app" (none yet: nothing).
    virtual void clear() = 0;
};

class AppController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application")
    Q_PROPERTY(bool networkStatus READ networkStatus WRITE setNetworkStatus NOTIFY networkStatusChanged FINAL)
    Q_PROPERTY(bool authenticated READ isAuthenticated WRITE setAuthenticated NOTIFY authenticatedChanged FINAL)
    Q_PROPERTY(bool landingPending READ landingPending NOTIFY landingPendingChanged FINAL)
    Q_PROPERTY(bool privacyAccepted READ privacyAccepted NOTIFY privacyAcceptedChanged FINAL)
    Q_PROPERTY(bool allowPowerSaving READ allowPowerSaving WRITE setAllowPowerSaving NOTIFY allowPowerSavingChanged FINAL)
    Q_PROPERTY(QString pinnedAccount READ pinnedAccount WRITE setPinnedAccount NOTIFY pinnedAccountChanged FINAL)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged FINAL)
    Q_PROPERTY(int menuIndex READ menuIndex WRITE setMenuIndex NOTIFY menuIndexChanged FINAL)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged FINAL)
public:
    static constexpr int kInactivityMs = 120 * 1000;

    // The root's own; they outlive the controller. The registry holds the
    // session lock once the sign-in registers it.
    struct Services
    {
        Scheduler &scheduler;
        SessionCheck &session;
        LockedWindow &window;
        state::ControllerRegistry &registry;
    };

    explicit AppController(Services services, QObject *parent = nullptr);
    ~AppController() override;

    bool networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(bool value);
    bool isAuthenticated() const { return m_authenticated; }
    void setAuthenticated(bool value);
    bool landingPending() const { return m_landingPending; }
    bool setLandingPending(bool value);
    bool privacyAccepted() const { return m_privacyAccepted; }
    bool setPrivacyAgreed(bool value);
    bool allowPowerSaving() const { return m_allowPowerSaving; }
    void setAllowPowerSaving(bool value);
    QString pinnedAccount() const { return m_pinnedAccount; }
    void setPinnedAccount(const QString &value);
    bool locked() const { return m_locked; }
    void setLocked(bool value);
    int menuIndex() const { return m_menuIndex; }
    void setMenuIndex(int value);

    // The desktop's "paused": the window is minimised or not active. Pausing
    // starts the inactivity timer, resuming cancels it.
    bool paused() const { return m_paused; }
    void setPaused(bool paused);

    QCoro::Task<> startInactivityTimer();
    void cancelInactivityTimer();
    bool inactivityTimerActive() const;

    // An event on the host's event channel; it changes nothing here.
    void onPlatformEvent();
    void setSessionHook(std::function<void(AppController *)> hook) { m_sessionHook = std::move(hook); }

Q_SIGNALS:
    void networkStatusChanged();
    void authenticatedChanged();
    void landingPendingChanged();
    void privacyAcceptedChanged();
    void allowPowerSavingChanged();
    void pinnedAccountChanged();
    void lockedChanged();
    void menuIndexChanged();
    void pausedChanged();

private:
    void onInactivityTimeout();

    Services m_services;
    bool m_networkStatus = false;
    bool m_authenticated = false;
    bool m_landingPending = false;
    bool m_privacyAccepted = false;
    bool m_allowPowerSaving = true;
    QString m_pinnedAccount;
    bool m_locked = true;
    int m_menuIndex = -1;
    bool m_paused = false;
    int m_timer = 0;
    std::function<void(AppController *)> m_sessionHook;
};

} // namespace zivra
