// The shell end to end: the real application against the sandbox, 1280
// wide, driven through the window as a user would. A new user signs in and
// finds the home's sections in the sidebar with Home highlighted, collapses
// it; after a restart (and the lock screen's PIN) it is still collapsed,
// expands again and opens the Account group.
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

bool shown(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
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
    // The last one drawn is the one on top (a page sliding out comes first).
    QQuickItem *found = nullptr;
    for (QQuickItem *item : allItems()) {
        if (item->objectName() == objectName && shown(item) && item->width() > 0 && item->height() > 0)
            found = item;
    }
    return found;
}

// The named items on screen, for a failure's message.
std::string shownNames()
{
    QStringList names;
    for (QQuickItem *item : allItems()) {
        if (!item->objectName().isEmpty() && shown(item) && !names.contains(item->objectName()))
            names << item->objectName();
    }
    return names.join(QLatin1Char(' ')).toStdString();
}

QString currentRoute()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    QObject *router = navigator ? navigator->property("router").value<QObject *>() : nullptr;
    return router ? router->property("currentName").toString() : QString();
}

void waitUntil(const std::function<bool()> &condition, const std::string &what, int timeoutMs = 30000)
{
    require(QTest::qWaitFor(condition, timeoutMs), "timed out waiting for " + what + " (route \""
                                                         + currentRoute().toStdString() + "\"; shown: "
                                                         + shownNames() + ")");
}

QQuickItem *waitForItem(const QString &objectName, int timeoutMs = 30000)
{
    QQuickItem *found = nullptr;
    waitUntil([&] { return (found = findItem(objectName)) != nullptr; }, "the item " + objectName.toStdString(),
              timeoutMs);
    return found;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The page stack takes no presses while a page slides in, as on screen: a
// user's click comes once the page stands still.
bool pagesSettled()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    return navigator && !navigator->property("busy").toBool();
}

void clickItem(QQuickItem *item)
{
    waitUntil(pagesSettled, "the page to settle");
    QTest::mouseClick(engineWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
    QTest::qWait(50);
}

void click(const QString &objectName, int timeoutMs = 30000)
{
    QQuickItem *item = waitForItem(objectName, timeoutMs);
    waitUntil([item] { return item->isEnabled(); }, objectName.toStdString() + " to be enabled");
    clickItem(item);
}

// A click that leads to another screen: pages slide in, so a click during the
// slide may land beside the button; it is clicked again until the next
// screen's item shows.
void clickThrough(const QString &objectName, const QString &next)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (findItem(next))
            return;
        if (QQuickItem *item = findItem(objectName)) {
            if (item->isEnabled())
                clickItem(item);
        }
        if (QTest::qWaitFor([&] { return findItem(next) != nullptr; }, 3000))
            return;
    }
    waitForItem(next);
}

void typeInto(const QString &objectName, const QString &text)
{
    QQuickItem *field = waitForItem(objectName);
    clickItem(field);
    waitUntil([field] { return field->hasActiveFocus(); }, "the focus in " + objectName.toStdString());
    for (const QChar c : text)
        QTest::keyClick(engineWindow(), c.toLatin1());
    QTest::qWait(50);
}


double sidebarWidth()
{
    QQuickItem *sidebar = findItem(QStringLiteral("navigationSidebar"));
    return sidebar ? sidebar->width() : -1;
}

void activateWindow()
{
    waitUntil([] { return engineWindow() != nullptr; }, "the window");
    engineWindow()->requestActivate();
    require(QTest::qWaitForWindowActive(engineWindow()), "the window to be active");
}

void signIn()
{
    activateWindow();
    click("privacyCheck", 60000);
    clickThrough("privacyContinue", "landingNext");
    for (int i = 0; i < 12 && findItem("landingNext"); ++i)
        click("landingNext");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home after the slides");
    clickThrough("homeSignInButton", "userNameField");
    typeInto("userNameField", "demo");
    typeInto("passwordField", "Demo@1234");
    click("signInButton");
    typeInto("pinField", "2468");
    typeInto("pinConfirmationField", "2468");
    click("savePinButton");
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
    waitForItem("navigationSidebar");
    step("sidebar shown");
    waitForItem("sidebarLogout");
    step("logout shown");
    // The rows are rebuilt as the shared state changes: look the tile up each time.
    waitUntil([] { QQuickItem *home = findItem("sidebarEntry_Home"); return home && home->property("highlighted").toBool(); },
              "Home highlighted");
    waitForItem("sidebarEntry_ACCOUNT");
    waitForItem("sidebarEntry_SETTINGS");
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
    QQuickItem *cells = waitForItem("unlockCells", 60000);
    // The pages (and their navigator) are hidden under the lock screen.
    QTest::mouseClick(engineWindow(), Qt::LeftButton, Qt::NoModifier, centreOf(cells));
    QTest::qWait(100);
    for (const QChar c : QStringLiteral("2468"))
        QTest::keyClick(engineWindow(), c.toLatin1());
    waitUntil([] { return findItem("lockScreen") == nullptr; }, "the lock screen to go");
    waitForItem("navigationSidebar");
    waitUntil([] { return sidebarWidth() == 70; }, "still collapsed after the restart (width "
                                                       + std::to_string(sidebarWidth()) + ")");
    // Expanded again, a service from the Account group.
    click("sidebarToggle");
    waitUntil([] { return sidebarWidth() == 270; }, "expanded again");
    click("sidebarEntry_ACCOUNT");
    waitForItem("sidebarEntry_Devices");
    waitForItem("sidebarEntry_Account_Password");
}

int runPhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"first", firstStart}, {"restart", restart}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    MainWindow window(engine::Project(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR").toStdString()));
    if (!window.OpenWindow(L"zivra_ruza_qvz", Win32Window::Point(10, 10), Win32Window::Size(1280, 800))) {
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
        return runPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestShellE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_e2e.moc"
