// Standing instructions and group transfers through the real API client
// against the sandbox: an own-account instruction created, read back,
// PIN-confirmed, listed and cancelled in two requests; a group transfer to
// seven payees in two batches with one failed confirmation sent again
// alone, a refused creation, and a confirmation batch refused as a whole.
// The PIN pad, dialogs and the amount step's limits are fakes; every
// request is real.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_instruction_services.h"
#include "app_transfer_services.h"
#include "group_transfer_controller.h"
#include "lookup_requests.h"
#include "payee_requests.h"
#include "standing_instructions_page_controller.h"

#include "exchange_controller.h"
#include "fakes/core_fakes.h"
#include "transfer_fakes.h"

#include "app_accounts_cache.h"
#include "current_user.h"
#include "customer_lookup.h"
#include "device_info.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::transfers;
using namespace zivra::transfers::fakes;

namespace {

// The test looks this account up among the fetched ones by its number and uses it as the debit
// side; the balance checks below read it from the sandbox as well.
const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");

// The amount step between two rial accounts: no limits, no quote asked.
class NoLimitsExchange final : public flow::ExchangeApi
{
public:
    // An absent result means there is nothing to compare the amount with, not a limit of zero.
    // That lets the oversized amount in refusedInstructionShowsTheServerText get past this step
    // and be refused by the sandbox.
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString, std::optional<QString>,
                                                              std::optional<QString>) override
    {
        co_return std::nullopt;
    }
    // Answers with a default response and leaves the rate object it was handed untouched.
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate>) override { co_return ApiResponse(); }
};

// The application's adapters for every request; fakes for the PIN pad, the
// dialogs, the popups and the amount step's limits.
struct Fakes
{
    AppTransferAccounts accounts;
    AppTransferLists lists;
    AppTransferPayees payees;
    FakePayeePrompts prompts;
    FakeAccountScanner scanner;
    FakeTransferFlow flow;
    NoLimitsExchange exchange;
    FakeFormWindow window;
    FakeTransferLocale locale;
    zivra::fakes::FakePopups popups;
    AppInstructionApi api;
    AppSignedInUser user;
    FakeInstructionDialogs dialogs;
    FakeHomeBalances home;
    zivra::fakes::FakeRefreshEvents events;
    zivra::fakes::InstantClock clock;
    FakeCalendar calendar;
    AppGroupBatches batches;
    FakeTransferHistory history;
    // The amount typed at the amount step. A test that needs a refusal raises it before typing.
    double quote = 20000;

    // The fake calendar takes the real day because the tests pick their dates relative to
    // QDate::currentDate(); both sides must agree on what today is.
    Fakes() { calendar.day = QDate::currentDate(); }
    // The initialisers are positional: eleven values for the inner TransferPorts, then six for the
    // instruction screens. A new port has to go in at the same place here as in its struct. The
    // batches and the history are not part of it; the tests pass them separately.
    InstructionPorts ports()
    {
        return InstructionPorts{
            TransferPorts{accounts, lists, payees, prompts, scanner, flow, exchange, window, locale, popups, events},
            api, user, dialogs, home, clock, calendar};
    }
};

// Checks that the id is present before reading it. A number that is not found gives a default
// Account and no failure here, so a missing account shows up in the checks that follow the
// selection.
Account ownAccount(const QList<Account> &accounts, const QString &number)
{
    for (const Account &a : accounts) {
        if (a.id && a.id->value == number)
            return a;
    }
    return Account();
}

// Gives the position that selectGroup expects, or -1 when no group has the name; groupAtPayees
// checks for that.
int groupNamed(const GroupTransferController &c, const QString &name)
{
    const QVariantList groups = c.groups();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).toMap().value(QStringLiteral("name")).toString() == name)
            return i;
    }
    return -1;
}

} // namespace

// The slots share one sandbox process and one signed-in session, so what one test changes at the
// bank is still there for the next. For this reason the money checks compare with a balance read
// at the start of the test, not with a fixed figure.
class TestTransfersSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

    // Asks the sandbox's control address directly, so the figure is the bank's own and not
    // something the client holds. A reply without a balance reads as 0.
    double balanceOf(const QString &account)
    {
        return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + account)
            .value(QStringLiteral("balance"))
            .toDouble();
    }

    // A group transfer screen at the Payees step of the named group, 1000 each.
    std::unique_ptr<GroupTransferController> groupAtPayees(std::shared_ptr<Fakes> f, const QString &group)
    {
        auto c = std::make_unique<GroupTransferController>(f->ports(), f->batches, transfers::GroupTransferType::group);
        runVoid(c->loadGroupTransferData());
        // QCOMPARE leaves its function with a plain return, which a function returning a pointer
        // cannot compile. The lambda takes that return, so a failure is recorded but the helper
        // itself runs on.
        [&] { QCOMPARE(c->listState(), int(PageState::Success)); }();
        runVoid(c->continueStep());
        c->setAmountText(QStringLiteral("1000"));
        runVoid(c->continueStep());
        const int index = groupNamed(*c, group);
        [&] { QVERIFY(index >= 0); }();
        c->selectGroup(index);
        // selectGroup is not awaited, so the step is polled while events are processed until it
        // reaches 3.
        [&] { QTRY_COMPARE(c->step(), 3); }();
        return c;
    }

