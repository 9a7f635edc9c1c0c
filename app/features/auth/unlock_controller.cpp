/*
 * Decides whether a logged-in session is shown or stays behind the lock. requireUnlock is the
 * centre: it locks the shell, tries biometrics and otherwise waits for a PIN, and it is run again
 * after each success to lift the lock. Typed PINs go from setCode through checkUnlockPin to
 * checkPin, which counts failures in the PinStore and ends the session at the limit. The unlocked
 * flag must be set before requireUnlock is called again, or it would ask once more.
 */
#include "unlock_controller.h"

#include <algorithm>
#include <utility>

#include "auth_logging.h"
#include "pin_store.h"

#include <QPointer>

namespace zivra::auth {

UnlockController::UnlockController(std::shared_ptr<AuthContext> context, QObject *parent)
    : SessionLock(parent)
    , m_ctx(std::move(context))
{
}

void UnlockController::setState(bool unlocked, bool pinMissing)
{
    // Both flags change under one signal, and none is sent when neither differs; changes to the
    // error or checking flag therefore need their own stateChanged.
    if (unlocked == m_unlocked && pinMissing == m_pinMissing)
        return;
    m_unlocked = unlocked;
    m_pinMissing = pinMissing;
    Q_EMIT stateChanged();
}

bool UnlockController::takeUnlockPending()
{
    // Reads and clears in one step, so each unlock is reported to one caller only.
    const bool was = m_unlockPending;
    m_unlockPending = false;
    return was;
}

void UnlockController::onLockChanged(bool locked)
{
    if (locked)
        m_ctx->api->resetSessionStorage(false);
    else
        m_unlockPending = true;
}

void UnlockController::lockAgain()
{
    m_pinError.clear();
    m_code.clear();
    Q_EMIT codeChanged();
    // The unlock must be forgotten before requireUnlock runs, which would otherwise find the
    // session unlocked and lift the lock.
    setState(false, m_pinMissing);
    requireUnlock();
}

void UnlockController::logout()
{
    setState(false, false);
    m_ctx->api->logout();
}

// A session that is logged in but not unlocked is locked and asked for proof. In the other cases,
// unlocked or no session at all, it falls through to the end and opens the shell.
QCoro::Task<> UnlockController::requireUnlock()
{
    QPointer<UnlockController> self(this);
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    const bool loggedIn = co_await api->isLoggedIn();
    if (!self)
        co_return;
    if (loggedIn && !m_unlocked) {
        PinStore store(m_ctx->secure);
        const bool hasPin = co_await store.hasPin();
        if (!self)
            co_return;
        shell->setLocked(true);
        if (!hasPin) {
            // A session whose PIN was never set does not unlock: only the
            // logout is offered.
            setState(false, true);
            AlertRequest alert;
            alert.message = QStringLiteral("You don't enter pin after first login!");
            alert.confirmText = QStringLiteral("Logout");
            alert.onConfirm = [self] {
                if (self)
                    self->logout();
            };
            alert.withClose = false;
            alert.overLock = true;
            showAlert(*popups, std::move(alert));
            co_return;
        }
        setState(false, false);
        // No device and a failed scan both come back as false, and both lead to the PIN cells.
        const bool recognised = co_await authenticateBiometric();
        if (recognised) {
            if (!self)
                co_return;
            // With the flag set, the nested call skips the lock branch and goes on to unlock the
            // shell and reload the home.
            setState(true, false);
            co_await requireUnlock();
            co_return;
        }
        if (self)
            Q_EMIT focusPinRequested();
        co_return;
    }
    if (!loggedIn)
        setState(false, false);
    shell->setLocked(false);
    shell->reloadHomeIfLoaded();
}

QCoro::Task<bool> UnlockController::authenticateBiometric()
{
    auto biometrics = m_ctx->biometrics;
    if (!co_await biometrics->isAvailable())
        co_return false;
    co_return co_await biometrics->authenticate(m_ctx->shell->translate(QStringLiteral("Do biometric scan to authenticate")));
}

void UnlockController::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
    if (m_code.size() != kPinLength)
        return;
    // The cells give up the keyboard before the answer is known.
    Q_EMIT releaseFocusRequested();
    // A PIN typed while one is checked waits its turn, so every entry counts.
    if (m_checking) {
        m_pendingPin = m_code;
        return;
    }
    checkUnlockPin(m_code);
}

