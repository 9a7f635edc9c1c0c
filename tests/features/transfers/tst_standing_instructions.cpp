// The standing-instruction form and its page over fake ports: the steps
// with their account rules, the Setup checks and date bounds, the bodies
// and paths of the three kinds, the read-back, the details, the PIN and
// the confirmation, and the cancellation of a listed instruction.
#include "instruction_rules.h"
#include "standing_instruction_controller.h"
#include "standing_instructions_page_controller.h"

#include "exchange_controller.h"
#include "fakes/core_fakes.h"
#include "transfer_fakes.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::transfers;
using namespace zivra::transfers::fakes;

namespace {

// Characters 10 to 12 of these numbers are the currency letters, which accountOf() cuts out, and
// the first three are the branch that failedQuoteStaysInSetup names as "402". Changing a digit
// here can therefore change which account rule a test meets.
const QString kDaily = QStringLiteral("4020012345YERCUCI001");   // north, YER
const QString kSavings = QStringLiteral("4040012345YERCUCC005"); // north, YER
const QString kAden = QStringLiteral("3010012345YERCUCI002");    // south, YER
const QString kDollars = QStringLiteral("4020012345USDCUCI003");

// Builds an active cash account that passes the form's filters unless a test says otherwise. The
// region is taken from the parameter and not worked out from the number, so a southern account has
// to pass false itself, as World does for kAden.
Account accountOf(const QString &number, bool north = true, QList<AccountService> services = {AccountService::it, AccountService::st})
{
    Account a;
    AccountId id;
    id.value = number;
    id.displayValue = number;
    a.id = id;
    a.status = QStringLiteral("ACTIVE");
    a.isCash = true;
    a.isCashOut = true;
    a.isNorth = north;
    // For "4020012345USDCUCI003" this gives "USD". A number that ends within the first ten
    // characters gives an empty currency.
    a.currencyCode = number.mid(10, 3);
    a.availableServices = services;
    return a;
}

// The type defaults to INTERNAL, and payeeKinds keeps that default even for its domestic row, so
// there the shape of the account number alone separates the two kinds.
Payee payeeOf(const QString &id, const QString &number, const QString &name, const QString &type = QStringLiteral("INTERNAL"))
{
    Payee p;
    p.id = id;
    p.accountNumber = number;
    p.accountName = name;
    p.payeeType = type;
    return p;
}

// The status goes in last and replaces a "status" already present in extra, so the reply reads as
// a success whatever the caller passed.
QJsonObject okBody(QJsonObject extra = {})
{
    extra.insert(QStringLiteral("status"),
                 QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                             {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}});
    return extra;
}

// Has no "status" object and a message code other than "0". The title is the text that the tests
// later look for among the popup errors.
QJsonObject refusal(const QString &title)
{
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("DIGX_X")},
                                                               {QStringLiteral("title"), title}}}};
}

// The bank's server of instructions: a missing reply is success; a
// creation answers the id "SI-1" and its read-back what was posted.
class InstructionServer final : public FakeFlowApi
{
protected:
    // Answers the requests for which a test has put nothing in replies. It works from the log of
    // sent requests, so the read-back depends on the creation having been sent before it.
    QJsonObject fallback(const Sent &request) override
    {
        // Covers transfers/self, transfers/internal and payouts/domestic. A POST to
        // payments/instructions/cancellation/ matches neither prefix and gets the plain success
        // without an instruction id.
        const bool creation = request.path.startsWith(QLatin1String("payments/instructions/transfers"))
            || request.path.startsWith(QLatin1String("payments/instructions/payouts"));
        if (request.method == QLatin1String("POST") && creation)
            return okBody({{QStringLiteral("instructionId"), QStringLiteral("SI-1")}});
        if (request.method == QLatin1String("GET")) {
            QJsonObject posted;
            // Runs to the end without a break, so the latest POST wins. Form::postedBody() takes
            // the first one instead; the two agree as long as a test creates a single instruction.
            for (const Sent &s : sent) {
                if (s.method == QLatin1String("POST"))
                    posted = s.body.value_or(QJsonObject());
            }
            // The posted body carries no id of its own, so it is added here; the later PATCH path
            // ends in this "SI-1".
            posted.insert(QStringLiteral("instructionId"), QStringLiteral("SI-1"));
            return okBody({{QStringLiteral("transferDetails"), QJsonObject{{QStringLiteral("instructionDetails"), posted}}}});
        }
        return okBody();
    }
};

