// The lock screen end to end: the real application against the sandbox,
// driven through the window as a user would. A customer without accounts
// taps a service on the home and gets the home's message bar, then opens
// the "Paste a link or code" sheet and pastes a merchant's code; the window
// then loses the focus until the inactivity lock comes. The bar and the
// sheet are gone with the lock, and a click where they were, or Enter,
// changes nothing under the lock: no merchant page opens behind it. A wrong
// PIN empties the cells and says how many tries are left; the right PIN,
// typed at once in Arabic-Indic digits, unlocks, and the next action (the
// registered devices) works at once.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <iostream>

using namespace window_driver;

namespace {

// A wallet without accounts: a service tapped on its home asks to wait for
// the accounts in the home's message bar.
const Customer kCustomer{QStringLiteral("guest"), QStringLiteral("Guest@1234"), QString(), QStringLiteral("2468")};

QObject *unlockController()
{
    QQuickItem *lock = findItem(QStringLiteral("lockScreen"));
    return lock ? lock->property("controller").value<QObject *>() : nullptr;
}

// What the lock screen's cells hold: the hidden input that takes the typing.
QString cellsText()
{
    for (QQuickItem *item : allItems()) {
        if (item->objectName() == QLatin1String("pinCodeInput") && shown(item->parentItem()))
            return item->property("text").toString();
    }
    return QStringLiteral("(no cells)");
}

void barUnderTheLock()
{
    passFirstStart();
    signIn(kCustomer);

    waitFor(QStringLiteral("dashboard"), 60000);
    // This home tells of the new version first.
    if (QTest::qWaitFor([] { return findItem(QStringLiteral("versionNotes")) != nullptr; }, 8000)) {
        click(QStringLiteral("cornerClose"));
        waitUntil([] { return findItem(QStringLiteral("dialogCard")) == nullptr; }, "the version notes to close");
    }
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("service_bills"), QStringLiteral("messageBar"));
    QQuickItem *bar = waitFor(QStringLiteral("messageBar"));
    settle(bar);
    // Its own closing button at its far end takes clicks while it shows.
    const QPointF where = bar->mapToScene(QPointF(bar->width() - 24, bar->height() / 2));

    // The scanner's stand-in, a merchant's code pasted and not yet sent.
    click(QStringLiteral("pasteCodeButton"), 60000);
    type(QStringLiteral("pasteCodeField"), QStringLiteral("beneCode=M-1042&amount=500"));
    QQuickItem *proceed = waitFor(QStringLiteral("pasteCodeContinue"));
    settle(proceed);
    const QPointF continueAt = proceed->mapToScene(QPointF(proceed->width() / 2, proceed->height() / 2));

    // Another window takes the focus: the application is paused and locks
    // after its inactivity time.
    QWindow other;
    other.resize(200, 200);
    other.show();
    other.requestActivate();
    require(QTest::qWaitForWindowActive(&other), "the other window to be active");
    std::cout << "step: waiting for the inactivity lock" << std::endl;
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) != nullptr; }, "the inactivity lock", 150000);
    other.hide();
    activateWindow();
    waitFor(QStringLiteral("unlockCells"));

    require(findItem(QStringLiteral("messageBar")) == nullptr, "no message bar over the lock screen");
    for (const char *part : {"pasteCodeField", "pasteCodeContinue", "pasteCodeCancel"})
        require(findItem(QString::fromLatin1(part)) == nullptr,
                std::string("nothing of the paste sheet over the lock screen (") + part + ")");
    const QString route = currentRoute();
    QTest::mouseClick(engineWindow(), Qt::LeftButton, Qt::NoModifier, where.toPoint());
    QTest::mouseClick(engineWindow(), Qt::LeftButton, Qt::NoModifier, continueAt.toPoint());
    QTest::keyClick(engineWindow(), Qt::Key_Return);
    QTest::qWait(800);
    require(findItem(QStringLiteral("lockScreen")) != nullptr, "the lock screen stays after the click");
    require(currentRoute() == route, "nothing under the lock moved (route " + currentRoute().toStdString() + ")");
    require(findItem(QStringLiteral("messageBar")) == nullptr, "no message bar came back");
    require(findItem(QStringLiteral("pasteCodeField")) == nullptr, "no paste sheet came back");
    std::cout << "step: the lock covers the bar and the paste sheet" << std::endl;

    // A wrong PIN: the cells empty, the screen says how many are left.
    QObject *unlock = unlockController();
    require(unlock != nullptr, "the lock screen has its unlock object");
    typeUnlockPin(QStringLiteral("1357"));
    waitUntil([] { return !textOf(QStringLiteral("unlockError")).isEmpty(); }, "the wrong PIN said");
    require(textOf(QStringLiteral("unlockError")).contains(QLatin1Char('4')),
            "the attempts left are said (" + textOf(QStringLiteral("unlockError")).toStdString() + ")");
    waitUntil([] { return cellsText().isEmpty(); }, "the cells emptied");
    require(findItem(QStringLiteral("dialogCard")) == nullptr, "no alert covers the cells");
    // The right PIN typed at once, without a click or an erase first.
    QTest::qWait(300);
    typeText(QStringLiteral("\u0662\u0664\u0666\u0668"));
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) == nullptr; }, "the lock screen to go");
    std::cout << "step: unlocked after a wrong PIN" << std::endl;
    // Nothing was opened behind the lock, and the sheet does not come back.
    QTest::qWait(500);
    require(currentRoute() == QLatin1String("/app"), "no page opened behind the lock (route " + currentRoute().toStdString() + ")");
    require(findItem(QStringLiteral("pasteCodeField")) == nullptr, "the paste sheet stays closed after the unlock");
    waitFor(QStringLiteral("pasteCodeButton"));

    // The lock put the server session away: the next action after the
    // unlock opens it again and works at the first try.
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home after the unlock");
    click(QStringLiteral("homeProfileButton"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile"); }, "the profile menu");
    click(QStringLiteral("profileRow_devices"));
    waitUntil([] { return findItem(QStringLiteral("deviceRow_0")) != nullptr || findItem(QStringLiteral("dialogCard")); },
              "the registered devices");
    require(findItem(QStringLiteral("dialogCard")) == nullptr,
            "no error after the unlock (" + textOf(QStringLiteral("dialogMessage")).toStdString() + ")");
    std::cout << "step: the first request after the unlock works" << std::endl;
}

int runLockPhase(const QString &phase)
{
    if (phase != QLatin1String("bar")) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    // Narrow: the home shows its sections itself, with no sidebar.
    return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), barUnderTheLock, QSize(600, 900));
}

} // namespace

class TestLockE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void lockCoversTheBarAndTheCellsEmpty()
    {
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(m_profile.path()), "bar");
        const ChildRun run = runChild(env, 330000);
        QVERIFY2(run.finished, qPrintable("the phase never ended:\n" + run.output.right(3000)));
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        // No request went out with a nonce the server did not give.
        QCOMPARE(m_sandbox.control("/control/stats").value("nonceRejections").toInt(), 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runLockPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestLockE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lock_e2e.moc"
