// The real application, end to end against the sandbox: privacy notice,
// landing slides, sign-in with a one-time code, PIN set-up and the home
// route; a restart that shows the lock screen and unlocks with the PIN; five
// wrong PINs that end the session.
//
// Every start is a process of its own on one profile, so a restart is a real
// one: the test binary runs itself with ZIVRA_E2E_PHASE set, and that child
// opens the host's window with the engine, the plug-ins and the application
// library, and drives the screens through their controllers.
#include "sandbox_process.h"

#include "main_window.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iostream>

namespace {

const char *const kUser = "otpuser";
const char *const kPassword = "Otp@1234";
const char *const kCode = "4321";
const char *const kPin = "2468";

// --- the child: one start of the application -------------------------------

struct PhaseFailure
{
    std::string what;
};

void require(bool condition, const std::string &what)
{
    if (!condition)
        throw PhaseFailure{what};
}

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

QList<QQuickItem *> allItems()
{
    QList<QQuickItem *> items;
    if (QQuickWindow *window = engineWindow())
        collect(window->contentItem(), items);
    return items;
}

QQuickItem *findItem(const QString &objectName)
{
    for (QQuickItem *item : allItems()) {
        if (item->objectName() == objectName && item->isVisible())
            return item;
    }
    return nullptr;
}

// The controller of a shown page, by its class.
QObject *controllerOf(const char *className)
{
    for (QQuickItem *item : allItems()) {
        if (!item->isVisible())
            continue;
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

void waitUntil(const std::function<bool()> &condition, const std::string &what, int timeoutMs = 30000)
{
    require(QTest::qWaitFor(condition, timeoutMs), "timed out waiting for " + what + " (route \""
                                                         + currentRoute().toStdString() + "\")");
}

QObject *waitForController(const char *className)
{
    QObject *found = nullptr;
    waitUntil([&] { return (found = controllerOf(className)) != nullptr; }, std::string("a page with ") + className);
    return found;
}

void invoke(QObject *object, const char *method, const QString &argument)
{
    require(QMetaObject::invokeMethod(object, method, Q_ARG(QString, argument)), std::string("calling ") + method);
}

void invoke(QObject *object, const char *method)
{
    require(QMetaObject::invokeMethod(object, method), std::string("calling ") + method);
}

void firstStart()
{
    waitUntil([] { return currentRoute() == QLatin1String("/app/privacy"); }, "the privacy notice");
    QObject *privacy = waitForController("zivra::auth::PrivacyController");
    waitUntil([privacy] { return privacy->property("status").toString() == QLatin1String("success"); },
              "the privacy text");
    privacy->setProperty("agreed", true);
    invoke(privacy, "acceptPrivacyNotice");

    waitUntil([] { return currentRoute() == QLatin1String("/app/landing"); }, "the landing slides");
    QObject *landing = waitForController("zivra::auth::LandingController");
    const int slides = landing->property("count").toInt();
    require(slides > 0, "the landing has slides");
    for (int i = 0; i < slides && currentRoute() == QLatin1String("/app/landing"); ++i) {
        invoke(landing, "nextLandingPage", QString());
        QTest::qWait(50);
    }
    waitUntil([] { return currentRoute() != QLatin1String("/app/landing"); }, "the end of the landing slides");
    if (currentRoute() != QLatin1String("/app/auth"))
        invoke(router(), "push", QStringLiteral("/app/auth"));

    waitUntil([] { return currentRoute() == QLatin1String("/app/auth"); }, "the sign-in page");
    QObject *signIn = waitForController("zivra::auth::SignInController");
    signIn->setProperty("userName", QString::fromLatin1(kUser));
    signIn->setProperty("password", QString::fromLatin1(kPassword));
    invoke(signIn, "signIn", QString());

    // The server asks for a one-time code.
    QObject *otp = nullptr;
    waitUntil([&otp, signIn] { return (otp = signIn->property("otp").value<QObject *>()) != nullptr; },
              "the one-time-code challenge");
    waitUntil([otp] { return controllerOf("zivra::auth::OtpController") == otp; }, "the one-time-code step");
    otp->setProperty("code", QString::fromLatin1(kCode));

    waitUntil([signIn] { return signIn->property("pinSetupVisible").toBool(); }, "the PIN set-up");
    signIn->setProperty("pin", QString::fromLatin1(kPin));
    signIn->setProperty("pinConfirmation", QString::fromLatin1(kPin));
    invoke(signIn, "savePin");

    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home route");
    require(!findItem(QStringLiteral("lockScreen")), "no lock screen right after sign-in");
    // The home route on screen: a frame drawn after it opened.
    QQuickWindow *window = engineWindow();
    require(window, "the application's window");
    bool drawn = false;
    const QMetaObject::Connection frame = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                           [&drawn] { drawn = true; }, Qt::QueuedConnection);
    window->update();
    const bool swapped = QTest::qWaitFor([&drawn] { return drawn; }, 10000);
    QObject::disconnect(frame);
    require(swapped, "the home route drawn");
}

QObject *waitForLockScreen()
{
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) != nullptr; }, "the lock screen");
    auto *unlock = findItem(QStringLiteral("lockScreen"))->property("controller").value<QObject *>();
    require(unlock, "the lock screen has the unlock controller");
    require(!unlock->property("pinMissing").toBool(), "the stored PIN is found");
    return unlock;
}

