// Payment requests from shared links against the sandbox over real loopback
// HTTPS, through the real API client and the real transaction flow, signed
// in as "demo": a Qvz invoice link is resolved, reviewed, confirmed once,
// its receipt goes to a recording receipt viewer and the shop's page to the
// launcher; an expired link and a link of another server change nothing.
#include "flow_fakes.h"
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
#include "shared_links.h"
#include "transaction_flow_controller.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;

namespace {

const int kWait = 15000;

class RecordingReceipts final : public FlowReceipts
{
public:
    QList<Receipt> shown;
    QStringList addresses;
    std::function<void()> close;
    bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) override
    {
        shown << receipt;
        addresses << downloadPath;
        close = std::move(onClosed);
        return true;
    }
};

} // namespace

class TestPaymentRequestSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    std::unique_ptr<state::Overlay> overlay;
    std::unique_ptr<ThemeColors> theme;
    std::unique_ptr<PopupService> popups;
    std::shared_ptr<RecordingReceipts> receipts;
    std::unique_ptr<TransactionFlowController> flow;
    std::unique_ptr<SharedLinkController> links;
    QStringList opened;

    state::OverlayEntry *top() const { return overlay->entries().isEmpty() ? nullptr : overlay->entries().last(); }
    QString topKind() const { return top() ? top()->properties().value(QStringLiteral("kind")).toString() : QString(); }
    QString topMessage() const
    {
        return top() ? top()->properties().value(QStringLiteral("message")).toString() : QString();
    }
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
        forgetCachedAccounts();
        overlay = std::make_unique<state::Overlay>();
        theme = std::make_unique<ThemeColors>();
        popups = std::make_unique<PopupService>(overlay.get(), QUrl("qrc:/d.qml"), QUrl("qrc:/s.qml"), theme.get());
        PopupService::setInstance(popups.get());
        auto services = appFlowServices(nullptr, nullptr);
        services->pin = std::make_shared<FakePin>();
        services->clipboard = std::make_shared<FakeClipboard>();
        services->clock = std::make_shared<InstantClock>();
        receipts = std::make_shared<RecordingReceipts>();
        services->receipts = receipts;
        flow = std::make_unique<TransactionFlowController>(services);
        // The application's link services with the launcher recording.
        LinkServices linkServices = LinkServices::real(nullptr, flow.get());
        linkServices.openExternalLink = [this](std::optional<QString> address) -> QCoro::Task<bool> {
            opened << address.value_or(QStringLiteral("<none>"));
            co_return true;
        };
        links = std::make_unique<SharedLinkController>(linkServices);
        opened.clear();
    }

    void cleanup()
    {
        links.reset();
        flow.reset();
        PopupService::setInstance(nullptr);
        popups.reset();
        overlay.reset();
    }

    void qvzInvoiceLink()
    {
        const QString debit = QStringLiteral("4020012345YERCUCI001");
        const double before = balance(debit);
        QVERIFY(before > 7500);
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/share/QVZINV88")}));
        QVERIFY2(QTest::qWaitFor([&] { return topKind() == QLatin1String("AVATARBOTTOMSHEET"); }, kWait),
                 qPrintable(topKind() + QLatin1Char(' ') + topMessage()));
        QCOMPARE(requests("POST", "/digx/v1/switch/transfer"), 1);
        QVERIFY(flow->prepared() && flow->prepared()->id);
        popups->confirmPressed(top());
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
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/share/QVZINV88")}));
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
        QVERIFY(!links->handleScannedCode({QStringLiteral("https://evil.example/share/APPREQ7Q2")}));
        QCOMPARE(requests("GET", "/digx/v1/switch/sharing"), resolutions);
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/share/OLD2019")}));
        QVERIFY(QTest::qWaitFor([&] { return topKind() == QLatin1String("ERROR"); }, kWait));
        QCOMPARE(topMessage(), QStringLiteral("This link has expired"));
        QVERIFY(links->handleScannedCode({base() + QStringLiteral("/share/NODETAILS")}) || links->holdingCapture());
        QVERIFY(QTest::qWaitFor([&] { return topMessage() == QLatin1String("Can't handle this type of link/qr, please update the app!"); }, kWait));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPaymentRequestSandbox)
#include "tst_payment_request_sandbox.moc"
