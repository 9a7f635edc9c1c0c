// The home end to end: the real application against the sandbox, driven
// through the window as a user would (items found by objectName, clicked
// and typed into). A new user goes from the landing slides to the visitor
// home, signs in from there and sees the dashboard; a refresh sends the
// stored signature and keeps the sections the sandbox leaves out; a
// balance is revealed and hidden again.
#include "sandbox_process.h"
#include "window_driver.h"


#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <iostream>

using namespace window_driver;

namespace {

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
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
    waitFor("fxAreaPicker");
    clickThrough("homeSignInButton", "userNameField");
    type("userNameField", "demo");
    type("passwordField", "Demo@1234");
    click("signInButton");
    type("pinField", "2468");
    type("pinConfirmationField", "2468");
    click("savePinButton");

    // The dashboard: the account cards with hidden balances.
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard");
    const QString balance = "balanceLine_" + kFirstAccount;
    waitFor(balance);
    require(!findItem("homeSignInButton"), "no sign-in entry once signed in");
    require(textOf(balance).startsWith("XXXX"), "the balance starts hidden: " + textOf(balance).toStdString());
    // The wide dashboard shows the quick section and the latest transactions
    // (the last part of the dashboard to arrive).
    waitFor("quickAccessAddNow");
    waitFor("transactionRow0");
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
    waitFor("exchangeRatesList");
    waitFor("rateFlag_USD");
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after the rates");

    // Quick access: two services chosen in the editor and saved; the quick
    // section then holds them, in the editor's order.
    scrollTo("quickAccessAddNow");
    click("quickAccessAddNow");
    waitUntil([] { return currentRoute() == QLatin1String("/app/quickAccess"); }, "the quick-access editor");
    waitFor("quickAccessItem_2");
    const auto tagAt = [](int position) {
        QQuickItem *cell = findItem("quickAccessItem_" + QString::number(position));
        return cell ? cell->property("modelData").toMap().value("tag").toString() : QString();
    };
    const QString first = tagAt(0);
    const QString second = tagAt(2);
    require(!first.isEmpty() && !second.isEmpty() && first != second, "two services in the editor");
    click("quickAccessItem_2");
    waitFor("quickAccessCheck_2");
    click("quickAccessItem_0");
    waitFor("quickAccessCheck_0");
    click("quickAccessSave");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after saving");
    waitFor("service_" + first);
    waitFor("service_" + second);
    require(!findItem("quickAccessAddNow"), "the quick section holds the chosen services");
    const qreal firstX = centreOf(findItem("service_" + first)).x();
    const qreal secondX = centreOf(findItem("service_" + second)).x();
    require(firstX < secondX, "the saved order: " + first.toStdString() + " before " + second.toStdString());

    // The sidebar's search finds the agent's service by its title; the row
    // opens the agent page.
    clickThrough("sidebarSearch", "serviceSearchField");
    type("serviceSearchField", "agent");
    waitFor("searchResult_0");
    require(!findItem("searchResult_1") || textOf("searchResultTitle").contains("agent", Qt::CaseInsensitive),
            "the search shows the matching services only");
    click("searchResult_0");
    waitUntil([] { return currentRoute() == QLatin1String("/app/agent/30"); },
              "the agent page (route: " + currentRoute().toStdString() + ")");
    waitFor("agentTitle");
    click("backButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after the agent page");
}

int runHomePhase(const QString &phase)
{
    const QHash<QString, std::function<void()>> phases{{"visitor", visitorSignsIn}};
    if (!phases.contains(phase)) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), phases.value(phase));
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
        return runHomePhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestHomeE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_e2e.moc"
