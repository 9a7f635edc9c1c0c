// A self transfer whose server carries out the confirmation and then goes
// down (its address refuses connections from then on), through the window
// of the real application against the sandbox, with a server that gives one
// nonce at a time, so that every request first asks for a new one. What
// follows the lost reply goes on to the next server at once, and the
// customer is never told there is no internet; the parent checks that one
// confirmation reached the server, the money moved once and a later
// request reached another server.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kConfirmations = QStringLiteral("/digx/v1/switch/transfer/");

void serverDownAfterTheCommit()
{
    reviewSelfTransfer(QStringLiteral("1000"), QStringLiteral("server gone"));
    click("confirmButton");
    // The reply is lost with its server: whatever the customer is told,
    // it is never the missing internet.
    waitUntil([] { return findItem("referenceNumberValue") || findItem("dialogMessage"); }, "the outcome", 90000);
    const QString told = findItem("dialogMessage") ? textOf("dialogMessage") : textOf("referenceNumberValue");
    step(qPrintable("the outcome: " + told));
    require(!told.contains(QLatin1String("internet"), Qt::CaseInsensitive),
            "the customer is not told about the internet: " + told.toStdString());
    // Within one "Try again" the payment is read back on the next server.
    if (!findItem("referenceNumberValue")) {
        click("confirmButton");
        waitFor("referenceNumberValue", 60000);
    }
    require(!textOf("referenceNumberValue").isEmpty(), "the success names its reference");
    step("the success after the server went");
}

} // namespace

class TestPaymentFailoverE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sandbox.start()); }

    void nextRequestGoesToTheNextServer()
    {
        const double daily = balanceOf(m_sandbox, kDaily);
        const double savings = balanceOf(m_sandbox, kSavings);
        QCOMPARE(m_sandbox.control("/control/nonce-stock?size=1").value("size").toInt(), 1);
        QCOMPARE(m_sandbox.control("/control/fault?mode=down-after-commit&method=PATCH&path=" + kConfirmations)
                     .value("armed")
                     .toString(),
                 QStringLiteral("down-after-commit"));
        const QString failure = runPhaseInChild(m_sandbox, QStringLiteral("down"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        QCOMPARE(requestsTo(m_sandbox, "PATCH", kConfirmations), 1);
        QCOMPARE(balanceOf(m_sandbox, kDaily), daily - 1000.0);
        QCOMPARE(balanceOf(m_sandbox, kSavings), savings + 1000.0);
        // After the confirmation on the first server, the next request of
        // the client reached another one.
        const QJsonArray log = m_sandbox.control("/control/stats").value("requests").toArray();
        qsizetype confirmed = -1;
        for (qsizetype i = 0; i < log.size(); ++i) {
            const QJsonObject entry = log.at(i).toObject();
            if (entry.value("method").toString() == QLatin1String("PATCH")
                && entry.value("path").toString().startsWith(kConfirmations))
                confirmed = i;
        }
        QVERIFY(confirmed >= 0);
        const int downServer = log.at(confirmed).toObject().value("server").toInt();
        QVERIFY2(confirmed + 1 < log.size(), "no request followed the lost confirmation");
        const QJsonObject next = log.at(confirmed + 1).toObject();
        QVERIFY2(next.value("server").toInt() != downServer,
                 qPrintable(QStringLiteral("the next request went to the gone server: ") + next.value("path").toString()));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), serverDownAfterTheCommit,
                                       QSize(600, 900));
    TestPaymentFailoverE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payment_failover_e2e.moc"
