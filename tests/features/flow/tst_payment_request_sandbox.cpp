// Payment requests from shared links against the sandbox over real loopback
// HTTPS, through the real API client and the real transaction flow, signed
// in as "demo": a Qvz invoice link is resolved, reviewed, confirmed once
// and then with the PIN, its receipt goes to a recording receipt viewer and
// the shop's page to the launcher; an expired link and a link of another
// server change nothing.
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
#include "request_operations.h"
#include "session_store.h"
#include "links_setup.h"
#include "shared_link_controller.h"
#include "transaction_flow_controller.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;

namespace {

const int kWait = 15000;

class RecordingLauncher final : public LinkLauncher
{
public:
    QStringList opened;
    QCoro::Task<bool> openExternalLink(std::optional<QString> address) override
    {
        opened << address.value_or(QStringLiteral("<none>"));
        co_return true;
    }
};

} // namespace

class TestPaymentRequestSandbox : public QObject, public SandboxFlowFixture
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    AppLinkServer linkServer;
    AppLinkScanner linkScanner{nullptr};
    std::unique_ptr<AppLinkPayments> linkPayments;
    RecordingLauncher launcher;
    AppLinkLock linkLock;
    QStringList &opened = launcher.opened;
    std::unique_ptr<SharedLinkController> links;

    QString base() const { return m_sandbox.baseUrls().first(); }

    int requests(const QString &method, const QString &contains)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            if (request.value("method").toString() == method && request.value("path").toString().contains(contains))
                ++count;
        }
        return count;
    }
    double balance(const QString &number)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + number).value("balance").toDouble(-1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
        buildInitialThemes();
    }

    void init()
    {
        setUpFlow();
        // Receipts go to a recording viewer.
        receipts->viewer = true;
        // The application's link ports with the launcher recording.
        linkPayments = std::make_unique<AppLinkPayments>(flow.get());
        links = std::make_unique<SharedLinkController>(
            LinkServices{linkServer, linkScanner, *linkPayments, launcher, *popupsPort, linkLock});
        launcher.opened.clear();
    }

    void cleanup()
    {
        links.reset();
        linkPayments.reset();
        tearDownFlow();
    }

    void qvzInvoiceLink()
    {
        const QString debit = QStringLiteral("4020012345YERCUCI001");
        const double before = balance(debit);
        QVERIFY(before > 7500);
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/sharing/QVZINV88")}));
        QVERIFY2(QTest::qWaitFor([&] { return topKind() == QLatin1String("AVATARBOTTOMSHEET"); }, kWait),
                 qPrintable(topKind() + QLatin1Char(' ') + topMessage()));
        QCOMPARE(requests("POST", "/digx/v1/switch/transfer"), 1);
        QVERIFY(flow->prepared() && flow->prepared()->id);
        popups->confirmPressed(top());
        // A payment to a shop from outside the client: the PIN confirms it,
        // and nothing is paid before.
        QTRY_COMPARE_WITH_TIMEOUT(flow->step(), TransactionFlowController::Step::Pin, kWait);
        QCOMPARE(pin->pads, 1);
        QCOMPARE(requests("PATCH", "/digx/v1/switch/transfer/"), 0);
        QCOMPARE(balance(debit), before);
        pin->verify();
        QVERIFY(QTest::qWaitFor([&] { return !receipts->shown.isEmpty(); }, kWait));
        QCOMPARE(requests("PATCH", "/digx/v1/switch/transfer/"), 1);
        QCOMPARE(receipts->shown.size(), 1);
        const QString receiptId = receipts->shown.first().id.value_or(QString());
        QVERIFY(receiptId.startsWith(QLatin1String("RC-")));
        QVERIFY2(receipts->addresses.first().endsWith(QStringLiteral("/digx/v1/switch/transfer/") + receiptId),
                 qPrintable(receipts->addresses.first()));
        QCOMPARE(balance(debit), before - 7500);
        // The shop's page opens once the receipt is closed.
        QVERIFY(opened.isEmpty());
        receipts->close();
        QTRY_COMPARE(opened, QStringList{QStringLiteral("https://shop.qvz.example/orders/88/done")});
        QVERIFY(!links->holdingCapture());

        // The invoice is paid: the same link again is refused by the server
        // at its preparation, and nothing more is opened or paid.
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/sharing/QVZINV88")}));
        QVERIFY(QTest::qWaitFor([&] { return topKind() == QLatin1String("ERROR"); }, kWait));
        QCOMPARE(topMessage(), QStringLiteral("This invoice is already paid"));
        QCOMPARE(balance(debit), before - 7500);
        closePopups();
        QTRY_VERIFY(!links->holdingCapture());
        QCOMPARE(opened.size(), 1); // a failure reply carries no shop page
        QCOMPARE(requests("PATCH", "/digx/v1/switch/transfer/"), 1);
    }

    void expiredAndForeignLinks()
    {
        const int resolutions = requests("GET", "/digx/v1/switch/sharing");
        QVERIFY(!links->handleScannedCode({QStringLiteral("https://evil.example/sharing/APPREQ7Q2")}));
        QCOMPARE(requests("GET", "/digx/v1/switch/sharing"), resolutions);
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/sharing/OLD2019")}));
        QVERIFY(QTest::qWaitFor([&] { return topKind() == QLatin1String("ERROR"); }, kWait));
        QCOMPARE(topMessage(), QStringLiteral("This link has expired"));
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/sharing/NODETAILS")}) || links->holdingCapture());
        QVERIFY(QTest::qWaitFor([&] { return topMessage() == QLatin1String("Can't handle this type of link/qr, please update the app!"); }, kWait));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPaymentRequestSandbox)
#include "tst_payment_request_sandbox.moc"
