// The home end to end: the real application against the sandbox, driven
// through the window as a user would (items found by objectName, clicked
// and typed into). A new user goes from the landing slides to the visitor
// home, signs in from there and sees the dashboard; a refresh sends the
// stored signature and keeps the sections the sandbox leaves out; a
// balance is revealed and hidden again; quick access is saved in a new
// order and the agent page found. A second start on a narrow window pulls
// the dashboard down, opens a "View More.." page and pins an account; a
// third start shows the pinned account in the carousel; in a fourth the
// customer signs out and another signs in, who sees none of the first
// customer's quick-access choices. A warning of our QML fails a start.
#include "sandbox_process.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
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
// The narrow carousel leaves the gold accounts out: its second card.
const QString kSecondCashAccount = QStringLiteral("1010012345USDSA01001");
const QSize kNarrow(600, 900);

// The home's controller, read (never driven) to see when a load has ended.
QObject *homeController()
{
    QQuickItem *dashboard = findItem(QStringLiteral("dashboard"));
    return dashboard ? dashboard->property("controller").value<QObject *>() : nullptr;
}

int loadCount()
{
    QObject *home = homeController();
    return home ? home->property("loadCount").toInt() : -1;
}

// A press, a slow drag by the offset and a release, as a finger or a mouse does.
void drag(QPoint from, QPoint by)
{
    QQuickWindow *window = engineWindow();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + by * i / steps, 16);
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by, 16);
}

bool onScreen(QQuickItem *item)
{
    if (!item)
        return false;
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return place.left() >= 0 && place.right() <= engineWindow()->width();
}

void unlockAfterRestart()
{
    activateWindow();
    waitFor(QStringLiteral("lockScreen"), 60000);
    typeUnlockPin(demoCustomer().pin);
    waitUntil([] { return findItem(QStringLiteral("lockScreen")) == nullptr; }, "the lock screen to go");
    waitUntil([] { return currentRoute() == QLatin1String("/app") && findItem(QStringLiteral("dashboard")); },
              "the dashboard after unlocking");
    waitFor(QStringLiteral("balanceLine_") + QStringLiteral("1010012345YERSA01001"));
}

