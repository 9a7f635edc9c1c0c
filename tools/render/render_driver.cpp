#include "render_driver.h"

#include "main_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace render {

namespace {

// The sandbox's demo customer without a one-time code, and the PIN the
// tool sets for it; the customer with a code answers with the sandbox's.
const char *const kUser = "demo";
const char *const kPassword = "Demo@1234";
const char *const kCode = "4321";
const char *const kPin = "2468";

struct Failure
{
    QString what;
};

QQuickWindow *engineWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

void collect(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, items);
}

QList<QQuickItem *> visibleItems()
{
    QList<QQuickItem *> items;
    if (QQuickWindow *window = engineWindow())
        collect(window->contentItem(), items);
    QList<QQuickItem *> shown;
    for (QQuickItem *item : items) {
        if (item->isVisible())
            shown.append(item);
    }
    return shown;
}

QQuickItem *findItem(const QString &objectName)
{
    // The last one drawn is the one on top (a popup over a page).
    QQuickItem *found = nullptr;
    for (QQuickItem *item : visibleItems()) {
        if (item->objectName() == objectName)
            found = item;
    }
    return found;
}

QObject *controllerOf(const char *className)
{
    for (QQuickItem *item : visibleItems()) {
        auto *controller = item->property("controller").value<QObject *>();
        if (controller && qstrcmp(controller->metaObject()->className(), className) == 0)
            return controller;
    }
    return nullptr;
}

QObject *router()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    return navigator ? navigator->property("router").value<QObject *>() : nullptr;
}

QString currentRoute()
{
    QObject *r = router();
    return r ? r->property("currentName").toString() : QString();
}

void waitUntil(const std::function<bool()> &condition, const QString &what, int timeoutMs = 30000)
{
    if (!QTest::qWaitFor(condition, timeoutMs))
        throw Failure{QStringLiteral("timed out waiting for %1 (route \"%2\")").arg(what, currentRoute())};
}

QObject *waitForController(const char *className)
{
    QObject *found = nullptr;
    waitUntil([&] { return (found = controllerOf(className)) != nullptr; },
              QStringLiteral("a page with ") + QLatin1String(className));
    return found;
}

void call(QObject *object, const char *method, const QString &argument = {})
{
    const bool ok = argument.isNull() ? QMetaObject::invokeMethod(object, method)
                                      : QMetaObject::invokeMethod(object, method, Q_ARG(QString, argument));
    if (!ok)
        throw Failure{QStringLiteral("could not call %1").arg(QLatin1String(method))};
}

// The route the first start settles on: the privacy notice, the landing
// slides or the home route (which the guard may redirect).
QString settledRoute()
{
    QString route;
    waitUntil([&] { return !(route = currentRoute()).isEmpty(); }, QStringLiteral("the first route"));
    QTest::qWait(300);
    return currentRoute();
}

// Passes the privacy notice and the landing slides unless the shot is of
// one of them.
void passFirstStart(const Shot &shot)
{
    for (int round = 0; round < 4; ++round) {
        const QString route = settledRoute();
        if (route == shot.route && !shot.signedIn && !shot.locked)
            return;
        if (route == QLatin1String("/app/privacy")) {
            QObject *privacy = waitForController("zivra::auth::PrivacyController");
            waitUntil([privacy] { return privacy->property("status").toString() == QLatin1String("success"); },
                      QStringLiteral("the privacy text"));
            privacy->setProperty("agreed", true);
            call(privacy, "acceptPrivacyNotice");
            waitUntil([] { return currentRoute() != QLatin1String("/app/privacy"); }, QStringLiteral("the privacy notice to go"));
        } else if (route == QLatin1String("/app/landing")) {
            QObject *landing = waitForController("zivra::auth::LandingController");
            const int slides = landing->property("count").toInt();
            for (int i = 0; i < slides && currentRoute() == QLatin1String("/app/landing"); ++i) {
                call(landing, "nextLandingPage", QStringLiteral(""));
                QTest::qWait(50);
            }
            waitUntil([] { return currentRoute() != QLatin1String("/app/landing"); }, QStringLiteral("the end of the landing"));
        } else {
            return;
        }
    }
}

