// The shell end to end: the real application against the sandbox, 1280
// wide, driven through the window as a user would. A new user signs in and
// finds the home's sections in the sidebar with Home highlighted, collapses
// it; after a restart (and the lock screen's PIN) it is still collapsed,
// expands again and opens the Account group.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <iostream>

using namespace window_driver;

namespace {

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

double sidebarWidth()
{
    QQuickItem *sidebar = findItem(QStringLiteral("navigationSidebar"));
    return sidebar ? sidebar->width() : -1;
}

void signIn()
{
    activateWindow();
    passFirstStart();
    window_driver::signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
}

void step(const char *what)
{
    std::cout << "step: " << what << std::endl;
}

void firstStart()
{
    signIn();
    step("signed in");
    // The sidebar beside the dashboard: the home's sections, Home highlighted.
    waitFor("navigationSidebar");
    step("sidebar shown");
    waitFor("sidebarLogout");
    step("logout shown");
    // The rows are rebuilt as the shared state changes: look the tile up each time.
    waitUntil([] { QQuickItem *home = findItem("sidebarEntry_Home"); return home && home->property("highlighted").toBool(); },
              "Home highlighted");
    waitFor("sidebarEntry_ACCOUNT");
    waitFor("sidebarEntry_SETTINGS");
    waitUntil([] {
        for (QQuickItem *item : allItems()) {
            if (item->objectName().startsWith("sidebarEntry_t") && shown(item))
                return true;
        }
        return false;
    }, "a section of the home reply in the sidebar");
    step("sidebar filled");
    require(sidebarWidth() == 270, "expanded at 1280: " + std::to_string(sidebarWidth()));
    click("sidebarToggle");
    waitUntil([] { return sidebarWidth() == 70; }, "the collapsed sidebar (width " + std::to_string(sidebarWidth()) + ")");
}

void restart()
{
    activateWindow();
    step("restarted");
    // The remembered session starts locked.
    QQuickItem *cells = waitFor("unlockCells", 60000);
    // The pages (and their navigator) are hidden under the lock screen.
    QTest::mouseClick(engineWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(cells));
    QTest::qWait(100);
    for (const QChar c : QStringLiteral("2468"))
        QTest::keyClick(engineWindow(), c.toLatin1());
    waitUntil([] { return findItem("lockScreen") == nullptr; }, "the lock screen to go");
    waitFor("navigationSidebar");
    waitUntil([] { return sidebarWidth() == 70; }, "still collapsed after the restart (width "
                                                       + std::to_string(sidebarWidth()) + ")");
    // Expanded again, a service from the Account group.
    click("sidebarToggle");
    waitUntil([] { return sidebarWidth() == 270; }, "expanded again");
    click("sidebarEntry_ACCOUNT");
    waitFor("sidebarEntry_Devices");
    waitFor("sidebarEntry_Account_Password");
}

int runShellPhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"first", firstStart}, {"restart", restart}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), phases.value(phase), QSize(1280, 800));
}

} // namespace

class TestShellE2e : public QObject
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
        env.remove("DBUS_SESSION_BUS_ADDRESS");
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
        const QString tail = output.right(3000);
        QVERIFY2(finished, qPrintable("the phase never ended:\n" + tail));
        QVERIFY2(output.contains("phase passed"),
                 qPrintable(tail + QStringLiteral("\n(exit %1, crashed %2)").arg(child.exitCode()).arg(child.exitStatus() == QProcess::CrashExit)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void sidebarSettingsAndLogout()
    {
        start("first");
        start("restart");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runShellPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestShellE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_e2e.moc"
