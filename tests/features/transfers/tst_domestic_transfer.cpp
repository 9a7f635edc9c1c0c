// The domestic network form's controller over fake ports: presets from the
// route, the operation type and its purpose, the banks of a kind, the
// partner bank's check through a payee that does not stay, favourites, the
// rial request it hands to the flow, and refilling from History.
#include "domestic_transfer_controller.h"
#include "transfer_page_controller.h"
#include "transfer_rules.h"

#include <QJsonArray>
#include <QTest>

#include "fake_transfer_services.h"

namespace {

// The letters after the first ten digits are the account's currency. The amount step tests expect
// the dollar account to be paired with 4020012345YERCUCI003, which is this number with USD
// replaced by YER, and not with kRial, which ends in 001.
const QString kRial = QStringLiteral("4020012345YERCUCI001");
const QString kDollar = QStringLiteral("4020012345USDCUCI003");

// A bank has two identifiers that are easy to mix up. The route and History records name it by
// code (KRMI), while payees, favourites and the request name it by value (KRB-001).
BankCode bank(const QString &value, const QString &code, const QString &kind, const QString &text)
{
    BankCode b;
    b.value = value;
    b.bankCode = code;
    b.bankType = kind;
    b.text = text;
    return b;
}

Purpose purpose(const QString &code, const QString &description)
{
    Purpose p;
    p.code = code;
    p.description = description;
    return p;
}


// start() gives the controller a callback that holds this Form's address, so a Form must stay
// where it was made.
struct Form
{
    std::shared_ptr<World> world = std::make_shared<World>();
    int successes = 0;
    // Null until start(), so a test sets the fakes' answers first. Declared last, it is destroyed
    // first, while the world and the counter its callback touches still exist.
    std::unique_ptr<DomesticTransferController> c;

    Form()
    {
        // The order matters: among the debit choices kRial is index 0 and kDollar index 1, and
        // tests select by these numbers. The third account has only the it service, so it shows
        // whether the list is filtered.
        world->accounts.own = {accountOf(kRial, "ACTIVE", {AccountService::dt}), accountOf(kDollar, "ACTIVE", {AccountService::dt}),
                           accountOf(QStringLiteral("4020012345SARCUCI004"), "ACTIVE", {AccountService::it})};
        // The BANK entry belongs to neither kind the form shows. It stands first so that a default
        // taken from the unfiltered list would be wrong: the first local bank is KRMI.
        world->lists.banks = {bank("1", "CACBYESA", "BANK", "Central"), bank("KRB-001", "KRMI", "LOCALBANK", "Kareem Bank"),
                        bank("HDB-002", "HDLB", "LOCALBANK", "Hadeel Bank"), bank("WLT-101", "WSLW", "WALLET", "Wasel Wallet")};
        world->lists.purposes = {purpose("COMM", "Commercial payment"), purpose("TRADE", "Trade"), purpose("OTHER", "Other")};
        // The fake returns no purposes for another task code, so a form asking with the wrong code
        // would end without a purpose and fail the checks for COMM and TRADE.
        world->lists.purposesFor = QStringLiteral("INDIADOMESTICFT");
    }

    void start(const QString &code = QString(), const QString &service = QString())
    {
        c = std::make_unique<DomesticTransferController>(world->ports(), [this] { ++successes; }, code, service);
        // Runs the event loop until loading has finished, so callers can check the form's state as
        // soon as start() returns.
        QCoro::waitFor(c->initDomesticTransfer());
    }

    // Operation "transfer", the account of that number, the number typed.
    void reachToAccount(const QString &debit, const QString &number)
    {
        // The operation comes first and moves the form to step 1; selecting the account then moves
        // it to step 2. If no tile has the wanted number, nothing is selected and the step check
        // below fails.
        c->chooseOperationType(0);
        const QVariantList tiles = c->debitChoices();
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles.at(i).toMap().value("value").toString() == debit)
                c->selectDebitAccount(i);
        }
        // A failed QCOMPARE returns from this helper only: the number is not typed, and the
        // calling test runs on although it is already marked as failed.
        QCOMPARE(c->step(), 2);
        c->setAccountNumber(number);
    }
};

