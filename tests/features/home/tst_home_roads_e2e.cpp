// Roads from the home through the window, against the sandbox, narrow and
// wide: "Pay for purchases" opens the transfer page's purchases tab with
// the services of its sub-home, and a tap there opens the service; on a
// wide window the sidebar offers the home's childless offer tiles (the goal
// wallet, "Transfer to ATM"); the dormant customer's alert offers "Sign
// out", which signs out behind it; the pay-later page's account card
// carries the account's type, branch and currency and its two shortcuts,
// its strip legible on its gradient; a story of the home's ring that
// opens a sub-home titles it with the story's name, in English and Arabic.
#include "common/file_dialog_steps.h"
#include "sandbox_process.h"
#include "window_driver.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace window_driver;

namespace {

const QSize kNarrow(600, 900);
const QSize kWide(1280, 800);

void step(const char *what)
{
    std::cout << "step: " << what << std::endl;
}

bool wide()
{
    return findItem(QStringLiteral("navigationSidebar")) != nullptr;
}

void signedIn(const Customer &customer)
{
    activateWindow();
    passFirstStart();
    signIn(customer);
    step("signed in");
}

// The shown sidebar entry with that title ("" when none).
QString sidebarEntry(const QString &title)
{
    for (QQuickItem *item : findItems(QStringLiteral("sidebarEntry_"))) {
        if (item->property("title").toString() == title)
            return item->objectName();
    }
    return {};
}

// A home service: from the dashboard's list on a narrow window, from the
// sidebar's group on a wide one. Until the accounts have loaded the
// launcher only asks to wait, so the tile is pressed again.
void openHomeService(const QString &tag, const QString &group, const QString &title, const QString &route)
{
    if (!wide()) {
        for (int attempt = 0; attempt < 10 && !currentRoute().startsWith(route); ++attempt) {
            scrollTo(QStringLiteral("dashboard"), QStringLiteral("service_") + tag);
            click(QStringLiteral("service_") + tag);
            (void)QTest::qWaitFor([&] { return currentRoute().startsWith(route); }, 3000);
        }
    } else {
        QString entry;
        waitUntil([&] { return !(entry = sidebarEntry(group)).isEmpty(); }, "the sidebar's group " + group.toStdString());
        if (sidebarEntry(title).isEmpty())
            click(entry);
        QString tile;
        waitUntil([&] { return !(tile = sidebarEntry(title)).isEmpty(); },
                  "the sidebar's tile " + title.toStdString() + " (shown: " + shownNames() + ")");
        for (int attempt = 0; attempt < 10 && !currentRoute().startsWith(route); ++attempt) {
            scrollTo(QStringLiteral("sidebarScroller"), tile);
            click(tile);
            (void)QTest::qWaitFor([&] { return currentRoute().startsWith(route); }, 3000);
        }
    }
    waitUntil([&] { return currentRoute().startsWith(route); },
              route.toStdString() + " (on " + currentRoute().toStdString() + ")");
    waitUntil(pagesSettled, "the page to settle");
}

void purchases()
{
    signedIn(demoCustomer());
    openHomeService(QStringLiteral("purchases"), QStringLiteral("Transfers"), QStringLiteral("Pay for purchases"),
                    QStringLiteral("/app/transfer/external"));
    require(textOf(QStringLiteral("transferTitle")) == QLatin1String("Pay for purchases"),
            "the title: " + textOf(QStringLiteral("transferTitle")).toStdString());
    waitFor(QStringLiteral("externalTransferView"));
    // The sub-home's sections, not "No data available right now!".
    QQuickItem *games = waitFor(QStringLiteral("service_purchase_games"));
    require(findItem(QStringLiteral("service_purchase_electricity")) != nullptr, "the electricity tile");
    step("purchase services shown");
    settle(games);
    for (int attempt = 0; attempt < 10 && currentRoute() != QLatin1String("/app/service/details/50001"); ++attempt) {
        click(QStringLiteral("service_purchase_games"));
        (void)QTest::qWaitFor([] { return currentRoute() == QLatin1String("/app/service/details/50001"); }, 3000);
    }
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/50001"); },
              "the games page (on " + currentRoute().toStdString() + ")");
    step("service opened");
}

// The home's offers without children of their own are tiles of the sidebar.
void wideOfferTiles()
{
    signedIn(demoCustomer());
    require(wide(), "a sidebar at 1280");
    openHomeService(QString(), QStringLiteral("My cards"), QStringLiteral("Goal wallet"),
                    QStringLiteral("/app/wallet/virtual/0/goal"));
    step("goal wallet");
    openHomeService(QString(), QStringLiteral("My cards"), QStringLiteral("Transfer to atm"),
                    QStringLiteral("/app/cardLess/other"));
    step("transfer to ATM");
}

