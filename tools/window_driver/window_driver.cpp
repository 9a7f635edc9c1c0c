/*
 * Finds items in the live Qt Quick scene by objectName, sends them mouse, wheel and key events,
 * and waits by checking conditions while the event loop runs. Everything on screen is reached
 * through engineWindow() and a fresh walk of the item tree; no item is remembered between calls.
 * The waits end in require(), whose Failure climbs through the clicking, typing and sign-in
 * helpers to the caller. In a test's child process runPhase() turns it into output and an exit
 * code, which runChild() reads in the parent.
 */
#include "window_driver.h"

#include "main_window.h"
#include "qml_warnings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <iostream>

namespace window_driver {

namespace {

// Lists a parent before its children and siblings in childItems() order; findItem() takes the last
// match of this order.
void collect(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, items);
}

// An input that has the keyboard sits in the field or is the field.
bool holdsKeyboard(QQuickItem *field)
{
    QQuickWindow *window = engineWindow();
    for (QQuickItem *at = window ? window->activeFocusItem() : nullptr; at; at = at->parentItem()) {
        if (at == field)
            return true;
    }
    // Also the answer when there is no window or nothing in it has the focus.
    return false;
}

// The spot is in scene coordinates, which are the window's own, rounded to whole pixels.
void pressAt(const QPointF &spot)
{
    QQuickWindow *window = engineWindow();
    // A press held a moment, as a hand does: lists and flickables wait for it.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, spot.toPoint());
    QTest::qWait(120);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, spot.toPoint());
    // Lets the application handle the release before the caller looks at the result.
    QTest::qWait(50);
}

} // namespace

void require(bool condition, const std::string &what)
{
    if (!condition)
        throw Failure{what};
}

QQuickWindow *engineWindow()
{
    // Other kinds of top-level windows are skipped; the result is null until a Quick window
    // exists.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

QList<QQuickItem *> allItems()
{
    QList<QQuickItem *> items;
    if (QQuickWindow *window = engineWindow()) {
        QQuickItem *content = window->contentItem();
        collect(content->parentItem() ? content->parentItem() : content, items);
    }
    return items;
}

// Opacity is not handed down to children, so an item at 1.0 inside a page at 0.0 is only caught by
// walking up. An item scrolled out of the window still counts as shown, which is why scrollTo()
// checks the place itself. The item must not be null: the walk would end at once with true.
bool shown(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.0)
            return false;
    }
    return true;
}

QQuickItem *findItem(const QString &objectName)
{
    // The last one drawn is the one on top (a page sliding out comes first).
    QQuickItem *found = nullptr;
    for (QQuickItem *item : allItems()) {
        if (item->objectName() == objectName && item->width() > 0 && item->height() > 0 && shown(item))
            found = item;
    }
    return found;
}

// Unlike findItem(), this keeps items without a size, and several of the same name.
QList<QQuickItem *> findItems(const QString &prefix)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : allItems()) {
        if (item->objectName().startsWith(prefix) && shown(item))
            found << item;
    }
    return found;
}

std::string shownNames()
{
    QStringList names;
    for (QQuickItem *item : allItems()) {
        if (!item->objectName().isEmpty() && shown(item) && !names.contains(item->objectName()))
            names << item->objectName();
    }
    return names.join(QLatin1Char(' ')).toStdString();
}

// A hidden navigator and a missing router both give the empty string, so callers can read it as
// "not there yet".
QString currentRoute()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    QObject *router = navigator ? navigator->property("router").value<QObject *>() : nullptr;
    return router ? router->property("currentName").toString() : QString();
}

// A missing item and an empty text look the same to the caller.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

QString textOf(const QString &objectName)
{
    return textOf(findItem(objectName));
}

// A condition that already holds returns at once. Otherwise events are handled between the checks,
// so the condition runs many times and has to bear that.
void waitUntil(const std::function<bool()> &condition, const std::string &what, int timeoutMs)
{
    require(QTest::qWaitFor(condition, timeoutMs), "timed out waiting for " + what + " (route \""
                                                         + currentRoute().toStdString() + "\"; shown: "
                                                         + shownNames() + ")");
}