// The count lives in the store, so a failure is recorded even if the controller goes away. With
// five attempts allowed, the third failure leaves two; the fifth leaves none and ends the session.
QCoro::Task<UnlockController::PinCheck> UnlockController::checkPin(QString pin)
{
    QPointer<UnlockController> self(this);
    PinStore store(m_ctx->secure);
    const bool matches = co_await store.verifyPin(pin);
    if (matches) {
        co_await store.resetFailures();
        if (self)
            self->m_attemptsLeft = kMaxPinAttempts;
        co_return PinCheck::Accepted;
    }
    const int failures = co_await store.recordFailure();
    if (self)
        self->m_attemptsLeft = std::max(0, kMaxPinAttempts - failures);
    if (failures < kMaxPinAttempts)
        co_return PinCheck::Wrong;
    if (self)
        co_await endSessionAfterFailures();
    co_return PinCheck::SessionEnded;
}

QCoro::Task<> UnlockController::checkUnlockPin(QString text)
{
    if (text.size() != kPinLength)
        co_return;
    QPointer<UnlockController> self(this);
    m_checking = true;
    Q_EMIT stateChanged();
    const PinCheck result = co_await checkPin(text);
    if (!self)
        co_return;
    m_checking = false;
    Q_EMIT stateChanged();
    // Taken out whatever the result, so a waiting PIN is dropped once the first was accepted or
    // the session ended.
    const QString pending = std::exchange(m_pendingPin, QString());
    // The cells are not emptied here because they belong to the newer entry, which is checked
    // next.
    if (result == PinCheck::Wrong && !pending.isEmpty()) {
        m_pinError = wrongPinText();
        Q_EMIT stateChanged();
        co_await checkUnlockPin(pending);
        co_return;
    }
    switch (result) {
    case PinCheck::Accepted:
        m_pinError.clear();
        m_code.clear();
        Q_EMIT codeChanged();
        setState(true, false);
        co_await requireUnlock();
        co_return;
    case PinCheck::Wrong:
        // The cells empty and take the keyboard again, so the next PIN can
        // be typed at once; the screen says how many tries are left.
        m_pinError = wrongPinText();
        m_code.clear();
        Q_EMIT codeChanged();
        Q_EMIT stateChanged();
        Q_EMIT focusPinRequested();
        co_return;
    // endSessionAfterFailures has already reset the state and shown its alert.
    case PinCheck::SessionEnded:
        co_return;
    }
}

QString UnlockController::wrongPinText() const
{
    // The placeholder is filled in after translating, so one translated text serves every count;
    // with 2 left it reads "Wrong PIN, 2 attempts left".
    return m_ctx->shell->translate(QStringLiteral("Wrong PIN, %s0 attempts left"))
        .replace(QLatin1String("%s0"), QString::number(m_attemptsLeft));
}

QCoro::Task<> UnlockController::endSessionAfterFailures()
{
    QPointer<UnlockController> self(this);
    auto api = m_ctx->api;
    auto popups = m_ctx->popups;
    qCInfo(lcAuth) << "session ended after" << kMaxPinAttempts << "wrong PINs";
    PinStore store(m_ctx->secure);
    // Cleared before the logout, so the next session starts with the full number of attempts.
    co_await store.resetFailures();
    if (self) {
        m_pinError.clear();
        m_attemptsLeft = kMaxPinAttempts;
        m_code.clear();
        Q_EMIT codeChanged();
        setState(false, false);
        // Needed besides setState, which stays silent if both flags were already false although
        // the error text was cleared.
        Q_EMIT stateChanged();
    }
    co_await api->logout();
    showAlert(*popups, AlertRequest{QStringLiteral("Too many wrong PIN entries. Please sign in again."), {}, {}, {}, true, true});
}

} // namespace zivra::auth
