// The own-account transfer form's controller over fake ports: which own
// accounts it offers on each side, the currency-area check, the amount step,
// the request and memo it hands to the flow (without a PIN), and refilling
// from History.
#include "self_transfer_controller.h"
#include "transfer_page_controller.h"

#include <QTest>

#include "fake_transfer_services.h"

namespace {

// These numbers carry meaning by position: own() reads the currency from the three characters at
// offset 10, and the first three digits match the branch codes Form gives to area().
// "4020012345YERCUCI001" is thus a YER account of branch 402.
const QString kNorthRial = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kSouthRial = QStringLiteral("3010012345YERCUCI002");

// Not among Form's default accounts; creditChoicesFollowTheRegion appends it to the list itself.
const QString kSouthDollars = QStringLiteral("3010012345USDCUCI008");

// The currency is cut from the number, so a number passed here must have its code at offset 10. By
// default the account is active and offers AccountService::st; tests override one or the other to
// take an account out of the form.
Account own(const QString &number, bool north, const QString &status = QStringLiteral("ACTIVE"),
            QList<AccountService> services = {AccountService::st})
{
    Account a = accountOf(number, status, services);
    a.currencyCode = number.mid(10, 3);
    a.isNorth = north;
    return a;
}

// One flag fills both permissions, so "N" forbids exchange and multi-currency together, and no
// test here tells the two apart.
ExchangeArea area(const QString &branch, const QString &id, const QString &flags)
{
    ExchangeArea a;
    a.branchCode = branch;
    a.areaId = id;
    a.allowExchange = flags;
    a.allowMultiCurrency = flags;
    return a;
}

// The controller exists only after start(), which leaves room to edit the fake world first. Member
// order matters: c is declared last and so destroyed first, while the world and the counter its
// callback writes to are still alive. That callback captures this, so a Form must not be moved
// once started.
struct Form
{
    std::shared_ptr<World> world = std::make_shared<World>();
    int successes = 0;
    std::unique_ptr<SelfTransferController> c;

    Form()
    {
        // The order is relied upon: activeAccountsDecideTheForm sets statuses by position, and the
        // first remaining credit account becomes the preselected one.
        world->accounts.own = {own(kNorthRial, true), own(kSavings, true), own(kSouthRial, false), own(kDollars, true)};
        world->lists.areas = QList<ExchangeArea>{area("402", "N", "Y"), area("404", "N", "Y"), area("301", "S", "N")};
    }

    // Waits until the controller's loading coroutine has finished, so tests can read the lists and
    // choose accounts right after it. Until then c is null.
    void start()
    {
        c = std::make_unique<SelfTransferController>(world->ports(), [this] { ++successes; });
        QCoro::waitFor(c->initSelfTransfer());
    }

    // Keeps the order of the tiles, so a position in this list is the index selectCreditAccount()
    // takes.
    QStringList creditNumbers() const
    {
        QStringList numbers;
        for (const QVariant &tile : c->creditChoices())
            numbers << tile.toMap().value("value").toString();
        return numbers;
    }

    // Gives the tile index selectDebitAccount() takes, or -1 if the account is not offered as a
    // source.
    int indexOfSource(const QString &number) const
    {
        const QVariantList tiles = c->debitChoices();
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles.at(i).toMap().value("value").toString() == number)
                return i;
        }
        return -1;
    }
};

// Null both when no process was handed to the flow and when it is of another type, so callers
// verify it before use. The world's flow keeps ownership.
flow::SelfTransferProcess *selfProcess(const std::shared_ptr<World> &w)
{
    return dynamic_cast<flow::SelfTransferProcess *>(w->flow.process.get());
}

} // namespace

class TestSelfTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeAccountsDecideTheForm_data()
    {
        QTest::addColumn<QStringList>("statuses"); // of the four accounts
        QTest::addColumn<int>("state");
        // A transfer needs two ends, so a single active account leaves the form empty.
        QTest::newRow("one active account") << QStringList{"ACTIVE", "DORMANT", "DORMANT", "DORMANT"} << int(PageState::Empty);
        QTest::newRow("two active accounts") << QStringList{"ACTIVE", "ACTIVE", "DORMANT", "DORMANT"} << int(PageState::Success);
    }

    void activeAccountsDecideTheForm()
    {
        QFETCH(QStringList, statuses);
        QFETCH(int, state);
        Form f;
        for (int i = 0; i < statuses.size(); ++i)
            f.world->accounts.own[i].status = statuses.at(i);
        f.start();
        QCOMPARE(f.c->listState(), state);
    }

    void countIsTakenBeforeTheServiceFilter()
    {
        // Two active accounts, only one offering own-account transfers: the
        // form shows, with that one account to send from.
        Form f;
        // Were the service filter applied before counting, one account would be left and the state
        // would be Empty, as in the "one active account" row above.
        f.world->accounts.own = {own(kNorthRial, true), own(kSavings, true, "ACTIVE", {AccountService::it})};
        f.start();
        QCOMPARE(f.c->listState(), int(PageState::Success));
        QCOMPARE(f.c->debitChoices().size(), 1);
    }

    void creditChoicesFollowTheRegion()
    {
        Form f;
        f.world->accounts.own << own(kSouthDollars, false);
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kNorthRial));
        // Choosing the debit account is enough to open step 1; no continueStep() is needed.
        QCOMPARE(f.c->step(), 1);
        // Never the debit account itself; the southern rial account is not
        // offered to a northern one; dollar accounts always are.
        QCOMPARE(f.creditNumbers(), (QStringList{kSavings, kDollars, kSouthDollars}));
        QCOMPARE(*f.c->creditAccount().id->value, kSavings); // the first is chosen
        QCOMPARE(*f.c->request().debitAccountId->value, kNorthRial);
    }

    void onlyAccountHasNoReceiver()
    {
        Form f;
        // Both accounts are active, so the form shows, but they are rial accounts of different
        // regions and neither can receive from the other.
        f.world->accounts.own = {own(kSouthRial, false), own(kNorthRial, true)};
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kSouthRial));
        QVERIFY(f.c->creditChoices().isEmpty());
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.world->popups.errors(), QStringList{"To Account is Empty"});
        QCOMPARE(f.c->step(), 1);
    }

    void crossCurrencyIsRefused()
    {
        // The southern area allows no exchange: its rials may not buy dollars.
        Form f;
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kSouthRial));
        QCOMPARE(f.creditNumbers(), QStringList{kDollars});
        // The dollar account is the only choice and already selected, so the step can be continued
        // without choosing it.
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.world->popups.errors(), QStringList{"Cross currency transfer is not allowed."});
        // The refusal comes before any quote is requested.
        QVERIFY(f.world->exchange.calls.isEmpty());
        QCOMPARE(f.c->step(), 1);
    }

    void withoutAreasOnlyRialsPass_data()
    {
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("rials to rials") << kSavings << true;
        QTest::newRow("rials to dollars") << kDollars << false;
    }

    void withoutAreasOnlyRialsPass()
    {
        QFETCH(QString, credit);
        QFETCH(bool, allowed);
        Form f;
        // Resetting leaves no list at all, which is not the same as an empty one.
        f.world->lists.areas.reset(); // the area list failed to load
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kNorthRial));
        const QStringList credits = f.creditNumbers();
        f.c->selectCreditAccount(credits.indexOf(credit));
        // Selecting the credit account moves the form on by itself, and asynchronously, hence the
        // wait.
        QTRY_COMPARE(f.c->step(), allowed ? 2 : 1);
        QCOMPARE(f.world->popups.errors().isEmpty(), allowed);
    }

    void failedQuoteStaysOnStepOne()
    {
        Form f;
        f.world->exchange.rate = false;
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kNorthRial));
        // Rials to dollars need a quote; none comes.
        f.c->selectCreditAccount(f.creditNumbers().indexOf(kDollars));
        // The selection requests a quote on its own. Waiting for it here makes the second call
        // below clearly the one from continueStep().
        QTRY_COMPARE(f.world->exchange.calls.size(), 1);
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.world->exchange.calls.size(), 2);
        QCOMPARE(f.c->step(), 1);
        QCOMPARE(f.world->popups.errors().last(), QStringLiteral("No rate"));
    }

    void fullRoadWithoutPin()
    {
        Form f;
        f.world->exchange.quoteRate = amountOf(530, QStringLiteral("YER"));
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kNorthRial));
        f.c->selectCreditAccount(f.creditNumbers().indexOf(kDollars));
        QTRY_COMPARE(f.c->step(), 2);
        QCOMPARE(f.world->exchange.calls, QStringList{"PC_F_SELF"});
        // The fields are debit account, credit account and amount; the last is empty because
        // nothing was carried over, unlike in repeatFromRecord.
        QCOMPARE(preparedStep(f.c->amountStep()), kNorthRial + "|" + kDollars + "|");
        // A thousand dollars, typed in the credit account's currency.
        f.c->exchange()->chooseSide(1);
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        flow::SelfTransferProcess *process = selfProcess(f.world);
        QVERIFY(process);
        QVERIFY(!process->requirePin());
        QVERIFY(process->useGivenAccount());
        QVERIFY(!f.world->flow.showFavouriteOption);
        const QJsonObject body = process->request().toJson();
        // The amount is the quote's, in the credit account's currency.
        QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("USD"));
        // At 530 the debit side would be 530,000 rials, so sending the wrong side's amount would
        // show here.
        QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 1000.0);
        QCOMPARE(body.value("debitAccountId").toObject().value("value").toString(), kNorthRial);
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kDollars);
        // No note: the memo names both numbers and the rate.
        QCOMPARE(body.value("remarks").toString(),
                 QStringLiteral("تحويل بين حساباتي من ") + kNorthRial + QStringLiteral(" الى ") + kDollars
                     + QStringLiteral(" بسعر [530]"));
        // The test plays the end of the flow: completion returns the form to its first step and
        // calls the success callback once.
        f.world->flow.onDone(ApiResponse());
        QCOMPARE(f.c->step(), 0);
        QCOMPARE(f.successes, 1);
    }

    void typedNoteIsCut()
    {
        Form f;
        f.start();
        f.c->selectDebitAccount(f.indexOfSource(kNorthRial));
        // Savings is preselected and both accounts hold rials, so continuing is enough to reach
        // the amount step.
        QCoro::waitFor(f.c->continueStep());
        QCOMPARE(f.c->step(), 2);
        // The cut happens on setting: of 100 characters 80 remain, and the same 80 go out as
        // remarks in place of the generated memo.
        f.c->setNote(QString(100, QLatin1Char('n')));
        // The form keeps what is sent: its field shows no more than the bank gets.
        QCOMPARE(f.c->noteLimit(), 80);
        QCOMPARE(f.c->note(), QString(80, QLatin1Char('n')));
        f.c->exchange()->editAmount(QStringLiteral("1000"));
        QCoro::waitFor(f.c->continueStep());
        QVERIFY(selfProcess(f.world));
        QCOMPARE(selfProcess(f.world)->request().remarks, QString(80, QLatin1Char('n')));
    }

    void repeatFromRecord()
    {
        Form f;
        f.start();
        TransferRecord record;
        IdValue debit;
        debit.value = kNorthRial;
        record.debitAccountId = debit;
        record.receiverNumber = kDollars;
        record.amount = amountOf(20, QStringLiteral("USD"));
        record.remarks = QStringLiteral("Savings");
        // Refilling picks both accounts, requests the quote and lands on the amount step, without
        // the user passing step 1.
        QCoro::waitFor(f.c->repeatTransfer(record));
        QCOMPARE(f.c->step(), 2);
        QCOMPARE(*f.c->debitAccount().id->value, kNorthRial);
        QCOMPARE(*f.c->creditAccount().id->value, kDollars);
        QCOMPARE(f.c->note(), QStringLiteral("Savings"));
        QCOMPARE(f.world->exchange.calls, QStringList{"PC_F_SELF"});
        QCOMPARE(preparedStep(f.c->amountStep()), kNorthRial + "|" + kDollars + "|20.0");
        // The record's dollars: the credit panel is chosen.
        QCOMPARE(f.c->exchange()->selectedIndex(), 1);
    }

    void pageDuplicatesIntoTheSelfForm()
    {
        auto world = std::make_shared<World>();
        world->accounts.own = {own(kNorthRial, true), own(kSavings, true)};
        TransferPageController page(world->pagePorts(), {{"type", "self"}});
        page.onStart();
        QVERIFY(!page.internalForm());
        auto *form = qobject_cast<SelfTransferController *>(page.selfForm());
        QVERIFY(form);
        QTRY_COMPARE(form->listState(), int(PageState::Success));
        // Leaves the form's tab first, so that the tab check below proves duplicateTransfer()
        // switches back.
        page.setTabIndex(1);
        TransferRecord record;
        IdValue debit;
        debit.value = kNorthRial;
        record.debitAccountId = debit;
        record.receiverNumber = kSavings;
        page.duplicateTransfer(QVariant::fromValue(record));
        // The tab changes at once, while the form refills asynchronously and has to be waited for.
        QCOMPARE(page.tabIndex(), 0);
        QTRY_COMPARE(form->step(), 2);
        QCOMPARE(*form->creditAccount().id->value, kSavings);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestSelfTransfer)
#include "tst_self_transfer.moc"
