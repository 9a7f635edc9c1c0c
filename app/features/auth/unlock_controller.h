// The one app-wide unlock object: locks a remembered session until the PIN
// (or biometrics, where the machine has a device) is given, counts wrong
// PINs of the lock screen and the payment pad, and ends the session after
// five in a row.
#pragma once

#include "auth_services.h"

#include "session_lock.h"
#include "pin_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

class UnlockController : public zivra::SessionLock
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged FINAL)
    Q_PROPERTY(bool pinMissing READ pinMissing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool unlocked READ unlocked NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged FINAL)
    // What the last wrong PIN of the lock screen left to say; empty otherwise.
    Q_PROPERTY(QString pinError READ pinError NOTIFY stateChanged FINAL)
public:
    enum class PinCheck { Accepted, Wrong, SessionEnded };

    explicit UnlockController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);

    QString code() const { return m_code; }
    // The lock screen's cells: the fourth character checks at once.
    void setCode(const QString &code);
    bool pinMissing() const { return m_pinMissing; }
    bool unlocked() const { return m_unlocked; }
    bool checking() const { return m_checking; }
    QString pinError() const { return m_pinError; }
    // The PINs left before the session ends, as the last check counted them.
    int attemptsLeft() const { return m_attemptsLeft; }
    // "Wrong PIN" with the attempts left, for both PIN pads.
    QString wrongPinText() const;
    bool unlockPending() const { return m_unlockPending; }
    // Consumed by the home page's load.
    bool takeUnlockPending();

    // Watcher of the app's locked flag.
    void onLockChanged(bool locked);
    // The inactivity lock: forget the unlock, then ask again.
    Q_INVOKABLE void lockAgain() override;
    Q_INVOKABLE void logout();

    QCoro::Task<> requireUnlock();
    QCoro::Task<> checkUnlockPin(QString text);
    // Checks a PIN typed on the lock screen or the payment pad and counts
    // it; the fifth wrong one in a row ends the session.
    QCoro::Task<PinCheck> checkPin(QString pin);
    QCoro::Task<bool> authenticateBiometric();

Q_SIGNALS:
    void codeChanged();
    void stateChanged();
    void focusPinRequested();
    // The PIN is complete: the cells let the keyboard go before the check.
    void releaseFocusRequested();

private:
    QCoro::Task<> endSessionAfterFailures();
    void setState(bool unlocked, bool pinMissing);

    std::shared_ptr<AuthContext> m_ctx;
    QString m_code;
    bool m_unlocked = false;
    bool m_pinMissing = false;
    bool m_checking = false;
    QString m_pendingPin;
    QString m_pinError;
    int m_attemptsLeft = kMaxPinAttempts;
    bool m_unlockPending = false;
};

} // namespace zivra::auth