// The instruction form's fakes: four own accounts (Aden in the south),
// one purpose, two frequencies.
struct World : InstructionFakes
{
    // Tests pick accounts by position in this list: 0 daily, 1 savings, 2 Aden, 3 dollars. Append
    // new accounts at the end, as processTypeMovesOnAndFiltersFromAccounts does, or those indexes
    // point at other accounts.
    World()
    {
        forms.accounts.own = {accountOf(kDaily), accountOf(kSavings), accountOf(kAden, false), accountOf(kDollars)};
        Purpose p;
        p.code = QStringLiteral("FAMILY");
        p.description = QStringLiteral("Family support");
        // No test picks a purpose, yet payeeKinds expects "FAMILY" in the posted body, so that
        // value has to come from this single entry.
        forms.lists.purposes = {p};
        EnumRepresentation daily;
        daily.value = QStringLiteral("Daily");
        daily.description = QStringLiteral("Every day");
        EnumRepresentation monthly;
        monthly.value = QStringLiteral("Monthly");
        monthly.description = QStringLiteral("Every month");
        // No test picks a frequency either: bodiesByEndKind expects "Daily", the first entry, in
        // the body.
        forms.lists.frequencies = {daily, monthly};
    }
    // Hides the base function of the same name, hence the qualified call, and hands it this
    // world's scripted server in place of a plain one.
    InstructionPorts ports() { return InstructionFakes::ports(api); }
    InstructionPagePorts pagePorts() { return InstructionPagePorts{ports(), history}; }

    InstructionServer api;
    FakeTransferHistory history;
};

// Drives one controller through its steps, which the tests count as 0 process type, 1 debit
// account, 2 destination, 3 Setup and 4 amount. Tests change the world first and call start()
// afterwards, because the lists are loaded there.
struct Form
{
    // The controller is declared last and so destroyed first, while the world behind its ports and
    // the counter that its callback increments still exist.
    std::shared_ptr<World> world = std::make_shared<World>();
    int done = 0;
    std::unique_ptr<StandingInstructionController> c;

    void start()
    {
        // The callback counts how often the form reports that it has finished; bodiesByEndKind
        // expects exactly one call for a confirmed instruction.
        c = std::make_unique<StandingInstructionController>(world->ports(), [this] { ++done; });
        // The fake exchange needs the amount step of the controller just built, so this comes
        // after the construction and before the loading, and is repeated with each start().
        world->forms.exchange.step = &c->amountStep();
        QCoro::waitFor(c->initStandingInstruction());
    }
    // Gives the position among the offered destinations, or -1 when the number is not offered.
    // Accounts without an id are passed over, so reading the id's value is valid.
    int indexOfTo(const QString &number) const
    {
        const QList<Account> &accounts = c->toAccounts();
        for (int i = 0; i < accounts.size(); ++i) {
            if (accounts.at(i).id && accounts.at(i).id->value == number)
                return i;
        }
        return -1;
    }
    // Self instruction from the daily account to the savings one, Setup filled.
    void selfToSetup(bool onDate = true)
    {
        // Each call below moves the form one step on, so their order is fixed: type, debit
        // account, destination, and then the fields of Setup. It stops at step 3, with the
        // continue left to the test.
        start();
        c->chooseProcessType(StandingInstructionController::Self);
        QCoro::waitFor(c->selectFromAccount(world->forms.accounts.own.at(0)));
        QCoro::waitFor(c->selectToAccount(world->forms.accounts.own.at(1)));
        c->setPickedDate(QStringLiteral("start"), QDate(2027, 1, 10));
        if (onDate) {
            c->setPickedDate(QStringLiteral("end"), QDate(2027, 6, 10));
        } else {
            // End kind 1 is "After" a number of instances and 0 is "On" a date. The date branch
            // never chooses a kind, so it relies on 0 being the initial one.
            c->chooseEndKind(1);
            c->setInstances(QStringLiteral("12"));
        }
    }
    // Returns the body of the first POST, or an empty object when nothing was posted, in which
    // case the value checks of a test fail instead of crashing.
    QJsonObject postedBody() const
    {
        for (const FakeFlowApi::Sent &s : world->api.sent) {
            if (s.method == QLatin1String("POST"))
                return s.body.value_or(QJsonObject());
        }
        return {};
    }
};

} // namespace

