// The internal transfer form's controller over fake ports: its start, the
// customer lookup by typed number, a saved payee, the amount step and the
// request it hands to the transaction flow, and refilling from History.
#include "internal_transfer_controller.h"
#include "transfer_page_controller.h"

#include "process_kinds.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace zivra;
using namespace zivra::transfers;

#include "fake_transfer_services.h"

namespace {

// A started form on step 1 with the daily account chosen.
struct Form
{
    // Holds the fakes the form runs over. Tests change its accounts, areas or rates before
    // start(), because start() builds the controller over them and loads the accounts at once.
    std::shared_ptr<World> world = std::make_shared<World>();
    // Counts runs of the success handler that start() gives the controller. That handler captures
    // this Form's address, so a started Form must stay where it was built.
    int successes = 0;
    // Null until start() runs. Declared last, so it is destroyed first, while the world and the
    // counter its handler touches still exist.
    std::unique_ptr<InternalTransferController> c;

    // Runs the asynchronous start to its end: waitFor turns the event loop until the task is done,
    // so a test can check the form's state on the very next line.
    void start()
    {
        c = std::make_unique<InternalTransferController>(world->ports(), [this] { ++successes; });
        QCoro::waitFor(c->initInternalTransfer());
    }
};

// Gives the JSON a captured process would send. A null process, or one that is not a
// TransferProcess, gives an empty object, so the caller's comparisons fail with a readable
// difference instead of a crash.
QJsonObject sentBody(const flow::ProcessPtr &process)
{
    auto *transfer = dynamic_cast<flow::TransferProcess *>(process.get());
    return transfer ? transfer->request().toJson() : QJsonObject();
}

} // namespace