private Q_SLOTS:
    // The order matters: the setup is built from the running sandbox, the headers are added before
    // the client takes the setup, and the sign-in comes once the client stands.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        // Fixed device values keep the requests independent of the machine that runs the test.
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        QVERIFY(signInAs());
    }

    void instructionCreatedConfirmedListedCancelled()
    {
        auto f = std::make_shared<Fakes>();
        StandingInstructionController c(f->ports(), [] {});
        runVoid(c.initStandingInstruction());
        QCOMPARE(c.listState(), int(PageState::Success));
        c.chooseProcessType(StandingInstructionController::Self);
        const AccountsResult accounts = run(zivra::fetchAccounts());
        runVoid(c.selectFromAccount(ownAccount(accounts.accounts, kDaily)));
        runVoid(c.selectToAccount(ownAccount(accounts.accounts, kSavings)));
        QCOMPARE(f->popups.errors(), QStringList());
        QCOMPARE(c.step(), 3);
        const QDate start = QDate::currentDate().addDays(3);
        c.setPickedDate(QStringLiteral("start"), start);
        // This end kind goes with a number of payments in place of an end date; the created
        // instruction must carry the same 6.
        c.chooseEndKind(1);
        c.setInstances(QStringLiteral("6"));
        runVoid(c.continueStandingInstruction());
        QCOMPARE(c.step(), 4);
        c.exchange()->editAmount(QString::number(f->quote, 'f', 0));
        runVoid(c.continueStandingInstruction());
        QCOMPARE(f->popups.errors(), QStringList());
        // The fake flow keeps the callback that the PIN pad would call. It being set shows that
        // the creation went through and the PIN was asked for.
        QVERIFY(f->flow.pinDone);
        QVERIFY(c.createdInstruction());
        QCOMPARE(c.createdInstruction()->instances, QStringLiteral("6"));
        QCOMPARE(c.createdInstruction()->creditAccountId->value, kSavings);
        // Stands in for a correct PIN. The confirmation runs on by itself from here, so the
        // success dialog is polled for.
        f->flow.pinDone();
        QTRY_COMPARE(f->dialogs.successes, QStringList{QStringLiteral("Operation successful")});

        // Listed among the active ones, then cancelled.
        const QJsonObject listed =
            run(sendApiJson(QStringLiteral("GET"), QStringLiteral("payments/instructions"),
                            QJsonObject{{QStringLiteral("status"), QStringLiteral("Active")},
                                        {QStringLiteral("type"), QStringLiteral("REC")}}));
        const QList<PaymentInstruction> active =
            PaymentInstruction::listFromJson(listed.value(QStringLiteral("instructionsList")).toArray());
        // Three instructions were active before this test and the new one makes four; after the
        // cancellation the sandbox must be back at three.
        QCOMPARE(active.size(), 4);
        // The new instruction comes last in the list; the start date checked next confirms that it
        // is the right one.
        const PaymentInstruction mine = active.last();
        QCOMPARE(mine.startDate->date(), start);
        QVERIFY(!mine.externalReferenceNumber.value_or(QString()).isEmpty());
        StandingInstructionsPageController page(InstructionPagePorts{f->ports(), f->history});
        runVoid(page.cancelPaymentInstruction(mine));
        QCOMPARE(f->popups.errors(), QStringList());
        const QJsonArray after = m_sandbox.control(QStringLiteral("/control/instructions")).value(QStringLiteral("active")).toArray();
        QCOMPARE(after.size(), 3);
    }

    void refusedInstructionShowsTheServerText()
    {
        auto f = std::make_shared<Fakes>();
        f->quote = 2000000; // above the sandbox's instruction limit
        StandingInstructionController c(f->ports(), [] {});
        runVoid(c.initStandingInstruction());
        c.chooseProcessType(StandingInstructionController::Self);
        const AccountsResult accounts = run(zivra::fetchAccounts());
        runVoid(c.selectFromAccount(ownAccount(accounts.accounts, kDaily)));
        runVoid(c.selectToAccount(ownAccount(accounts.accounts, kSavings)));
        c.setPickedDate(QStringLiteral("start"), QDate::currentDate().addDays(2));
        c.setPickedDate(QStringLiteral("end"), QDate::currentDate().addDays(40));
        runVoid(c.continueStandingInstruction());
        // Format 'f' without decimals gives "2000000"; the default format would give "2e+06".
        c.exchange()->editAmount(QString::number(f->quote, 'f', 0));
        runVoid(c.continueStandingInstruction());
        QCOMPARE(f->popups.errors(), QStringList{QStringLiteral("The amount is above the instruction limit")});
        // A refused creation must not lead to the PIN, and the screen stays on the amount step.
        QVERIFY(!f->flow.pinDone);
        QCOMPARE(c.step(), 4);
    }

    void sevenPayeesOneFailedConfirmationRetried()
    {
        auto f = std::make_shared<Fakes>();
        const double before = balanceOf(kDaily);
        auto c = groupAtPayees(f, QStringLiteral("Team"));
        QCOMPARE(c->selectedPayees().size(), 7); // the south payee is not offered
        runVoid(c->continueStep());
        QVERIFY(f->flow.pinDone);
        // The test calls the sending step itself, where the PIN callback would have led to it, so
        // that it can wait for the end.
        runVoid(c->sendGroupTransfer());
        QCOMPARE(f->popups.errors(), QStringList());
        QCOMPARE(c->results().size(), 7);
        // Row numbers start at 1 and run on across the batches: index 6 shows 7.
        QCOMPARE(c->resultRows().at(6).toMap().value(QStringLiteral("number")).toInt(), 7);
        // Each row names its payee by nickname, then the account's holder.
        QCOMPARE(c->resultRows().at(0).toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Team 1 - Ahmed Ali"));
        QCOMPARE(c->resultRows().at(6).toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Team 7 - Ghada Amin"));
        // Armed after the creation and before the confirmation, so the transfer exists and only
        // its confirmation fails.
        QCOMPARE(m_sandbox.control(QStringLiteral("/control/group/fail-confirmation?payee=P-706"))
                     .value(QStringLiteral("armed")).toString(),
                 QStringLiteral("P-706"));
        runVoid(c->confirmTransfers());
        QVERIFY(c->failures());
        QCOMPARE(c->resultRows().at(5).toMap().value(QStringLiteral("mark")).toString(), QStringLiteral("cross"));
        // Six confirmations of 1000 went through. The second round takes 1000 more, 7000 in total;
        // sending the whole group again would have taken 13000.
        QCOMPARE(balanceOf(kDaily), before - 6000);
        runVoid(c->confirmTransfers());
        QVERIFY(!c->failures());
        QCOMPARE(c->resultRows().at(5).toMap().value(QStringLiteral("mark")).toString(), QStringLiteral("tick"));
        QCOMPARE(balanceOf(kDaily), before - 7000);
    }

    void refusedCreationAndRefusedBatch()
    {
        auto f = std::make_shared<Fakes>();
        auto c = groupAtPayees(f, QStringLiteral("Old friends"));
        runVoid(c->continueStep());
        runVoid(c->sendGroupTransfer());
        QCOMPARE(c->results().size(), 3);
        // The second payee is refused when its transfer is created, so it has nothing to confirm
        // later.
        QVERIFY(!c->results().at(1).ok());
        QCOMPARE(c->resultRows().at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Closed - Laila Murad"));
        m_sandbox.control(QStringLiteral("/control/batch/refuse"));
        runVoid(c->confirmTransfers());
        QVERIFY(c->failures());
        QCOMPARE(c->resultRows().at(0).toMap().value(QStringLiteral("label")).toString(),
                 QStringLiteral("The bank cannot take these transfers now"));
        // The refusal held for one batch, so the same call now goes through.
        runVoid(c->confirmTransfers());
        // failures() is about confirmations: it is false here although the row refused at creation
        // keeps its cross.
        QVERIFY(!c->failures());
        QCOMPARE(c->resultRows().at(0).toMap().value(QStringLiteral("mark")).toString(), QStringLiteral("tick"));
        QCOMPARE(c->resultRows().at(1).toMap().value(QStringLiteral("mark")).toString(), QStringLiteral("cross"));
        QCOMPARE(c->resultRows().at(2).toMap().value(QStringLiteral("mark")).toString(), QStringLiteral("tick"));
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestTransfersSandbox)
#include "tst_transfers_sandbox.moc"
