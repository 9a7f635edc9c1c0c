// The authentication screens' alert and notice, over the shared popups.
#pragma once

#include "ports.h"

#include <QString>

#include <functional>

namespace zivra::auth {

struct AlertRequest
{
    QString message;              // a translation key or a server text
    QString confirmText;          // empty: no confirm button
    std::function<void()> onConfirm;
    std::function<void()> onClose;
    bool withClose = true;        // false: no close button
    bool overLock = false;        // the lock screen's own message
};

// An error alert; its callbacks run when their button is pressed.
void showAlert(Popups &popups, AlertRequest alert);

// A notice with one button and no close button, which a tap outside does
// not close; `onConfirm` runs when it is pressed.
void showNotice(Popups &popups, QString message, QString confirmText, std::function<void()> onConfirm);

} // namespace zivra::auth
