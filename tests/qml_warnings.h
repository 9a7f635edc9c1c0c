// The warnings QML prints while a test runs (debug and info lines are not
// kept), so that a test can say none came: the kit's view tests look at
// all of them, the window driver at those of our own modules. Every
// message still goes on to the handler that was there before.
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace qml_warnings {

inline QStringList &warnings()
{
    static QStringList list;
    return list;
}

// A warning of our own QML: its file or its text names one of our modules
// (qrc:/Zivra/...), or the engine refused what one of them asked of a
// context or a component (a component it could not make names no file).
inline bool isOurs(const QString &message, const char *file = nullptr)
{
    static const QLatin1String prefix("qrc:/Zivra/");
    return message.contains(prefix) || (file && QLatin1String(file).startsWith(prefix))
        || message.startsWith(QLatin1String("QQmlContext:"))
        || message.startsWith(QLatin1String("QQmlComponent:"));
}

inline QStringList ownWarnings()
{
    QStringList list;
    for (const QString &message : warnings()) {
        if (isOurs(message))
            list.append(message);
    }
    return list;
}

// Starts collecting; called once, from a test's initTestCase() or before a
// window opens.
inline void collectWarnings()
{
    static QtMessageHandler previous = nullptr;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            // The file goes with the text, so that ownWarnings() sees it.
            const bool fileNamed = context.file && !message.contains(QLatin1String(context.file));
            warnings().append(fileNamed && isOurs(message, context.file)
                                  ? QLatin1String(context.file) + QStringLiteral(": ") + message
                                  : message);
        }
        if (previous)
            previous(type, context, message);
    });
}

} // namespace qml_warnings