void restartUnlocks()
{
    QObject *unlock = waitForLockScreen();
    unlock->setProperty("code", QString::fromLatin1(kPin));
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) == nullptr; }, "the lock screen to go");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home route");
}

void fiveWrongPins()
{
    QObject *unlock = waitForLockScreen();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (!findItem(QStringLiteral("lockScreen")))
            throw PhaseFailure{"the lock screen went after " + std::to_string(attempt - 1) + " wrong PINs"};
        // The refused PIN stays in the cells until the user clears them.
        unlock->setProperty("code", QString());
        unlock->setProperty("code", QStringLiteral("1111"));
        waitUntil([unlock] { return !unlock->property("checking").toBool(); }, "the wrong PIN to be refused");
        require(!unlock->property("unlocked").toBool() || attempt == 5, "a wrong PIN never unlocks");
    }
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) == nullptr; }, "the session to end");
}

void signedOutStart()
{
    // Once the privacy and landing flags are stored a start goes to the home
    // route; without a session nothing is locked.
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home route");
    QTest::qWait(1500);
    require(!findItem(QStringLiteral("lockScreen")), "no lock screen without a session");
}

int runPhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"first", firstStart},
                                                         {"restart", restartUnlocks},
                                                         {"wrong-pins", fiveWrongPins},
                                                         {"signed-out", signedOutStart}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    MainWindow window(engine::Project(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR").toStdString()));
    if (!window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(1280, 720))) {
        std::cout << "the window did not open" << std::endl;
        return 3;
    }
    try {
        phases.value(phase)();
    } catch (const PhaseFailure &failure) {
        std::cout << "phase failed: " << failure.what << std::endl;
        return 1;
    }
    std::cout << "phase passed" << std::endl;
    return 0;
}

} // namespace

// --- the parent: the sandbox, the profile and the starts --------------------

class TestAppE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;

    void start(const QString &phase)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIVRA_E2E_PHASE", phase);
        env.insert("HOME", m_profile.path());
        env.insert("XDG_CONFIG_HOME", m_profile.filePath("config"));
        env.insert("XDG_DATA_HOME", m_profile.filePath("data"));
        env.insert("XDG_CACHE_HOME", m_profile.filePath("cache"));
        env.insert("XDG_STATE_HOME", m_profile.filePath("state"));
        env.remove("DBUS_SESSION_BUS_ADDRESS"); // no desktop keyring: the key file in the profile
        env.insert("ZIVRA_E2E_BASE_URLS", m_sandbox.baseUrls().join(','));
        env.insert("ZIVRA_E2E_CERTIFICATE", qEnvironmentVariable("ZIVRA_BUILD_DIR") + "/sandbox/sandbox.crt");
        env.insert("ZIVRA_E2E_PROBE_URL", m_sandbox.controlUrl("/generate_204"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(10000));
        const bool finished = QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 150000);
        if (!finished)
            child.kill();
        child.waitForFinished(5000);
        const QString output = QString::fromUtf8(child.readAll());
        // The end of the child's output, where the phase says how it went
        // (Qt Test cuts long messages).
        const QString tail = output.right(900);
        QVERIFY2(finished, qPrintable("the start never ended:\n" + tail));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(tail));
        QVERIFY2(output.contains("phase passed"), qPrintable(tail));
    }

    int requestsTo(const QString &method, const QString &path)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            count += request.value("method").toString() == method && request.value("path").toString() == path ? 1 : 0;
        }
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void firstStartSignsInWithCodeAndPin()
    {
        start("first");
        QCOMPARE(m_sandbox.control("/control/stats").value("nonceRejections").toInt(), 0);
        // The after-login sequence fetched the user.
        QVERIFY(requestsTo("GET", "/digx/v1/switch/me") >= 1);
    }

    void restartShowsLockAndUnlocks() { start("restart"); }

    void fiveWrongPinsEndTheSession()
    {
        const int deletesBefore = requestsTo("DELETE", "/digx/v1/session");
        start("wrong-pins");
        QCOMPARE(requestsTo("DELETE", "/digx/v1/session"), deletesBefore + 1);
    }

    void laterStartIsSignedOut() { start("signed-out"); }
};

int main(int argc, char **argv)
{
    // As the host does: the in-app browser shares the window's contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestAppE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_e2e.moc"
