// A self transfer against a sandbox that breaks its road on purpose: the
// reply of the preparation or of the confirmation lost after the server did
// the work, a server error after or before it, a reply later than the
// client waits, the server in use refusing connections. Each case counts
// the confirmations the server received, the balance that moved and what
// the customer is shown: money moves at most once, and a success the server
// made is shown as one.
#include "flow_sandbox.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "accounts_cache.h"
#include "app_flow_services.h"
#include "app_theme.h"
#include "client_setup.h"
#include "device_info.h"
#include "popup_service.h"
#include "process_kinds.h"
#include "request_operations.h"
#include "transaction_flow_controller.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kPrepare = QStringLiteral("/digx/v1/payments/transfers/self");
const QString kConfirm = QStringLiteral("/digx/v1/switch/transfer/");
const int kWait = 20000;
// Short, so a late reply is given up on quickly.
const int kReceiveTimeoutMs = 1500;

const QString kUnreachable = QStringLiteral("Server is not reachable. Please verify your internet connection and try again");

SelfTransferRequest ownTransfer(double amount)
{
    return test::ownTransfer(kDaily, kSavings, amount, QStringLiteral("faults"));
}

} // namespace

class TestPaymentFaultsSandbox : public QObject, public SandboxFlowFixture
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    bool waitForKind(const QString &kind) { return SandboxFlowFixture::waitForKind(kind, kWait); }

    double balance(const QString &number)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + number).value("balance").toDouble(-1);
    }
    int confirmationsReceived()
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + kDaily)
            .value("confirmationsReceived")
            .toInt(-1);
    }
    int requests(const QString &method, const QString &prefix)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            if (request.value("method").toString() == method && request.value("path").toString().startsWith(prefix))
                ++count;
        }
        return count;
    }
    int serverInUse() const { return apiService().context.preferences->value(urlIndexKey(apiService().context)).toInt(); }
    void arm(const QString &fault, const QString &method, const QString &path)
    {
        if (fault == QLatin1String("refuse")) {
            m_sandbox.control(QStringLiteral("/control/fault?mode=refuse&server=%1").arg(serverInUse()));
            return;
        }
        QString query = QStringLiteral("/control/fault?mode=%1&method=%2&path=%3").arg(fault, method, path);
        if (fault == QLatin1String("delay"))
            query += QStringLiteral("&seconds=%1").arg(kReceiveTimeoutMs * 2 / 1000.0);
        QCOMPARE(m_sandbox.control(query).value("armed").toString(), fault);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        setup.clientConfig.healthCheckEnabled = true;
        setup.clientConfig.receiveTimeoutMs = kReceiveTimeoutMs;
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
        QVERIFY(apiService().healthy);
        buildInitialThemes();
    }

    void init()
    {
        m_sandbox.control("/control/fault/clear");
        for (int i = 0; i < 4; ++i)
            m_sandbox.control(QStringLiteral("/control/up?server=%1").arg(i));
        setUpFlow();
    }
    void cleanup() { tearDownFlow(); }

    void faults_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("fault");
        // What the customer sees at the end of the confirmation: the
        // success, or an error text.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("moved");

        // A lost preparation moves nothing: "Try again" prepares anew and
        // that payment goes through once.
        for (const char *fault : {"drop-after-commit", "500-after-commit", "503-before-commit", "delay", "refuse"})
            QTest::addRow("preparation %s", fault) << "preparation" << fault << QString() << true;

        QTest::newRow("confirmation drop-after-commit") << "confirmation" << "drop-after-commit" << QString() << true;
        QTest::newRow("confirmation 500-after-commit") << "confirmation" << "500-after-commit" << QString() << true;
        QTest::newRow("confirmation 503-before-commit")
            << "confirmation" << "503-before-commit" << QStringLiteral("The service is unavailable") << false;
        QTest::newRow("confirmation time-out") << "confirmation" << "delay" << QString() << true;
        QTest::newRow("confirmation failover") << "confirmation" << "refuse" << kUnreachable << false;
    }
    void faults()
    {
        QFETCH(QString, stage);
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        QFETCH(bool, moved);
        const double daily = balance(kDaily);
        const double savings = balance(kSavings);
        const int confirmations = confirmationsReceived();
        const int preparations = requests("POST", kPrepare);
        const int startServer = serverInUse();
        QVERIFY(daily > 500);

        FlowStartOptions options;
        options.onFail = [this](const ApiResponse &r) { failed.append(r); };
        if (stage == QLatin1String("preparation"))
            arm(fault, QStringLiteral("POST"), kPrepare);
        QVERIFY(flow->startTransaction(false, [this](const ApiResponse &r) { done.append(r); },
                                       std::make_shared<SelfTransferProcess>(ownTransfer(500)), std::move(options)));

        if (stage == QLatin1String("preparation")) {
            QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
            QVERIFY2(topMessage() != QLatin1String("No internet connection"), qPrintable(topMessage()));
            // Sent once, never again by the client itself.
            QCOMPARE(requests("POST", kPrepare), preparations + (fault == QLatin1String("refuse") ? 0 : 1));
            QCOMPARE(confirmationsReceived(), confirmations);
            QCOMPARE(balance(kDaily), daily);
            QCOMPARE(top()->properties().value("confirmText").toString(), QStringLiteral("Try again"));
            popups->confirmPressed(top());
        }
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        QVERIFY(flow->prepared() && flow->prepared()->id);
        const QString id = *flow->prepared()->id;
        if (stage == QLatin1String("confirmation"))
            arm(fault, QStringLiteral("PATCH"), kConfirm);
        popups->confirmPressed(top());

        if (shown.isEmpty()) {
            QVERIFY2(waitForKind(QStringLiteral("NORMAL")), qPrintable(topKind() + topMessage()));
            const QVariantMap content = top()->properties().value("contentProperties").toMap();
            QVERIFY2(!content.value("externalReferenceId").toString().isEmpty(), "the success names its reference");
        } else {
            QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
            QCOMPARE(topMessage(), shown);
        }
        // Exactly one confirmation reached a server, unless none could.
        const bool refusedConfirmation = stage == QLatin1String("confirmation") && fault == QLatin1String("refuse");
        QCOMPARE(confirmationsReceived(), confirmations + (refusedConfirmation ? 0 : 1));
        QCOMPARE(requests("PATCH", kConfirm + id), refusedConfirmation ? 0 : 1);
        QCOMPARE(balance(kDaily), moved ? daily - 500 : daily);
        QCOMPARE(balance(kSavings), moved ? savings + 500 : savings);
        if (fault == QLatin1String("refuse"))
            QVERIFY(serverInUse() != startServer);

        popups->closePressed(top());
        if (shown.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kWait);
        else
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
    }

    // The customer closes "Please wait" while the preparation's reply is
    // late: the request is given up on at once, the run ends with its
    // alert, and the next payment starts.
    void closingThePleaseWaitCancels()
    {
        http::BaseOptions &base = apiService().context.mainClient().base();
        const int receiveTimeout = base.receiveTimeoutMs;
        base.receiveTimeoutMs = 60000;
        QCOMPARE(m_sandbox.control("/control/fault?mode=delay&seconds=30&method=POST&path=" + kPrepare).value("armed").toString(),
                 QStringLiteral("delay"));
        FlowStartOptions options;
        options.onFail = [this](const ApiResponse &r) { failed.append(r); };
        const int preparations = requests("POST", kPrepare);
        QVERIFY(flow->startTransaction(false, [this](const ApiResponse &r) { done.append(r); },
                                       std::make_shared<SelfTransferProcess>(ownTransfer(200)), options));
        QVERIFY(QTest::qWaitFor([&] { return requests("POST", kPrepare) == preparations + 1; }, kWait));
        QCOMPARE(topKind(), QStringLiteral("LOADING"));
        QCOMPARE(top()->properties().value("closeText").toString(), QStringLiteral("Close"));
        popups->closePressed(top());
        const bool alerted = QTest::qWaitFor([&] { return topKind() == QLatin1String("ERROR"); }, 10000);
        base.receiveTimeoutMs = receiveTimeout;
        QVERIFY2(alerted, qPrintable(topKind() + topMessage()));
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        // The form is free: the next payment runs to its review.
        QVERIFY(flow->startTransaction(false, [this](const ApiResponse &r) { done.append(r); },
                                       std::make_shared<SelfTransferProcess>(ownTransfer(200)), options));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, kWait);
    }

    // The server says it confirmed this payment before, although the client
    // sent one confirmation (its first answer was lost on the way): the
    // flow reads the payment back and shows the success.
    void alreadyProcessedIsReadBack()
    {
        const double daily = balance(kDaily);
        FlowStartOptions options;
        options.onFail = [this](const ApiResponse &r) { failed.append(r); };
        QVERIFY(flow->startTransaction(false, [this](const ApiResponse &r) { done.append(r); },
                                       std::make_shared<SelfTransferProcess>(ownTransfer(300)), std::move(options)));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        const QString id = *flow->prepared()->id;
        // Somebody (another device of the customer) confirmed it meanwhile.
        const QJsonObject first = run(app->api->send("PATCH", "switch/transfer/" + id, QJsonObject{{"paymentType", "SELFFT"}}));
        QVERIFY(ApiResponse::fromJson(first).isSuccess());
        popups->confirmPressed(top());
        QVERIFY2(waitForKind(QStringLiteral("NORMAL")), qPrintable(topKind() + topMessage()));
        QCOMPARE(balance(kDaily), daily - 300);
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kWait);
        QVERIFY(failed.isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPaymentFaultsSandbox)
#include "tst_payment_faults_sandbox.moc"