// Never returns null, since a timeout throws. The pointer is not guarded: the application may
// delete the item as soon as events run again.
QQuickItem *waitFor(const QString &objectName, int timeoutMs)
{
    QQuickItem *item = nullptr;
    waitUntil([&] { return (item = findItem(objectName)) != nullptr; }, "\"" + objectName.toStdString() + "\"",
              timeoutMs);
    return item;
}

bool pagesSettled()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    // No navigator counts as settled, so items can be clicked before the first page exists.
    return !navigator || !navigator->property("busy").toBool();
}

// Compares the scene position every 100 ms and returns at the first two equal ones, after at most
// 40 samples. An item at y 200, then 120, 80 and 80, is taken as resting after 300 ms.
void settle(QQuickItem *item)
{
    // The item may go while we wait (its popup closed, its list rebuilt).
    const QPointer<QQuickItem> guard(item);
    // Put together before waiting, as the name cannot be read once the item is gone.
    const std::string gone = "\"" + item->objectName().toStdString() + "\" to stay until it rests (it went away)";
    // The page stack eats presses while a page fades in.
    waitUntil(pagesSettled, "the pages to stand still", 10000);
    require(!guard.isNull(), gone);
    QPointF last = item->mapToScene(QPointF(0, 0));
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(100);
        // Each wait runs the event loop, which may delete the item, so the guard comes before
        // every use of the pointer.
        require(!guard.isNull(), gone);
        const QPointF now = item->mapToScene(QPointF(0, 0));
        if (now == last)
            return;
        last = now;
    }
}

void activateWindow()
{
    // The window must exist before it can be asked to become active.
    waitUntil([] { return engineWindow() != nullptr; }, "the window");
    engineWindow()->requestActivate();
    require(QTest::qWaitForWindowActive(engineWindow()), "the window to be active");
}

void click(QQuickItem *item)
{
    settle(item);
    // The centre is worked out only after settling, or the press would land where the item was. An
    // item of 200 by 40 at (100, 300) is pressed at (200, 320).
    pressAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

// The timeout covers only the item's appearance; becoming enabled has the default 30 seconds of
// its own.
void click(const QString &objectName, int timeoutMs)
{
    QQuickItem *item = waitFor(objectName, timeoutMs);
    waitUntil([item] { return item->isEnabled(); }, "\"" + objectName.toStdString() + "\" to be enabled");
    click(item);
}

// Only a Failure from the click is tried again, with a newly found item; the third one goes to the
// caller. A timeout while finding the item is thrown at once.
void clickFound(const std::function<QQuickItem *()> &find, const std::string &what)
{
    for (int attempt = 0;; ++attempt) {
        QQuickItem *item = nullptr;
        waitUntil([&] { return (item = find()) != nullptr; }, what);
        try {
            click(item);
            return;
        } catch (const Failure &) {
            if (attempt == 2)
                throw;
        }
    }
}

// Looks once more than it turns the wheel: 40 turns give 41 looks, so the effect of the last turn
// is seen too. The item has to fit between the window's top and bottom edges, not the list's.
QQuickItem *scrollTo(const QString &listName, const QString &objectName, int turns)
{
    QQuickWindow *window = engineWindow();
    for (int turn = 0; turn <= turns; ++turn) {
        if (QQuickItem *item = findItem(objectName)) {
            const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (place.top() >= 0 && place.bottom() <= window->height())
                return item;
        }
        if (turn == turns)
            break;
        QQuickItem *list = waitFor(listName);
        // The wheel acts on what lies under the pointer, so the event is placed over the middle of
        // the list.
        const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        // Down until the item is made and shows; back up when it went past the top.
        QQuickItem *item = findItem(objectName);
        // An angle of 120 is one notch, and a positive one scrolls up. An item whose top is at -30
        // turns the wheel up; one below the window, or not made yet, turns it down.
        const bool up = item && item->mapToScene(QPointF(0, 0)).y() < 0;
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Flickables measure the wheel's speed by its time stamps.
        wheel.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
        QCoreApplication::sendEvent(window, &wheel);
        // Gives the list time to move and make rows before the next look.
        QTest::qWait(150);
    }
    throw Failure{"\"" + objectName.toStdString() + "\" did not come into view in \"" + listName.toStdString()
                  + "\" (shown: " + shownNames() + ")"};
}

// Makes up to six tries, each with 3 seconds for the next screen. The next item is looked for
// before each click, so a late screen change brings no further click. A button that is missing or
// disabled uses up its try without a click.
void clickThrough(const QString &objectName, const QString &next)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (findItem(next))
            return;
        if (QQuickItem *item = findItem(objectName)) {
            if (item->isEnabled())
                click(item);
        }
        if (QTest::qWaitFor([&] { return findItem(next) != nullptr; }, 3000))
            return;
    }
    // The last chance: it either finds the next item or throws the Failure that names it.
    waitFor(next);
}

