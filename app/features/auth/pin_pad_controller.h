// The payment PIN pad: four digits checked against the stored PIN through
// the unlock object (which counts wrong ones), biometrics where available;
// only an accepted PIN reaches the caller's continuation.
#pragma once

#include "unlock_controller.h"

#include <QPointer>

namespace zivra::auth {

class PinPadController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the payment flow")
    Q_PROPERTY(int pinLength READ pinLength CONSTANT FINAL)
    Q_PROPERTY(int entered READ entered NOTIFY changed FINAL)
    Q_PROPERTY(bool dotPop READ dotPop NOTIFY changed FINAL)
    Q_PROPERTY(bool shake READ shake NOTIFY changed FINAL)
    Q_PROPERTY(bool visible READ visible NOTIFY changed FINAL)
    Q_PROPERTY(bool biometricsOffered READ biometricsOffered NOTIFY changed FINAL)
    // "Wrong PIN" with the attempts left after a refused PIN; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
public:
    PinPadController(std::shared_ptr<AuthContext> context, UnlockController &unlock,
                     std::function<void()> onCompleted, QObject *parent = nullptr);

    int pinLength() const { return 4; }
    int entered() const { return int(m_pin.size()); }
    bool dotPop() const { return m_dotPop; }
    bool shake() const { return m_shake; }
    bool visible() const { return m_visible; }
    bool biometricsOffered() const { return m_biometrics; }
    QString error() const { return m_error; }

    QCoro::Task<> start();
    Q_INVOKABLE void addPinDigit(int digit) { addDigit(digit); }
    Q_INVOKABLE void deleteDigit();
    // A key typed on the pad: a digit (Latin or Arabic-Indic) is entered,
    // Backspace deletes one; false for any other key.
    Q_INVOKABLE bool keyTyped(int key, const QString &text);
    Q_INVOKABLE void useBiometrics() { biometric(); }
    Q_INVOKABLE void close() { closePad(); }
    Q_INVOKABLE void logout()
    {
        m_unlock.logout();
    }

    QCoro::Task<> addDigit(int digit);
    QCoro::Task<> biometric();
    QCoro::Task<> closePad();

Q_SIGNALS:
    void changed();
    void refused();     // a fifth digit: haptic feedback where there is any
    void completed();

private:
    void complete();

    std::shared_ptr<AuthContext> m_ctx;
    // App-wide: it outlives every pad.
    UnlockController &m_unlock;
    std::function<void()> m_onCompleted;
    QString m_pin;
    QString m_error;
    bool m_dotPop = false;
    bool m_shake = false;
    bool m_visible = false;
    bool m_biometrics = false;
    bool m_checking = false;
    bool m_done = false;
};

} // namespace zivra::auth
