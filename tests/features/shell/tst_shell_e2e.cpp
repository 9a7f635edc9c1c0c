// The shell end to end: the real application against the sandbox, 1280
// wide, driven through the window as a user would. A new user signs in and
// finds the home's sections in the sidebar with Home highlighted, collapses
// it; after a restart (and the lock screen's PIN) it is still collapsed. It
// expands again, opens a service and the devices page from the sidebar (the
// stack stays the first page plus the target), deletes the oldest device
// once it has said yes to the question, turns push off in the settings
// (kept by the server), switches to Arabic, opens the service again (its
// title in Arabic, no route or page name shown) and logs out from the
// sidebar. A user who is not a customer then sees the sections of their
// own home (not the previous customer's) and only
// Devices under Account; after a restart they log out from the lock screen.
// In a narrow window (no sidebar) the profile menu's logout signs out.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iostream>

using namespace window_driver;

namespace {

double sidebarWidth()
{
    QQuickItem *sidebar = findItem(QStringLiteral("navigationSidebar"));
    return sidebar ? sidebar->width() : -1;
}

QObject *router()
{
    QQuickItem *navigator = findItem(QStringLiteral("navigator"));
    return navigator ? navigator->property("router").value<QObject *>() : nullptr;
}

int stackDepth()
{
    QObject *r = router();
    return r ? r->property("depth").toInt() : -1;
}

bool highlighted(const QString &entry)
{
    QQuickItem *tile = findItem(QStringLiteral("sidebarEntry_") + entry);
    return tile && tile->property("highlighted").toBool();
}

void step(const char *what)
{
    std::cout << "step: " << what << std::endl;
}

void signIn()
{
    activateWindow();
    passFirstStart();
    window_driver::signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
}

// The sidebar scrolls: with the Account group open its last rows are below
// the window's edge, so the wheel turns over the sidebar until the row is in.
void scrollSidebarTo(const QString &objectName)
{
    waitFor(objectName);
    scrollTo(QStringLiteral("sidebarScroller"), objectName);
    waitUntil([] {
        QQuickItem *scroller = findItem(QStringLiteral("sidebarScroller"));
        return scroller && !scroller->property("moving").toBool();
    }, "the sidebar to come to rest");
}

// The titles of the sidebar's shown entries.
QStringList sidebarTitles()
{
    QStringList titles;
    for (QQuickItem *item : findItems(QStringLiteral("sidebarEntry_")))
        titles << item->property("title").toString();
    return titles;
}

// A sidebar tile that opens a route: until the accounts have loaded the
// launcher only asks to wait, so the tile is pressed again.
void openFromSidebar(const QString &entry, const QString &route)
{
    const QString name = QStringLiteral("sidebarEntry_") + entry;
    for (int attempt = 0; attempt < 10 && currentRoute() != route; ++attempt) {
        scrollSidebarTo(name);
        click(name);
        if (QTest::qWaitFor([&] { return currentRoute() == route; }, 3000))
            break;
    }
    waitUntil([&] { return currentRoute() == route; }, route.toStdString() + " from the sidebar");
    waitUntil(pagesSettled, "the page to settle");
}

void firstStart()
{
    signIn();
    step("signed in");
    // The sidebar beside the dashboard: the home's sections, Home highlighted.
    waitFor("navigationSidebar");
    waitFor("sidebarLogout");
    // The rows are rebuilt as the shared state changes: look the tile up each time.
    waitUntil([] { return highlighted("Home"); }, "Home highlighted");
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

// The entry of the home reply's "Buy now, pay later" tile, found by its text.
QString serviceEntry()
{
    for (QQuickItem *item : findItems(QStringLiteral("sidebarEntry_t"))) {
        if (item->property("title").toString() == QLatin1String("Buy now, pay later"))
            return item->objectName().mid(QStringLiteral("sidebarEntry_").size());
    }
    return {};
}

void restart()
{
    activateWindow();
    step("restarted");
    // The remembered session starts locked.
    waitFor("unlockCells", 60000);
    typeUnlockPin(QStringLiteral("2468"));
    waitUntil([] { return findItem("lockScreen") == nullptr; }, "the lock screen to go");
    waitFor("navigationSidebar");
    waitUntil([] { return sidebarWidth() == 70; }, "still collapsed after the restart (width "
                                                       + std::to_string(sidebarWidth()) + ")");
    // Expanded again.
    click("sidebarToggle");
    waitUntil([] { return sidebarWidth() == 270; }, "expanded again");

    // A service of the home's sections.
    QString service;
    waitUntil([&] { return !(service = serviceEntry()).isEmpty(); }, "the home's service tile in the sidebar");
    openFromSidebar(service, QStringLiteral("/app/pnpl/40"));
    waitUntil([&] { return highlighted(serviceEntry()); }, "the service highlighted");
    require(stackDepth() == 2, "the first page and the service (depth " + std::to_string(stackDepth()) + ")");
    step("service opened");

    // Devices, from the Account group: it takes the service's place. The
    // group sits below the home's sections, out of view on a short window.
    scrollSidebarTo("sidebarEntry_ACCOUNT");
    click("sidebarEntry_ACCOUNT");
    waitFor("sidebarEntry_Account_Password");
    openFromSidebar(QStringLiteral("Devices"), QStringLiteral("/app/profile/devices"));
    waitUntil([] { return highlighted("Devices"); }, "Devices highlighted");
    require(stackDepth() == 2, "the first page and the devices (depth " + std::to_string(stackDepth()) + ")");
    // This installation first (it has no delete button), two older ones.
    waitFor("deviceRow_2");
    require(!findItem("deleteDevice_0"), "the device in use cannot be deleted");
    // The delete asks first; closing the question keeps the device.
    click("deleteDevice_2");
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Are you sure you want to delete?"); },
              "the delete question (shows \"" + textOf("dialogMessage").toStdString() + "\")");
    click("cornerClose");
    waitUntil([] { return !findItem("dialogMessage"); }, "the question closed");
    require(findItem("deviceRow_2") != nullptr, "the device kept after the question was closed");
    click("deleteDevice_2");
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Are you sure you want to delete?"); }, "the question again");
    click("confirmButton");
    // The server's notice, once the question has gone.
    waitUntil([] {
        const QList<QQuickItem *> messages = findItems("dialogMessage");
        return !messages.isEmpty() && std::none_of(messages.cbegin(), messages.cend(), [](QQuickItem *m) {
            return textOf(m) == QLatin1String("Are you sure you want to delete?");
        });
    }, "the deletion's notice");
    click("cornerClose");
    waitUntil([] { return !findItem("deviceRow_2") && findItem("deviceRow_1"); }, "two devices left");
    step("device deleted");

    // Settings: push off, kept by the server.
    openFromSidebar(QStringLiteral("SETTINGS"), QStringLiteral("/app/settings"));
    require(stackDepth() == 2, "the first page and the settings (depth " + std::to_string(stackDepth()) + ")");
    waitUntil([] { QQuickItem *push = findItem("pushSwitch"); return push && push->isEnabled() && push->property("checked").toBool(); },
              "push shown on");
    click("pushSwitch");
    waitUntil([] { QQuickItem *push = findItem("pushSwitch"); return push && !push->property("checked").toBool(); }, "push off");
    waitUntil([] { return !findItem("progressOnly"); }, "the push setting sent");
    // Home is at the sidebar's top, scrolled out by the Account group.
    openFromSidebar(QStringLiteral("Home"), QStringLiteral("/app"));
    waitUntil([] { return highlighted("Home"); }, "Home highlighted again");
    // Settings opened by another door than the sidebar (a button, a link)
    // light their entry too, not Home.
    QMetaObject::invokeMethod(router(), "push", Q_ARG(QString, QStringLiteral("/app/settings")));
    waitUntil([] { return currentRoute() == QLatin1String("/app/settings"); }, "the settings pushed");
    scrollSidebarTo(QStringLiteral("sidebarEntry_SETTINGS"));
    waitUntil([] { return highlighted("SETTINGS") && !highlighted("Home"); }, "Settings highlighted, not Home");
    step("settings highlighted");
    openFromSidebar(QStringLiteral("SETTINGS"), QStringLiteral("/app/settings"));
    waitUntil([] { QQuickItem *push = findItem("pushSwitch"); return push && push->isEnabled(); }, "the push setting loaded again");
    require(!findItem("pushSwitch")->property("checked").toBool(), "push stays off (stored on the server)");
    step("push off");

    // Arabic.
    click("languageButton");
    click("languageOption_YE");
    waitUntil([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }, "the Arabic layout");
    waitUntil([] {
        QQuickItem *tile = findItem("sidebarEntry_SETTINGS");
        return tile && tile->property("title").toString() == QStringLiteral("الإعدادات");
    }, "the sidebar in Arabic");
    step("arabic");

    // A service page opened from the sidebar reads in Arabic, with no route
    // or page name among its texts.
    openFromSidebar(service, QStringLiteral("/app/pnpl/40"));
    waitUntil([] { return textOf("pageHeaderTitle") == QStringLiteral("اشترِ الآن وادفع لاحقاً"); },
              "the pay-later title in Arabic (shows \"" + textOf("pageHeaderTitle").toStdString() + "\")");
    for (QQuickItem *item : allItems()) {
        const QString text = textOf(item);
        require(!shown(item) || (!text.contains(QLatin1String("/app")) && !text.contains(QLatin1String("PNPL"))),
                "no route or page name shown (shows \"" + text.toStdString() + "\")");
    }
    step("service page in Arabic");

    // Logout from the sidebar's header, scrolled back into the window (the
    // window is laid out anew in right-to-left first: a press while it moves
    // may land beside the button).
    scrollSidebarTo(QStringLiteral("sidebarLogout"));
    clickThrough("sidebarLogout", "confirmButton");
    click("confirmButton");
    waitUntil([] { return findItem("sidebarLogout") == nullptr; }, "signed out");
    waitFor("homeSignInButton");
    step("logged out");
}

// A user without the "Customer" role: the Account group holds Devices alone.
void nonCustomer()
{
    activateWindow();
    waitFor("homeSignInButton", 60000);
    waitUntil(pagesSettled, "the visitor's home to settle");
    // No previous customer's request failed under the visitor: no alert
    // comes up while the visitor's home loads.
    const bool alert = QTest::qWaitFor([] { return findItem("dialogMessage") != nullptr; }, 1500);
    require(!alert, "no alert on the visitor's home (shows \"" + textOf("dialogMessage").toStdString() + "\")");
    window_driver::signIn(Customer{QStringLiteral("guest"), QStringLiteral("Guest@1234"), QString(), QStringLiteral("2468")});
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the guest's home");
    waitFor("sidebarLogout");
    // The guest's own home sections: Payments, but no pay-later tile (the
    // previous customer's home had one). Arabic stays from the first user.
    waitUntil([] { return sidebarTitles().contains(QStringLiteral("المدفوعات")); }, "the guest's sections in the sidebar");
    require(!sidebarTitles().contains(QStringLiteral("اشترِ الآن وادفع لاحقاً")),
            "no section of the previous customer's menu (shows " + sidebarTitles().join(", ").toStdString() + ")");
    scrollSidebarTo("sidebarEntry_ACCOUNT");
    click("sidebarEntry_ACCOUNT");
    waitFor("sidebarEntry_Devices");
    waitUntil([] {
        QStringList names;
        for (QQuickItem *item : findItems(QStringLiteral("sidebarEntry_")))
            names << item->objectName();
        return !names.contains("sidebarEntry_Groups") && !names.contains("sidebarEntry_Account_Password")
            && !names.contains("sidebarEntry_Profile") && !names.contains("sidebarEntry_Payment_History");
    }, "Devices alone under Account");
    // Devices carries the non-customer mark: it opens at once.
    openFromSidebar(QStringLiteral("Devices"), QStringLiteral("/app/profile/devices"));
    waitFor("deviceRow_0");
    step("non-customer menu");
}

// The guest's remembered session starts locked; "click here" signs out.
void lockScreenLogout()
{
    activateWindow();
    waitFor("unlockCells", 60000);
    click("logoutLink");
    waitUntil([] { return findItem("lockScreen") == nullptr; }, "the lock screen to go");
    waitFor("homeSignInButton");
    require(!findItem("sidebarLogout"), "no logout button once signed out");
    step("logged out from the lock screen");
}

// A narrow window has no sidebar: the home's profile button opens the
// profile menu, whose logout button signs out after the question.
void narrowProfileMenuLogout()
{
    activateWindow();
    passFirstStart();
    window_driver::signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
    require(!findItem("navigationSidebar"), "no sidebar 600 wide");
    click("homeProfileButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/profile"); }, "the profile menu");
    waitFor("profileRow_devices");
    clickThrough("profileLogoutButton", "confirmButton");
    click("confirmButton");
    waitFor("homeSignInButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the visitor's home");
    step("logged out from the profile menu");
}

int runShellPhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{
        {"first", firstStart}, {"restart", restart}, {"noncustomer", nonCustomer}, {"locklogout", lockScreenLogout},
        {"narrow", narrowProfileMenuLogout}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    const QSize size = phase == QLatin1String("narrow") ? QSize(600, 900) : QSize(1280, 800);
    return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), phases.value(phase), size);
}

} // namespace

class TestShellE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;
    QTemporaryDir m_narrowProfile;

    void start(const QString &phase, const QString &profile)
    {
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(profile), phase);
        const ChildRun run = runChild(env);
        QVERIFY2(run.finished, qPrintable("the phase never ended:\n" + run.output.right(3000)));
        QVERIFY2(run.passed, qPrintable(run.output.right(3000)));
        qInfo().noquote() << run.output.split('\n').filter(QStringLiteral("step: ")).join(QStringLiteral(", "));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_narrowProfile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void sidebarSettingsAndLogout()
    {
        start("first", m_profile.path());
        if (QTest::currentTestFailed())
            return;
        start("restart", m_profile.path());
        if (QTest::currentTestFailed())
            return;
        // Switched to Arabic while signed in, the home and its accounts
        // were read again in Arabic before the logout.
        bool arabic = false;
        bool homeInArabic = false;
        for (const QJsonValue &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            arabic = arabic || request.value("lang").toString() == QLatin1String("ar");
            if (arabic && request.value("method").toString() == QLatin1String("DELETE")
                && request.value("path").toString() == QLatin1String("/digx/v1/session"))
                break;
            homeInArabic = homeInArabic
                || (arabic && request.value("lang").toString() == QLatin1String("ar")
                    && request.value("method").toString() == QLatin1String("GET")
                    && request.value("path").toString() == QLatin1String("/digx/v1/switch/home"));
        }
        QVERIFY(arabic);
        QVERIFY2(homeInArabic, "no home read in Arabic after the language change");
        // The oldest device is gone on the server, push is off there.
        const QJsonObject devices = m_sandbox.control("/control/shell/devices?customer=demo");
        const QJsonArray keys = devices.value("devices").toArray();
        QCOMPARE(keys.size(), 2);
        QVERIFY(!keys.contains(QStringLiteral("older-phone-1")));
        QCOMPARE(devices.value("push").toBool(true), false);
        start("noncustomer", m_profile.path());
        if (QTest::currentTestFailed())
            return;
        start("locklogout", m_profile.path());
    }

    void narrowProfileMenuLogout()
    {
        start("narrow", m_narrowProfile.path());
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
