// Claim Money of a remittance no account can take, end to end: the real
// application against the sandbox, driven through its window 600 wide. The
// demo customer opens the agent services from the home, then Claim Money,
// enters the number of a remittance in pounds (he holds no pound account
// and may open none), reads the dialog that says so, closes it with its
// button and is back on the agent services; nothing is claimed.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kInPounds = QStringLiteral("880011223366");

void claimWithoutAccount()
{
    openService("service_agent", "agentTitle");
    const QString agentRoute = currentRoute();
    clickThrough("service_agent_claim", "claimMoneyTitle");
    waitFor("claimOption_0");
    // The first Continue, pressed again when the form had not taken it yet
    // (still coming in): the number's field comes next.
    for (int attempt = 0; attempt < 5 && !findItem("claimTrackingField"); ++attempt) {
        click("claimContinue");
        (void)QTest::qWaitFor([] { return findItem("claimTrackingField") != nullptr; }, 3000);
    }
    type("claimTrackingField", kInPounds);
    click("claimContinue");
    waitUntil([] { return textOf("dialogMessage").contains(QLatin1String("Required [GBP]")); },
              "the missing account's dialog (shows \"" + textOf("dialogMessage").toStdString() + "\")");
    require(!findItem("confirmButton"), "no offer to open an account");
    step("no account");
    click("cornerClose");
    waitUntil([] { return !findItem("dialogMessage"); }, "the dialog closed");
    // Back on the page it came from, the claim form gone.
    waitUntil([&] { return currentRoute() == agentRoute; },
              "the agent services again (route " + currentRoute().toStdString() + ")");
    waitUntil(pagesSettled, "the pages at rest");
    require(!findItem("claimMoneyTitle") && !findItem("claimContinue"), "the claim form left");
    waitFor("service_agent_claim");
    step("back");
}

} // namespace

class TestClaimMoneyE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void closingTheDialogGoesBack()
    {
        const QString failure = runPhaseInChild(m_sandbox, "claimNoAccount");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/harvest"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PUT", "/digx/v1/switch/harvest/"), 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("claimNoAccount"))
        return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), claimWithoutAccount, QSize(600, 900));
    TestClaimMoneyE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_claim_money_e2e.moc"
