// A self transfer whose confirmation the server carries out and then drops
// the connection without a reply, through the window of the real
// application against the sandbox. The customer ends on the success dialog
// with its reference, not on an error; the parent checks that one
// confirmation reached the server and the money moved once. And one whose
// outcome the client cannot learn: the customer is pointed to History,
// which shows the payment.
#include "common/transfer_window_road.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");

void droppedConfirmation()
{
    reviewSelfTransfer(QStringLiteral("1500"), QStringLiteral("dropped reply"));
    click("confirmButton");
    // The reply is lost: the client reads the payment back and shows it done.
    waitFor("referenceNumberValue", 60000);
    require(!textOf("referenceNumberValue").isEmpty(), "the success names its reference");
    require(findItem("dialogMessage") == nullptr || !textOf("dialogMessage").contains("already"),
            "no 'already processed' error");
    step("success after a lost reply");
    click("cornerClose");
}

// A control call of the sandbox from the child: its address is the probe's.
void control(const QString &path)
{
    const QString probe = qEnvironmentVariable("ZIVRA_E2E_PROBE_URL");
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(probe.left(probe.lastIndexOf(QLatin1Char('/'))) + path)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    require(body.contains(QStringLiteral("armed")), "the sandbox armed " + path.toStdString());
}

// The confirmation is carried out and answered with a server error, and
// the History's first read after it fails too: the customer is told to
// check History, and the History tab shows the payment that went through.
void unknownOutcomeThenHistory()
{
    reviewSelfTransfer(QStringLiteral("1200"), QStringLiteral("check history"));
    control(QStringLiteral("/control/fault?mode=503-after-commit&method=PATCH&path=/digx/v1/switch/transfer/"));
    control(QStringLiteral("/control/fault?mode=503-before-commit&method=GET&path=/digx/v1/switch/transfer"));
    click("confirmButton");
    waitUntil([] { return findItem("dialogMessage") && textOf("dialogMessage").contains(QLatin1String("check History")); },
              "the text that points to History", 60000);
    step("told to check History");
    click("cornerClose");
    waitUntil([] { return !findItem("dialogMessage"); }, "the message closed");
    click("historyTab");
    waitFor("transferHistoryList", 30000);
    waitUntil([] {
        QQuickItem *card = findItem("historyCard_0_0");
        return card && card->property("card").toMap().value("remarks").toString() == QLatin1String("check history");
    }, "the committed payment first in History");
    step("the payment in History");
}

void runNamedPhase()
{
    if (qEnvironmentVariable("ZIVRA_E2E_PHASE") == QLatin1String("history"))
        unknownOutcomeThenHistory();
    else
        droppedConfirmation();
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

    void unknownOutcomePointsToTheHistoryThatShowsIt()
    {
        const double daily = balanceOf(m_sandbox, kDaily);
        const int confirmations = requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/transfer/");
        const QString failure = runPhaseInChild(m_sandbox, QStringLiteral("history"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/transfer/"), confirmations + 1);
        QCOMPARE(balanceOf(m_sandbox, kDaily), daily - 1200.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return window_driver::runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), runNamedPhase, QSize(600, 900));
    TestPaymentDropE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payment_drop_e2e.moc"
