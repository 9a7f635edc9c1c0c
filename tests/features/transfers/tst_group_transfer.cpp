// The group transfer over a fake bank behind the batch port: the payees a
// debit account may pay, the steps and their checks, batches of five with
// their parts, a refused creation, confirmation with one failure and the
// retry of only that one, a batch refused as a whole, and closing with
// unconfirmed transfers.
#include "group_transfer_batches.h"
#include "group_transfer_controller.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "transfer_fakes.h"

using namespace zivra;
using namespace zivra::transfers;
using namespace zivra::transfers::fakes;

namespace {

// Runs the group transfer controller against an in-memory bank that answers batches of HTTP-like
// parts. Screen fills the fake ports with one account and two payee groups, then walks the
// controller through the account, amount, group and payee steps. Sending makes Bank create
// payments by POST and read them back by GET, and confirming makes it take PATCH parts for the ids
// it handed out. The bank keeps every batch it receives, so the tests check both what was sent and
// what the result rows show. Start must come before any use of the controller, and the PIN request
// before sendAll.
const QString kDaily = QStringLiteral("4020012345YERCUCI001");

// The holder's name is built from the id, so a result title such as "Team 1 - Name P-1" shows
// which payee a row belongs to.
Payee payeeOf(const QString &id, const QString &number, const QString &nick = QStringLiteral("Nick"))
{
    Payee p;
    p.id = id;
    p.accountNumber = number;
    p.nickName = nick;
    p.accountName = QStringLiteral("Name ") + id;
    p.payeeType = QStringLiteral("INTERNAL");
    return p;
}

PayeeGroup groupOf(const QString &id, const QString &name, const QList<Payee> &payees)
{
    PayeeGroup g;
    g.groupId = id;
    g.name = name;
    g.listPayees = payees;
    return g;
}

// The currency is read out of the account number itself: characters 10 to 12 of
// "4020012345YERCUCI001" are "YER". A number with a different layout would give a wrong currency
// without any error.
AccountId idOf(const QString &number, double balance)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    CurrencyAmount b;
    b.amount = balance;
    b.currency = number.mid(10, 3);
    id.balance = b;
    return id;
}

// Success is the message code "0" inside a status object. Bank uses it both for single answers and
// for the envelope around a whole batch.
QJsonObject okStatus()
{
    return QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                       {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}};
}

// Unlike okStatus, the message sits at the top level here, with no result beside it. The title is
// what the tests expect to see in a row's label or in the error popup.
QJsonObject refused(const QString &title)
{
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("DIGX_X")},
                                                               {QStringLiteral("title"), title}}}};
}

// A bank that creates, reads back and confirms internal transfers.
struct Bank
{
    QList<QList<BatchPart>> batches;
    QHash<QString, QJsonObject> created; // payment id -> body
    QHash<QString, int> confirmations;   // payment id -> PATCHes seen
    QSet<QString> refuseCreation;        // payee ids
    QSet<QString> failConfirmOnce;       // payee ids
    QHash<QString, QJsonObject> payees;  // payee id -> its record, as the read-back carries it
    bool refuseNextBatch = false;
    int counter = 0;

    QJsonObject answer(const BatchPart &part)
    {
        // The last path segment is the payment id for GET and PATCH, as in
        // "/payments/transfers/internal/PI1". For a POST it is just "internal" and goes unused.
        const QString id = part.target.section(QLatin1Char('/'), -1);
        if (part.method == QLatin1String("POST")) {
            const QString payee = part.body->value(QStringLiteral("payeeId")).toString();
            if (refuseCreation.contains(payee))
                return refused(QStringLiteral("The payee's account cannot receive transfers"));
            // The counter moves only for accepted creations, so a refusal leaves no gap: with P-4
            // refused, P-5 gets PI4. A payment id therefore need not match the payee's place in
            // the list.
            const QString paymentId = QStringLiteral("PI%1").arg(++counter);
            created.insert(paymentId, *part.body);
            QJsonObject reply{{QStringLiteral("paymentId"), paymentId}};
            reply.insert(QStringLiteral("status"), okStatus());
            return reply;
        }
        if (!created.contains(id))
            return refused(QStringLiteral("No such payment"));
        const QJsonObject body = created.value(id);
        if (part.method == QLatin1String("GET")) {
            // The transfer, with the payee's own record beside it.
            return QJsonObject{{QStringLiteral("status"), okStatus()},
                               {QStringLiteral("paymentId"), id},
                               {QStringLiteral("transferDetails"),
                                QJsonObject{{QStringLiteral("amount"), body.value(QStringLiteral("amount"))}}},
                               {QStringLiteral("payeeDetails"), payees.value(body.value(QStringLiteral("payeeId")).toString())}};
        }
        // Every method other than POST and GET ends up here and counts as a confirmation.
        const QString payee = body.value(QStringLiteral("payeeId")).toString();
        // The first attempt finds a count of 0, sets it to 1 and is refused. The second finds 1,
        // skips this branch and succeeds, which is what makes a retry testable.
        if (failConfirmOnce.contains(payee) && confirmations.value(id) == 0) {
            confirmations[id] = 1;
            return refused(QStringLiteral("Not now"));
        }
        confirmations[id] += 1;
        return QJsonObject{{QStringLiteral("status"), okStatus()}, {QStringLiteral("externalReferenceId"), QStringLiteral("EXT-") + id}};
    }

