// The warnings the kit's QML prints while a test runs (debug and info lines
// are not kept), so that a test can say none came. Every message still goes
// on to the handler that was there before.
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace kit_test {

inline QStringList &warnings()
{
    static QStringList list;
    return list;
}

// Starts collecting; called once, from a test's initTestCase().
inline void collectWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings().append(message);
        if (previous)
            previous(type, context, message);
    });
}

} // namespace kit_test
