// Drives the real application's window as a user does, for the end-to-end
// tests and the render tool: items are found by objectName among those on
// screen, clicked with the mouse where they have come to rest, and typed
// into with the keyboard. A step that does not come in time throws Failure
// with what was awaited and the names on screen.
//
// The child side of a test (one start of the application in its own
// process) runs its phase through runPhase(); the parent side starts such a
// child on a profile of its own with runChild().
#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QQuickItem;
class QQuickWindow;

namespace window_driver {

struct Failure
{
    std::string what;
};

// Throws Failure{what} unless the condition holds.
void require(bool condition, const std::string &what);

// --- finding ----------------------------------------------------------------

QQuickWindow *engineWindow();
// Every item of the window, from its root (popups live beside the content).
QList<QQuickItem *> allItems();
// Visible along its whole parent chain and not faded out.
bool shown(QQuickItem *item);
// The topmost shown item with that name and a size, or null.
QQuickItem *findItem(const QString &objectName);
// The shown items whose names start with the prefix, in drawing order.
QList<QQuickItem *> findItems(const QString &prefix);
// The names on screen, for a failure's message.
std::string shownNames();
// The router's current route ("" before the first page).
QString currentRoute();
// The "text" of an item (empty for none).
QString textOf(QQuickItem *item);
QString textOf(const QString &objectName);

// --- waiting ----------------------------------------------------------------

void waitUntil(const std::function<bool()> &condition, const std::string &what, int timeoutMs = 30000);
QQuickItem *waitFor(const QString &objectName, int timeoutMs = 30000);
// The page stack is not sliding a page in (it takes no presses then).
bool pagesSettled();
// Waits until the pages stand still and the item stops moving; an item
// that goes away meanwhile is a Failure, not a dangling pointer.
void settle(QQuickItem *item);

// --- acting -----------------------------------------------------------------

// The window active, so that the keyboard goes to it.
void activateWindow();
// A press held a moment and released at the item's centre.
void click(QQuickItem *item);
// Waits for the item and for it to be enabled, then clicks it.
void click(const QString &objectName, int timeoutMs = 30000);
// Clicks the item find returns, found again when its list rebuilt its
// rows while the click waited for it to rest.
void clickFound(const std::function<QQuickItem *()> &find, const std::string &what);
// Clicks until the next screen's item shows (a click during a slide may
// land beside the button).
void clickThrough(const QString &objectName, const QString &next);
// A text field clicked on its own frame, beside its placeholder.
void clickField(QQuickItem *field);
// Key by key into whatever has the keyboard.
void typeText(const QString &text);
// Clicks the field, waits until it (or an input inside it) has the keyboard
// and types the text.
void type(const QString &objectName, const QString &text);
// Turns the mouse wheel over the named list until the item shows whole in
// the window (a list makes its rows only as they come into view); gives it.
QQuickItem *scrollTo(const QString &listName, const QString &objectName, int turns = 40);
// Brings the list's item into view and clicks it until the next screen's
// item shows: the list may lay itself out again (its content arriving) after
// the wheel brought the item up, and a click then lands where it was.
void clickThroughList(const QString &listName, const QString &objectName, const QString &next);

// --- roads every window test takes ---------------------------------------

struct Customer
{
    QString user;
    QString password;
    QString code;   // the one-time code, when the server asks for one
    QString pin;
};
// The sandbox's demo customer (no one-time code) with the PIN the tests set.
Customer demoCustomer();
// The sandbox's second customer, Amal (customer number "0234567", whom the
// demo customer finds by that number), with the PIN the tests set.
Customer secondCustomer();

// A new user's first start: the privacy notice accepted, the landing slides
// passed with their button, up to the visitor's home.
void passFirstStart();
// From the visitor's home: its Sign in button, user name and password, the
// one-time code when asked, the PIN set twice; ends on the signed-in home.
// atCodeStep runs when the code's cells show, before the code is typed.
void signIn(const Customer &customer, const std::function<void()> &atCodeStep = {});
// The lock screen unlocked (or refused) by typing the PIN into its cells.
void typeUnlockPin(const QString &pin);

// --- processes --------------------------------------------------------------

// Opens the host's window on the data folder, runs the phase and prints
// "phase passed" or "phase failed: ..."; returns the child's exit code. A
// warning of our own QML (qrc:/Zivra/...) while it ran fails the phase.
int runPhase(const QString &dataDir, const std::function<void()> &phase, QSize size = QSize(1280, 720));

// The environment of one start on a profile of its own: home and XDG
// folders inside it, no desktop session bus (the key file in the profile).
QProcessEnvironment profileEnvironment(const QString &profile);

struct ChildRun
{
    bool finished = false;
    bool passed = false;
    QString output;
};
// Starts this test binary again with the environment, waits for it to end.
ChildRun runChild(const QProcessEnvironment &environment, int timeoutMs = 200000);

} // namespace window_driver
