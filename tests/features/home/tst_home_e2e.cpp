// The home end to end: the real application against the sandbox, driven
// through the window as a user would (items found by objectName, clicked
// and typed into). A new user goes from the landing slides to the visitor
// home, signs in from there and sees the dashboard; a refresh sends the
// stored signature and keeps the sections the sandbox leaves out; a
// balance is revealed and hidden again.
#include "sandbox_process.h"

#include "main_window.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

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

QString textOf(const QString &objectName)
{
    QQuickItem *item = findItem(objectName);
    return item ? item->property("text").toString() : QString();
}

// The first card: the accounts come ordered by number without the currency.
const QString kFirstAccount = QStringLiteral("101001234521GGI21001");

// Turns the mouse wheel over the dashboard until the item is on screen.
void scrollTo(const QString &objectName)
{
    QQuickWindow *window = engineWindow();
    for (int i = 0; i < 60; ++i) {
        QQuickItem *item = findItem(objectName);
        const qreal y = item ? centreOf(item).y() : window->height();
        if (item && y > 80 && y < window->height() - 30)
            return;
        const QPoint at(window->width() * 2 / 3, window->height() / 2);
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, y < 80 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        QTest::qWait(80);
    }
    require(false, "could not scroll to " + objectName.toStdString() + " (shown: " + shownNames() + ")");
}

void visitorSignsIn()
{
    // The keyboard goes to the active window, as on a desktop.
    waitUntil([] { return engineWindow() != nullptr; }, "the window");
    engineWindow()->requestActivate();
    require(QTest::qWaitForWindowActive(engineWindow()), "the window to be active");
    // A new user: the privacy notice, then the landing slides.
    click("privacyCheck", 60000);
    clickThrough("privacyContinue", "landingNext");
    for (int i = 0; i < 12 && findItem("landingNext"); ++i)
        click("landingNext");
    // The end of the slides is the visitor's home, with the bank's rates and
    // a visible way to sign in.
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the home after the slides");
    waitForItem("fxAreaPicker");
    clickThrough("homeSignInButton", "userNameField");
    typeInto("userNameField", "demo");
    typeInto("passwordField", "Demo@1234");
    click("signInButton");
    typeInto("pinField", "2468");
    typeInto("pinConfirmationField", "2468");
    click("savePinButton");

    // The dashboard: the account cards with hidden balances.
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
    const QString balance = "balanceLine_" + kFirstAccount;
    waitForItem(balance);
    require(!findItem("homeSignInButton"), "no sign-in entry once signed in");
    require(textOf(balance).startsWith("XXXX"), "the balance starts hidden: " + textOf(balance).toStdString());
    // The wide dashboard shows the quick section and the latest transactions
    // (the last part of the dashboard to arrive).
    waitForItem("quickAccessAddNow");
    waitForItem("transactionRow0");
    waitUntil([] { return !findItem("accountsCarousel")->property("moving").toBool(); }, "the cards to stand still");
    click(balance);
    waitUntil([&] { return !textOf(balance).contains("X") && textOf(balance).endsWith("21G"); }, "the revealed balance (shown: " + textOf(balance).toStdString() + ")");
    click(balance);
    waitUntil([&] { return textOf(balance).startsWith("XXXX"); }, "the balance hidden again");


    // Refresh: one request, with the stored signature; the sections stay.
    click("homeRefreshButton");
    QTest::qWait(2500);
    require(findItem("quickAccessAddNow") != nullptr, "the sections stay after a refresh");
    require(findItem("fxAreaPicker") != nullptr, "the rates stay after a refresh");

    // The rates card's "More" opens every area's rates, with their flags.
    scrollTo("fxMoreButton");
    click("fxMoreButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/fx"); }, "the rates page");
    waitForItem("exchangeRatesList");
    waitForItem("rateFlag_USD");
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after the rates");
}

int runPhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"visitor", visitorSignsIn}};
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

class TestHomeE2e : public QObject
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
        QVERIFY2(finished, qPrintable("the start never ended:\n" + tail));
        QVERIFY2(output.contains("phase passed"), qPrintable(tail));
    }

    QJsonArray homeRequests(const QString &customer)
    {
        QJsonArray matching;
        for (const auto &entry : m_sandbox.control("/control/home/log").value("requests").toArray()) {
            if (entry.toObject().value("customer").toString() == customer)
                matching.append(entry);
        }
        return matching;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        QVERIFY(m_sandbox.start());
    }

    void visitorHomeSignInAndDashboard()
    {
        start("visitor");
        // The visitor's home came without a credential.
        QVERIFY(homeRequests("").size() >= 1);
        const QJsonArray demo = homeRequests("demo");
        // The sign-in's load and exactly one for the refresh.
        QCOMPARE(demo.size(), 2);
        QCOMPARE(demo.at(0).toObject().value("cacheSignature").toString(), QStringLiteral("-1"));
        const QJsonObject refresh = demo.at(1).toObject();
        QCOMPARE(refresh.value("cacheSignature").toString(), QStringLiteral("home-demo-1"));
        QVERIFY(refresh.value("servicesOmitted").toBool());
        // The latest transactions made the first account the default one.
        QCOMPARE(refresh.value("account").toString(), QStringLiteral("101001234521GGI21001"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestHomeE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_e2e.moc"
