// A card-to-wallet transfer and a cardless order against a sandbox that
// breaks the confirmation's road on purpose: its reply lost, a server
// error or a late reply after the work was done, or the bank's refusal
// before it. Through the application's own server adapter and the real API
// client: the sandbox counts one confirmation, the money moves once, and
// the customer is told the outcome is unknown (or the refusal); a second
// press never sends the payment again.
#include "card_fakes.h"
#include "cardless_fakes.h"
#include "core_fakes.h"
#include "fault_table.h"
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_card_services.h"
#include "card_transfer_controller.h"
#include "cardless_withdrawal_controller.h"

#include "api_response.h"
#include "device_info.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

const QString kMastercard = QStringLiteral("5196851234567890");
const QString kInternetCard = QStringLiteral("5444830987654320");
const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kUnknown =
    QStringLiteral("We could not learn the result of this payment; check History before trying again");
const QString kRefused = QStringLiteral("The bank refused this request");
const int kWait = 20000;

} // namespace

// One sandbox process serves all rows, so balances, orders and confirmation counts carry over from
// row to row. Each row therefore reads them first and checks only the difference.
class TestCardsFaultsSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    fakes::FakePopups m_popups;
    fakes::FakeNavigator m_navigator;
    fakes::FakeRefreshEvents m_events;
    fakes::InstantClock m_clock;
    FakeCardLocale m_locale;
    FakePaymentPin m_pin;
    FakeCustomerAccounts m_accounts;
    FakeCardHistory m_history;
    FakePhoneContacts m_contacts;
    FakeProfile m_profile;

    CardPorts ports() { return CardPorts{appCardServer(), m_popups, m_navigator, m_events, m_clock, m_locale}; }
    // Asks the sandbox itself and not the controller, so the figure shows what the money really
    // did. A card missing from the state, or a balance that is no number, gives -1.
    double cardBalance(const QString &number)
    {
        return m_sandbox.control(QStringLiteral("/control/cards/state"))
            .value("cards")
            .toObject()
            .value(number)
            .toObject()
            .value("balance")
            .toDouble(-1);
    }
    double accountBalance(const QString &number)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + number).value("balance").toDouble(-1);
    }
    int orders() { return m_sandbox.control(QStringLiteral("/control/cardless/orders")).value("orders").toArray().size(); }
    // A success counts as an outcome too, so a wrong one ends the wait at once and fails on its
    // own check instead of running into the timeout.
    bool shownOutcome() const { return !m_popups.errors().isEmpty() || !m_popups.successes.isEmpty(); }