void visitorSignsIn()
{
    // A new user: the privacy notice, then the landing slides; their end is
    // the visitor's home, with the bank's rates and a visible way to sign in.
    passFirstStart();
    require(currentRoute() == QLatin1String("/app"), "the home after the slides");
    waitFor("fxAreaPicker");
    require(!findItem("balanceLine_" + kFirstAccount), "no account cards for a visitor");
    signIn(demoCustomer());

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
    // The picker names the account whose rows show: the first it offers
    // (the gold account first in the list is not among them), by nickname.
    const auto pickerText = [] {
        QQuickItem *picker = findItem("transactionsAccountPicker");
        return picker ? picker->property("displayText").toString() : QString();
    };
    require(pickerText() == QLatin1String("Salary - 101XXXXXXXXXXSA01001"),
            "the picker names the salary account (shows \"" + pickerText().toStdString() + "\")");
    require(textOf("transactionDescription0") == QLatin1String("Salary"),
            "the salary account's rows (shows \"" + textOf("transactionDescription0").toStdString() + "\")");
    require(textOf("balanceLine_" + kFirstAccount) == textOf("balanceLine_1010012345YERSA01001"),
            "one mask for every hidden balance");
    waitUntil([] { return !findItem("accountsCarousel")->property("moving").toBool(); }, "the cards to stand still");
    // The gold account's balance reads in its translated unit.
    const auto revealed = [&] { return !textOf(balance).contains("X") && textOf(balance).endsWith("Gram"); };
    // A tap shows the balance for 15 seconds, then it hides by itself.
    click(balance);
    waitUntil(revealed, "the revealed balance (shown: " + textOf(balance).toStdString() + ")");
    waitUntil([&] { return textOf(balance).startsWith("XXXX"); }, "the balance hidden after its 15 seconds", 20000);
    // A tap on a shown balance hides it at once.
    click(balance);
    waitUntil(revealed, "the balance revealed again");
    click(balance);
    waitUntil([&] { return textOf(balance).startsWith("XXXX"); }, "the balance hidden again", 2000);


    // Refresh: one request, with the stored signature; the sections stay.
    click("homeRefreshButton");
    QTest::qWait(2500);
    require(findItem("quickAccessAddNow") != nullptr, "the sections stay after a refresh");
    require(findItem("fxAreaPicker") != nullptr, "the rates stay after a refresh");

    // The rates card's "More" opens every area's rates, with their flags.
    clickThroughList("dashboard", "fxMoreButton", "exchangeRatesList");
    waitUntil([] { return currentRoute() == QLatin1String("/app/fx"); }, "the rates page");
    waitFor("exchangeRatesList");
    waitFor("rateFlag_USD");
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after the rates");

    // Quick access: two services chosen in the editor and saved; the quick
    // section then holds them, in the editor's order.
    clickThroughList("dashboard", "quickAccessAddNow", "quickAccessItem_2");
    waitUntil([] { return currentRoute() == QLatin1String("/app/quickAccess"); }, "the quick-access editor");
    waitFor("quickAccessItem_2");
    const auto tagAt = [](int position) {
        QQuickItem *cell = findItem("quickAccessItem_" + QString::number(position));
        return cell ? cell->property("tag").toString() : QString();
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
    // A tile is as tall as its icon and title, without a blank band below.
    const qreal tileHeight = findItem("service_" + first)->height();
    require(tileHeight < 120, "the quick tile's height (" + std::to_string(tileHeight) + ")");
    const qreal firstX = centreOf(findItem("service_" + first)).x();
    const qreal secondX = centreOf(findItem("service_" + second)).x();
    require(firstX < secondX, "the saved order: " + first.toStdString() + " before " + second.toStdString());
    // The quick section's edit action is a pencil, not a bare chevron on
    // the section's line, and opens the editor again.
    QQuickItem *edit = waitFor("sectionCardEdit");
    require(edit->property("text").toString() == QString(QChar(0xe3c9)),
            "the edit action's glyph (U+" + QString::number(edit->property("text").toString().at(0).unicode(), 16).toStdString() + ")");
    // The accounts above it in view, the dashboard at rest: then the press lands.
    scrollTo("dashboard", "accountsCarousel");
    waitUntil([] { return !findItem("dashboard")->property("moving").toBool(); }, "the dashboard to stand still");
    clickThrough("sectionCardEdit", "quickAccessItem_0");
    waitUntil([] { return currentRoute() == QLatin1String("/app/quickAccess"); }, "the editor from the edit action");
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after the editor");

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

// A second start, narrow: the lock screen, a pull that reloads the home
// without its loading view, then a "View More.." page, the second card pinned.
void narrowPullMoreAndPin()
{
    unlockAfterRestart();
    waitUntil([] { return loadCount() >= 1; }, "the first load after the start");
    // A pull at the top of the dashboard reloads it; the sections come back
    // the same, and their services still open afterwards.
    const int loads = loadCount();
    QQuickItem *dashboard = waitFor("dashboard");
    drag(centreOf(dashboard) - QPoint(0, 150), QPoint(0, 420));
    waitUntil([loads] { return loadCount() == loads + 1; }, "the pull's reload");
    require(findItem("service_more_12") && findItem("fxAreaPicker"), "the sections stay after the pull");
    waitFor("balanceLine_1010012345YERSA01001");

    // The Payments section's "View More.." opens its page with its services.
    scrollTo("dashboard", "service_more_12");
    // A press on a list still gliding from the wheel only stops it.
    waitUntil([] { return !findItem("dashboard")->property("moving").toBool(); }, "the dashboard to stand still");
    click("service_more_12");
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/home/sub/12")); },
              "the View More page (route: " + currentRoute().toStdString() + ")");
    waitUntil([] { return textOf("pageHeaderTitle") == QLatin1String("Payments"); },
              "the page's title (shown: " + textOf("pageHeaderTitle").toStdString() + ")");
    waitFor("service_bills");
    click("pageHeaderBack");
    waitUntil([] { return currentRoute() == QLatin1String("/app"); }, "the dashboard after View More");

    // The carousel dragged on to its second card, which is pinned.
    scrollTo("dashboard", "accountsCarousel");
    waitUntil([] { return !findItem("dashboard")->property("moving").toBool(); }, "the dashboard to stand still");
    QQuickItem *carousel = waitFor("accountsCarousel");
    require(carousel->property("currentIndex").toInt() == 0, "a fresh start shows the first card");
    drag(centreOf(carousel) + QPoint(150, 60), QPoint(-330, 0));
    waitUntil([] {
        QQuickItem *list = findItem("accountsCarousel");
        return list && list->property("currentIndex").toInt() == 1 && !list->property("moving").toBool();
    }, "the carousel on its second card");
    require(onScreen(findItem("accountCard_" + kSecondCashAccount)), "the second card is the dollar account");
    click("pinButton_" + kSecondCashAccount);
    waitUntil([] { return findItem("pinButton_" + kSecondCashAccount)->opacity() > 0.99; }, "the pin stored");
}

// A third start: after its load the carousel stands at the pinned card.
void pinnedAccountFirst()
{
    unlockAfterRestart();
    waitUntil([] {
        QQuickItem *list = findItem("accountsCarousel");
        return list && list->property("currentIndex").toInt() == 1 && !list->property("moving").toBool();
    }, "the carousel moved to the pinned card");
    require(onScreen(findItem("accountCard_" + kSecondCashAccount)), "the pinned card shows");
    require(!onScreen(findItem("accountCard_1010012345YERSA01001")), "the first card has moved aside");
    require(findItem("pinButton_" + kSecondCashAccount)->opacity() > 0.99, "its pin is shown as set");
}

// A fourth start, wide: the demo customer signs out and another customer
// signs in on the same machine; the quick section holds none of the demo
// customer's choices, and the picker names the new customer's account.
void nextCustomer()
{
    unlockAfterRestart();
    waitFor("sidebarLogout");
    clickThrough("sidebarLogout", "confirmButton");
    click("confirmButton");
    waitUntil([] { return findItem("sidebarLogout") == nullptr; }, "signed out");
    // A wide window: the logo on the start half, the code on the angled
    // backdrop of the other half, below its band; no card at the bottom.
    signIn(Customer{"otpuser", "Otp@1234", "4321", demoCustomer().pin}, [] {
        QQuickItem *view = waitFor("otpView");
        settle(view);
        const auto rectOf = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF page = rectOf(view);
        const QRectF logo = rectOf(waitFor("otpBackdrop"));
        const QRectF angled = rectOf(waitFor("otpAngledBackdrop"));
        const QRectF code = rectOf(waitFor("otpWideContent"));
        const QRectF cells = rectOf(waitFor("otpCells"));
        require(std::abs(logo.left() - page.left()) < 1 && std::abs(logo.right() - page.center().x()) < 1,
                "the logo on the start half (" + std::to_string(logo.left()) + " to " + std::to_string(logo.right()) + ")");
        require(std::abs(angled.left() - page.center().x()) < 1 && std::abs(angled.right() - page.right()) < 1,
                "the angled backdrop on the end half");
        require(angled.contains(code) && code.top() >= page.center().y() - 1 && code.bottom() <= page.bottom(),
                "the code under the band, inside the window (top " + std::to_string(code.top()) + ", bottom "
                    + std::to_string(code.bottom()) + ")");
        require(code.contains(cells), "the cells with the code's texts");
        for (QQuickItem *item : findItems("otpCard"))
            require(!view->isAncestorOf(item), "no bottom card on a wide window");
    });
    waitFor("balanceLine_1010054321YERSA01001");
    waitFor("transactionsAccountPicker");
    waitUntil([] { return findItem("quickAccessAddNow") != nullptr; },
              "the new customer's empty quick section (shown: " + shownNames() + ")");
    waitUntil([] {
        QQuickItem *picker = findItem("transactionsAccountPicker");
        return picker && picker->property("displayText").toString().endsWith(QLatin1String("SA01001"))
            && picker->property("displayText").toString().startsWith(QLatin1String("101 - SA01 - YER"));
    }, "the picker on the new customer's account");
}

int runHomePhase(const QString &phase)
{
    const QString data = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("visitor"))
        return runPhase(data, visitorSignsIn);
    if (phase == QLatin1String("narrow"))
        return runPhase(data, narrowPullMoreAndPin, kNarrow);
    if (phase == QLatin1String("pinned"))
        return runPhase(data, pinnedAccountFirst, kNarrow);
    if (phase == QLatin1String("next"))
        return runPhase(data, nextCustomer, QSize(1280, 800));
    std::cout << "unknown phase" << std::endl;
    return 2;
}

} // namespace