void signIn()
{
    if (currentRoute() != QLatin1String("/app/auth"))
        call(router(), "push", QStringLiteral("/app/auth"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/auth"); }, QStringLiteral("the sign-in page"));
    QObject *signIn = waitForController("zivra::auth::SignInController");
    signIn->setProperty("userName", QString::fromLatin1(kUser));
    signIn->setProperty("password", QString::fromLatin1(kPassword));
    call(signIn, "signIn", QStringLiteral(""));
    waitUntil([signIn] {
        if (auto *otp = signIn->property("otp").value<QObject *>()) {
            if (otp->property("code").toString().isEmpty())
                otp->setProperty("code", QString::fromLatin1(kCode));
        }
        return signIn->property("pinSetupVisible").toBool() || currentRoute() == QLatin1String("/app");
    }, QStringLiteral("the PIN set-up"));
    if (signIn->property("pinSetupVisible").toBool()) {
        signIn->setProperty("pin", QString::fromLatin1(kPin));
        signIn->setProperty("pinConfirmation", QString::fromLatin1(kPin));
        call(signIn, "savePin");
    }
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem(QStringLiteral("lockScreen")); },
              QStringLiteral("the home route"));
}

QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void click(const QString &objectName)
{
    QQuickItem *item = nullptr;
    waitUntil([&] { return (item = findItem(objectName)) != nullptr; }, QStringLiteral("an item named ") + objectName, 10000);
    // The page stack takes no presses while a page slides in.
    waitUntil([] {
        QQuickItem *navigator = findItem(QStringLiteral("navigator"));
        return !navigator || !navigator->property("busy").toBool();
    }, QStringLiteral("the pages to stand still"), 10000);
    QTest::mouseClick(engineWindow(), Qt::LeftButton, {}, centreOf(item).toPoint());
    QTest::qWait(150);
}

void type(const QString &spec)
{
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    if (eq <= 0)
        throw Failure{QStringLiteral("--type wants objectName=text, not \"%1\"").arg(spec)};
    click(spec.left(eq));
    for (const QChar c : spec.mid(eq + 1))
        QTest::sendKeyEvent(QTest::Click, engineWindow(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::qWait(100);
}

std::unique_ptr<MainWindow> openWindow(const Shot &shot)
{
    auto window = std::make_unique<MainWindow>(engine::Project(ZIVRA_RENDER_DATA_DIR));
    if (!window->OpenWindow(L"zivra_render", Win32Window::Point(0, 0),
                            Win32Window::Size(unsigned(shot.size.width()), unsigned(shot.size.height()))))
        throw Failure{QStringLiteral("the window did not open")};
    if (!engineWindow())
        throw Failure{QStringLiteral("the engine has no window")};
    return window;
}

int reportFailure(const Failure &failure)
{
    std::fprintf(stderr, "zivra_render: %s\n", qPrintable(failure.what));
    return 1;
}

} // namespace

int prepareLockedProfile(const Shot &shot)
{
    try {
        auto window = openWindow(shot);
        passFirstStart(shot);
        signIn();
        QTest::qWait(300);
    } catch (const Failure &failure) {
        return reportFailure(failure);
    }
    return 0;
}

int takeShot(const Shot &shot)
{
    try {
        auto window = openWindow(shot);
        if (shot.locked) {
            waitUntil([] { return findItem(QStringLiteral("lockScreen")) != nullptr; }, QStringLiteral("the lock screen"));
        } else {
            passFirstStart(shot);
            if (shot.signedIn)
                signIn();
            if (currentRoute() != shot.route) {
                call(router(), "push", shot.route);
                // A guard may send the route elsewhere: the grab says where.
                QTest::qWaitFor([&] { return currentRoute() == shot.route; }, 3000);
            }
        }
        QTest::qWait(shot.settleMs);
        for (const QString &name : shot.clicks)
            click(name);
        for (const QString &spec : shot.typing)
            type(spec);
        if (!shot.clicks.isEmpty() || !shot.typing.isEmpty())
            QTest::qWait(shot.settleMs);
        const QImage image = engineWindow()->grabWindow();
        if (image.isNull() || !image.save(shot.out))
            throw Failure{QStringLiteral("could not write ") + shot.out};
        std::printf("%s (%s%s)\n", qPrintable(shot.out), qPrintable(currentRoute()),
                    findItem(QStringLiteral("lockScreen")) ? ", locked" : "");
    } catch (const Failure &failure) {
        return reportFailure(failure);
    }
    return 0;
}

} // namespace render
