// A loan repayment against a sandbox that breaks its road on purpose: the
// reply lost, a server error or a late reply after the repayment was
// booked, or the bank's refusal before it. Through the application's own
// server adapter and the real API client: the sandbox counts one
// repayment, the money moves once, the customer is told the outcome is
// unknown (or the refusal) and the page leaves; a second press pays
// nothing again.
#include "core_fakes.h"
#include "fault_table.h"
#include "loans_fakes.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_accounts_cache.h"
#include "app_loans_services.h"
#include "loan_repayment_controller.h"
#include "loan_requests.h"
#include "loans_services.h"

#include "device_info.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;
using namespace zivra::loans::test;

namespace {

const QString kNorthLoan = QStringLiteral("4020012345YERLN01001");
const QString kRepayments = QStringLiteral("/digx/v1/accounts/loan/4020012345YERLN01001/repayments");
const QString kUnknown = QStringLiteral(
    "We could not learn the result of this payment; check the account's statement before trying again");
const QString kRefused = QStringLiteral("The bank refused this request");
const int kWait = 20000;

} // namespace

class TestLoansFaultsSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    std::optional<QList<Account>> m_loans;
    std::optional<LoanAccount> m_details;
    QList<Account> m_accounts;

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
        // The customer's loans and accounts as the server lists them.
        QString error;
        m_loans = run(fetchLoanAccounts(&error));
        QVERIFY2(m_loans, qPrintable(error));
        m_accounts = run(zivra::fetchAccounts()).accounts;
        QVERIFY(!m_accounts.isEmpty());
    }

    void init() { m_sandbox.control(QStringLiteral("/control/fault/clear")); }

    void repaymentUnderFaults_data()
    {
        QTest::addColumn<QString>("fault");
        for (const QString &fault : fault_table::faults())
            QTest::addRow("%s", qPrintable(fault)) << fault;
    }
    void repaymentUnderFaults()
    {
        QFETCH(QString, fault);
        const bool committed = fault_table::commits(fault);
        FakeLoanServer loans;
        loans.accountReplies.push_back(m_loans);
        // Read anew: each row pays off part of what is owed.
        loans.details = run(fetchLoanAccountDetails(kNorthLoan));
        QVERIFY(loans.details);
        FakeAccountsSource accounts;
        accounts.accounts = m_accounts;
        FakePaymentPin pin;
        fakes::FakePopups popups;
        popups.answer = true;
        fakes::FakeNavigator navigator;
        FakeLoansText text;
        LoanRepaymentController controller(
            LoanRepaymentPorts{loans, accounts, appRepaymentServer(), pin, popups, navigator, text}, kNorthLoan);
        controller.load();
        QTRY_COMPARE_WITH_TIMEOUT(controller.pageState(), LoanRepaymentController::PageState::Success, kWait);
        const QString debit =
            controller.accountItems().value(controller.accountIndex()).toMap().value("accountNumber").toString();
        QVERIFY(!debit.isEmpty());
        const double before = balance(debit);
        const int confirmations = fault_table::confirmations(m_sandbox, kRepayments);
        controller.continueRepayment();
        controller.setAmountText(QStringLiteral("100"));
        QVERIFY(fault_table::arm(m_sandbox, fault, QStringLiteral("POST"), kRepayments));
        controller.continueRepayment();
        QVERIFY2(QTest::qWaitFor([&] { return !popups.errors().isEmpty() || !popups.successes.isEmpty(); }, kWait),
                 qPrintable(popups.calls.join(" | ")));
        QCOMPARE(pin.asked, 1);
        QCOMPARE(fault_table::confirmations(m_sandbox, kRepayments), confirmations + 1);
        QCOMPARE(balance(debit), committed ? before - 100 : before);
        QVERIFY(popups.successes.isEmpty());
        QCOMPARE(popups.errors(), QStringList{committed ? kUnknown : kRefused});
        if (!committed)
            return;
        QTRY_COMPARE_WITH_TIMEOUT(navigator.backs, QList<QVariant>{true}, kWait);
        controller.continueRepayment();
        QTest::qWait(200);
        QCOMPARE(pin.asked, 1);
        QCOMPARE(fault_table::confirmations(m_sandbox, kRepayments), confirmations + 1);
        QCOMPARE(balance(debit), before - 100);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestLoansFaultsSandbox)
#include "tst_loans_faults_sandbox.moc"