private Q_SLOTS:
    // The sandbox must run before its setup is built, and the timeout must be in the configuration
    // before setUpApiClient takes it. Sign-in comes last because it goes through that client. If a
    // check fails here, Qt Test runs none of the rows.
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

    // Runs before each data row. A fault left armed by the row before could otherwise hit this
    // one, and old popup texts or PIN counts would spoil the exact comparisons.
    void init()
    {
        m_sandbox.control(QStringLiteral("/control/fault/clear"));
        m_popups = fakes::FakePopups();
        m_navigator = fakes::FakeNavigator();
        m_pin = FakePaymentPin();
    }

    void kindsUnderFaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        // Crosses both kinds with the shared fault table, so a fault added to the table is run for
        // both with no change here.
        for (const char *kind : {"card-to-wallet", "cardless"}) {
            for (const QString &fault : fault_table::faults())
                QTest::addRow("%s %s", kind, qPrintable(fault)) << QString::fromLatin1(kind) << fault;
        }
    }
    void kindsUnderFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        // Splits the expectations in two: a committed fault took the money though the reply
        // failed, any other left the balance untouched.
        const bool committed = fault_table::commits(fault);
        const bool wallet = kind == QLatin1String("card-to-wallet");
        const QString confirmation = wallet ? QStringLiteral("/digx/v1/walletTransaction/") : QStringLiteral("/digx/v1/switch/cardless");
        const int before = fault_table::confirmations(m_sandbox, confirmation);
        const double amount = wallet ? 5 : 1000;
        const QString debit = wallet ? kMastercard : kDaily;
        const auto balance = [&] { return wallet ? cardBalance(debit) : accountBalance(debit); };
        const double balanceBefore = balance();
        const int ordersBefore = orders();
        // Stops the row when the balance is missing (-1) or too small, since a refusal for lack of
        // funds could pass for the fault under test.
        QVERIFY(balanceBefore > amount);

        std::unique_ptr<CardTransferController> transfer;
        std::unique_ptr<CardlessWithdrawalController> order;
        if (wallet) {
            transfer = std::make_unique<CardTransferController>(ports(), m_pin, kMastercard);
            transfer->onStart();
            QTRY_COMPARE_WITH_TIMEOUT(transfer->pageState(), int(PageState::Success), kWait);
            transfer->continueCardTransfer();
            transfer->setAmountText(QString::number(amount));
            transfer->setNote(QStringLiteral("faults"));
            // Armed just before the press that confirms, and for this method and path only. The
            // earlier press came before the amount was entered and confirms nothing.
            QVERIFY(fault_table::arm(m_sandbox, fault, QStringLiteral("PATCH"), confirmation));
            transfer->continueCardTransfer();
        } else {
            m_accounts.accounts = {accountOf(kDaily, balanceBefore, QStringLiteral("ACTIVE"), {QStringLiteral("cl")},
                                             QStringLiteral("Daily"))};
            order = std::make_unique<CardlessWithdrawalController>(
                CardlessPorts{ports(), m_pin, m_accounts, m_history, m_contacts, m_profile}, QStringLiteral("other"),
                std::function<void()>());
            order->onStart();
            QTRY_VERIFY_WITH_TIMEOUT(order->currentStep() == 0 && m_accounts.fetched > 0, kWait);
            order->setPhone(QStringLiteral("771234567"));
            const QStringList parts{"Huda", "Ali", "Saleh", "Nasser"};
            for (int i = 0; i < 4; ++i)
                order->setReceiverPart(i, parts.at(i));
            // The first two presses lead through the steps before the amount; the third, made once
            // the fault is armed, is the one that posts the order.
            order->continueOrder();
            order->continueOrder();
            order->setAmountText(QString::number(amount));
            QVERIFY(fault_table::arm(m_sandbox, fault, QStringLiteral("POST"), confirmation));
            order->continueOrder();
        }
        QVERIFY2(QTest::qWaitFor([&] { return shownOutcome(); }, kWait), qPrintable(m_popups.calls.join(" | ")));
        QCOMPARE(m_pin.asked, 1);
        // The sandbox's count is cumulative, hence the difference. Exactly one more means nothing
        // was resent after the broken reply; if the check fails, the request log is printed.
        QVERIFY2(fault_table::confirmations(m_sandbox, confirmation) == before + 1,
                 qPrintable(fault_table::requestLog(m_sandbox, confirmation)));
        // With 5 sent from a card, a committed fault must leave the balance 5 lower, and a refusal
        // must leave it as it was.
        QCOMPARE(balance(), committed ? balanceBefore - amount : balanceBefore);
        if (!wallet)
            QCOMPARE(orders(), ordersBefore + (committed ? 1 : 0));
        // Never a success it cannot show, never a failure for money that moved.
        QVERIFY(m_popups.successes.isEmpty());
        QCOMPARE(m_popups.errors(), QStringList{committed ? kUnknown : kRefused});
        if (!committed)
            return;
        // The page leaves (a lone cardless form goes back to its list).
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.backs.size(), 1, kWait);
        // A second press sends nothing of this payment again.
        if (wallet)
            transfer->continueCardTransfer();
        else
            order->continueOrder();
        // A request that should not come cannot be awaited by a condition, so the event loop runs
        // for 200 ms to let a stray one reach the sandbox before the count is read again.
        QTest::qWait(200);
        QVERIFY2(fault_table::confirmations(m_sandbox, confirmation) == before + 1,
                 qPrintable(fault_table::requestLog(m_sandbox, confirmation)));
        QCOMPARE(balance(), balanceBefore - amount);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestCardsFaultsSandbox)
#include "tst_cards_faults_sandbox.moc"
