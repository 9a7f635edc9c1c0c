// The transaction flow against the sandbox server over real loopback HTTPS,
// through the real API client, the real accounts cache and the home
// dashboard's controller, signed in as "demo": the flow's requests, the
// server's answers and the balances they move. The PIN pad is the sign-in feature's (tested there); here a pad the
// test verifies stands in for it, so the flow's own PIN rule is what is seen.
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
#include "state/router.h"
#include "app_ports.h"
#include "home_controller.h"
#include "home_fakes.h"
#include "home_sandbox_api.h"
#include "popup_service.h"
#include "process_kinds.h"
#include "request_operations.h"
#include "session_store.h"
#include "transaction_flow_controller.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;

namespace {

const QString kNorthYer = QStringLiteral("4020012345YERCUCI001");
const QString kNorthYer2 = QStringLiteral("4040012345YERCUCC005");
const QString kSouthYer = QStringLiteral("3010012345YERCUCI002");
// Somebody else's account at the bank (north).
const QString kPayee = QStringLiteral("4020099999YERCUCI009");
const int kWait = 15000;

SelfTransferRequest ownTransfer(double amount, const QString &remarks = QStringLiteral("own"))
{
    return test::ownTransfer(kNorthYer, kNorthYer2, amount, remarks);
}

InternalTransferRequest transferTo(const QString &payee, double amount, const QString &remarks)
{
    InternalTransferRequest request;
    request.payee.accountNumber = payee;
    request.payee.accountName = QStringLiteral("Ali Saleh");
    request.payee.transferMode = QStringLiteral("ACC");
    request.payout.amount = yer(amount);
    request.payout.remarks = remarks;
    return request;
}

} // namespace