// Qt Test runs the private slots, and feeds a slot from the one named after it with "_data". Tests
// that need the fakes build their own World or Form, so none depends on what another left behind.
class TestStandingInstructions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paths_data()
    {
        // The kind travels as an int and is cast back in paths(), so the enum needs no
        // registration as a meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("self") << int(InstructionKind::SelfTransfer) << "payments/instructions/transfers/self";
        QTest::newRow("internal") << int(InstructionKind::InternalFundTransfer) << "payments/instructions/transfers/internal";
        QTest::newRow("domestic") << int(InstructionKind::DomesticTransfer) << "payments/instructions/payouts/domestic";
    }
    void paths()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QCOMPARE(instructionPath(InstructionKind(kind)), path);
    }

    void pickerBounds_data()
    {
        // The last day is 31 December of the year that closes today's decade: any day of 2026
        // gives 2029, and 1 January 2030 already gives 2039. The first day is tomorrow, which on
        // 31 December 2029 lies one day past the last.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("2026") << QDate(2026, 12, 16) << QDate(2026, 12, 17) << QDate(2029, 12, 31);
        QTest::newRow("2029 last day") << QDate(2029, 12, 31) << QDate(2030, 1, 1) << QDate(2029, 12, 31);
        QTest::newRow("2030") << QDate(2030, 1, 1) << QDate(2030, 1, 2) << QDate(2039, 12, 31);
    }
    void pickerBounds()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(firstInstructionDate(today), first);
        QCOMPARE(lastInstructionDate(today), last);
        QCOMPARE(pickerStartDate(QString(), today), first);
        // A date already chosen comes back as it is, without being fitted into the bounds: in the
        // rows of 2029 and 2030 this date lies before today and is still returned.
        QCOMPARE(pickerStartDate(QStringLiteral("2027-03-04"), today), QDate(2027, 3, 4));
    }

    void instances_data()
    {
        // Both ends of the range 1 to 999 are allowed, so each end is tested with its neighbour
        // outside. Empty text has its own message and is not treated as 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "This field is required";
        QTest::newRow("0") << "0" << "Minimum 1";
        QTest::newRow("1") << "1" << "";
        QTest::newRow("999") << "999" << "";
        QTest::newRow("1000") << "1000" << "Maximum 999";
    }
    void instances()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // The translator hands each key back unchanged, so the rows can hold the untranslated
        // texts. An empty result means that there is no error.
        QCOMPARE(instancesError(text, [](const QString &k) { return k; }), error);
    }

    void lettersAreNotTakenAsInstances()
    {
        Form f;
        f.start();
        // The letter is dropped and the digits around it close up, which makes 12 and not 1.
        f.c->setInstances(QStringLiteral("1a2"));
        QCOMPARE(f.c->instances(), QStringLiteral("12"));
        // Too large a number is not cut down; the error is there right after the setter, without a
        // continue.
        f.c->setInstances(QStringLiteral("1000"));
        QCOMPARE(f.c->instancesError(), QStringLiteral("Maximum 999"));
    }

    void endDates_data()
    {
        // Dates are passed as year-month-day text. The end may fall on the start day itself, and a
        // missing end is reported as required and not as being too early.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("error");
        QTest::newRow("before start") << "2027-02-10" << "2027-02-09" << "End date can not be before start date";
        QTest::newRow("same day") << "2027-02-10" << "2027-02-10" << "";
        QTest::newRow("after") << "2027-02-10" << "2028-01-01" << "";
        QTest::newRow("missing") << "2027-02-10" << "" << "This field is required";
    }
    void endDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, error);
        QCOMPARE(endDateError(start, end, [](const QString &k) { return k; }), error);
    }

    void noActiveCashAccountShowsEmpty()
    {
        Form f;
        // Has to come before start(), which loads the accounts and settles the list state.
        f.world->forms.accounts.own = {};
        f.start();
        QCOMPARE(f.c->listState(), int(PageState::Empty));
    }

    void processTypeMovesOnAndFiltersFromAccounts()
    {
        Form f;
        // A fifth account with only one of the two services that the other four offer. Four of the
        // five remain after choosing Self, so that one service is not enough for it.
        f.world->forms.accounts.own.append(accountOf(QStringLiteral("4020012345EURCUCI008"), true, {AccountService::it}));
        f.start();
        QCOMPARE(f.c->step(), 0);
        f.c->chooseProcessType(StandingInstructionController::Self);
        QCOMPARE(f.c->step(), 1);
        // Only accounts offering the own-account service.
        QCOMPARE(f.c->fromChoices().size(), 4);
    }

    void selfDestinationsKeepTheRialRegion()
    {
        Form f;
        f.start();
        f.c->chooseProcessType(StandingInstructionController::Self);
        QCoro::waitFor(f.c->selectFromAccount(f.world->forms.accounts.own.at(0)));
        QCOMPARE(f.c->step(), 2);
        // The region rule compares rial accounts only: the savings account is northern like the
        // debit account and stays, and the dollar account stays whatever its region.
        QVERIFY(f.indexOfTo(kSavings) >= 0);
        QVERIFY(f.indexOfTo(kDollars) >= 0);
        QCOMPARE(f.indexOfTo(kAden), -1);  // a south rial account
        QCOMPARE(f.indexOfTo(kDaily), -1); // the debit account itself
    }

    void crossCurrencyOwnIsRefused()
    {
        // Being offered is not the same as being allowed: selfDestinationsKeepTheRialRegion finds
        // the dollar account among the destinations, and the refusal comes when it is selected.
        Form f;
        f.start();
        f.c->chooseProcessType(StandingInstructionController::Self);
        QCoro::waitFor(f.c->selectFromAccount(f.world->forms.accounts.own.at(0)));
        // No areas loaded: only rials to rials pass.
        QCoro::waitFor(f.c->selectToAccount(f.world->forms.accounts.own.at(3)));
        QCOMPARE(f.world->forms.popups.errors(), QStringList{QStringLiteral("Cross currency transfer is not allowed.")});
        // The form waits at the destination step, so another account can be picked at once.
        QCOMPARE(f.c->step(), 2);
    }

    void bodiesByEndKind_data()
    {
        QTest::addColumn<bool>("onDate");
        QTest::newRow("On") << true;
        QTest::newRow("After") << false;
    }
    // Fills in both ends of the schedule, leaves the form on one of them and checks that the body
    // carries that one alone. It then follows the instruction through read-back, PIN and
    // confirmation.
    void bodiesByEndKind()
    {
        QFETCH(bool, onDate);
        Form f;
        f.selfToSetup(onDate);
        if (onDate) {
            // Instances typed before and then the end kind put back to "On".
            f.c->chooseEndKind(1);
            f.c->setInstances(QStringLiteral("5"));
            f.c->chooseEndKind(0);
        } else {
            // The mirror case: an end date is typed while "On" is chosen and then left behind. The
            // 12 instances set by selfToSetup() must survive the change there and back, as the
            // body is expected to hold them.
            f.c->chooseEndKind(0);
            f.c->setPickedDate(QStringLiteral("end"), QDate(2027, 6, 10));
            f.c->chooseEndKind(1);
        }
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.c->step(), 4);
        // The first continue only asks the exchange for limits and rate. The fake records each
        // call as the limits key, a bar and the number of the credit account.
        QCOMPARE(f.world->forms.exchange.calls, QStringList{QStringLiteral("PC_F_SELF|") + kSavings});
        f.c->setNote(QStringLiteral("Savings"));
        f.c->exchange()->editAmount(QStringLiteral("7000"));
        // The second continue posts the instruction, reads it back, shows the details and opens
        // the PIN, all before it returns.
        QCoro::waitFor(f.c->continueStandingInstruction());
        const QJsonObject body = f.postedBody();
        QCOMPARE(f.world->api.sent.first().path, QStringLiteral("payments/instructions/transfers/self"));
        QCOMPARE(body.value("type").toString(), QStringLiteral("REC"));
        QCOMPARE(body.value("frequency").toString(), QStringLiteral("Daily"));
        QCOMPARE(body.value("startDate").toString(), QStringLiteral("2027-01-10"));
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kDaily);
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kSavings);
        QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 7000.0);
        QCOMPARE(body.value("remarks").toString(), QStringLiteral("Savings"));
        // Neither field belongs to a transfer between own accounts; payeeKinds expects both of
        // them for a payee.
        QVERIFY(!body.contains("payeeId"));
        QVERIFY(!body.contains("purpose"));
        if (onDate) {
            QCOMPARE(body.value("endDate").toString(), QStringLiteral("2027-06-10"));
            QVERIFY(!body.contains("instances"));
        } else {
            // The count is sent as text. If it were a JSON number, toString() would return an
            // empty string and this would fail.
            QCOMPARE(body.value("instances").toString(), QStringLiteral("12"));
            QVERIFY(!body.contains("endDate"));
        }
        // Read back, shown, PIN: the PATCH confirms the read-back id.
        QCOMPARE(f.world->api.sent.at(1).method, QStringLiteral("GET"));
        QCOMPARE(f.world->api.sent.at(1).path, QStringLiteral("payments/instructions/transfers/self/SI-1"));
        QVERIFY(f.world->forms.flow.pinShown);
        // Still only the POST and the GET: showing the PIN sends nothing, and the PATCH waits for
        // confirmPaymentInstruction().
        QCOMPARE(f.world->api.sent.size(), 2);
        QCoro::waitFor(f.c->confirmPaymentInstruction());
        QCOMPARE(f.world->api.sent.last().method, QStringLiteral("PATCH"));
        QCOMPARE(f.world->api.sent.last().path, QStringLiteral("payments/instructions/transfers/self/SI-1"));
        // The confirmation has no body at all, unlike the PATCH of a cancellation, which repeats
        // the body of its POST.
        QVERIFY(!f.world->api.sent.last().body);
        QCOMPARE(f.world->dialogs.successes, QStringList{QStringLiteral("Operation successful")});
        QCOMPARE(f.done, 1);
        // After success the form starts over: it is back at the process type and the amount of the
        // finished instruction is gone.
        QCOMPARE(f.c->step(), 0);
        QVERIFY(!f.c->instruction().amount);
    }

    void setupIsCheckedBeforeTheQuote()
    {
        Form f;
        f.selfToSetup();
        // One day before the start of 10 January that selfToSetup() picked, the nearest date that
        // is refused.
        f.c->setPickedDate(QStringLiteral("end"), QDate(2027, 1, 9));
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.c->endDateError(), QStringLiteral("End date can not be before start date"));
        QCOMPARE(f.c->step(), 3);
        // No call was recorded, so the dates are checked before the exchange is asked and not
        // after it has answered.
        QVERIFY(f.world->forms.exchange.calls.isEmpty());
    }

    void newDestinationEmptiesTheSchedule()
    {
        Form f;
        f.selfToSetup();
        // Goes from Setup back to the destination step, where an account can be selected again.
        f.c->previous();
        // This is the same savings account as before. Selecting it is enough to clear the
        // schedule; the number need not differ.
        QCoro::waitFor(f.c->selectToAccount(f.world->forms.accounts.own.at(1)));
        QCOMPARE(f.c->startDate(), QString());
        QCOMPARE(f.c->endDate(), QString());
        QCOMPARE(f.c->instances(), QString());
    }

    void failedQuoteStaysInSetup()
    {
        Form f;
        // Rials to dollars in one area that allows exchange: a quote is needed.
        ExchangeArea north;
        // "402" is how both kDaily and kDollars begin, so this one area covers the two sides. With
        // both flags at "Y" it lets through the pair that crossCurrencyOwnIsRefused sees refused.
        north.branchCode = QStringLiteral("402");
        north.areaId = QStringLiteral("N");
        north.allowExchange = QStringLiteral("Y");
        north.allowMultiCurrency = QStringLiteral("Y");
        f.world->forms.lists.areas = QList<ExchangeArea>{north};
        f.start();
        f.c->chooseProcessType(StandingInstructionController::Self);
        QCoro::waitFor(f.c->selectFromAccount(f.world->forms.accounts.own.at(0)));
        QCoro::waitFor(f.c->selectToAccount(f.world->forms.accounts.own.at(3)));
        QCOMPARE(f.c->step(), 3);
        f.c->setPickedDate(QStringLiteral("start"), QDate(2027, 1, 10));
        f.c->setPickedDate(QStringLiteral("end"), QDate(2027, 6, 10));
        // Makes the fake return no rate. The account steps before it are already done, so the
        // failure meets the continue out of Setup.
        f.world->forms.exchange.rate = false;
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.world->forms.exchange.calls, QStringList{QStringLiteral("PC_F_SELF|") + kDollars});
        QCOMPARE(f.c->step(), 3);
        // A failed quote must also release the busy state, or the form could not be continued a
        // second time.
        QVERIFY(!f.c->busy());
    }

    void payeeKinds_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("path");
        // The limits key names the kind of transfer when the exchange is asked, and the last
        // column says whether the body should name a credit account.
        QTest::addColumn<QString>("limits");
        QTest::addColumn<bool>("credit");
        QTest::newRow("internal payee") << "4020077777YERCUCI001" << "payments/instructions/transfers/internal"
                                        << "PC_F_INTRNL" << true;
        QTest::newRow("domestic payee") << "1234567890" << "payments/instructions/payouts/domestic" << "PC_F_DOM_NEFT"
                                        << false;
    }
    void payeeKinds()
    {
        QFETCH(QString, number);
        QFETCH(QString, path);
        QFETCH(QString, limits);
        QFETCH(bool, credit);
        Form f;
        PayeeGroup group;
        group.groupId = QStringLiteral("G-1");
        group.listPayees = QList<Payee>{payeeOf(QStringLiteral("P-9"), number, QStringLiteral("Ali Saleh"))};
        f.world->forms.payees.groups = {group};
        // Two accounts of one customer in different currencies. The internal payee has to be
        // matched by its whole number, as a match on the customer alone would fit both.
        f.world->forms.accounts.lookupAccounts = {accountOf(QStringLiteral("4020077777YERCUCI001")),
                                   accountOf(QStringLiteral("4020077777USDCUCI002"))};
        f.start();
        f.c->chooseProcessType(StandingInstructionController::ToPayee);
        QCoro::waitFor(f.c->selectFromAccount(f.world->forms.accounts.own.at(0)));
        QCOMPARE(f.c->toChoices().size(), 1);
        // The step takes an Account, so the payee is first put into that form. One choice is
        // offered for the single payee of the group.
        QCoro::waitFor(f.c->selectToAccount(payeeAsAccount(group.listPayees->first(), {})));
        QCOMPARE(f.c->step(), 3);
        // The lookup is made with characters 3 to 9 of the number: "4020077777YERCUCI001" gives
        // "0077777". The ten digits of the domestic payee cause no lookup.
        QCOMPARE(f.world->forms.accounts.lookups, credit ? QStringList{QStringLiteral("0077777")} : QStringList{});
        f.c->setPickedDate(QStringLiteral("start"), QDate(2027, 1, 10));
        f.c->chooseEndKind(1);
        f.c->setInstances(QStringLiteral("3"));
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.world->forms.exchange.calls.size(), 1);
        // The bar is part of the comparison, so a longer key that merely begins with the expected
        // one does not pass.
        QVERIFY(f.world->forms.exchange.calls.first().startsWith(limits + QLatin1Char('|')));
        f.c->exchange()->editAmount(QStringLiteral("7000"));
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.world->api.sent.first().path, path);
        const QJsonObject body = f.postedBody();
        QCOMPARE(body.value("payeeId").toString(), QStringLiteral("P-9"));
        QCOMPARE(body.value("purpose").toString(), QStringLiteral("FAMILY"));
        // A domestic payee is named by payeeId alone; an internal one also by the account that the
        // lookup confirmed.
        QCOMPARE(body.contains("creditAccountId"), credit);
        if (credit)
            QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), number);
    }

    void internalPayeeWithoutMatchingAccountIsRefused()
    {
        Form f;
        PayeeGroup group;
        group.listPayees = QList<Payee>{payeeOf(QStringLiteral("P-9"), QStringLiteral("4020077777YERCUCI001"), QStringLiteral("Ali"))};
        f.world->forms.payees.groups = {group};
        // Same customer and currency as the payee but ending in 009 instead of 001, so the lookup
        // finds an account and still not the right one.
        f.world->forms.accounts.lookupAccounts = {accountOf(QStringLiteral("4020077777YERCUCI009"))};
        f.start();
        f.c->chooseProcessType(StandingInstructionController::ToPayee);
        QCoro::waitFor(f.c->selectFromAccount(f.world->forms.accounts.own.at(0)));
        QCoro::waitFor(f.c->selectToAccount(payeeAsAccount(group.listPayees->first(), {})));
        QCOMPARE(f.world->forms.popups.errors().size(), 1);
        // Compares only the beginning of the message, which leaves the rest of its wording free.
        QVERIFY(f.world->forms.popups.errors().first().startsWith(QStringLiteral("Account number not correct")));
        QCOMPARE(f.c->step(), 2);
    }

    void refusedCreationKeepsTheForm()
    {
        Form f;
        f.selfToSetup();
        // Replies are keyed by method and path with a space between them. An entry here takes the
        // place of the server's success for that request alone.
        f.world->api.replies.insert(QStringLiteral("POST payments/instructions/transfers/self"),
                                refusal(QStringLiteral("The amount is above the instruction limit")));
        QCoro::waitFor(f.c->continueStandingInstruction());
        f.c->exchange()->editAmount(QStringLiteral("7000"));
        QCoro::waitFor(f.c->continueStandingInstruction());
        QCOMPARE(f.world->forms.popups.errors(), QStringList{QStringLiteral("The amount is above the instruction limit")});
        QCOMPARE(f.c->step(), 4);
        // The refusal ends the continue before the details and the PIN, and the form stays at the
        // amount step.
        QVERIFY(!f.world->forms.flow.pinShown);
        QVERIFY(!f.c->busy());
        QCOMPARE(f.world->api.sent.size(), 1); // no read-back of a refused creation
    }

    void declinedDetailsAskNoPin()
    {
        Form f;
        f.selfToSetup();
        // Must be set before the second continue, which shows the details and, once they are
        // accepted, goes on to the PIN within the same call.
        f.world->dialogs.confirmDetails = false;
        QCoro::waitFor(f.c->continueStandingInstruction());
        f.c->exchange()->editAmount(QStringLiteral("7000"));
        QCoro::waitFor(f.c->continueStandingInstruction());
        QVERIFY(!f.world->forms.flow.pinShown);
        QCOMPARE(f.c->step(), 4);
    }

    void detailsRows()
    {
        PaymentInstruction i;
        CurrencyAmount a;
        a.amount = 5000;
        a.currency = QStringLiteral("YER");
        i.amount = a;
        i.frequency = QStringLiteral("Monthly");
        // With instances and no end date, the second cell of the last row is labelled "Instances".
        i.instances = QStringLiteral("12");
        i.startDate = QDateTime(QDate(2027, 1, 10), QTime(0, 0));
        EnumRepresentation monthly;
        monthly.value = QStringLiteral("Monthly");
        monthly.description = QStringLiteral("Every month");
        // Returns a list of rows, each a list of cells with a "label" and a "value". The
        // frequencies are passed in so that the stored "Monthly" can be shown by its description,
        // "Every month".
        const QVariantList rows = instructionDetailsRows(i, {monthly}, [](const QString &k) { return k; });
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toList().at(1).toMap().value("value").toString(), QStringLiteral("Every month"));
        // The start is stored with a time of midnight, and only the date is shown.
        QCOMPARE(rows.at(2).toList().at(0).toMap().value("value").toString(), QStringLiteral("2027-01-10"));
        QCOMPARE(rows.at(2).toList().at(1).toMap().value("label").toString(), QStringLiteral("Instances"));
        QCOMPARE(rows.at(2).toList().at(1).toMap().value("value").toString(), QStringLiteral("12"));
    }

    void cancellationSendsTwoRequests()
    {
        auto w = std::make_shared<World>();
        StandingInstructionsPageController page(w->pagePorts());
        PaymentInstruction i;
        // The space and the slash are there for the encoding: they must become %20 and %2F, as a
        // bare slash would split the reference into two path segments.
        i.externalReferenceNumber = QStringLiteral("SIREF 1/2");
        QCoro::waitFor(page.cancelPaymentInstruction(i));
        QCOMPARE(w->dialogs.asked, QStringList{QStringLiteral("Are you sure you want to cancel this process?")});
        QCOMPARE(w->api.sent.size(), 2);
        QCOMPARE(w->api.sent.at(0).method, QStringLiteral("POST"));
        QCOMPARE(w->api.sent.at(1).method, QStringLiteral("PATCH"));
        // The reference is one encoded path segment.
        QCOMPARE(w->api.sent.at(0).path, QStringLiteral("payments/instructions/cancellation/SIREF%201%2F2"));
        QCOMPARE(w->api.sent.at(1).path, w->api.sent.at(0).path);
        const QJsonObject body = w->api.sent.at(0).body.value_or(QJsonObject());
        QCOMPARE(body.value("instructionType").toString(), QStringLiteral("REC"));
        // The party id comes from the fake user; the next test empties it to see the cancellation
        // stopped.
        QCOMPARE(body.value("partyId").toObject().value("value").toString(), QStringLiteral("2demo"));
        QCOMPARE(w->api.sent.at(1).body, w->api.sent.at(0).body);
    }

    // The cases share one world and run in sequence, so each sets or clears what the one before it
    // left: answers, recorded popups, sent requests and scripted replies.
    void cancellationRefusalsAndGuards()
    {
        auto w = std::make_shared<World>();
        StandingInstructionsPageController page(w->pagePorts());
        PaymentInstruction i;
        i.externalReferenceNumber = QStringLiteral("SIREF1");
        // Declined: nothing sent.
        w->dialogs.yes = false;
        // The question comes before any request, so a "no" leaves the log of sent requests empty.
        QCoro::waitFor(page.cancelPaymentInstruction(i));
        QVERIFY(w->api.sent.isEmpty());
        // No party id: nothing sent, "Unknown error".
        w->dialogs.yes = true;
        w->user.party.clear();
        QCoro::waitFor(page.cancelPaymentInstruction(i));
        QVERIFY(w->api.sent.isEmpty());
        QCOMPARE(w->forms.popups.errors(), QStringList{QStringLiteral("Unknown error")});
        // No reference: not even the question.
        w->dialogs.asked.clear();
        // An instruction without a reference could not be addressed in the path, so it is dropped
        // before the question is asked.
        QCoro::waitFor(page.cancelPaymentInstruction(PaymentInstruction()));
        QVERIFY(w->dialogs.asked.isEmpty());
        // A refused first request sends no second one.
        w->user.party = QStringLiteral("2demo");
        // The errors are read from the recorded popup calls, which still hold "Unknown error" from
        // the case above.
        w->forms.popups.calls.clear();
        w->api.replies.insert(QStringLiteral("POST payments/instructions/cancellation/SIREF1"), refusal(QStringLiteral("No")));
        QCoro::waitFor(page.cancelPaymentInstruction(i));
        QCOMPARE(w->api.sent.size(), 1);
        QCOMPARE(w->forms.popups.errors(), QStringList{QStringLiteral("No")});
        // A refused second request shows its own text.
        w->api.sent.clear();
        w->forms.popups.calls.clear();
        // With the refusal removed the POST succeeds through the server's fallback, and the PATCH
        // is reached at last.
        w->api.replies.remove(QStringLiteral("POST payments/instructions/cancellation/SIREF1"));
        w->api.replies.insert(QStringLiteral("PATCH payments/instructions/cancellation/SIREF1"), refusal(QStringLiteral("Late")));
        QCoro::waitFor(page.cancelPaymentInstruction(i));
        QCOMPARE(w->api.sent.size(), 2);
        QCOMPARE(w->forms.popups.errors(), QStringList{QStringLiteral("Late")});
    }

    // The offline view's "Try again" (and a reload) fetches again only while
    // the form has no account.
    void retryLoadsOnlyWithoutAccounts()
    {
        auto w = std::make_shared<World>();
        // A copy taken before the list is cleared, so that the same accounts can be put back for
        // the retry.
        const QList<Account> all = w->forms.accounts.own;
        w->forms.accounts.own.clear();
        // A reference to the fake's counter, so the comparisons below see the current number and
        // not the one at this point.
        const int &fetches = w->forms.accounts.fetches;
        StandingInstructionController c(w->ports(), {});
        // Starts the loading without waiting for it, which is why the states are polled with
        // QTRY_COMPARE, which keeps the event loop running.
        c.onStart();
        QTRY_COMPARE(c.listState(), int(PageState::Empty));
        QCOMPARE(fetches, 1);
        w->forms.accounts.own = all;
        c.retry();
        QTRY_COMPARE(c.listState(), int(PageState::Success));
        QCOMPARE(fetches, 2);
        c.retry();
        // Gives an unwanted fetch time to start and be counted; comparing at once could pass
        // before it had happened.
        QTest::qWait(20);
        QCOMPARE(fetches, 2);
        c.onClose();
    }

    void cardHidesCancelWithoutReference()
    {
        PaymentInstruction i;
        CurrencyAmount a;
        a.amount = 20000;
        i.amount = a;
        const QVariantMap card = instructionCard(i, [](const QString &k) { return k; });
        QCOMPARE(card.value("cancellable").toBool(), false);
        // The amount was given no currency, so the card falls back to YER, with thousands
        // separated and no decimals.
        QCOMPARE(card.value("amountValue").toString(), QStringLiteral("20,000 YER"));
        // The date keeps its left-to-right order after an Arabic label.
        i.nextExecutionDate = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        // An empty translator is accepted here and leaves the label as its own key.
        QCOMPARE(instructionCard(i, {}).value("next").toString(),
                 QStringLiteral("Next date: ") + QChar(0x200E) + QStringLiteral("2026-12-20"));
        i.externalReferenceNumber = QStringLiteral("SIREF1");
        // The flag follows the reference number alone, which matches cancelPaymentInstruction()
        // ignoring an instruction without one.
        QCOMPARE(instructionCard(i, {}).value("cancellable").toBool(), true);
    }

    void confirmedInstructionShowsTheHistory()
    {
        auto w = std::make_shared<World>();
        StandingInstructionsPageController page(w->pagePorts());
        QVERIFY(page.form());
        // Asking twice must give the same object; a second form would not have the steps already
        // filled in.
        QCOMPARE(page.form(), page.form());
        page.showInstructionHistory();
        // The history is told to refresh through a broadcast under its name, and the page turns to
        // tab 1.
        QCOMPARE(w->broadcasts(), QStringList{QStringLiteral("InstructionHistoryController")});
        QCOMPARE(page.tabIndex(), 1);
    }
};

#include "zivra_test_main.h"
// The test class is declared in a .cpp file, so its moc output has to be included after the class,
// at the end.
QTEST_GUILESS_MAIN(TestStandingInstructions)
#include "tst_standing_instructions.moc"
