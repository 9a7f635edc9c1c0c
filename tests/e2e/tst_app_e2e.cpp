// The real application, end to end against the sandbox: privacy notice,
// landing slides, sign-in with a one-time code, PIN set-up and the home
// route; a restart that shows the lock screen and unlocks with the PIN; five
// wrong PINs that end the session.
//
// Every start is a process of its own on one profile, so a restart is a real
// one: the test binary runs itself with ZIVRA_E2E_PHASE set, and that child
// opens the host's window with the engine, the plug-ins and the application
// library, and drives it as a user does: clicks and typing on the items
// found by objectName.
#include "sandbox_process.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iostream>

using namespace window_driver;

namespace {

const char *const kUser = "otpuser";
const char *const kPassword = "Otp@1234";
const char *const kCode = "4321";
const char *const kPin = "2468";

// --- the child: one start of the application -------------------------------

const Customer kCustomer{QString::fromLatin1(kUser), QString::fromLatin1(kPassword), QString::fromLatin1(kCode),
                         QString::fromLatin1(kPin)};

void firstStart()
{
    passFirstStart();
    // The server asks this customer for a one-time code on the way.
    signIn(kCustomer);
    require(!findItem(QStringLiteral("lockScreen")), "no lock screen right after sign-in");
    // The home route on screen: a frame drawn after it opened.
    QQuickWindow *window = engineWindow();
    bool drawn = false;
    const QMetaObject::Connection frame = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                           [&drawn] { drawn = true; }, Qt::QueuedConnection);
    window->update();
    const bool swapped = QTest::qWaitFor([&drawn] { return drawn; }, 10000);
    QObject::disconnect(frame);
    require(swapped, "the home route drawn");
}

// The lock screen's unlock object, read (never driven) to see how a PIN went.
QObject *waitForLockScreen()
{
    activateWindow();
    QQuickItem *lock = waitFor(QStringLiteral("lockScreen"));
    auto *unlock = lock->property("controller").value<QObject *>();
    require(unlock, "the lock screen has the unlock controller");
    require(!unlock->property("pinMissing").toBool(), "the stored PIN is found");
    return unlock;
}

void restartUnlocks()
{
    waitForLockScreen();
    typeUnlockPin(QString::fromLatin1(kPin));
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) == nullptr; }, "the lock screen to go");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home route");
}

void fiveWrongPins()
{
    const QPointer<QObject> unlock = waitForLockScreen();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (!findItem(QStringLiteral("lockScreen")))
            throw Failure{"the lock screen went after " + std::to_string(attempt - 1) + " wrong PINs"};
        // A refusal's alert is closed first, as a user does.
        if (findItem(QStringLiteral("dialogCard"))) {
            click(QStringLiteral("cornerClose"));
            waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the alert to close");
        }
        // The refused PIN stays in the cells until the user clears them.
        type(QStringLiteral("unlockCells"), QString());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(engineWindow(), Qt::Key_Backspace);
        typeText(QStringLiteral("1111"));
        waitUntil([unlock] { return !unlock || !unlock->property("checking").toBool(); }, "the wrong PIN to be refused");
        QTest::qWait(300);
        require(!unlock || !unlock->property("unlocked").toBool() || attempt == 5, "a wrong PIN never unlocks");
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
    waitFor(QStringLiteral("homeSignInButton"));
}

int runStart(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"first", firstStart},
                                                         {"restart", restartUnlocks},
                                                         {"wrong-pins", fiveWrongPins},
                                                         {"signed-out", signedOutStart}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), phases.value(phase));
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
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(m_profile.path()), phase);
        const ChildRun run = runChild(env, 150000);
        // The end of the child's output, where the phase says how it went
        // (Qt Test cuts long messages).
        const QString tail = run.output.right(1500);
        QVERIFY2(run.finished, qPrintable("the start never ended:\n" + tail));
        QVERIFY2(run.passed, qPrintable(tail));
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
        return runStart(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestAppE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_e2e.moc"