class TestFlowSandbox : public QObject, public SandboxFlowFixture
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    QString m_lang = QStringLiteral("en");
    QStringList m_confirmedBefore;
    int m_patchesBefore = 0;

    home::fakes::HomeFakes homeFakes;
    home::fakes::SandboxHomeApi homeApi;
    AppSecureSettings homeSecure;
    std::unique_ptr<home::HomeController> home;
    std::unique_ptr<FlowHome> homePort;

    static QString failText(const ApiResponse &r) { return r.status->message->title.value_or(QString()); }
    static QString failCode(const ApiResponse &r) { return r.status->message->code.value_or(QString()); }

    double balance(const QString &number)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + number).value("balance").toDouble(-1);
    }
    // Ids confirmed since the case began.
    QStringList newlyConfirmed()
    {
        QStringList ids = confirmedIds();
        for (const QString &id : m_confirmedBefore)
            ids.removeAll(id);
        return ids;
    }
    QStringList confirmedIds()
    {
        QStringList ids;
        for (const auto &id : m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + kNorthYer)
                                  .value("confirmed")
                                  .toArray())
            ids.append(id.toString());
        return ids;
    }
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

    bool waitForKind(const QString &kind) { return SandboxFlowFixture::waitForKind(kind, kWait); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup, [this] { return m_lang; });
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
        buildInitialThemes();
    }

    void init()
    {
        // One session for the whole run: each case counts what it adds.
        m_lang = QStringLiteral("en");
        m_confirmedBefore = confirmedIds();
        m_patchesBefore = requests("PATCH", "switch/transfer/");
        // The application's own ports (API client, accounts cache, popups)
        // and the home's controller, with a pad the test verifies and an
        // activation prompt that records what it was asked for.
        home = std::make_unique<home::HomeController>(homeFakes.services(homeApi, homeSecure));
        homePort = flowHome([this] { return home.get(); });
        setUpFlow(homePort.get());
    }
    void cleanup()
    {
        tearDownFlow();
        homePort.reset();
        home.reset();
    }

    // Own accounts: review, no PIN for this kind, one confirmation that moves
    // both balances, the reference lines, and the id never confirms twice.
    void selfTransferEndToEnd()
    {
        const double debitBefore = balance(kNorthYer);
        const double creditBefore = balance(kNorthYer2);
        QVERIFY(debitBefore > 1250);
        QVERIFY(start(std::make_shared<SelfTransferProcess>(ownTransfer(1250))));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        QVERIFY(flow->prepared() && flow->prepared()->id);
        const QString id = *flow->prepared()->id;
        const QVariantList rows = flow->rows();
        QVERIFY(rows.size() >= 3);
        QVERIFY2(rows.first().toMap().value("subtitle").toString().endsWith("1,250.00"), qPrintable(rows.first().toMap().value("subtitle").toString()));
        QCOMPARE(rows.last().toMap().value("subtitle").toString(), QStringLiteral("own\n\n"));

        popups->confirmPressed(top());
        popups->confirmPressed(top()); // a review confirms once
        QVERIFY2(waitForKind(QStringLiteral("NORMAL")), qPrintable(topKind() + topMessage()));
        QCOMPARE(pin->pads, 0);
        QCOMPARE(requests("PATCH", "switch/transfer/" + id), 1);
        QCOMPARE(newlyConfirmed(), QStringList{id});
        QCOMPARE(balance(kNorthYer), debitBefore - 1250);
        QCOMPARE(balance(kNorthYer2), creditBefore + 1250);
        // The success reloads the home by force: it shows the moved balance.
        QTRY_COMPARE_WITH_TIMEOUT(home->loadCount(), 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(home->homeData().has_value(), kWait);
        double shown = -1;
        for (const Account &held : home->homeData()->accounts()) {
            if (held.id && held.id->value == kNorthYer)
                shown = held.availableBalance ? held.availableBalance->amount.value_or(-1) : -1;
        }
        QCOMPARE(shown, debitBefore - 1250);

        state::OverlayEntry *success = top();
        const QVariantMap content = success->properties().value("contentProperties").toMap();
        QCOMPARE(content.value("externalReferenceId").toString(), "EXT-" + id);
        QVERIFY(!content.value("referenceNumber").toString().isEmpty());
        flow->copyReference(content.value("externalReferenceId").toString());
        QCOMPARE(clipboard->text, "EXT-" + id);

        // The server refuses a second confirmation of the same id.
        const ApiResponse again = ApiResponse::fromJson(
            run(app->api->send("PATCH", "switch/transfer/" + id, QJsonObject{{"paymentType", "SELFFT"}})));
        QVERIFY(!again.isSuccess());
        QCOMPARE(apiErrorMessage(again), QStringLiteral("This payment is already confirmed"));
        QCOMPARE(balance(kNorthYer), debitBefore - 1250);

        QVERIFY(done.isEmpty());
        success->close(); // however the dialog closes, the run ends
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kWait);
        QVERIFY(failed.isEmpty());
    }

    // A transfer to somebody else asks the PIN once; the server confirms it,
    // or refuses a marked one and the run ends with the server's text.
    void transferWithPin_data()
    {
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<bool>("refused");
        QTest::newRow("confirmed") << QStringLiteral("rent") << false;
        QTest::newRow("refused confirmation") << QStringLiteral("rent #refuse") << true;
    }
    void transferWithPin()
    {
        QFETCH(QString, remarks);
        QFETCH(bool, refused);
        auto process = std::make_shared<TransferProcess>(transferTo(kPayee, 2000, remarks));
        QVERIFY(start(process));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        // The payee is in the north: the south account is never offered.
        QStringList offered;
        for (const AccountId &id : process->accounts().value_or(QList<AccountId>()))
            offered.append(*id.value);
        QVERIFY2(offered.contains(kNorthYer) && offered.contains(kNorthYer2), qPrintable(offered.join(',')));
        QVERIFY(!offered.contains(kSouthYer));
        const QString debit = *process->selectedAccount().value;
        const double before = balance(debit);
        const QString id = *flow->prepared()->id;

        popups->confirmPressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(flow->step(), TransactionFlowController::Step::Pin, kWait);
        QCOMPARE(pin->pads, 1);
        QCOMPARE(requests("PATCH", "switch/transfer/"), m_patchesBefore); // nothing before the PIN
        pin->verify();
        if (refused) {
            QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
            QCOMPARE(topMessage(), QStringLiteral("The bank refused this payment"));
            popups->closePressed(top());
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
            QCOMPARE(failCode(failed.first()), QStringLiteral("DIGX_PY_REFUSED"));
            QVERIFY(newlyConfirmed().isEmpty());
            QCOMPARE(balance(debit), before);
            QCOMPARE(home->loadCount(), 0);
            QTest::qWait(50);
            QCOMPARE(failed.size(), 1);
            QVERIFY(done.isEmpty());
        } else {
            QVERIFY2(waitForKind(QStringLiteral("NORMAL")), qPrintable(topKind() + topMessage()));
            QCOMPARE(newlyConfirmed(), QStringList{id});
            QCOMPARE(balance(debit), before - 2000);
            popups->closePressed(top());
            QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kWait);
            QVERIFY(failed.isEmpty());
        }
        QCOMPARE(requests("PATCH", "switch/transfer/" + id), 1);
    }

    // Closing the review confirms nothing and ends the run once.
    void closeAtReview()
    {
        const double before = balance(kNorthYer);
        QVERIFY(start(std::make_shared<SelfTransferProcess>(ownTransfer(700))));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failText(failed.first()), QStringLiteral("Payment cancelled by user!"));
        QTest::qWait(50);
        QCOMPARE(failed.size(), 1);
        QVERIFY(done.isEmpty());
        QCOMPARE(requests("PATCH", "switch/transfer/"), m_patchesBefore);
        QVERIFY(newlyConfirmed().isEmpty());
        QCOMPARE(balance(kNorthYer), before);
    }

    // The customer settings of the home reply name the activation channel:
    // a payment that only a dormant account could make offers its activation.
    void dormantAccountOffersActivation()
    {
        runVoid(home->loadHome(true, false));
        QCOMPARE(homePort->customerConfig().dormantActivateType, DormantActivateType::local);
        InternalTransferRequest request = transferTo(QStringLiteral("4020099999SARCUCI009"), 50, QStringLiteral("gift"));
        request.payout.amount->currency = QStringLiteral("SAR");
        const int preparations = requests("POST", "payments/generic");
        QVERIFY(start(std::make_shared<TransferProcess>(request)));
        QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
        QCOMPARE(activation->panels, 1);
        QCOMPARE(activation->account, QStringLiteral("4020012345SARCUCI004"));
        QCOMPARE(activation->type, DormantActivateType::local);
        QVERIFY(activation->allowWeb);
        QCOMPARE(top()->properties().value("contentProperties").toMap().value("channel").toString(), QStringLiteral("local"));
        activation->cancelled();
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failText(failed.first()), QStringLiteral("Customer don't have the correct account to make this payment"));
        QCOMPARE(requests("POST", "payments/generic"), preparations);
    }

    // A preparation above the balance: the server's own text in the
    // customer's language, "Try again", and closing ends the run once.
    void preparationAboveBalance_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("english") << QStringLiteral("en") << QStringLiteral("Insufficient balance");
        QTest::newRow("arabic") << QStringLiteral("ar") << QStringLiteral("\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641");
    }
    void preparationAboveBalance()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        m_lang = lang;
        const double before = balance(kNorthYer);
        QVERIFY(start(std::make_shared<SelfTransferProcess>(ownTransfer(before + 1))));
        QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
        QCOMPARE(topMessage(), text);
        QCOMPARE(top()->properties().value("confirmText").toString(), QStringLiteral("Try again"));
        popups->closePressed(top());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failCode(failed.first()), QStringLiteral("DIGX_PY_0131"));
        QCOMPARE(failText(failed.first()), text);
        QTest::qWait(50);
        QCOMPARE(failed.size(), 1);
        QVERIFY(done.isEmpty());
        QCOMPARE(requests("PATCH", "switch/transfer/"), m_patchesBefore);
        QCOMPARE(balance(kNorthYer), before);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestFlowSandbox)
#include "tst_flow_sandbox.moc"
