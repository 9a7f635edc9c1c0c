// The object that locks a remembered session.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// The object that locks a remembered session, registered under this type;
// the inactivity lock finds it so: it forgets this run's unlock and asks for
// biometrics or the PIN again.
class SessionLock : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;
    virtual void lockAgain() = 0;
    // True once after each unlock (then false until the next): the home's
    // next load consumes it.
    virtual bool takeUnlockPending() { return false; }
};

} // namespace zivra
