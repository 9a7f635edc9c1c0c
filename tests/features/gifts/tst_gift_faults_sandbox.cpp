// A gift to a saved person against a sandbox that breaks its confirmation's
// road on purpose: the reply lost, a server error or a late reply after the
// gift was sent, or the bank's refusal before it. Through the application's
// own server adapter and the real API client: the sandbox counts one
// confirmation, the money moves once, and the customer is told the outcome
// is unknown (the sent gifts' list starts over) or the refusal; Confirm
// never sends a gift that may have gone.
#include "fault_table.h"
#include "gift_fakes.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_gift_services.h"
#include "gift_send_controller.h"

#include "device_info.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kConfirmations = QStringLiteral("/digx/v1/switch/gift/send/");
const QString kUnknown =
    QStringLiteral("We could not learn the result of this payment; check History before trying again");
const QString kRefused = QStringLiteral("The bank refused this request");
const int kWait = 20000;

} // namespace

class TestGiftFaultsSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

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
        setup.clientConfig.receiveTimeoutMs = fault_table::kReceiveTimeoutMs;
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
    }

    void init() { m_sandbox.control(QStringLiteral("/control/fault/clear")); }

    void giftUnderFaults_data()
    {
        QTest::addColumn<QString>("fault");
        for (const QString &fault : fault_table::faults())
            QTest::addRow("%s", qPrintable(fault)) << fault;
    }
    void giftUnderFaults()
    {
        QFETCH(QString, fault);
        const bool committed = fault_table::commits(fault);
        AppGiftServer server;
        GiftWorld world;
        world.accounts.accounts = {account(kDaily, balance(kDaily))};
        world.popups.answer = true;
        const Payee mona = payee(QStringLiteral("P-102"), QStringLiteral("Mona"), QStringLiteral("771234567"));
        world.payees.groups = {group(QStringLiteral("G-100"), QStringLiteral("Friends"), {mona})};
        GiftPorts ports{server, world.accounts, world.payees, world.links, world.window, world.histories,
                        world.exchange, world.popups, world.navigator, world.events, world.clock};
        GiftSendController send(ports, {{QStringLiteral("giftPayeeType"), QStringLiteral("existingPayee")}}, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(send.currentStep(), 1, kWait);
        send.setOccasion(int(GiftType::success));
        send.onContinue();
        send.onContinue();
        send.choosePayee(0);
        send.onContinue();
        QTRY_VERIFY2_WITH_TIMEOUT(send.reviewing(), qPrintable(world.popups.calls.join(" | ")), kWait);
        const double before = balance(kDaily);
        const int confirmations = fault_table::confirmations(m_sandbox, kConfirmations);
        QVERIFY(fault_table::arm(m_sandbox, fault, QStringLiteral("PUT"), kConfirmations));
        const int alerts = world.popups.errors().size();
        send.confirmGift();
        QVERIFY2(QTest::qWaitFor([&] { return world.popups.errors().size() > alerts || !world.popups.successes.isEmpty(); },
                                 kWait),
                 qPrintable(world.popups.calls.join(" | ")));
        QCOMPARE(world.links.pins, 1);
        QCOMPARE(fault_table::confirmations(m_sandbox, kConfirmations), confirmations + 1);
        // The gift's 1,000 rials left the account once, or not at all.
        QCOMPARE(balance(kDaily), committed ? before - 1000 : before);
        QVERIFY(world.popups.successes.isEmpty());
        QCOMPARE(world.popups.lastAlert(), committed ? kUnknown : kRefused);
        if (!committed)
            return;
        QVERIFY(std::any_of(world.events.sent.cbegin(), world.events.sent.cend(),
                            [](const RefreshEvent &e) { return e.is(QStringLiteral("SentGiftsHistoryController")); }));
        send.confirmGift();
        QTest::qWait(200);
        QCOMPARE(world.links.pins, 1);
        QCOMPARE(fault_table::confirmations(m_sandbox, kConfirmations), confirmations + 1);
        QCOMPARE(balance(kDaily), before - 1000);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestGiftFaultsSandbox)
#include "tst_gift_faults_sandbox.moc"