class TestHomeE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QTemporaryDir m_profile;

    void start(const QString &phase)
    {
        const ChildRun run = runChild(m_sandbox.childEnvironment(profileEnvironment(m_profile.path()), phase));
        const QString tail = run.output.right(3000);
        QVERIFY2(run.finished, qPrintable("the start never ended:\n" + tail));
        QVERIFY2(run.passed, qPrintable(tail));
    }

    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray())
            count += entry.toObject().value("path").toString() == path ? 1 : 0;
        return count;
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
        // The latest transactions made the picker's first account the
        // default one (the gold account before it is not offered).
        QCOMPARE(refresh.value("account").toString(), QStringLiteral("1010012345YERSA01001"));
    }

    void narrowRestartPullsViewsMoreAndPins()
    {
        const int before = homeRequests("demo").size();
        const int pages = requestsTo("/digx/v1/switch/subHome/12");
        start("narrow");
        const QJsonArray demo = homeRequests("demo");
        // The stored signature lives in memory only: a new start sends "-1";
        // the pull sends the one that load stored, in one request.
        QCOMPARE(demo.size(), before + 2);
        QCOMPARE(demo.at(before).toObject().value("cacheSignature").toString(), QStringLiteral("-1"));
        const QJsonObject pull = demo.at(before + 1).toObject();
        QCOMPARE(pull.value("cacheSignature").toString(), QStringLiteral("home-demo-1"));
        QVERIFY(pull.value("servicesOmitted").toBool());
        QCOMPARE(requestsTo("/digx/v1/switch/subHome/12"), pages + 1);
    }

    void pinnedAccountShowsAfterRestart()
    {
        start("pinned");
    }

    void nextCustomerSeesNoneOfTheFirstsChoices()
    {
        start("next");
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