    BatchOutcome send(const QList<BatchPart> &parts)
    {
        // Recorded before the refusal check, so a batch refused as a whole still counts in
        // batches.
        batches.append(parts);
        BatchOutcome outcome;
        if (refuseNextBatch) {
            // The flag clears itself, so exactly one batch is refused and the next one is answered
            // normally. No part reaches answer() in that case, so no payment is created or
            // confirmed.
            refuseNextBatch = false;
            outcome.envelope = ApiResponse::parse(QJsonDocument(refused(QStringLiteral("Refused"))).toJson());
            return outcome;
        }
        QJsonArray rows;
        for (int i = 0; i < parts.size(); ++i) {
            rows.append(QJsonObject{
                {QStringLiteral("sequenceId"), parts.at(i).contentId.value_or(QString::number(i + 1))},
                {QStringLiteral("status"), 200},
                {QStringLiteral("responseText"), QString::fromUtf8(QJsonDocument(answer(parts.at(i))).toJson())}});
        }
        QJsonObject body{{QStringLiteral("status"), okStatus()}, {QStringLiteral("batchDetailResponseDTOList"), rows}};
        outcome.envelope = ApiResponse::parse(QJsonDocument(body).toJson());
        return outcome;
    }
};

// The group transfer's fakes: the ports, with the bank behind the batch port.
struct World : InstructionFakes, GroupBatches
{
    World()
    {
        Purpose family;
        family.code = QStringLiteral("FAMILY");
        family.description = QStringLiteral("Family support");
        Purpose other;
        other.code = QStringLiteral("OTHER");
        other.description = QStringLiteral("Other");
        // The order matters: purpose index 0 selects FAMILY in the batch test, and the gift test
        // expects OTHER without setting an index.
        forms.lists.purposes = {family, other};
    }
    // The parts are taken by value, so they live in the coroutine's own frame. The bank answers at
    // once and nothing is awaited here.
    QCoro::Task<BatchOutcome> send(QList<BatchPart> parts) override
    {
        BatchOutcome outcome = bank.send(parts);
        co_return outcome;
    }
    InstructionPorts ports() { return InstructionFakes::ports(api); }

    Bank bank;
    FakeFlowApi api;
};

// The balance is set twice, inside the id with a currency and as the available balance without
// one. Both take the same figure, so the balance checks do not depend on which of them is read.
Account accountOf(const QString &number, double balance)
{
    Account a;
    a.id = idOf(number, balance);
    a.status = QStringLiteral("ACTIVE");
    a.isCash = true;
    a.availableServices = QList<AccountService>{AccountService::gp};
    CurrencyAmount b;
    b.amount = balance;
    a.availableBalance = b;
    return a;
}