// Each case builds its own World, so nothing a case sets or records reaches the next one, and the
// recorded lists of calls can be compared whole. Most cases drive the form alone through Form; the
// later ones go through TransferPageController, which owns the form.
class TestInternalTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With two accounts to choose from the form waits on step 0 for the customer's choice; compare
    // the next case, where a single account leaves nothing to ask.
    void startOffersActiveInternalAccounts()
    {
        Form f;
        f.start();
        QCOMPARE(f.c->debitChoices().size(), 2); // the dormant one is not offered
        QCOMPARE(f.c->step(), 0);
        QCOMPARE(f.c->listState(), int(PageState::Success));
        QCOMPARE(f.c->purposeIndex(), 0);
    }

    // The only account is taken without a tap and the form opens one step further on. The id is
    // checked too, since skipping the step without setting the account would leave the later
    // request with no debit side.
    void oneDebitAccountOpensOnStepOne()
    {
        Form f;
        f.world->accounts.own = {accountOf(kDaily)};
        f.start();
        QCOMPARE(f.c->step(), 1);
        QCOMPARE(*f.c->debitAccount().id->value, kDaily);
    }

    // The account is active, so its status alone would let it through; the services it is given
    // keep it out. Having none left is the Empty state, which is different from a successful list
    // with no rows.
    void noDebitAccountIsEmpty()
    {
        Form f;
        f.world->accounts.own = {accountOf(kDaily, QStringLiteral("ACTIVE"), {AccountService::st})};
        f.start();
        QCOMPARE(f.c->listState(), int(PageState::Empty));
    }

    // An empty "looked" column means the number is refused before any lookup. Six digits get one
    // zero in front, 123456 becoming 0123456; seven go as typed; five and eight are refused.
    void typedNumberLengths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("looked");
        QTest::newRow("5") << "12345" << "";
        QTest::newRow("6") << "123456" << "0123456";
        QTest::newRow("7") << "1234567" << "1234567";
        QTest::newRow("8") << "12345678" << "";
    }

    // Both outcomes are checked from both sides: a refused number leaves one message and no
    // lookup, an accepted one leaves one lookup and no message.
    void typedNumberLengths()
    {
        QFETCH(QString, typed);
        QFETCH(QString, looked);
        Form f;
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAccountNumber(typed);
        QCoro::waitFor(f.c->validateCustomer(true));
        if (looked.isEmpty()) {
            // The length check must come before the lookup; a five-digit number must not reach the
            // account service.
            QVERIFY(f.world->accounts.lookups.isEmpty());
            // The field takes a customer number only, and the message says so.
            QCOMPARE(f.world->popups.errors(),
                     QStringList{QStringLiteral("Customer number not correct! Enter the 7-digit customer number.")});
            QVERIFY(f.c->creditChoices().isEmpty());
        } else {
            QCOMPARE(f.world->accounts.lookups, QStringList{looked});
            QVERIFY(f.world->popups.errors().isEmpty());
            // The south rial account is not offered to a north debit account.
            QCOMPARE(f.c->creditChoices().size(), 2);
            // After a lookup the first account offered is already chosen, here the receiver's
            // dollar account. That is why the cases that need rials to rials call
            // selectCreditAccount(1) afterwards.
            QCOMPARE(*f.c->creditAccount().id->value, QStringLiteral("4020123456USDCUCI002"));
        }
    }

    // The lookup itself answers, but its one account cannot receive from the chosen debit account,
    // so the choices end up empty. The message differs from the one for a wrong length, and the
    // customer stays on step 1 to type another number.
    void lookupWithoutReceiver()
    {
        Form f;
        f.world->accounts.lookupAccounts = {accountOf(QStringLiteral("3010123456YERCUCI007"))};
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAccountNumber(QStringLiteral("0123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        QCOMPARE(f.world->popups.errors(),
                 QStringList{QStringLiteral("Account number not correct or not have a correct type of account to receive the money!")});
        QVERIFY(f.world->popupCalls("close") >= 1); // the please-wait never stays up
        QCOMPARE(f.c->step(), 1);
    }

    // A credit account belongs to the number it was found by. If it outlived an edit, the customer
    // could pay the earlier receiver while another number stood in the field.
    void editingTheNumberForgetsTheCreditAccount()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAccountNumber(QStringLiteral("0123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        QVERIFY(f.c->creditIndex() >= 0);
        f.c->setAccountNumber(QStringLiteral("012345"));
        QCOMPARE(f.c->creditIndex(), -1);
        // Continue on step 1 looks the new number up.
        QCoro::waitFor(f.c->continueStep());
        // With no credit account chosen, Continue does the lookup itself instead of moving on. The
        // six digits 012345 get a leading zero as well, giving 0012345.
        QCOMPARE(f.world->accounts.lookups.last(), QStringLiteral("0012345"));
    }

    // An empty number is reported under the field, unlike a number of wrong length, which opens a
    // popup. Continue must stop there without asking the account service.
    void emptyNumberIsRequired()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(0);
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->accountNumberError(), QStringLiteral("This field is required"));
        QVERIFY(f.world->accounts.lookups.isEmpty());
    }

    // The same rule as on Continue, reached through the validate action, so the two ways into the
    // lookup cannot come to differ on an empty number.
    void validateWithAnEmptyNumberSaysSo()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(0);
        QCoro::waitFor(f.c->validateCustomer(true));
        QCOMPARE(f.c->accountNumberError(), QStringLiteral("This field is required"));
        QVERIFY(f.world->accounts.lookups.isEmpty());
    }

    // The cut is made when the note is set, not when it is sent: of 300 characters typed, note()
    // already returns 80.
    void noteStopsAtItsLimit()
    {
        Form f;
        f.start();
        QCOMPARE(f.c->noteLimit(), 80);
        // What is kept is what the review shows and the bank gets.
        f.c->setNote(QString(300, QLatin1Char('r')));
        QCOMPARE(f.c->note(), QString(80, QLatin1Char('r')));
    }

    // The whole way through the form: debit account, receiver, quote, amount, process, and what
    // follows success. Other cases vary one step of this road, so a change in the order of steps
    // shows here first.
    void fullRoadBuildsTheRequest()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(0); // daily YER
        f.c->setAccountNumber(QStringLiteral("123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        f.c->selectCreditAccount(1); // the receiver's YER account
        f.c->setAddToFavourites(true);
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->step(), 2);
        // Leaving step 1 asks for exactly one quote, under the internal transfer's code. A second
        // call here would mean the step was prepared twice.
        QCOMPARE(f.world->exchange.calls, QStringList{"PC_F_INTRNL"});
        // The prepared step reads as debit account, credit account and amount, divided by bars.
        // The last part is empty because nothing has been typed yet; a repeated transfer fills it.
        QCOMPARE(preparedStep(f.c->amountStep()), kDaily + "|4020123456YERCUCI001|");
        // One character over the limit of 80, so the remarks checked further down must have lost
        // exactly one.
        f.c->setNote(QString(81, QLatin1Char('n')));
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        f.c->setPurposeIndex(1);
        QCoro::waitFor(f.c->continueStep());
        QVERIFY(f.world->flow.process);
        QCOMPARE(f.world->flow.showFavouriteOption, false);
        // The finish hook follows the favourites box: ticked above, so true here, and false in the
        // cases where the box was left alone or a saved payee was used. The flow's own favourite
        // option stays off, as the form already asked.
        QCOMPARE(f.world->flow.options.runFinishHook, true);
        QVERIFY(f.world->flow.process->useGivenAccount());
        QVERIFY(f.world->flow.process->requirePin());
        const QJsonObject body = sentBody(f.world->flow.process);
        QCOMPARE(body.value("paymentType").toString(), QStringLiteral("INTERNALFT"));
        const QJsonObject payee = body.value("genericPayee").toObject();
        // The holder the lookup named, never a placeholder.
        QCOMPARE(payee, (QJsonObject{{"nickName", ""}, {"accountName", "Khaled Mohammed Saleh"},
                                     {"accountNumber", "4020123456YERCUCI001"}, {"transferMode", "ACC"}}));
        const QJsonObject payout = body.value("genericPayout").toObject();
        // The receiver travels in genericPayee with name and account number, so the payout must
        // not name a payee id as well.
        QVERIFY(!payout.contains("payeeId"));
        QCOMPARE(payout.value("remarks").toString(), QString(80, QLatin1Char('n')));
        // Index 1 of the purposes stands for the code OTHER; the request carries the code, not the
        // index or a label.
        QCOMPARE(payout.value("purpose").toString(), QStringLiteral("OTHER"));
        QCOMPARE(payout.value("amount").toObject().value("amount").toDouble(), 1000.0);
        QCOMPARE(payout.value("amount").toObject().value("currency").toString(), QStringLiteral("YER"));
        QCOMPARE(payout.value("debitAccountId").toObject().value("value").toString(), kDaily);

        // After success: the prompt for the typed number, step 0, the page's handler.
        QCoro::waitFor(f.world->flow.process->afterSuccess());
        // The test runs the process's after-success hook itself and then the flow's onDone below:
        // the first asks about saving the payee, the second resets the form.
        QCOMPARE(f.world->prompts.asked.size(), 1);
        // The prompt gets the full account number that was credited, although the customer typed
        // only the six digits 123456.
        QCOMPARE(*f.world->prompts.asked.first().accountNumber, QStringLiteral("4020123456YERCUCI001"));
        QCOMPARE(*f.world->prompts.asked.first().payeeType, QStringLiteral("INTERNAL"));
        // Only onDone puts the form back on step 0 and calls the page's handler, and it must do so
        // once: successes goes from 0 to 1.
        f.world->flow.onDone(ApiResponse());
        QCOMPARE(f.c->step(), 0);
        QCOMPARE(f.successes, 1);
    }

    // The amount step's continue: the form checks its own amount, shows the
    // message under the field and sends nothing, then takes the typed
    // amount into the request once it is valid.
    void amountStepContinue_data()
    {
        // The two rows differ in kind, one missing and one a number below 1, yet both must be
        // refused with the same required-field text.
        QTest::addColumn<QString>("invalid");
        QTest::newRow("nothing typed") << "";
        QTest::newRow("below one") << "0.5";
    }

    // The same form is first refused and then accepted, which also shows that a refusal leaves
    // nothing behind that would block or spoil the next try.
    void amountStepContinue()
    {
        QFETCH(QString, invalid);
        Form f;
        f.start();
        f.c->selectDebitAccount(0); // daily YER
        f.c->setAccountNumber(QStringLiteral("123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        f.c->selectCreditAccount(1); // the receiver's YER account
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->step(), 2);

        f.c->exchange()->editAmount(invalid);
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->exchange()->errorText(), QStringLiteral("This field is required"));
        // A refusal has three sides: no process reached the flow, no amount was taken, and the
        // step did not change.
        QVERIFY(!f.world->flow.process);
        QVERIFY(!f.c->takenAmount());
        QCOMPARE(f.c->step(), 2);

        f.c->exchange()->editAmount(QStringLiteral("2500"));
        QCoro::waitFor(f.c->continueStep());
        // The message from the refused try must be gone once a valid amount is accepted.
        QCOMPARE(f.c->exchange()->errorText(), QString());
        QVERIFY(f.world->flow.process);
        const QJsonObject amount = sentBody(f.world->flow.process).value("genericPayout").toObject().value("amount").toObject();
        QCOMPARE(amount.value("amount").toDouble(), 2500.0);
        QCOMPARE(amount.value("currency").toString(), QStringLiteral("YER"));
        // What was taken is a value: typing on leaves it as it was.
        f.c->exchange()->editAmount(QStringLiteral("9999"));
        // The field now holds 9999, but the taken amount and a request built again from the form
        // both still say 2500.
        QCOMPARE(*f.c->takenAmount()->amount->amount, 2500.0);
        QCOMPARE(*f.c->buildRequest().payout.amount->amount, 2500.0);
    }

    // Compares the JSON value itself: a missing key would give an undefined value, which is not
    // equal to an empty string, whereas toString() would return an empty text for both.
    void emptyNoteSendsEmptyRemarks()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAccountNumber(QStringLiteral("123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        f.c->selectCreditAccount(1); // rials to rials pass without areas
        QCoro::waitFor(f.c->continueStep());
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        QVERIFY(f.world->flow.process);
        const QJsonObject payout = sentBody(f.world->flow.process).value("genericPayout").toObject();
        QCOMPARE(payout.value("remarks"), QJsonValue(QString()));
        QCOMPARE(f.world->flow.options.runFinishHook, false); // the box was not ticked
    }

    // The refusal comes on Continue at the amount step, after the quote, so the form is already on
    // step 2 and stays there with what was typed. The lookup returns one account only, which is
    // chosen without a tap.
    void crossCurrencyIsRefused()
    {
        Form f;
        // Branch 402 and the receiver's 402 are in different areas here.
        ExchangeArea a;
        a.branchCode = QStringLiteral("402");
        a.areaId = QStringLiteral("N");
        f.world->lists.areas = QList<ExchangeArea>{a};
        f.world->accounts.lookupAccounts = {accountOf(QStringLiteral("4020123456YERCUCI001"))};
        f.start();
        f.c->selectDebitAccount(1); // dollars
        f.c->setAccountNumber(QStringLiteral("0123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        QCoro::waitFor(f.c->continueStep());
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        QVERIFY(!f.world->flow.process);
        QCOMPARE(f.world->popups.errors(), QStringList{QStringLiteral("Cross currency transfer is not allowed.")});
        QCOMPARE(f.c->step(), 2);
    }

    // Step 2 needs the quote for its amount fields, so the form moves on only once it has one.
    // Without it the customer stays on step 1 with the receiver still entered.
    void failedQuoteStaysOnStepOne()
    {
        Form f;
        f.world->exchange.rate = false;
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAccountNumber(QStringLiteral("0123456"));
        QCoro::waitFor(f.c->validateCustomer(true));
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->step(), 1);
    }

    // A saved payee goes through the same lookup as a typed number. The box was ticked before the
    // pick, and the pick must hide and untick it, since this payee is saved already.
    void favouritePayee()
    {
        Form f;
        Payee p;
        p.accountNumber = QStringLiteral("4020123456YERCUCI001");
        p.accountName = QStringLiteral("Ali &amp; Sons");
        p.nickName = QStringLiteral("Ali");
        f.world->prompts.favourite = p;
        f.start();
        f.c->selectDebitAccount(0);
        f.c->setAddToFavourites(true);
        QCoro::waitFor(f.c->pickPayee());
        // The customer number is cut out of the account number: after the branch 402 come the
        // seven digits 0123456, then the currency YER.
        QCOMPARE(f.world->accounts.lookups, QStringList{QStringLiteral("0123456")});
        QCOMPARE(f.c->showAddToFavourites(), false);
        QCOMPARE(f.c->addToFavourites(), false);
        // The payee's own account first.
        QCOMPARE(*f.c->creditAccount().id->value, QStringLiteral("4020123456YERCUCI001"));
        QCoro::waitFor(f.c->continueStep());
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        const QJsonObject payee = sentBody(f.world->flow.process).value("genericPayee").toObject();
        // The saved name holds an HTML entity; it is decoded before it goes into the request, so
        // "&amp;" becomes a plain "&".
        QCOMPARE(payee.value("accountName").toString(), QStringLiteral("Ali & Sons"));
        QCOMPARE(payee.value("nickName").toString(), QStringLiteral("Ali"));
        QCOMPARE(f.world->flow.options.runFinishHook, false);
        // "Validate" shows the box again, unticked.
        QCoro::waitFor(f.c->validateCustomer(true));
        QCOMPARE(f.c->showAddToFavourites(), true);
    }

    // The name a transfer carries: the saved payee's own names while its
    // number stands, else the holder the lookup named, else the number.
    void receiverName_data()
    {
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<QString>("typed"); // typed after the favourite, empty: none
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nick");
        // Reads as the order of preference: the saved payee's names win while its number stands; a
        // newly typed number drops both name and nickname in favour of the holder; a holder
        // without a name leaves the account number as the name.
        QTest::newRow("typed and looked up") << false << "0123456" << "Khaled Mohammed Saleh" << "Khaled Mohammed Saleh" << "";
        QTest::newRow("favourite") << true << "" << "Khaled Mohammed Saleh" << "Ali & Sons" << "Ali";
        QTest::newRow("favourite, then another number") << true << "0654321" << "Fatima Ahmed Ali" << "Fatima Ahmed Ali" << "";
        QTest::newRow("a lookup without a name") << false << "0123456" << "" << "4020123456YERCUCI001" << "";
    }

    // Only the favourite rows pick a payee, and only rows with a typed number look up again, so
    // each row reaches the same Continue by its own road.
    void receiverName()
    {
        QFETCH(bool, favourite);
        QFETCH(QString, typed);
        QFETCH(QString, holder);
        Form f;
        Payee p;
        p.accountNumber = QStringLiteral("4020123456YERCUCI001");
        p.accountName = QStringLiteral("Ali &amp; Sons");
        p.nickName = QStringLiteral("Ali");
        f.world->prompts.favourite = p;
        f.start();
        f.c->selectDebitAccount(0);
        if (favourite)
            QCoro::waitFor(f.c->pickPayee());
        // Set after the favourite was picked, so the holder's name in the row is what the typed
        // number's lookup returns and not what the favourite's lookup saw.
        f.world->accounts.lookupName = holder;
        if (!typed.isEmpty()) {
            f.c->setAccountNumber(typed);
            QCoro::waitFor(f.c->validateCustomer(true));
        }
        // The receiver's rial account: rials to rials pass without areas.
        const QVariantList choices = f.c->creditChoices();
        // The account is sought by its number because its place changes: after a typed number the
        // dollar account comes first, after a favourite the payee's own rial account does.
        for (int i = 0; i < choices.size(); ++i) {
            if (choices.at(i).toMap().value("value").toString() == QLatin1String("4020123456YERCUCI001"))
                f.c->selectCreditAccount(i);
        }
        QCoro::waitFor(f.c->continueStep());
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        QVERIFY(f.world->flow.process);
        const QJsonObject payee = sentBody(f.world->flow.process).value("genericPayee").toObject();
        QTEST(payee.value("accountName").toString(), "name");
        QTEST(payee.value("nickName").toString(), "nick");
    }

    // Five characters are too few to hold a branch and a seven-digit customer number, so there is
    // nothing to look up. The message speaks of the account number, as the customer typed no
    // customer number here.
    void shortFavouriteNumber()
    {
        Form f;
        Payee p;
        p.accountNumber = QStringLiteral("40201");
        f.world->prompts.favourite = p;
        f.start();
        f.c->selectDebitAccount(0);
        QCoro::waitFor(f.c->pickPayee());
        QCOMPARE(f.world->popups.errors(), QStringList{QStringLiteral("Account number not correct!")});
        QVERIFY(f.world->accounts.lookups.isEmpty());
    }

    // A record from History fills all the steps at once and lands on step 2. The quote is still
    // asked for, as a rate has to be got anew, and the record's amount is handed to the prepared
    // step as 2500.0.
    void repeatFromRecord()
    {
        Form f;
        f.start();
        TransferRecord r;
        IdValue debit;
        debit.value = kDaily;
        r.debitAccountId = debit;
        r.receiverNumber = QStringLiteral("4020123456YERCUCI001");
        r.receiverName = QStringLiteral("Omar");
        r.amount = amountOf(2500, QStringLiteral("YER"));
        r.remarks = QStringLiteral("rent");
        QCoro::waitFor(f.c->repeatTransfer(r));
        QCOMPARE(f.c->step(), 2);
        QCOMPARE(f.c->note(), QStringLiteral("rent"));
        // The field shows the customer number cut from the receiver's account
        // 4020123456YERCUCI001, just as after picking a favourite.
        QCOMPARE(f.c->accountNumber(), QStringLiteral("0123456"));
        QCOMPARE(*f.c->chosenPayee().accountName, QStringLiteral("Omar"));
        QCOMPARE(f.world->exchange.calls, QStringList{"PC_F_INTRNL"});
        QCOMPARE(preparedStep(f.c->amountStep()), kDaily + "|4020123456YERCUCI001|2500.0");
        QVERIFY(f.world->accounts.lookups.isEmpty()); // the record is trusted, no lookup
    }

    // The record's debit account is not among those the form offers, so the form cannot skip past
    // step 0. The note is still carried over, and no quote is asked for without a debit account.
    void repeatWithIneligibleDebitOnlyFillsNote()
    {
        Form f;
        f.start();
        TransferRecord r;
        IdValue debit;
        debit.value = QStringLiteral("4020012345SARCUCI004");
        r.debitAccountId = debit;
        r.receiverNumber = QStringLiteral("4020123456YERCUCI001");
        r.remarks = QStringLiteral("old");
        QCoro::waitFor(f.c->repeatTransfer(r));
        QCOMPARE(f.c->step(), 0);
        QCOMPARE(f.c->note(), QStringLiteral("old"));
        QVERIFY(f.world->exchange.calls.isEmpty());
    }

    // After a success the page turns to tab 1, the history. The search text is set before the
    // search is opened, to show that opening it clears the text as well.
    void pageSuccessShowsHistory()
    {
        auto w = std::make_shared<World>();
        TransferPageController page(w->pagePorts(), {{"type", "internal"}});
        QCOMPARE(page.title(), QStringLiteral("Money Transfer"));
        QVERIFY(page.internalForm());
        page.showHistoryAfterSuccess();
        QCOMPARE(page.tabIndex(), 1);
        page.setSearchText(QStringLiteral("abc"));
        page.setSearchVisible(true);
        QCOMPARE(page.searchText(), QString()); // each change of the mode clears it
        TransferPageController self(w->pagePorts(), {{"type", "self"}});
        QVERIFY(!self.internalForm());
    }

    // "Pay for purchases": the tab holds the home's sections of the route's
    // sub-home, started and closed with the page; the other kinds open none.
    void purchasesTabShowsTheSections()
    {
        // The inner block ends the page's life, so the check after it can see that the sections
        // went with the page.
        auto w = std::make_shared<World>();
        {
            TransferPageController page(w->pagePorts(), {{"type", "external"}, {"id", "60"}});
            QCOMPARE(page.title(), QStringLiteral("Pay for purchases"));
            QCOMPARE(w->purchases.opened, 1);
            QVERIFY(page.purchases());
            QCOMPARE(page.purchases(), w->purchases.last.data());
            QCOMPARE(page.purchasesView(), QUrl(QStringLiteral("qrc:/Sections.qml")));
            QVERIFY(!page.internalForm() && !page.selfForm() && !page.domesticForm());
            page.onStart();
            QCOMPARE(w->purchases.last->starts, 1);
            page.onClose();
            QCOMPARE(w->purchases.last->closes, 1);
        }
        // The fake's reference turns null when the sections object is deleted; if it were still
        // set, the page would have let go of the sections without deleting them.
        QVERIFY(!w->purchases.last); // the page owned it
        TransferPageController internal(w->pagePorts(), {{"type", "internal"}});
        QVERIFY(!internal.purchases());
        QVERIFY(internal.purchasesView().isEmpty());
        // Still 1 from the external page above: building the internal page must not open sections.
        QCOMPARE(w->purchases.opened, 1);
    }

    // A favourite with its credit account goes straight to the amount on step 2; without one it
    // stops on step 1, where the receiver is entered.
    void favouriteFillsTheForm_data()
    {
        QTest::addColumn<bool>("withCredit");
        QTest::addColumn<int>("step");
        QTest::newRow("with credit account") << true << 2;
        QTest::newRow("without credit account") << false << 1;
    }

    // Here the favourite arrives as the page's argument, a plain map, and must be turned into the
    // form's fields by the page itself.
    void favouriteFillsTheForm()
    {
        QFETCH(bool, withCredit);
        QFETCH(int, step);
        auto w = std::make_shared<World>();
        QJsonObject favourite{{"transctionType", "INTERNALFT"},
                              {"debitAccountId", QJsonObject{{"value", kDaily}, {"displayValue", kDaily}}},
                              {"amount", QJsonObject{{"amount", 700}, {"currency", "YER"}}},
                              {"remarks", "monthly"},
                              {"purpose", "OTHER"},
                              {"payeeNickName", "Omar"}};
        if (withCredit)
            favourite.insert("creditAccountId", QJsonObject{{"value", "4020123456YERCUCI001"}});
        TransferPageController page(w->pagePorts(), {{"type", "internal"}}, favourite.toVariantMap());
        page.onStart();
        auto *form = qobject_cast<InternalTransferController *>(page.internalForm());
        QVERIFY(form);
        // onStart() is not awaited, so the step is polled until the filling has come through. The
        // plain comparisons below rely on this wait and must stay after it.
        QTRY_COMPARE(form->step(), step);
        QCOMPARE(form->note(), QStringLiteral("monthly"));
        QCOMPARE(form->purposeIndex(), 1); // "OTHER" by its code
        if (withCredit) {
            QCOMPARE(*form->chosenPayee().accountName, QStringLiteral("Omar"));
            QCOMPARE(w->exchange.calls, QStringList{"PC_F_INTRNL"});
            // The whole number 700 in the favourite becomes 700.0 in the prepared step, in the
            // same form as a repeated record's amount.
            QCOMPARE(preparedStep(form->amountStep()), kDaily + "|4020123456YERCUCI001|700.0");
        } else {
            QVERIFY(w->exchange.calls.isEmpty());
        }
    }

    // The page's argument is not always a favourite. This map has just an id and a tag, with no
    // accounts or amount, so the form must stay on step 0 and ask for no quote.
    void serviceItemArgumentIsNoFavourite()
    {
        auto w = std::make_shared<World>();
        TransferPageController page(w->pagePorts(), {{"type", "internal"}}, QVariantMap{{"id", 102}, {"tag", "internal_transfer"}});
        auto *form = qobject_cast<InternalTransferController *>(page.internalForm());
        QCOMPARE(form->step(), 0);
        QVERIFY(w->exchange.calls.isEmpty());
    }

    void historyCardOfRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("amount"); // null: the record has none
        QTest::addColumn<QVariant>("fee");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("duplicate");
        const QString number = QStringLiteral("4020123456YERCUCI001");
        // The card's total is the amount plus the fee: 1500 and 20 give 1520.0. With a name
        // present, the receiver reads as the name and the number on two lines.
        QTest::newRow("amount and fee") << "internal" << QVariant(1500.0) << QVariant(20.0) << "YER" << "Omar"
                                        << "transfer" << "1520.0 YER" << "Omar\n" + number << "Transfer" << true;
        // With no amount the card shows 0.0 and falls back to YER; with no name the receiver is
        // the number alone, without an empty first line.
        QTest::newRow("no amount") << "internal" << QVariant() << QVariant() << "" << "" << ""
                                   << "0.0 YER" << number << "" << true;
        // A round million stays in plain digits.
        QTest::newRow("a million dollars") << "domestic" << QVariant(1000000.0) << QVariant() << "USD" << "Mona"
                                           << "PAYMENT" << "1000000.0 USD" << "Mona\n" + number << "Payment" << true;
        // An external purchase is the one kind in this table that cannot be duplicated. A fee of
        // zero is present here, not missing, and leaves the total at 12.5.
        QTest::newRow("external purchase") << "external" << QVariant(12.5) << QVariant(0.0) << "YER" << ""
                                           << "" << "12.5 YER" << number << "" << false;
    }

    void historyCardOfRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, amount);
        QFETCH(QVariant, fee);
        QFETCH(QString, currency);
        QFETCH(QString, name);
        QFETCH(QString, service);
        auto w = std::make_shared<World>();
        TransferPageController page(w->pagePorts(), {{"type", kind}});
        TransferRecord r;
        // A null variant leaves the record's amount unset, which is not the same as an amount of
        // zero; the fee, name and service below are left out in the same way.
        if (amount.isValid()) {
            CurrencyAmount a;
            a.amount = amount.toDouble();
            a.currency = currency;
            r.amount = a;
        }
        if (fee.isValid()) {
            CurrencyAmount f;
            f.amount = fee.toDouble();
            f.currency = currency;
            r.fee = f;
        }
        if (!name.isEmpty())
            r.receiverName = name;
        r.receiverNumber = QStringLiteral("4020123456YERCUCI001");
        if (!service.isEmpty())
            r.service = service;
        IdValue debit;
        debit.value = kDaily;
        r.debitAccountId = debit;
        r.remarks = QStringLiteral("rent");
        // A quarter to four in the afternoon, so the 12-hour clock and its PM mark both show in
        // the card's time.
        r.date = QDateTime(QDate(2026, 12, 10), QTime(15, 45));
        const QVariantMap card = page.historyCard(QVariant::fromValue(r));
        QTEST(card.value("amount").toString(), "total");
        QTEST(card.value("to").toString(), "to");
        QTEST(card.value("service").toString(), "badge");
        QTEST(card.value("canDuplicate").toBool(), "duplicate");
        QCOMPARE(card.value("from").toString(), kDaily);
        QCOMPARE(card.value("time").toString(), QStringLiteral("3:45 PM"));
        QCOMPARE(card.value("remarks").toString(), QStringLiteral("rent"));
    }

    // The remark a group transfer sends by itself reads in Arabic on its
    // history card and receipt; the customer's own note as it was typed.
    void defaultRemarksInArabic_data()
    {
        // The first two texts have an entry in the Arabic locale and are shown translated. The
        // note has none, and so comes back unchanged. The group remark has to match, letter for
        // letter, the one sent with a group transfer.
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("group") << "Groups internal fund transfer" << "تحويل داخلي للمجموعات";
        QTest::newRow("gift") << "Gift internal fund transfer" << "تحويل داخلي لهدية";
        QTest::newRow("customer's note") << "rent for May" << "rent for May";
    }
    // Uses the application's real Arabic file rather than made-up texts, so removing or renaming
    // either entry there fails this case. It needs ZIVRA_SOURCE_DIR to point at the source tree.
    void defaultRemarksInArabic()
    {
        QFETCH(QString, remarks);
        QFETCH(QString, shown);
        QFile file(qEnvironmentVariable("ZIVRA_SOURCE_DIR") + QStringLiteral("/assets/packages/zivra/config/locales/ar.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject arabic = QJsonDocument::fromJson(file.readAll()).object();
        auto w = std::make_shared<World>();
        // An entry whose value is not a string falls back to its own key, so the fake locale holds
        // no empty texts for such entries.
        for (auto it = arabic.constBegin(); it != arabic.constEnd(); ++it)
            w->locale.texts.insert(it.key(), it.value().toString(it.key()));
        TransferPageController page(w->pagePorts(), {{"type", "internal"}});
        TransferRecord r;
        r.receiverNumber = QStringLiteral("4020123456YERCUCI001");
        r.remarks = remarks;
        QCOMPARE(page.historyCard(QVariant::fromValue(r)).value("remarks").toString(), shown);
        page.showTransferReceipt(QVariant::fromValue(r));
        QCOMPARE(w->receipts.shown.size(), 1);
        const Receipt receipt = w->receipts.shown.first().first;
        // An absent remark compares as empty text, giving a plain failure instead of reading an
        // optional that holds nothing.
        QCOMPARE(receipt.remarks.value_or(QString()), shown);
    }

    // The id is chosen with a space and a slash because it becomes part of the receipt's path.
    // Both are percent-encoded, to %20 and %2F; a bare slash would split the id into two path
    // segments.
    void receiptOfRecord()
    {
        auto w = std::make_shared<World>();
        TransferPageController page(w->pagePorts(), {{"type", "internal"}});
        TransferRecord r;
        r.id = QStringLiteral("TR 1/2");
        r.type = QStringLiteral("INTERNALFT");
        r.receiverName = QStringLiteral("Omar");
        r.receiverNumber = QStringLiteral("4020123456YERCUCI001");
        page.showTransferReceipt(QVariant::fromValue(r));
        QCOMPARE(w->receipts.shown.size(), 1);
        const auto [shown, path] = w->receipts.shown.first();
        QCOMPARE(path, QStringLiteral("switch/transfer/TR%201%2F2"));
        // The trailing space belongs to the expected title; trimming it here would make the
        // comparison fail.
        QCOMPARE(*shown.title, QStringLiteral("Funds transfer (INTERNALFT) "));
        QCOMPARE(*shown.receiverName, QStringLiteral("Omar"));
    }
};

#include "zivra_test_main.h"
// No window is needed: the controllers run over fakes, and a core application's event loop is
// enough for the awaited tasks and the polling check.
QTEST_GUILESS_MAIN(TestInternalTransfer)
#include "tst_internal_transfer.moc"
