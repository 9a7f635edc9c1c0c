/*
 * Collects PIN digits one at a time and, at the fourth, has the unlock object check them. An
 * accepted PIN and a successful biometric check both end in complete(), which runs once: m_done
 * blocks a second run and is also set by closePad(). The coroutines may outlive the pad, so after
 * a wait they test a QPointer first or use only copied pointers.
 */
#include "pin_pad_controller.h"

namespace zivra::auth {

PinPadController::PinPadController(std::shared_ptr<AuthContext> context, UnlockController &unlock,
                                   std::function<void()> onCompleted, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_unlock(unlock)
    , m_onCompleted(std::move(onCompleted))
{
}

QCoro::Task<> PinPadController::start()
{
    QPointer<PinPadController> self(this);
    // The local copy keeps the service alive while the frame is suspended, even if the pad and its
    // context go.
    auto biometrics = m_ctx->biometrics;
    const bool available = co_await biometrics->isAvailable();
    if (!self)
        co_return;
    m_biometrics = available;
    m_visible = true;
    Q_EMIT changed();
}

void PinPadController::complete()
{
    // closePad() sets the same flag, so a biometric success that arrives after closing does
    // nothing.
    if (m_done)
        return;
    m_done = true;
    m_ctx->popups->closePopups(QVariant());
    if (m_onCompleted)
        m_onCompleted();
    Q_EMIT completed();
}

QCoro::Task<> PinPadController::addDigit(int digit)
{
    if (digit < 0 || digit > 9 || m_checking || m_done)
        co_return;
    // m_checking is already false while a wrong PIN is still on show, so a digit typed in that 600
    // ms pause ends here.
    if (m_pin.size() >= pinLength()) {
        Q_EMIT refused();
        co_return;
    }
    QPointer<PinPadController> self(this);
    auto clock = m_ctx->clock;
    m_dotPop = false;
    m_pin += QString::number(digit);
    Q_EMIT changed();
    if (m_pin.size() == pinLength()) {
        m_checking = true;
        const auto result = co_await m_unlock.checkPin(m_pin);
        if (!self)
            co_return;
        m_checking = false;
        switch (result) {
        case UnlockController::PinCheck::Accepted:
            m_error.clear();
            m_pin.clear();
            m_visible = false;
            Q_EMIT changed();
            co_await clock->sleep(300);
            if (self)
                complete();
            co_return;
        case UnlockController::PinCheck::Wrong:
            // Toggled, not set, so that two wrong PINs in a row both change the property: false,
            // true, false.
            m_shake = !m_shake;
            m_error = m_unlock.wrongPinText();
            Q_EMIT changed();
            co_await clock->sleep(600);
            if (!self)
                co_return;
            m_pin.clear();
            Q_EMIT changed();
            co_return;
        case UnlockController::PinCheck::SessionEnded:
            m_pin.clear();
            m_visible = false;
            Q_EMIT changed();
            co_return;
        }
    }
    // Only the first three digits get here; the fourth returns from the switch above. dotPop goes
    // false, then true 60 ms later.
    co_await clock->sleep(60);
    if (!self)
        co_return;
    m_dotPop = true;
    Q_EMIT changed();
}

void PinPadController::deleteDigit()
{
    if (m_pin.isEmpty() || m_checking)
        return;
    m_pin.chop(1);
    Q_EMIT changed();
}

bool PinPadController::keyTyped(int key, const QString &text)
{
    if (key == Qt::Key_Backspace) {
        deleteDigit();
        return true;
    }
    // One character, a decimal digit of any script: Arabic-Indic keyboards
    // give their own digits.
    if (text.size() != 1 || !text.at(0).isDigit())
        return false;
    addDigit(text.at(0).digitValue());
    return true;
}

QCoro::Task<> PinPadController::biometric()
{
    if (m_done)
        co_return;
    QPointer<PinPadController> self(this);
    const bool ok = co_await m_unlock.authenticateBiometric();
    if (self && ok)
        complete();
}

QCoro::Task<> PinPadController::closePad()
{
    QPointer<PinPadController> self(this);
    auto clock = m_ctx->clock;
    auto popups = m_ctx->popups;
    m_done = true;
    m_visible = false;
    m_pin.clear();
    Q_EMIT changed();
    co_await clock->sleep(300);
    popups->closePopups(QVariant());
}

} // namespace zivra::auth
