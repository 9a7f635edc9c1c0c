// Small actions the features hand to shared prompts and get called back:
// the contact-list consent's two buttons, the failed accounts load's
// "Try again", and whether an on-screen keyboard still covers the view.
#pragma once

#include "event_bus.h"

#include <QRectF>
#include <QString>

#include <functional>

namespace zivra {
class Preferences;
} // namespace zivra

namespace zivra::home {
class HomeController;
}

namespace zivra::shell {

// "Accept": stores true under the prompt's key (default "acl") and answers
// true without waiting for the write; the prompt stays open for its caller.
void acceptContactAccess(Preferences *preferences, const std::function<void(bool)> &answer,
                         const QString &key = QStringLiteral("acl"));
// The closing button: answers false; the stored consent is left as it was.
void declineContactAccess(const std::function<void(bool)> &answer);

// "Try again" of the failed accounts load: one forced home load (its own
// errors shown by the home); without a home controller only a log line.
void retryAccountsLoad(home::HomeController *home);

// True when no on-screen keyboard covers the bottom of the view: the input
// method's keyboard rectangle has no height (always so on a desktop); a
// height that is not a number counts as covering.
bool isViewInsetCleared(const QRectF &keyboardRectangle);
// The application's input method.
bool isViewInsetCleared();

} // namespace zivra::shell