void dormantSignsOut()
{
    signedIn(Customer{QStringLiteral("dormant"), QStringLiteral("Dormant@1234"), QString(), demoCustomer().pin});
    waitUntil([] {
        return textOf(QStringLiteral("dialogMessage"))
            == QLatin1String("Your all accounts in dormant status, please visit nearest branch to reactivate it!");
    }, "the dormant alert");
    require(findItem(QStringLiteral("cornerClose")) == nullptr, "the alert has no close");
    QQuickItem *signOut = waitFor(QStringLiteral("confirmButton"));
    require(textOf(signOut) == QLatin1String("Sign out"), "its button: " + textOf(signOut).toStdString());
    step("dormant alert");
    click(QStringLiteral("confirmButton"));
    waitFor(QStringLiteral("homeSignInButton"), 60000);
    waitUntil([] { return findItem(QStringLiteral("dialogMessage")) == nullptr; }, "the alert gone");
    step("signed out");
}

void pnplCard()
{
    signedIn(demoCustomer());
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("tile_banner_pnpl"), QStringLiteral("pnplPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/pnpl/40"); }, "the pay-later page");
    const QString number = QStringLiteral("2010012345YERCA01002");
    waitUntil([&] { return textOf(QStringLiteral("pnplAccountNumber")) == number; }, "the pay-later account's number");
    require(!textOf(QStringLiteral("accountType_") + number).isEmpty(), "the account's type");
    require(textOf(QStringLiteral("accountBranch_") + number).contains(QLatin1String(" - ")),
            "the branch and currency: " + textOf(QStringLiteral("accountBranch_") + number).toStdString());
    // The strip reads: its text on its own colour, as they are drawn.
    const QColor ink = findItem(QStringLiteral("accountBranch_") + number)->property("color").value<QColor>();
    const QColor strip = waitFor(QStringLiteral("accountBranchStrip_") + number)->property("color").value<QColor>();
    require(strip.alpha() == 255 && file_dialog::contrastRatio(ink, strip) >= 4.5,
            "the branch strip " + ink.name(QColor::HexArgb).toStdString() + " on " + strip.name(QColor::HexArgb).toStdString()
                + ": " + std::to_string(file_dialog::contrastRatio(ink, strip)));
    require(findItem(QStringLiteral("accountReport_") + number) != nullptr, "the transactions report's shortcut");
    require(findItem(QStringLiteral("pinButton_") + number) == nullptr, "no pin on this card");
    step("pay-later card");
    clickThrough(QStringLiteral("accountDetails_") + number, QStringLiteral("accountDetailsPage"));
    waitUntil([&] { return currentRoute() == QLatin1String("/app/account/") + number; }, "the account's details");
    step("account details");
}

// The ring's first story ("Safety", "الأمان") links a sub-home by its
// address alone: the page carries the story's name as its title.
void storyTitle()
{
    signedIn(demoCustomer());
    const bool arabic = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("story_story_0"), QStringLiteral("subHomeHeader"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/home/sub/50"); }, "the story's sub-home");
    const QString wanted = arabic ? QString::fromUtf8("الأمان") : QStringLiteral("Safety");
    waitUntil([&] { return textOf(QStringLiteral("pageHeaderTitle")) == wanted; },
              "the title " + wanted.toStdString() + " (shows \"" + textOf(QStringLiteral("pageHeaderTitle")).toStdString() + "\")");
    step("story's sub-home titled");
}

int runRoadsPhase(const QString &phase)
{
    const QString data = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    const bool narrow = phase.endsWith(QLatin1String("-narrow"));
    QString road = narrow ? phase.chopped(7) : phase;
    if (road.endsWith(QLatin1String("-ar")))
        road.chop(3);
    const QSize size = narrow ? kNarrow : kWide;
    if (road == QLatin1String("purchases"))
        return runPhase(data, purchases, size);
    if (road == QLatin1String("offers"))
        return runPhase(data, wideOfferTiles, size);
    if (road == QLatin1String("dormant"))
        return runPhase(data, dormantSignsOut, size);
    if (road == QLatin1String("pnpl"))
        return runPhase(data, pnplCard, size);
    if (road == QLatin1String("story"))
        return runPhase(data, storyTitle, size);
    std::cout << "unknown phase" << std::endl;
    return 2;
}

} // namespace

class TestHomeRoadsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        if (phase.contains(QLatin1String("-ar"))) {
            // Arabic, as the customer chose it before this start.
            QSettings prefs(profile.path() + "/config/Zivralite/preferences.ini", QSettings::IniFormat);
            prefs.setValue("pref_selected_lang", "ar");
            prefs.sync();
        }
        const ChildRun run = runChild(m_sandbox.childEnvironment(profileEnvironment(profile.path()), phase));
        const QString tail = run.output.right(3000);
        QVERIFY2(run.finished, qPrintable("the start never ended:\n" + tail));
        QVERIFY2(run.passed, qPrintable(tail));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void roads_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("purchases, narrow") << "purchases-narrow";
        QTest::newRow("purchases, wide") << "purchases";
        QTest::newRow("offer tiles, wide") << "offers";
        QTest::newRow("dormant, narrow") << "dormant-narrow";
        QTest::newRow("dormant, wide") << "dormant";
        QTest::newRow("pay-later card, narrow") << "pnpl-narrow";
        QTest::newRow("pay-later card, wide") << "pnpl";
        QTest::newRow("story's sub-home, narrow") << "story-narrow";
        QTest::newRow("story's sub-home, Arabic, narrow") << "story-ar-narrow";
    }
    void roads()
    {
        QFETCH(QString, phase);
        start(phase);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runRoadsPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestHomeRoadsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_roads_e2e.moc"