// Seven payees of rials in the north (the fourth refused at creation when
// asked, the sixth failing its first confirmation when asked), one in the
// south and one in dollars.
QList<Payee> teamPayees()
{
    QList<Payee> team;
    for (int i = 1; i <= 7; ++i)
        team.append(payeeOf(QStringLiteral("P-%1").arg(i), QStringLiteral("40201000%1YERCUCI001").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Team %1").arg(i)));
    team.append(payeeOf(QStringLiteral("P-S"), QStringLiteral("3010100008YERCUCI001")));
    team.append(payeeOf(QStringLiteral("P-U"), QStringLiteral("4020100009USDCUCI001")));
    return team;
}

// The world is declared before the controller and so outlives it, which matters because the
// controller is given a reference to it. The controller is null until start() has run.
struct Screen
{
    std::shared_ptr<World> world = std::make_shared<World>();
    std::unique_ptr<GroupTransferController> c;

    // The default balance easily covers seven payments of 1000 or 1500, so only a test that passes
    // a smaller one meets the balance check.
    void start(transfers::GroupTransferType type = transfers::GroupTransferType::group, double balance = 1000000)
    {
        world->forms.accounts.own = {accountOf(kDaily, balance)};
        world->forms.payees.groups = {groupOf(QStringLiteral("G-1"), QStringLiteral("Team"), teamPayees()),
                         groupOf(QStringLiteral("G-2"), QStringLiteral("Abroad"), {payeeOf(QStringLiteral("P-X"), QStringLiteral("4020100009USDCUCI001"))})};
        for (const PayeeGroup &g : world->forms.payees.groups) {
            // The bank gets a copy of every payee's record because its read-back returns that
            // record beside the transfer. Without it the payee details in a GET answer would be
            // empty.
            for (const Payee &p : g.listPayees.value_or(QList<Payee>()))
                world->bank.payees.insert(p.id.value_or(QString()), p.toJson());
        }
        c = std::make_unique<GroupTransferController>(world->ports(), *world, type);
        QCoro::waitFor(c->loadGroupTransferData());
    }
    // From the amount step to the payees of "Team", every payee ticked.
    void toPayees(const QString &amount = QStringLiteral("1000"))
    {
        QCoro::waitFor(c->continueStep()); // from account
        c->setAmountText(amount);
        QCoro::waitFor(c->continueStep());
        c->selectGroup(0); // moves on to the Payees step by itself
    }
    void sendAll()
    {
        // A set pinDone shows that the form passed its checks and asked for the PIN. If it is
        // missing, the macro returns from this helper only, so nothing is sent and the calling
        // test runs on. The transfer is then started directly rather than through the callback.
        QVERIFY(world->forms.flow.pinDone);
        QCoro::waitFor(c->sendGroupTransfer());
    }
};

} // namespace

// The slots that need a controller build their own Screen, so no payments, popups or recorded
// batches pass from one case to the next.
class TestGroupTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gift");
        QTest::newRow("group") << "group" << false;
        QTest::newRow("gift") << "gift" << true;
        // A name that is not recognised falls back to the plain group type.
        QTest::newRow("unknown") << "xyz" << false;
    }
    void typeByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, gift);
        QCOMPARE(groupTransferTypeOf(name) == transfers::GroupTransferType::gift, gift);
    }

    // Eligibility works on two levels: payees that do not fit the debit account are dropped from
    // each group, then groups left empty are dropped too. For the rial account "Team" shrinks from
    // nine to seven and "Abroad" vanishes. For the dollar account each group keeps one payee.
    void eligiblePayeesFollowTheDebitAccount()
    {
        const QList<PayeeGroup> groups{groupOf(QStringLiteral("G-1"), QStringLiteral("Team"), teamPayees()),
                                       groupOf(QStringLiteral("G-2"), QStringLiteral("Abroad"),
                                               {payeeOf(QStringLiteral("P-X"), QStringLiteral("4020100009USDCUCI001"))})};
        const QList<PayeeGroup> rial = eligibleGroups(groups, idOf(kDaily, 0));
        QCOMPARE(rial.size(), 1); // the dollar group is left out whole
        QCOMPARE(rial.first().listPayees->size(), 7);
        const QList<PayeeGroup> dollars = eligibleGroups(groups, idOf(QStringLiteral("4020012345USDCUCI003"), 0));
        QCOMPARE(dollars.size(), 2);
        QCOMPARE(dollars.first().listPayees->size(), 1);
        QCOMPARE(dollars.first().listPayees->first().id, QStringLiteral("P-U"));
        // The loaded groups are untouched.
        QCOMPARE(groups.first().listPayees->size(), 9);
    }

    // The limit is inclusive: a total equal to the balance is covered, and 0.01 above it is not.
    void balanceCheck_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("covered");
        QTest::newRow("equal") << 1500.0 << 1500.0 << true;
        QTest::newRow("one cent more") << 1500.01 << 1500.0 << false;
        QTest::newRow("below") << 10.0 << 1500.0 << true;
    }
    void balanceCheck()
    {
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(bool, covered);
        CurrencyAmount b;
        b.amount = balance;
        QCOMPARE(coveredByBalance(total, b), covered);
    }

    // The four rows are the full truth table, and pending is true exactly when ok and confirmSent
    // differ. A created payment still waits for its first confirmation and a failed confirmation
    // waits for a retry, while a payment never created and one already confirmed must not be sent.
    void markForConfirmation_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("confirmSent");
        QTest::addColumn<bool>("pending");
        QTest::newRow("created, unconfirmed") << true << false << true;
        QTest::newRow("confirmation failed") << false << true << true;
        QTest::newRow("never created") << false << false << false;
        QTest::newRow("confirmed") << true << true << false;
    }
    void markForConfirmation()
    {
        QFETCH(bool, ok);
        QFETCH(bool, confirmSent);
        QFETCH(bool, pending);
        GroupResult r;
        r.response = ok ? ApiResponse::parse(QJsonDocument(QJsonObject{{QStringLiteral("status"), okStatus()}}).toJson())
                        : ApiResponse::unknownError();
        r.confirmSent = confirmSent;
        transfers::markForConfirmation(r);
        QCOMPARE(r.pending, pending);
    }

    void groupChoiceSelectsEveryMemberWithTheAmount()
    {
        Screen s;
        s.start();
        s.toPayees(QStringLiteral("1500"));
        QCOMPARE(s.c->step(), 3);
        const QList<Payee> chosen = s.c->selectedPayees();
        QCOMPARE(chosen.size(), 7);
        for (const Payee &p : chosen)
            QCOMPARE(p.amount->amount.value_or(0), 1500.0);
        // One unticked, one with its own amount.
        s.c->togglePayee(false, 1);
        s.c->setPayeeAmount(0, QStringLiteral("250.5"));
        QCOMPARE(s.c->selectedPayees().size(), 6);
        // Going back and choosing the group again keeps that amount.
        s.c->previous();
        // Choosing a group normally fills in the common amount, here 1500. An amount typed for one
        // payee has to survive that, so 250.5 is expected and not 1500.
        s.c->selectGroup(0);
        QCOMPARE(s.c->selectedPayees().first().amount->amount.value_or(0), 250.5);
    }

    void stepChecks()
    {
        Screen s;
        s.start();
        QCoro::waitFor(s.c->continueStep());
        // The first continue leaves the account step, and this one is stopped on the amount step.
        // A missing amount is reported beside the field, whereas a missing group below is reported
        // in a popup.
        QCoro::waitFor(s.c->continueStep()); // no amount
        QCOMPARE(s.c->amountError(), QStringLiteral("This field is required"));
        QCOMPARE(s.c->step(), 1);
        s.c->setAmountText(QStringLiteral("10"));
        QCoro::waitFor(s.c->continueStep());
        QCOMPARE(s.c->step(), 2);
        QCoro::waitFor(s.c->continueStep()); // no group
        QCOMPARE(s.world->forms.popups.errors(), QStringList{QStringLiteral("You should select the group!")});
    }

    void commonAmountOfZeroIsRefused()
    {
        Screen s;
        s.start();
        QCoro::waitFor(s.c->continueStep());
        s.c->setAmountText(QStringLiteral("0"));
        QCoro::waitFor(s.c->continueStep());
        QCOMPARE(s.c->amountError(), QStringLiteral("This field is required"));
        QCOMPARE(s.c->step(), 1);
        // Arabic-Indic digits for 500. They are turned into Latin digits as soon as they are set,
        // so amountText already reads "500" before the step is checked.
        s.c->setAmountText(QStringLiteral("\u0665\u0660\u0660"));
        QCOMPARE(s.c->amountText(), QStringLiteral("500"));
        QCoro::waitFor(s.c->continueStep());
        QCOMPARE(s.c->step(), 2);
    }

    void payeeAmountsFollowTheAmountRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount"); // what the first payee then carries; 0 for none
        QTest::addColumn<QString>("error");
        const QString required = QStringLiteral("This field is required");
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0662\u0665\u0660\u0660") << 2500.0 << QString();
        QTest::newRow("rials to two decimals") << "12.55" << 12.55 << QString();
        // The whole entry is ignored, neither cut to 12.55 nor rounded to 12.56. The payee keeps
        // the 1000 it got from the common amount, so the form still passes and no error is
        // expected.
        QTest::newRow("a third decimal is not taken") << "12.555" << 1000.0 << QString();
        QTest::newRow("zero") << "0" << 0.0 << required;
        QTest::newRow("empty") << "" << 0.0 << required;
    }

    void payeeAmountsFollowTheAmountRule()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(QString, error);
        Screen s;
        s.start();
        s.toPayees(QStringLiteral("1000"));
        s.c->setPayeeAmount(0, typed);
        const std::optional<CurrencyAmount> kept = s.c->selectedPayees().first().amount;
        // Both a missing amount and one without a value count as 0 here, which lets the "zero" and
        // "empty" rows share the same expectation.
        QCOMPARE(kept ? kept->amount.value_or(0) : 0.0, amount);
        QCoro::waitFor(s.c->continueStep());
        // Refused under the payee's own field, and no PIN asked.
        QCOMPARE(s.c->payeeErrors().value(0), error);
        QVERIFY(s.c->payeeErrors().value(1).isEmpty());
        // The PIN is asked exactly when there is no field error, so one comparison covers the
        // accepted and the refused rows.
        QCOMPARE(bool(s.world->forms.flow.pinDone), error.isEmpty());
        QVERIFY(s.world->forms.popups.errors().isEmpty());
        if (!error.isEmpty()) {
            // Typing again clears it.
            s.c->setPayeeAmount(0, QStringLiteral("5"));
            QVERIFY(s.c->payeeErrors().value(0).isEmpty());
            QCoro::waitFor(s.c->continueStep());
            QVERIFY(s.world->forms.flow.pinDone);
        }
    }

    void noEligibleGroup()
    {
        Screen s;
        s.start();
        // The groups were already loaded by start(), so the list is emptied and a second
        // controller is built and loaded over the same world.
        s.world->forms.payees.groups.clear();
        s.c = std::make_unique<GroupTransferController>(s.world->ports(), *s.world, transfers::GroupTransferType::group);
        QCoro::waitFor(s.c->loadGroupTransferData());
        QCoro::waitFor(s.c->continueStep());
        s.c->setAmountText(QStringLiteral("10"));
        QCoro::waitFor(s.c->continueStep());
        // The lack of eligible groups is reported on leaving the amount step, which stays current,
        // so the user never reaches an empty group list.
        QCOMPARE(s.world->forms.popups.errors(), QStringList{QStringLiteral("You don't have a groups with a correct payee account type!")});
        QCOMPARE(s.c->step(), 1);
    }

    void noneTickedAsksNoPin()
    {
        Screen s;
        s.start();
        s.toPayees();
        // Seven is the number of eligible payees for the rial account, not the nine in the group.
        for (int i = 0; i < 7; ++i)
            s.c->togglePayee(false, i);
        QCoro::waitFor(s.c->continueStep());
        QCOMPARE(s.world->forms.popups.errors(), QStringList{QStringLiteral("no payees selected please select them first")});
        QVERIFY(!s.world->forms.flow.pinDone);
    }

    void sumOfAmountsAgainstTheBalance()
    {
        Screen s;
        s.start(transfers::GroupTransferType::group, 7000);
        s.toPayees(QStringLiteral("1000"));
        QCoro::waitFor(s.c->continueStep()); // 7 x 1000 = the balance: passes
        QVERIFY(s.world->forms.flow.pinDone);
        // The callback from the first, accepted attempt is still set. Clearing it lets the last
        // check tell whether the second attempt asked for a PIN.
        s.world->forms.flow.pinDone = nullptr;
        // Six payments of 1000 and one of 1000.01 make 7000.01, just over the balance of 7000.
        s.c->setPayeeAmount(6, QStringLiteral("1000.01"));
        QCoro::waitFor(s.c->continueStep());
        QCOMPARE(s.world->forms.popups.errors(), QStringList{QStringLiteral("You don't have enough balance in your account!")});
        QVERIFY(!s.world->forms.flow.pinDone);
    }

    void sevenPayeesInTwoBatches()
    {
        Screen s;
        s.start();
        s.toPayees(QStringLiteral("1000"));
        s.c->setPurposeIndex(0);
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        // Create and read back: 5 + 5, then 2 + 2.
        QCOMPARE(s.world->bank.batches.size(), 4);
        QCOMPARE(s.world->bank.batches.at(0).size(), 5);
        QCOMPARE(s.world->bank.batches.at(2).size(), 2);
        // Batches alternate between creating and reading back, so index 0 holds the first five
        // POST parts, index 1 their GET parts and index 2 the last two POST parts.
        const BatchPart &first = s.world->bank.batches.at(0).at(0);
        QCOMPARE(first.method, QStringLiteral("POST"));
        QCOMPARE(first.target, QStringLiteral("/payments/transfers/internal"));
        QCOMPARE(first.body->value("payeeId").toString(), QStringLiteral("P-1"));
        QCOMPARE(first.body->value("amount").toObject().value("amount").toDouble(), 1000.0);
        QCOMPARE(first.body->value("remarks").toString(), QStringLiteral("Groups internal fund transfer"));
        QCOMPARE(first.body->value("purpose").toString(), QStringLiteral("FAMILY"));
        QCOMPARE(first.body->value("purposeText").toString(), QStringLiteral("Family support"));
        QCOMPARE(first.body->value("debitAccountId").toObject().value("value").toString(), kDaily);
        QCOMPARE(s.world->bank.batches.at(1).at(0).method, QStringLiteral("GET"));
        // The read-back target is the creation target plus the payment id, and PI1 is the id given
        // to the first accepted creation.
        QCOMPARE(s.world->bank.batches.at(1).at(0).target, QStringLiteral("/payments/transfers/internal/PI1"));
        // Rows 6 and 7 carry their places before confirmation.
        QCOMPARE(s.c->results().size(), 7);
        const QVariantList rows = s.c->resultRows();
        // A created but unconfirmed row shows its place instead of a tick or cross. Places run on
        // across batches, so the first payee of the second batch is number 6, not 1.
        QCOMPARE(rows.at(5).toMap().value("mark").toString(), QStringLiteral("number"));
        QCOMPARE(rows.at(5).toMap().value("number").toInt(), 6);
        QCOMPARE(rows.at(6).toMap().value("number").toInt(), 7);
        QCOMPARE(rows.at(0).toMap().value("amount").toString(), QStringLiteral("1,000 YER"));
        // Each row names its payee: nickname, then the holder; under it the number.
        QCOMPARE(rows.at(0).toMap().value("title").toString(), QStringLiteral("Team 1 - Name P-1"));
        QCOMPARE(rows.at(6).toMap().value("title").toString(), QStringLiteral("Team 7 - Name P-7"));
        QCOMPARE(rows.at(6).toMap().value("subtitle").toString(), QStringLiteral("4020100007YERCUCI001"));
        // The common amount is unchanged.
        QCOMPARE(s.c->payoutTemplate().amount->amount.value_or(0), 1000.0);
    }

    void giftSendsOtherPurpose()
    {
        Screen s;
        s.start(transfers::GroupTransferType::gift);
        QCOMPARE(s.c->title(), QStringLiteral("Send gift"));
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        const BatchPart &first = s.world->bank.batches.at(0).at(0);
        QCOMPARE(first.body->value("remarks").toString(), QStringLiteral("Gift internal fund transfer"));
        // No purpose is chosen in this test, so the gift type itself has to supply OTHER.
        QCOMPARE(first.body->value("purpose").toString(), QStringLiteral("OTHER"));
    }

    void refusedCreationIsNeverConfirmed()
    {
        Screen s;
        s.start();
        s.world->bank.refuseCreation = {QStringLiteral("P-4")};
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        // The refused payee keeps its place among the results, so index 3 is still P-4. Its answer
        // has no read-back, yet the result must still carry a description, or the row could not
        // name the payee.
        const GroupResult &refused = s.c->results().at(3);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.response.transferDetails->description, QStringLiteral("Team 4 - Name P-4"));
        QCOMPARE(s.c->resultRows().at(3).toMap().value("mark").toString(), QStringLiteral("cross"));
        QCOMPARE(s.c->resultRows().at(3).toMap().value("label").toString(),
                 QStringLiteral("The payee's account cannot receive transfers"));
        // Drops the creation and read-back batches, so the counts below cover confirmation only.
        s.world->bank.batches.clear();
        QCoro::waitFor(s.c->confirmTransfers());
        // 4 of the first five confirmed, 2 of the second batch.
        QCOMPARE(s.world->bank.batches.size(), 2);
        QCOMPARE(s.world->bank.batches.at(0).size(), 4);
        // A refused creation is not a failure of confirmation, so it offers no retry even though
        // its row keeps a cross.
        QVERIFY(!s.c->failures());
        QVERIFY(s.c->confirming()); // done: no buttons
        QCOMPARE(s.world->home.reloads, 1);
        QCOMPARE(s.c->resultRows().at(0).toMap().value("mark").toString(), QStringLiteral("tick"));
        QCOMPARE(s.c->resultRows().at(0).toMap().value("label").toString(), QStringLiteral("EXT-PI1"));
    }

    void failedConfirmationIsRetriedAlone()
    {
        Screen s;
        s.start();
        // P-6 is the first payee of the second batch, so the failure sits beside P-7, which is
        // confirmed in the same batch and must not be sent again.
        s.world->bank.failConfirmOnce = {QStringLiteral("P-6")};
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        s.world->bank.batches.clear();
        QCoro::waitFor(s.c->confirmTransfers());
        QVERIFY(s.c->failures());
        QVERIFY(!s.c->confirming());
        QCOMPARE(s.c->resultRows().at(5).toMap().value("mark").toString(), QStringLiteral("cross"));
        s.world->bank.batches.clear();
        QCoro::waitFor(s.c->confirmTransfers());
        // "Try again": one batch with the sixth alone, under its own id.
        QCOMPARE(s.world->bank.batches.size(), 1);
        QCOMPARE(s.world->bank.batches.first().size(), 1);
        QCOMPARE(s.world->bank.batches.first().first().method, QStringLiteral("PATCH"));
        QCOMPARE(s.world->bank.batches.first().first().contentId, QStringLiteral("1"));
        QVERIFY(!s.c->failures());
        QCOMPARE(s.c->resultRows().at(5).toMap().value("mark").toString(), QStringLiteral("tick"));
    }

    void batchRefusedAsAWholeOffersTryAgain()
    {
        Screen s;
        s.start();
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        // Set only after sending, so it hits the first confirmation batch and not a creation.
        s.world->bank.refuseNextBatch = true;
        QCoro::waitFor(s.c->confirmTransfers());
        QVERIFY(s.c->failures());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.c->resultRows().at(i).toMap().value("mark").toString(), QStringLiteral("cross"));
        // The second batch is still sent after the first was refused, so row 6 is confirmed. The
        // refusal of the first marks all five of its rows as failed, and only those go out on the
        // retry.
        QCOMPARE(s.c->resultRows().at(5).toMap().value("mark").toString(), QStringLiteral("tick"));
        s.world->bank.batches.clear();
        QCoro::waitFor(s.c->confirmTransfers());
        QCOMPARE(s.world->bank.batches.size(), 1);
        QCOMPARE(s.world->bank.batches.first().size(), 5);
        QVERIFY(!s.c->failures());
    }

    void refusedSendingKeepsTheForm()
    {
        Screen s;
        s.start();
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        // Here the flag is set before sending, so the first creation batch is refused and no
        // payment exists. The error goes to a popup, because there are no result rows to show it
        // in.
        s.world->bank.refuseNextBatch = true;
        s.sendAll();
        QCOMPARE(s.world->forms.popups.errors(), QStringList{QStringLiteral("Refused")});
        QVERIFY(!s.c->showResults());
        QCOMPARE(s.c->step(), 3);
    }

    void closingUnconfirmedTransfersAsksFirst()
    {
        Screen s;
        s.start();
        s.toPayees();
        QCoro::waitFor(s.c->continueStep());
        s.sendAll();
        // The dialog's answer decides the outcome: with no, closeResults gives false and the
        // results stay open, and with yes it gives true and the form returns.
        s.world->dialogs.yes = false;
        QVERIFY(!QCoro::waitFor(s.c->closeResults()));
        QCOMPARE(s.world->dialogs.asked,
                 QStringList{QStringLiteral("The created transfers are not confirmed and will not be sent. Close anyway?")});
        QVERIFY(s.c->showResults());
        s.world->dialogs.yes = true;
        QVERIFY(QCoro::waitFor(s.c->closeResults()));
        QVERIFY(!s.c->showResults());
        QCOMPARE(s.c->step(), 3); // the form again, values kept
        QCOMPARE(s.c->selectedPayees().size(), 7);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestGroupTransfer)
#include "tst_group_transfer.moc"
