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
#include "oil_records.h"
#include "process_kinds.h"
#include "remittance.h"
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

const QString kUnknownOutcome =
    QStringLiteral("We could not learn the result of this payment; check History before trying again");

SelfTransferRequest ownTransfer(double amount)
{
    return test::ownTransfer(kDaily, kSavings, amount, QStringLiteral("faults"));
}

const QString kGold = QStringLiteral("402001234521GGI21006");
const QString kPayee = QStringLiteral("4020099999YERCUCI009");

InternalTransferRequest transferTo(double amount, bool domestic)
{
    InternalTransferRequest request;
    request.payee.accountNumber = domestic ? QStringLiteral("771234567") : kPayee;
    request.payee.accountName = QStringLiteral("Ali Saleh");
    request.payee.transferMode = QStringLiteral("ACC");
    if (domestic) {
        request.paymentType = QStringLiteral("INDIADOMESTICFT");
        request.payee.bankCode = QStringLiteral("KRB-001");
        request.payee.network = QStringLiteral("NEFT");
    }
    request.payout.amount = yer(amount);
    request.payout.remarks = QStringLiteral("faults");
    return request;
}

// One payment of each kind that confirms through the flow, from the daily
// account (the gold purchase from savings), and what it takes from it.
struct KindCase
{
    ProcessPtr process;
    QString debit;
    double debited = 0;
    // The confirmation's path, up to its id.
    QString confirmation;
    // The flow reads this kind's record back and shows the success.
    bool readsBack = false;
};

