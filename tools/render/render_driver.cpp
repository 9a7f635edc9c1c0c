/*
 * Brings one start of the application from a Shot to a PNG, or leaves behind a profile with a
 * signed-in session. Both entry points open the window, let window_driver find and press the
 * items, and turn a thrown Failure into a stderr line and exit code 1. takeShot() keeps a fixed
 * order: first-start pages, sign-in, route, settling, terms dialog, steps, settling again, grab.
 * Items are looked up anew for each action, so the window has to stay open for the whole run.
 */
#include "render_driver.h"

#include "main_window.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <dlfcn.h>
#include <memory>

namespace render {

using namespace window_driver;

namespace {

QObject *router()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    return navigator ? navigator->property("router").value<QObject *>() : nullptr;
}

bool firstStartRoute(const QString &route)
{
    return route == QLatin1String("/app/privacy") || route == QLatin1String("/app/landing");
}

// Passes the privacy notice and the landing slides through their buttons,
// unless the shot is of one of them.
void passFirstStartFor(const Shot &shot)
{
    activateWindow();
    // currentRoute() is empty until the navigator shows, and an empty route would pass for a page
    // beyond the first start.
    waitUntil([] { return !currentRoute().isEmpty(); }, "the first route", 60000);
    if (firstStartRoute(shot.route) && !shot.signedIn && !shot.locked) {
        waitUntil([&] { return currentRoute() == shot.route || !firstStartRoute(currentRoute()); }, "the route");
        if (currentRoute() == shot.route)
            return;
    }
    // The notice is also looked for by its item, so it is passed even when the route has another
    // name.
    if (firstStartRoute(currentRoute()) || findItem(QStringLiteral("privacyCheck")))
        passFirstStart();
}

// A filled third value, the code, sends signIn() through the code step; an empty one skips it.
Customer customerNamed(const QString &name)
{
    if (name == QLatin1String("amal"))
        return secondCustomer();
    if (name == QLatin1String("otpuser"))
        return {QStringLiteral("otpuser"), QStringLiteral("Otp@1234"), QStringLiteral("4321"), demoCustomer().pin};
    if (name == QLatin1String("dormant"))
        return {QStringLiteral("dormant"), QStringLiteral("Dormant@1234"), QString(), demoCustomer().pin};
    if (name != QLatin1String("demo"))
        throw Failure{"--customer wants demo, amal, otpuser or dormant, not \"" + name.toStdString() + "\""};
    return demoCustomer();
}

void signInCustomer(const QString &customer = QStringLiteral("demo"))
{
    // signIn() waits for the button on the visitor's home, so another page is left for /app first.
    if (!findItem(QStringLiteral("homeSignInButton")) && currentRoute() != QLatin1String("/app"))
        QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, QStringLiteral("/app")));
    signIn(customerNamed(customer));
}

void runStep(const Shot::Step &step)
{
    if (step.kind == Shot::Step::Click) {
        click(step.argument, 20000);
        return;
    }
    // Only the first '=' splits: "note=a=b" types "a=b" into note. A missing '=' gives -1 and an
    // empty name gives 0, and both are refused.
    const qsizetype eq = step.argument.indexOf(QLatin1Char('='));
    if (step.kind == Shot::Step::Scroll) {
        // A list makes its rows only as they come into view: wheel it there.
        if (eq <= 0)
            throw Failure{"--scroll wants list=objectName, not \"" + step.argument.toStdString() + "\""};
        // scrollTo() returns at once for an item already in view, so only this wait makes a
        // missing list fail then.
        waitFor(step.argument.left(eq), 20000);
        scrollTo(step.argument.left(eq), step.argument.mid(eq + 1));
        return;
    }
    if (eq <= 0)
        throw Failure{"--type wants objectName=text, not \"" + step.argument.toStdString() + "\""};
    // "{base}" stands for the sandbox's first base URL (its ports are free ones).
    QString text = step.argument.mid(eq + 1);
    text.replace(QLatin1String("{base}"), qEnvironmentVariable("ZIVRA_RENDER_BASE_URLS").section(QLatin1Char(','), 0, 0));
    type(step.argument.left(eq), text);
}

// The application library shows its virtual-card terms dialog.
void showVirtualCardTerms()
{
    // RTLD_NOLOAD gives a handle only if the process already has the library, so the call reaches
    // the running copy. The handle adds a reference, which dlclose() drops without unloading that
    // copy.
    void *library = dlopen(ZIVRA_RENDER_DATA_DIR "/app.so", RTLD_NOW | RTLD_NOLOAD);
    using Show = bool (*)();
    auto show = library ? reinterpret_cast<Show>(dlsym(library, "zivra_render_vc_terms")) : nullptr;
    const bool shown = show && show();
    if (library)
        dlclose(library);
    if (!shown)
        throw Failure{"the virtual-card terms could not be shown"};
    waitFor(QStringLiteral("termsBox"), 30000);
}

std::unique_ptr<MainWindow> openWindow(const Shot &shot)
{
    auto window = std::make_unique<MainWindow>(engine::Project(ZIVRA_RENDER_DATA_DIR));
    if (!window->OpenWindow(L"zivra_render", Win32Window::Point(0, 0),
                            Win32Window::Size(unsigned(shot.size.width()), unsigned(shot.size.height()))))
        throw Failure{"the window did not open"};
    // takeShot() grabs through engineWindow() without another null check.
    if (!engineWindow())
        throw Failure{"the engine has no window"};
    return window;
}

int reportFailure(const Failure &failure)
{
    std::fprintf(stderr, "zivra_render: %s\n", failure.what.c_str());
    return 1;
}

} // namespace

// The demo customer signs in here whatever shot.customer says; the session stays in the profile
// for the next start.
int prepareLockedProfile(const Shot &shot)
{
    try {
        auto window = openWindow(shot);
        passFirstStartFor(shot);
        signInCustomer();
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
            // The profile has to hold a remembered session already; route and customer play no
            // part in a locked shot.
            waitFor(QStringLiteral("lockScreen"), 60000);
        } else {
            passFirstStartFor(shot);
            if (shot.signedIn)
                signInCustomer(shot.customer);
            if (currentRoute() != shot.route) {
                QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, shot.route));
                // A guard may send the route elsewhere: the grab says where.
                (void)QTest::qWaitFor([&] { return currentRoute() == shot.route; }, 3000);
            }
        }
        QTest::qWait(shot.settleMs);
        if (shot.vcTerms)
            showVirtualCardTerms();
        for (const Shot::Step &step : shot.steps)
            runStep(step);
        // A plain shot waits once, 700 ms by default; a dialog or steps make it wait twice, 1400
        // ms.
        if (!shot.steps.isEmpty() || shot.vcTerms)
            QTest::qWait(shot.settleMs);
        const QImage image = engineWindow()->grabWindow();
        if (image.isNull() || !image.save(shot.out))
            throw Failure{"could not write " + shot.out.toStdString()};
        std::printf("%s (%s%s)\n", qPrintable(shot.out), qPrintable(currentRoute()),
                    findItem(QStringLiteral("lockScreen")) ? ", locked" : "");
    } catch (const Failure &failure) {
        return reportFailure(failure);
    }
    return 0;
}

} // namespace render
