// One start of the real application in the host's window, driven to the
// state a render asks for: the first-start pages passed, a demo customer
// signed in, the lock screen, a route, clicks and typing, then the grab.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace render {

struct Shot
{
    QString route = QStringLiteral("/app");
    QSize size{1280, 720};
    bool signedIn = false;   // a demo customer signed in, unlocked
    // Who signs in: "demo", "amal" (the second customer) or "otpuser" (no
    // gold, a one-time code).
    QString customer = QStringLiteral("demo");
    bool locked = false;     // a remembered session at its lock screen
    // The virtual-card terms dialog over the route (only a card issuance
    // asks it), before the steps run.
    bool vcTerms = false;
    struct Step
    {
        enum Kind { Click, Type, Scroll };
        Kind kind = Click;
        QString argument;    // objectName; "objectName=text" for typing; "list=objectName" for scrolling
    };
    QList<Step> steps;       // in the order given
    int settleMs = 700;
    QString out;
};

// Signs the demo customer in and sets the PIN, then ends (the next start of
// the same profile shows the lock screen). Returns the process exit code.
int prepareLockedProfile(const Shot &shot);
// Brings the window to the shot's state and writes the PNG.
int takeShot(const Shot &shot);

} // namespace render