KindCase kindCase(const QString &kind)
{
    if (kind == QLatin1String("self"))
        return {std::make_shared<SelfTransferProcess>(ownTransfer(500)), kDaily, 500, kConfirm, true};
    if (kind == QLatin1String("internal"))
        return {std::make_shared<TransferProcess>(transferTo(500, false)), QString(), 500, kConfirm, true};
    if (kind == QLatin1String("domestic"))
        return {std::make_shared<TransferProcess>(transferTo(500, true), false, QStringLiteral("faults")), QString(),
                500, kConfirm, true};
    if (kind == QLatin1String("bill")) {
        TransactionItem bill;
        bill.billerId = QStringLiteral("YEMENMOBILE");
        bill.relationshipNumber = QStringLiteral("771234567");
        bill.amount = yer(500);
        bill.debitAccountId = accountId(kDaily);
        return {std::make_shared<BillPaymentProcess>(bill), QString(), 500,
                QStringLiteral("/digx/v1/payments/transfers/bill/"), false};
    }
    if (kind == QLatin1String("oil")) {
        OilPaymentOrder order;
        IdValue account;
        account.value = kDaily;
        account.displayValue = kDaily;
        order.customerAccountId = account;
        order.amount = yer(1000);
        order.region = OilRegion::fromJson(QJsonObject{{"id", 1}, {"accountId", "4020099001YERCUCI001"}});
        order.type = QStringLiteral("DIESEL");
        order.remarks = QStringLiteral("faults");
        return {std::make_shared<OilPaymentProcess>(order), kDaily, 1005,
                QStringLiteral("/digx/v1/switch/business/oilPayment/"), true};
    }
    if (kind == QLatin1String("davel")) {
        PassTransfer transfer;
        transfer.accountId = accountId(kDaily);
        transfer.amount = yer(1000);
        transfer.receiverPhone = QStringLiteral("777123456");
        transfer.remarks = QStringLiteral("faults");
        return {std::make_shared<PassTransferProcess>(transfer), kDaily, 1250, QStringLiteral("/digx/v1/switch/pass/send/"),
                false};
    }
    if (kind == QLatin1String("gold")) {
        ExchangeTransfer purchase;
        purchase.debitAccount = accountId(kSavings);
        purchase.creditAccount = accountId(kGold);
        CurrencyAmount grams;
        grams.amount = 0.1;
        grams.currency = QStringLiteral("21G");
        purchase.amount = grams;
        purchase.remarks = QStringLiteral("faults");
        // A tenth of a gram at 42,000 rials a gram and its fee of half a percent.
        return {std::make_shared<GoldTransferProcess>(purchase), kSavings, 4221, QStringLiteral("/digx/v1/switch/gold/"),
                false};
    }
    TransactionItem payment;
    payment.debitAccountId = accountId(kDaily);
    payment.amount = yer(500);
    payment.remarks = QStringLiteral("faults");
    payment.purpose = QStringLiteral("OTHER");
    payment.qrData = QVariantMap{{"beneCode", "MRC-1001"}, {"beneName", "Corner shop"}};
    return {std::make_shared<MerchantPaymentProcess>(payment), kDaily, 500,
            QStringLiteral("/digx/v1/payments/transfers/qrCode"), false};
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

    // An Orvo send of 1,000 rials from the daily account on a fresh quote
    // of the network, its fee of 250 rials on top.
    KindCase orvoCase()
    {
        const QJsonObject lookup = run(app->api->send(
            "GET", "orvoMoney", QJsonObject{{"productCode", "ACB_2_CASH"}, {"countryCode", "YE"}}));
        const QString reference = lookup.value("result_Desc").toString();
        const QJsonObject quote = run(app->api->send(
            "POST", "orvoMoney",
            QJsonObject{{"payinCurrency", "YER"}, {"payoutCurrency", "YER"}, {"payoutAmt", "1000"}, {"refNo", reference},
                        {"productCode", "ACB_2_CASH"}, {"amountType", "I"}}));
        if (reference.isEmpty() || quote.value("result_Code").toInt(-1) != 0)
            return {};
        const OrvoMoneyTransfer transfer = OrvoMoneyTransfer::fromJson(QJsonObject{
            {"refNo", reference},
            {"product_Code", "ACB_2_CASH"},
            {"payin_Data", QJsonObject{{"country_Code", "YE"}, {"amount_Type", "I"}, {"payin_Amount", "1000"},
                                       {"payin_Currency_Code", "YER"}, {"payout_Amount", "1000"},
                                       {"payout_Currency_Code", "YER"}}},
            {"trx_Info", QJsonObject{{"fee_Amount", 250}, {"fee_Currency_Code", "YER"}}},
            {"payin_Info", QJsonObject{{"purpose", "S"}, {"payin_Notes", "faults"}}},
            {"sender_Info", QJsonObject{{"sender_Account_No", kDaily}, {"sender_Id_Expiry_Date", "31/05/2030"},
                                        {"sender_Id_Issue_Date", ""}}},
            {"receiver_Info", QJsonObject{{"receiver_First_Name", "Huda"}, {"receiver_Second_Name", "Ali"},
                                          {"receiver_Third_Name", "Saleh"}, {"receiver_Surname", "Nasser"},
                                          {"receiver_Mobile", "771000444"}, {"receiver_Type", "I"},
                                          {"receiver_Full_Name", "Huda Ali Saleh Nasser"}}}});
        // Read back by the network's query of its quote's reference.
        return {std::make_shared<OrvoMoneyTransferProcess>(transfer), kDaily, 1250,
                QStringLiteral("/digx/v1/switch/orvomoney"), true};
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
        // A server error says nothing of the money, and the payment's
        // absence from the History proves nothing: the customer is told the
        // outcome is unknown, not that it failed.
        QTest::newRow("confirmation 503-before-commit") << "confirmation" << "503-before-commit" << kUnknownOutcome << false;
        QTest::newRow("confirmation time-out") << "confirmation" << "delay" << QString() << true;
        QTest::newRow("confirmation failover") << "confirmation" << "refuse" << kUnknownOutcome << false;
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

    // Every kind that confirms a payment through the flow, its confirmation
    // carried out and its reply lost, failed or late, or refused before
    // anything was done: the server received one confirmation, the money
    // moved at most once, and the customer sees the success with its
    // reference where the record can be read back, else the honest text;
    // never a failure for a payment that went through.
    void kindsUnderFaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        for (const char *kind : {"self", "internal", "domestic", "bill", "oil", "davel", "gold", "merchant", "orvo"}) {
            for (const char *fault :
                 {"drop-after-commit", "500-after-commit", "503-after-commit", "delay", "refuse-before-commit"})
                QTest::addRow("%s %s", kind, fault) << QString::fromLatin1(kind) << QString::fromLatin1(fault);
        }
    }
    void kindsUnderFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        KindCase c = kind == QLatin1String("orvo") ? orvoCase() : kindCase(kind);
        QVERIFY(c.process);
        const auto confirmations = [&] {
            return m_sandbox.control(QStringLiteral("/control/confirmations?path=") + c.confirmation).value("total").toInt(-1);
        };
        const int before = confirmations();
        QVERIFY(start(c.process));
        QVERIFY2(waitForKind(QStringLiteral("AVATARBOTTOMSHEET")), qPrintable(topKind() + topMessage()));
        if (c.debit.isEmpty())
            c.debit = *c.process->selectedAccount().value;
        const double balanceBefore = balance(c.debit);
        QVERIFY(balanceBefore > c.debited);
        const bool committed = fault != QLatin1String("refuse-before-commit");
        arm(fault, c.confirmation == kConfirm || c.confirmation.endsWith(QLatin1Char('/')) ? QStringLiteral("PATCH")
                                                                                              : QStringLiteral("POST"),
            c.confirmation);
        popups->confirmPressed(top());
        if (c.process->requirePin()) {
            QTRY_COMPARE_WITH_TIMEOUT(flow->step(), TransactionFlowController::Step::Pin, kWait);
            pin->verify();
        }
        const QString unknown = c.process->unknownOutcomeText();
        QVERIFY2(QTest::qWaitFor([&] { return topKind() == QLatin1String("NORMAL") || topKind() == QLatin1String("ERROR"); },
                                 kWait),
                 qPrintable(topKind()));
        QCOMPARE(confirmations(), before + 1);
        QCOMPARE(balance(c.debit), committed ? balanceBefore - c.debited : balanceBefore);
        if (!committed) {
            QCOMPARE(topKind(), QStringLiteral("ERROR"));
            QCOMPARE(topMessage(), QStringLiteral("The bank refused this request"));
        } else if (c.readsBack) {
            QCOMPARE(topKind(), QStringLiteral("NORMAL"));
            const QVariantMap content = top()->properties().value("contentProperties").toMap();
            QVERIFY2(!content.value("externalReferenceId").toString().isEmpty(), "the success names its reference");
        } else {
            QCOMPARE(topKind(), QStringLiteral("ERROR"));
            QCOMPARE(topMessage(), unknown);
            // "Try again" asks the server again: nothing is confirmed twice.
            QCOMPARE(top()->properties().value("confirmText").toString(), QStringLiteral("Try again"));
            popups->confirmPressed(top());
            QVERIFY2(waitForKind(QStringLiteral("ERROR")), qPrintable(topKind() + topMessage()));
            QCOMPARE(topMessage(), unknown);
            QCOMPARE(confirmations(), before + 1);
        }
        popups->closePressed(top());
        if (committed && c.readsBack)
            QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, kWait);
        else
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(balance(c.debit), committed ? balanceBefore - c.debited : balanceBefore);
    }

    // The sandbox answers only the forms the client must send: the History
    // without its type, a body-less confirmation with a body, or a key
    // the confirmation never carries get a 400, and the log says why.
    void formsOutsideTheServicesAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("reason");
        QTest::newRow("history without type") << "GET" << "switch/transfer"
                                              << QJsonObject{{"from", "0"}, {"limit", "50"}} << "the query lacks type";
        QTest::newRow("history with another key")
            << "GET" << "switch/transfer" << QJsonObject{{"from", "0"}, {"limit", "20"}, {"type", "SELFFT"}, {"kind", "x"}}
            << "the query carries kind";
        QTest::newRow("gold confirmation with a body")
            << "PATCH" << "switch/gold/GT000001" << QJsonObject{{"web", ""}} << "a body where the service takes none";
        QTest::newRow("transfer confirmation without its type")
            << "PATCH" << "switch/transfer/PS000001" << QJsonObject{{"remarks", "x"}} << "the body lacks paymentType";
    }
    void formsOutsideTheServicesAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, data);
        QFETCH(QString, reason);
        const double daily = balance(kDaily);
        const QJsonObject reply = run(app->api->send(method, path, data));
        QCOMPARE(reply.value("message").toObject().value("code").toString(), QStringLiteral("DIGX_FORM_INVALID"));
        const QJsonArray log = m_sandbox.control("/control/stats").value("requests").toArray();
        QJsonObject entry;
        for (const auto &value : log) {
            if (value.toObject().value("path").toString() == QStringLiteral("/digx/v1/") + path)
                entry = value.toObject();
        }
        QCOMPARE(entry.value("refused").toString(), reason);
        QCOMPARE(balance(kDaily), daily);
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