void clickThroughList(const QString &listName, const QString &objectName, const QString &next)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (findItem(next))
            return;
        // Scrolls again on every try because the row may have moved since the last one. A row that
        // cannot be brought into view throws here and ends the tries.
        click(scrollTo(listName, objectName));
        if (QTest::qWaitFor([&] { return findItem(next) != nullptr; }, 3000))
            return;
    }
    waitFor(next);
}

void clickField(QQuickItem *field)
{
    settle(field);
    // Four pixels in from the right edge at half height: a field of 300 by 48 is pressed at (296,
    // 24).
    pressAt(field->mapToScene(QPointF(field->width() - 4, field->height() / 2)));
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        // toLatin1() gives 0 for a character outside Latin-1. So "A" is clicked as a key, while an
        // Arabic letter is sent as text with no known key.
        const char latin = c.toLatin1();
        if (latin != 0)
            QTest::keyClick(engineWindow(), latin);
        else
            QTest::sendKeyEvent(QTest::Click, engineWindow(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::qWait(50);
}

void type(const QString &objectName, const QString &text)
{
    QQuickItem *field = waitFor(objectName);
    // A field that already has the keyboard gets no click. Text already in the field is not
    // cleared first.
    for (int attempt = 0; attempt < 3 && !holdsKeyboard(field); ++attempt) {
        clickField(field);
        (void)QTest::qWaitFor([field] { return holdsKeyboard(field); }, 2000);
    }
    // Nothing is typed until the focus is sure, as typeText() sends its keys to the window and not
    // to the field.
    waitUntil([field] { return holdsKeyboard(field); }, "the keyboard in \"" + objectName.toStdString() + "\"", 5000);
    typeText(text);
}

Customer demoCustomer()
{
    // The values go in by position: user, password, code, PIN. The empty code makes signIn() skip
    // the code step.
    return {QStringLiteral("demo"), QStringLiteral("Demo@1234"), QString(), QStringLiteral("2468")};
}

Customer secondCustomer()
{
    return {QStringLiteral("amal"), QStringLiteral("Amal@1234"), QString(), QStringLiteral("1357")};
}

// Works only from a start that shows the privacy notice; without it the first click times out
// after 60 seconds.
void passFirstStart()
{
    activateWindow();
    click(QStringLiteral("privacyCheck"), 60000);
    clickThrough(QStringLiteral("privacyContinue"), QStringLiteral("landingNext"));
    // The slides share one button name, so it is clicked until it is no longer shown, 30 times at
    // most.
    for (int i = 0; i < 30 && findItem(QStringLiteral("landingNext")); ++i) {
        if (QQuickItem *next = findItem(QStringLiteral("landingNext")))
            click(next);
        QTest::qWait(300);
    }
    waitFor(QStringLiteral("homeSignInButton"), 60000);
}

void signIn(const Customer &customer, const std::function<void()> &atCodeStep)
{
    activateWindow();
    waitFor(QStringLiteral("homeSignInButton"), 60000);
    clickThrough(QStringLiteral("homeSignInButton"), QStringLiteral("userNameField"));
    type(QStringLiteral("userNameField"), customer.user);
    type(QStringLiteral("passwordField"), customer.password);
    click(QStringLiteral("signInButton"));
    if (!customer.code.isEmpty()) {
        // The cells are awaited separately only for the callback, which may rely on them being
        // shown; type() waits for them itself.
        if (atCodeStep) {
            waitFor(QStringLiteral("otpCells"));
            atCodeStep();
        }
        // The code step takes the keyboard when it shows; a click on the
        // cells gives it back otherwise.
        type(QStringLiteral("otpCells"), customer.code);
    }
    type(QStringLiteral("pinField"), customer.pin);
    type(QStringLiteral("pinConfirmationField"), customer.pin);
    click(QStringLiteral("savePinButton"));
    // The route alone proves nothing, since the visitor's home is also at /app. The dashboard has
    // to show, and the PIN and lock items have to be gone.
    waitUntil([] {
        return currentRoute() == QLatin1String("/app") && findItem(QStringLiteral("dashboard"))
            && !findItem(QStringLiteral("pinField")) && !findItem(QStringLiteral("lockScreen"));
    }, "the signed-in home", 60000);
}

// Returns once the keys are sent; whether the PIN was taken is for the caller to check.
void typeUnlockPin(const QString &pin)
{
    type(QStringLiteral("unlockCells"), pin);
}

// Returns 0 for a pass, 1 for a Failure or a warning, and 3 when the window does not open.
// Warnings are collected from before the window exists, so those from loading count too.
int runPhase(const QString &dataDir, const std::function<void()> &phase, QSize size)
{
    // A warning of our own QML is a fault the window may hide: the phase
    // fails on it even when every step came.
    qml_warnings::collectWarnings();
    MainWindow window(engine::Project(dataDir.toStdString()));
    if (!window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10),
                           Win32Window::Size(unsigned(size.width()), unsigned(size.height())))) {
        std::cout << "the window did not open" << std::endl;
        return 3;
    }
    try {
        phase();
    } catch (const Failure &failure) {
        std::cout << "phase failed: " << failure.what << std::endl;
        // A picture of the window as it stood helps read the failure.
        const QString shot = qEnvironmentVariable("ZIVRA_FAILURE_SHOT");
        // The grab has to happen here, while the window still exists.
        if (!shot.isEmpty() && engineWindow())
            engineWindow()->grabWindow().save(shot);
        return 1;
    }
    const QStringList warnings = qml_warnings::ownWarnings();
    if (!warnings.isEmpty()) {
        std::cout << "phase failed: " << warnings.size() << " warnings of our QML:\n"
                  << warnings.join(QLatin1Char('\n')).toStdString() << std::endl;
        return 1;
    }
    // runChild() searches the output for these exact words, so both places must change together.
    std::cout << "phase passed" << std::endl;
    return 0;
}

QProcessEnvironment profileEnvironment(const QString &profile)
{
    // Starts from this process's own environment, so variables not named below reach the child
    // unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), profile);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), profile + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), profile + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), profile + QStringLiteral("/state"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return env;
}

ChildRun runChild(const QProcessEnvironment &environment, int timeoutMs)
{
    ChildRun run;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child gets no arguments and can learn its part only from the environment.
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted(10000)) {
        run.output = QStringLiteral("the child did not start");
        return run;
    }
    // Keeps handling this process's own events while the child runs.
    run.finished = QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, timeoutMs);
    if (!run.finished)
        child.kill();
    // Collects the child's end after a kill as well; finished stays false in that case.
    child.waitForFinished(5000);
    run.output = QString::fromUtf8(child.readAll());
    // Exit code 0 is not enough: a child that ends without "phase passed" in its output never
    // completed runPhase().
    run.passed = run.finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && run.output.contains(QLatin1String("phase passed"));
    // Qt Test cuts a long failure message: the log gets the child's whole output.
    if (!run.passed)
        std::cerr << run.output.toStdString() << std::endl;
    return run;
}

} // namespace window_driver