// Null when the flow was handed nothing or another kind of process, so callers verify it before
// use. The fake flow keeps ownership, and the pointer is good until the next start() replaces the
// process.
flow::TransferProcess *transferProcess(const std::shared_ptr<World> &w)
{
    return dynamic_cast<flow::TransferProcess *>(w->flow.process.get());
}

} // namespace

// Every test builds its own world, so no state passes between them and each can run alone. A slot
// ending in _data fills the rows for the slot of the same name, which runs once per row.
class TestDomesticTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startWithoutPresets()
    {
        Form f;
        f.start(QStringLiteral("domestic")); // the word counts as no bank
        QCOMPARE(f.c->listState(), int(PageState::Success));
        QCOMPARE(f.c->step(), 0);
        QVERIFY(!f.c->bankPreset());
        QCOMPARE(f.c->debitChoices().size(), 2); // only accounts with the domestic service
        QCOMPARE(f.c->bankItems().size(), 2);    // the local banks
        QCOMPARE(*f.c->selectedBank().bankCode, QStringLiteral("KRMI"));
        // Changing the kind must also replace the selected bank: KRMI is not a wallet, so the
        // first wallet, WSLW, takes its place.
        f.c->selectBankKind(1);
        QCOMPARE(f.c->bankKind(), QStringLiteral("WALLET"));
        QCOMPARE(*f.c->selectedBank().bankCode, QStringLiteral("WSLW"));
        // One wallet: nothing to choose, so its name shows at once.
        QCOMPARE(f.c->bankSubtitle(), QStringLiteral("In Wasel Wallet"));
    }

    // The payment type's scan button stands only where a scanner can be
    // opened; its reading becomes the account number.
    void scanOnlyWithAScanner_data()
    {
        QTest::addColumn<bool>("scanner");
        QTest::newRow("no scanner page") << false;
        QTest::newRow("scanner") << true;
    }

    void scanOnlyWithAScanner()
    {
        QFETCH(bool, scanner);
        Form f;
        f.world->scanner.present = scanner;
        f.world->scanner.answers = {QStringLiteral("777888999")};
        // A reference, not a copy, so the comparison after the scan reads the current count.
        const int &scans = f.world->scanner.scans;
        f.c = std::make_unique<DomesticTransferController>(f.world->ports(), [] {}, QString(), QString());
        QCoro::waitFor(f.c->initDomesticTransfer());
        QCOMPARE(f.c->scanAvailable(), scanner);
        f.c->chooseOperationType(1);
        f.c->selectDebitAccount(0);
        // The result is not awaited here, so the row with a scanner polls for the number. Without
        // one there is no change to poll for, and a short wait gives a wrongly started scan time
        // to show.
        f.c->scanDomesticAccount();
        if (scanner)
            QTRY_COMPARE(f.c->accountNumber(), QStringLiteral("777888999"));
        else
            QTest::qWait(20);
        // The fake has an answer queued in both rows. If the form ignored the missing scanner, the
        // count would be 1 and the number filled.
        QCOMPARE(scans, scanner ? 1 : 0);
        if (!scanner)
            QVERIFY(f.c->accountNumber().isEmpty());
    }

    void presetBank_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        // HDLB is deliberately not the default: if the preset were ignored, KRMI would stay
        // selected. The wallet row also needs the kind to change.
        QTest::newRow("a local bank") << "HDLB" << "LOCALBANK";
        QTest::newRow("a wallet") << "WSLW" << "WALLET";
    }

    void presetBank()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        Form f;
        f.start(code);
        QVERIFY(f.c->bankPreset());
        QCOMPARE(*f.c->selectedBank().bankCode, code);
        QCOMPARE(f.c->bankKind(), kind);
        // A preset leaves no choice. For HDLB the list shrinks from two local banks to one.
        QCOMPARE(f.c->bankItems().size(), 1);
        QVERIFY(f.world->window.leaveMessages.isEmpty());
    }

    // A code that matches no bank ends in the window's error that leaves the page, not in a popup
    // or a fallback to the default bank.
    void unknownBankLeavesThePage()
    {
        Form f;
        f.start(QStringLiteral("NOSUCH"));
        QCOMPARE(f.world->window.leaveMessages, QStringList{"The selected bank not exist!"});
    }

    void presetOperation_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("purpose");
        QTest::newRow("payment, two accounts") << "payment" << 2 << 1 << "COMM";
        // With a single account there is nothing to choose, so the form selects it and opens at
        // step 2 instead of 1.
        QTest::newRow("payment, one account") << "payment" << 1 << 2 << "COMM";
        QTest::newRow("transfer") << "transfer" << 2 << 1 << "TRADE";
        // An empty purpose in this table means that no operation was preset; the form then starts
        // at step 0 as usual.
        QTest::newRow("unknown service") << "gift" << 2 << 0 << "";
    }

    void presetOperation()
    {
        QFETCH(QString, service);
        QFETCH(int, accounts);
        QFETCH(int, step);
        QFETCH(QString, purpose);
        Form f;
        // Taking 2 drops only the account without the domestic service, and taking 1 leaves just
        // kRial.
        f.world->accounts.own = f.world->accounts.own.mid(0, accounts);
        f.start(QString(), service);
        QCOMPARE(f.c->step(), step);
        QCOMPARE(f.c->operationPreset(), !purpose.isEmpty());
        QCOMPARE(f.c->purpose() ? f.c->purpose()->code.value_or(QString()) : QString(), purpose);
    }

    void checkThroughATemporaryPayee_data()
    {
        QTest::addColumn<bool>("hasGroup");
        QTest::newRow("first group") << true;
        QTest::newRow("no group: a temp group is made") << false;
    }

    // The check needs a group to hold its payee. It uses the first existing group, or creates one
    // and takes the id from the reply's reference number, here G-NEW. It then adds the payee,
    // reads the holder's name from the reply and deletes the payee.
    void checkThroughATemporaryPayee()
    {
        QFETCH(bool, hasGroup);
        Form f;
        if (hasGroup) {
            PayeeGroup g;
            g.groupId = QStringLiteral("G-100");
            g.name = QStringLiteral("Friends");
            f.world->payees.groups = {g};
        }
        f.start();
        f.reachToAccount(kRial, QStringLiteral("1234567890"));
        QCoro::waitFor(f.c->validateAccount(true));
        QCOMPARE(f.world->payees.created.size(), hasGroup ? 0 : 1);
        if (!hasGroup)
            QCOMPARE(*f.world->payees.created.first().name, QStringLiteral("temp"));
        QCOMPARE(f.world->payees.added.size(), 1);
        QCOMPARE(f.world->payees.added.first().first, hasGroup ? QStringLiteral("G-100") : QStringLiteral("G-NEW"));
        const Payee sent = f.world->payees.added.first().second;
        QCOMPARE(*sent.accountNumber, QStringLiteral("1234567890"));
        QCOMPARE(*sent.payeeType, QStringLiteral("INDIADOMESTIC"));
        QCOMPARE(*sent.bankCode, QStringLiteral("KRB-001")); // the bank's value
        QCOMPARE(*sent.accountName, QStringLiteral("temp"));
        QCOMPARE(f.c->beneficiaryName(), QStringLiteral("Fatima Ahmed Ali"));
        // The payee served the check only.
        QTRY_COMPARE(f.world->payees.deleted.size(), 1);
        // This id is set only on the payee in the add reply, so the deletion has to use that payee
        // and not the one that was sent.
        QCOMPARE(*f.world->payees.deleted.first().id, QStringLiteral("P-TEMP"));
        // The deletion has run by now as well, and it must not add a second close.
        QCOMPARE(f.world->popupCalls("close"), 1);
        QVERIFY(f.world->popups.errors().isEmpty());
        // Another number: the name was the old one's.
        f.c->setAccountNumber(QStringLiteral("1234567891"));
        QVERIFY(f.c->beneficiaryName().isEmpty());
    }

    void failedChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Both rows get the same title in the reply. This code has a message of its own that
        // replaces the title, while for the other code the title is shown as it came.
        QTest::newRow("unknown at the partner bank") << "DIGX_WN_35" << "This account not found in partner bank!";
        QTest::newRow("another refusal") << "DIGX_PY_NUMBER" << "The account number is missing";
    }

    void failedChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Form f;
        // The fake attaches a saved payee even to a refusal, with an id but without the partner's
        // name. That is why a deletion is still expected while the name stays empty.
        f.world->payees.addReply = replyWithCode(code, QStringLiteral("The account number is missing"));
        f.start();
        f.reachToAccount(kRial, QStringLiteral("99"));
        QCoro::waitFor(f.c->validateAccount(true));
        QCOMPARE(f.world->popups.errors(), QStringList{message});
        QVERIFY(f.c->beneficiaryName().isEmpty());
        QTRY_COMPARE(f.world->payees.deleted.size(), 1); // nothing stays pending either
    }

    // The world has no groups here, so the check must create one first. When that fails there is
    // no group id to register under, and the check stops before adding a payee.
    void failedGroupCreationRegistersNothing()
    {
        Form f;
        f.world->payees.createReply = replyWithCode(QStringLiteral("DIGX_PY_GROUP_NAME"), QStringLiteral("The group name is missing"));
        f.start();
        f.reachToAccount(kRial, QStringLiteral("1234567890"));
        QCoro::waitFor(f.c->validateAccount(true));
        QCOMPARE(f.world->popups.errors(), QStringList{"The group name is missing"});
        QVERIFY(f.world->payees.added.isEmpty());
    }

    void emptyNumberIsRequired()
    {
        Form f;
        f.start();
        f.reachToAccount(kRial, QString());
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->accountNumberError(), QStringLiteral("This field is required"));
        QCOMPARE(f.c->step(), 2);
        // The empty number is caught in the form itself, before limits are requested.
        QVERIFY(f.world->exchange.calls.isEmpty());
    }

    void dollarAccountSendsRials()
    {
        Form f;
        f.start();
        f.reachToAccount(kDollar, QStringLiteral("777888999"));
        f.c->setAddToFavourites(true);
        // The check stays optional: Continue goes on without it.
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->step(), 3);
        QCOMPARE(f.world->exchange.calls, QStringList{"PC_F_DOM_NEFT"});
        // The parts are the debit account, the credit account and the amount. The last is empty
        // because nothing has been typed yet.
        QCOMPARE(preparedStep(f.c->amountStep()), kDollar + "|4020012345YERCUCI003|");
        // No rate line, the amount typed in the debit account's currency only.
        QVERIFY(f.c->exchange()->rateText().isEmpty());
        QCOMPARE(f.c->exchange()->choices().size(), 1);
        // Long enough to show any shortening. The note goes to the process as confirmation
        // remarks, while the payout's own remarks stay empty.
        const QString note(120, QLatin1Char('n'));
        f.c->setNote(note);
        f.c->exchange()->editAmount(QStringLiteral("100"));
        QCoro::waitFor(f.c->continueStep());
        flow::TransferProcess *process = transferProcess(f.world);
        QVERIFY(process);
        QVERIFY(process->requirePin());
        QVERIFY(process->useGivenAccount());
        QCOMPARE(process->confirmationRemarks(), std::optional<QString>(note)); // whole, not cut
        const QJsonObject body = process->request().toJson();
        QCOMPARE(body.value("paymentType").toString(), QStringLiteral("INDIADOMESTICFT"));
        const QJsonObject payee = body.value("genericPayee").toObject();
        QCOMPARE(payee.value("accountNumber").toString(), QStringLiteral("777888999"));
        // Not checked: the number names the receiver (never a placeholder).
        QCOMPARE(payee.value("accountName").toString(), QStringLiteral("777888999"));
        // A missing key also reads as an empty string here, so this passes either way. Where
        // absence itself matters, as for status and isShared below, contains() is used.
        QCOMPARE(payee.value("nickName").toString(), QString());
        QCOMPARE(payee.value("transferMode").toString(), QStringLiteral("ACC"));
        QCOMPARE(payee.value("network").toString(), QStringLiteral("NEFT"));
        QCOMPARE(payee.value("bankDetails").toObject().value("code").toString(), QStringLiteral("KRB-001"));
        QVERIFY(!payee.contains("status"));
        QVERIFY(!payee.contains("isShared"));
        const QJsonObject payout = body.value("genericPayout").toObject();
        // The payout is in rials although the account debited, checked below, is the dollar one.
        QCOMPARE(payout.value("amount").toObject().value("currency").toString(), QStringLiteral("YER"));
        QCOMPARE(payout.value("purpose").toString(), QStringLiteral("TRADE"));
        QCOMPARE(payout.value("purposeText").toString(), QStringLiteral("Trade"));
        QCOMPARE(payout.value("remarks").toString(), QString());
        QCOMPARE(payout.value("debitAccountId").toObject().value("value").toString(), kDollar);
        // A typed account with the box ticked: the flow offers to save it.
        QVERIFY(f.world->flow.options.runFinishHook);
        QVERIFY(process->afterSuccessHook);
        // The fake flow only stores what it is given, so the test runs the hook itself, and below
        // also the done callback.
        QCoro::waitFor(process->afterSuccessHook());
        QCOMPARE(f.world->prompts.asked.size(), 1);
        QCOMPARE(*f.world->prompts.asked.first().payeeType, QStringLiteral("INDIADOMESTIC"));
        QCOMPARE(*f.world->prompts.asked.first().bankCode, QStringLiteral("KRB-001"));
        // Success: back to the start, the from account cleared, local banks again.
        f.c->selectBankKind(1);
        // Plays the flow's end. The kind was switched to wallets just before, since otherwise the
        // return to local banks would not be visible.
        f.world->flow.onDone(ApiResponse());
        QCOMPARE(f.c->step(), 0);
        QVERIFY(isEmptyAccount(f.c->debitAccount()));
        QCOMPARE(f.c->bankKind(), QStringLiteral("LOCALBANK"));
        QCOMPARE(f.successes, 1);
    }

    void favouriteHidesTheSaveBox()
    {
        Form f;
        Payee favourite;
        favourite.accountNumber = QStringLiteral("1234567890");
        // Saved names can hold HTML entities. The request must carry the decoded text, so this one
        // becomes "Fatima & Co".
        favourite.accountName = QStringLiteral("Fatima &amp; Co");
        favourite.nickName = QStringLiteral("Fatima");
        // The value of HDLB, while KRMI is selected. Both are local banks, so the favourite is
        // accepted and the selection moves to its bank.
        favourite.bankCode = QStringLiteral("HDB-002");
        f.world->prompts.favourite = favourite;
        f.start();
        f.reachToAccount(kRial, QString());
        QVERIFY(f.c->showAddToFavourites());
        QCoro::waitFor(f.c->pickPayee());
        // Only the chosen bank's payees were offered.
        QCOMPARE(f.world->prompts.picked, QStringList{"INDIADOMESTIC|KRB-001"});
        // Its bank is chosen, the number filled, the amount step prepared.
        QCOMPARE(*f.c->selectedBank().bankCode, QStringLiteral("HDLB"));
        QCOMPARE(f.c->accountNumber(), QStringLiteral("1234567890"));
        QCOMPARE(f.c->step(), 3);
        QVERIFY(!f.c->showAddToFavourites());
        QVERIFY(!f.c->typedAccount());
        // One digit changed: a typed account again.
        f.c->setAccountNumber(QStringLiteral("1234567899"));
        // Whether an account counts as typed depends on comparing the current number with the
        // favourite's, not on whether it was edited. Ending in 99 it is typed; changed back to 90
        // it is the favourite again, names included.
        QVERIFY(f.c->showAddToFavourites());
        QVERIFY(f.c->typedAccount());
        f.c->setAccountNumber(QStringLiteral("1234567890"));
        QVERIFY(!f.c->showAddToFavourites());
        const InternalTransferRequest request = f.c->buildRequest();
        QCOMPARE(*request.payee.accountName, QStringLiteral("Fatima & Co"));
        QCOMPARE(*request.payee.nickName, QStringLiteral("Fatima"));
    }

    // A checked account sends the holder the partner bank named, never the
    // names of the payee registered for the check nor those of a favourite
    // whose number was changed.
    void checkedHolderNamesTheReceiver_data()
    {
        QTest::addColumn<bool>("favouriteFirst");
        QTest::newRow("typed") << false;
        QTest::newRow("a favourite, then another number") << true;
    }

    void checkedHolderNamesTheReceiver()
    {
        QFETCH(bool, favouriteFirst);
        Form f;
        Payee favourite;
        // Differs from the number checked below only in its last digit, so in the second row the
        // favourite no longer applies once the number is changed. The first row never picks it.
        favourite.accountNumber = QStringLiteral("1234567899");
        favourite.accountName = QStringLiteral("Omar Saved");
        favourite.nickName = QStringLiteral("Omar");
        favourite.bankCode = QStringLiteral("KRB-001");
        f.world->prompts.favourite = favourite;
        f.start();
        f.reachToAccount(kRial, QString());
        if (favouriteFirst)
            QCoro::waitFor(f.c->pickPayee());
        f.c->setAccountNumber(QStringLiteral("1234567890"));
        QCoro::waitFor(f.c->validateAccount(true));
        QCOMPARE(f.c->beneficiaryName(), QStringLiteral("Fatima Ahmed Ali"));
        const InternalTransferRequest request = f.c->buildRequest();
        QCOMPARE(*request.payee.accountName, QStringLiteral("Fatima Ahmed Ali"));
        // A leftover nickname would be sent with another person's account, so it must be empty in
        // both rows.
        QCOMPARE(*request.payee.nickName, QString());
        QCOMPARE(*request.payee.accountNumber, QStringLiteral("1234567890"));
    }

    void favouriteOfAnotherKindIsIgnored()
    {
        Form f;
        Payee favourite;
        favourite.accountNumber = QStringLiteral("777888999");
        favourite.bankCode = QStringLiteral("WLT-101"); // a wallet, while local banks show
        f.world->prompts.favourite = favourite;
        f.start();
        f.reachToAccount(kRial, QStringLiteral("55"));
        QCoro::waitFor(f.c->pickPayee());
        QCOMPARE(f.c->accountNumber(), QStringLiteral("55"));
        // An accepted favourite would have moved the form to step 3. Staying at 2 with 55 still
        // typed shows that nothing of it was taken over.
        QCOMPARE(f.c->step(), 2);
    }

    void repeatFromRecord()
    {
        Form f;
        f.start();
        TransferRecord record;
        // A record holds the bank's code, unlike a payee, whose bankCode holds the value (WLT-101
        // for this wallet).
        record.bankCode = QStringLiteral("WSLW");
        record.service = QStringLiteral("transfer");
        record.receiverNumber = QStringLiteral("777888999");
        record.remarks = QStringLiteral("Books");
        CurrencyAmount amount;
        amount.amount = 50;
        amount.currency = QStringLiteral("USD");
        record.amount = amount;
        QCoro::waitFor(f.c->repeatTransfer(record));
        // The record fills everything except the account to debit, so the form waits at the step
        // where that is chosen.
        QCOMPARE(f.c->step(), 1);
        QCOMPARE(f.c->operationIndex(), 0);
        QCOMPARE(f.c->bankKind(), QStringLiteral("WALLET"));
        QCOMPARE(f.c->accountNumber(), QStringLiteral("777888999"));
        QCOMPARE(f.c->note(), QStringLiteral("Books"));
        // Index 1 is the dollar account, which matches the record's currency; its 50 then appears
        // in the prepared step as 50.0.
        f.c->selectDebitAccount(1);
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.world->exchange.calls.last(), QStringLiteral("PC_F_DOM_NEFT"));
        QCOMPARE(preparedStep(f.c->amountStep()), kDollar + "|4020012345YERCUCI003|50.0");
        QVERIFY(f.world->payees.added.isEmpty()); // not checked again
    }

    void repeatWithUnknownBankLeaves()
    {
        Form f;
        f.start();
        TransferRecord record;
        record.bankCode = QStringLiteral("GONE");
        QCoro::waitFor(f.c->repeatTransfer(record));
        QCOMPARE(f.world->window.leaveMessages, QStringList{"The selected bank not exist!"});
    }

    void pageWithBankCodeShowsTheDomesticForm()
    {
        auto world = std::make_shared<World>();
        // The type asks for the self form, but the bank code takes precedence over it.
        TransferPageController page(world->pagePorts(), {{"type", "self"}, {"code", "KRMI"}});
        QCOMPARE(page.kind(), QStringLiteral("domestic"));
        QVERIFY(!page.selfForm());
        QVERIFY(page.domesticForm());
        QCOMPARE(page.domesticForm(), page.domesticForm()); // one form for the page's life
    }
};

#include "zivra_test_main.h"
// A core application is enough, as no window is opened, but waitFor and the QTRY checks need its
// event loop. The moc include below is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestDomesticTransfer)
#include "tst_domestic_transfer.moc"
