// A self transfer whose confirmation the server carries out and then drops
// the connection without a reply, through the window of the real
// application against the sandbox. The customer ends on the success dialog
// with its reference, not on an error; the parent checks that one
// confirmation reached the server and the money moved once.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");

void droppedConfirmation()
{
    openService(QStringLiteral("service_own_transfer"), "transferTitle");
    waitUntil([] { return currentRoute() == QLatin1String("/app/transfer/self"); }, "the transfer page");
    waitUntil([] { return tileLabelled("selfDebitAccount_", "Daily") != nullptr; }, "the daily account");
    click(tileLabelled("selfDebitAccount_", "Daily"));
    waitUntil([] { return tileLabelled("selfCreditAccount_", "Savings") != nullptr; }, "the savings account");
    click(tileLabelled("selfCreditAccount_", "Savings"));
    type("amountInput", "1500");
    type("noteField", "dropped reply");
    click("transferContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    click("confirmButton");
    // The reply is lost: the client reads the payment back and shows it done.
    waitFor("referenceNumberValue", 60000);
    require(!textOf("referenceNumberValue").isEmpty(), "the success names its reference");
    require(findItem("dialogMessage") == nullptr || !textOf("dialogMessage").contains("already"),
            "no 'already processed' error");
    step("success after a lost reply");
    click("cornerClose");
}

} // namespace

class TestPaymentDropE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void droppedConfirmationEndsOnTheSuccess()
    {
        const double daily = balanceOf(m_sandbox, kDaily);
        const double savings = balanceOf(m_sandbox, kSavings);
        const int confirmations = requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/transfer/");
        QCOMPARE(m_sandbox.control("/control/fault?mode=drop-after-commit&method=PATCH&path=/digx/v1/switch/transfer/")
                     .value("armed")
                     .toString(),
                 QStringLiteral("drop-after-commit"));
        const QString failure = runPhaseInChild(m_sandbox, QStringLiteral("drop"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/transfer/"), confirmations + 1);
        QCOMPARE(balanceOf(m_sandbox, kDaily), daily - 1500.0);
        QCOMPARE(balanceOf(m_sandbox, kSavings), savings + 1500.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), droppedConfirmation, QSize(600, 900));
    TestPaymentDropE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payment_drop_e2e.moc"
