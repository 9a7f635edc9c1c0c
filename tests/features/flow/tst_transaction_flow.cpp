// The transaction flow's states over fake ports and the real popup service:
// review, PIN, confirmation and the one ending of every run.

#include "flow_fakes.h"
#include "process_kinds.h"
#include "transaction_flow_controller.h"

#include "state/router.h"

#include "app_flow_services.h"
#include "app_ports.h"
#include "app_theme.h"
#include "core_fakes.h"
#include "popup_service.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace zivra;
using namespace zivra::flow;
using namespace zivra::flow::test;
using zivra::fakes::FakeRefreshEvents;

namespace {

// The numbers are built so that the area check can tell them apart: for a transfer to kPayee the
// two accounts starting with 40 are offered and the one starting with 30 isn't. All of them carry
// YER, so the currency doesn't decide it.
const QString kNorthYer = QStringLiteral("4020012345YERCUCI001");
const QString kNorthYer2 = QStringLiteral("4040012345YERCUCC005");
const QString kSouthYer = QStringLiteral("3010012345YERCUCI002");
const QString kPayee = QStringLiteral("4020099999YERCUCI009");

// Leaves the account to pay from unset, so the flow has to pick one from the customer's accounts
// and offer the choice.
InternalTransferRequest transferTo(const QString &payeeNumber, double amount, const QString &currency = QStringLiteral("YER"))
{
    InternalTransferRequest request;
    request.payee.accountNumber = payeeNumber;
    request.payee.accountName = QStringLiteral("Ali");
    request.payee.transferMode = QStringLiteral("ACC");
    CurrencyAmount a;
    a.amount = amount;
    a.currency = currency;
    request.payout.amount = a;
    return request;
}

} // namespace

// A test scripts the API's replies, starts a run and then plays the user: it waits for the topmost
// popup's kind, presses its buttons through the popup service, and answers the PIN pad or
// activation prompt through the fakes. Steps finish through the event loop, hence the polling
// checks. The run's ending shows up in done or failed.
class TestTransactionFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<state::Overlay> overlay;
    std::unique_ptr<KitPalette> theme;
    FakeRefreshEvents popupEvents; // outlives the service
    std::unique_ptr<PopupService> popups;
    std::unique_ptr<AppPopups> popupsPort;
    // The flow's own refresh channel, kept apart from the one the popup service gets, so the
    // events counted in the tests come from the flow.
    std::unique_ptr<FakeRefreshEvents> events;
    std::unique_ptr<AppFlowOverlays> overlays;
    std::shared_ptr<FakeActivation> activation;
    std::shared_ptr<FakeReceipts> receipts;
    std::shared_ptr<FakeApi> api;
    std::shared_ptr<FakeAccounts> accounts;
    std::shared_ptr<FakePin> pin;
    std::shared_ptr<FakeHome> home;
    std::shared_ptr<FakeClipboard> clipboard;
    std::shared_ptr<FakeNavigator> navigator;
    std::shared_ptr<InstantClock> clock;
    // Works on the objects above it, so it is declared after them and cleanup destroys it before
    // them.
    std::unique_ptr<TransactionFlowController> flow;
    // Every call of the callbacks is kept, not just the last one, so the sizes show that a run
    // ended once and which way.
    QList<ApiResponse> done;
    QList<ApiResponse> failed;

    // The last entry is the topmost. A snack bar is an entry too, so a test that needs a dialog
    // after one has been shown must keep its own pointer.
    state::OverlayEntry *top() const { return overlay->entries().isEmpty() ? nullptr : overlay->entries().last(); }
    // Empty when nothing is open, which lets a polling check wait for a popup that hasn't come
    // yet.
    QString topKind() const { return top() ? top()->properties().value(QStringLiteral("kind")).toString() : QString(); }
    QString topMessage() const { return top() ? top()->properties().value(QStringLiteral("message")).toString() : QString(); }
    // Expects a response with a status and a message, as the failures reported by the flow have
    // here; a missing title gives an empty text.
    static QString failText(const ApiResponse &r) { return r.status->message->title.value_or(QString()); }
    static QString failCode(const ApiResponse &r) { return r.status->message->code.value_or(QString()); }

    // Records failures unless the test brings its own onFail, and passes on the flow's answer:
    // false means that the start was refused and no run began.
    bool start(ProcessPtr process, bool favourite = false, FlowStartOptions options = {})
    {
        if (!options.onFail)
            options.onFail = [this](const ApiResponse &r) { failed.append(r); };
        return flow->startTransaction(favourite, [this](const ApiResponse &r) { done.append(r); }, std::move(process),
                                      std::move(options));
    }

    // Scripts the two requests of a preparation: the POST that returns the payment's id, and the
    // GET under that id whose record fills the review. The confirming PATCH is left to the test,
    // because its outcome is what the tests vary.
    void scriptTransfer(const QString &id = QStringLiteral("P1"))
    {
        api->reply("POST", "payments/generic", okBody({{"paymentId", id}}));
        api->reply("GET", "payments/generic/" + id,
                   okBody({{"paymentType", "INTERNALFT"},
                           {"internalTransferReadResponse",
                            QJsonObject{{"paymentId", id},
                                        {"transferDetails", QJsonObject{{"amount", QJsonObject{{"amount", 500}, {"currency", "YER"}}},
                                                                        {"remarks", "rent"}}},
                                        {"payeeDetails", QJsonObject{{"accountName", "Ali"}, {"accountNumber", kPayee}}}}}}));
    }

private Q_SLOTS:
    void init()
    {
        buildInitialThemes();
        overlay = std::make_unique<state::Overlay>();
        theme = std::make_unique<KitPalette>(nullptr);
        popups = std::make_unique<PopupService>(overlay.get(), QUrl("qrc:/d.qml"), QUrl("qrc:/s.qml"), theme.get(),
                                                   popupEvents);
        // Makes this test's service the shared one; cleanup has to take it back before the service
        // is destroyed.
        PopupService::setInstance(popups.get());
        popupsPort = std::make_unique<AppPopups>();
        events = std::make_unique<FakeRefreshEvents>();
        overlays = std::make_unique<AppFlowOverlays>();
        activation = std::make_shared<FakeActivation>();
        receipts = std::make_shared<FakeReceipts>();
        api = std::make_shared<FakeApi>();
        accounts = std::make_shared<FakeAccounts>();
        pin = std::make_shared<FakePin>();
        home = std::make_shared<FakeHome>();
        clipboard = std::make_shared<FakeClipboard>();
        navigator = std::make_shared<FakeNavigator>();
        clock = std::make_shared<InstantClock>();
        // One account outside kPayee's area, one inside it with 100 and one inside it with 5000. A
        // transfer of 500 therefore has two candidates, of which the second covers the amount.
        accounts->accounts = {account(kSouthYer), account(kNorthYer, "ACTIVE", 100), account(kNorthYer2, "ACTIVE", 5000)};
        // The flow works on the very objects the tests hold, so a test can change a fake during a
        // run and read afterwards what the flow did to it.
        flow = std::make_unique<TransactionFlowController>(FlowServices{
            {*api, *accounts, *receipts}, *home, *pin, *activation, *clipboard, *navigator, *overlays, *popupsPort, *events,
            *clock});
        done.clear();
        failed.clear();
    }
    void cleanup()
    {
        // The flow goes first, while the services it uses still exist. The shared pointer is
        // cleared before the popup service dies, and the service goes before the overlay it was
        // given as a plain pointer.
        flow.reset();
        PopupService::setInstance(nullptr);
        popups.reset();
        overlay.reset();
    }

    // A transfer: only accounts in the payee's area, the one covering the
    // amount preselected; Confirm, PIN, confirmation, success, onDone once.
    void transferRunsToSuccess()
    {
        scriptTransfer();
        api->reply("PATCH", "switch/transfer/P1", okBody({{"externalReferenceId", "EXT-9"}}));
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        QStringList offered;
        for (const AccountId &id : flow->process()->accounts().value_or(QList<AccountId>()))
            offered.append(*id.value);
        // The southern account is filtered out and the others keep their order. That puts the
        // account with 5000 at index 1, and it is the one selected, since 100 doesn't cover 500.
        QCOMPARE(offered, QStringList({kNorthYer, kNorthYer2}));
        QCOMPARE(flow->accountLabels().size(), 2);
        QCOMPARE(flow->selectedAccountIndex(), 1);
        QCOMPARE(flow->rows().size(), 3);
        QCOMPARE(flow->rows().at(1).toMap().value("subtitle").toString(), "Ali\n" + kPayee);
        // The first request sent is the preparing POST; it has to name the preselected account
        // already, before the user has chosen anything.
        const QJsonObject posted = *api->sent.at(0).data;
        QCOMPARE(posted["genericPayout"].toObject()["debitAccountId"].toObject()["value"].toString(), kNorthYer2);
        QVERIFY(!posted["genericPayee"].toObject().contains("status"));

        // Pressed twice without the event loop running in between, as a double tap would be. The
        // single PIN pad and the single PATCH checked below show that the second press has no
        // effect.
        popups->confirmPressed(top());
        popups->confirmPressed(top()); // a review confirms once
        QTRY_COMPARE(flow->step(), TransactionFlowController::Step::Pin);
        QCOMPARE(pin->pads, 1);
        // Calls the callback the fake pad was given, which stands for a PIN entered correctly.
        pin->verify();
        QTRY_COMPARE(topKind(), QStringLiteral("NORMAL"));
        QCOMPARE(api->calls().count("PATCH switch/transfer/P1"), 1);
        QCOMPARE(api->sent.last().data->value("paymentType").toString(), "INTERNALFT");
        QCOMPARE(home->reloads, 1);
        // Kept because copying the reference puts a snack bar on top, after which top() no longer
        // gives the success dialog.
        state::OverlayEntry *success = top();
        const QVariantMap content = success->properties().value("contentProperties").toMap();
        // The external reference is the one from the PATCH reply scripted above, handed on to the
        // dialog's content.
        QCOMPARE(content.value("externalReferenceId").toString(), "EXT-9");
        QCOMPARE(content.value("referenceNumber").toString(), "REF-1");
        flow->copyReference(content.value("externalReferenceId").toString());
        QCOMPARE(clipboard->text, "EXT-9");
        QCOMPARE(top()->kind(), state::OverlayEntry::SnackBar);
        // The payment has gone through, but the starter isn't told until the success dialog
        // closes.
        QVERIFY(done.isEmpty());
        success->close(); // however the dialog closes, the handler runs
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(failed.isEmpty());
    }

    // Closing the review, closing the PIN pad: one cancellation each.
    void cancellingEndsOnce_data()
    {
        QTest::addColumn<bool>("atPin");
        QTest::newRow("review closed") << false;
        QTest::newRow("pin pad closed") << true;
    }
    void cancellingEndsOnce()
    {
        QFETCH(bool, atPin);
        scriptTransfer();
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        if (atPin) {
            popups->confirmPressed(top());
            QTRY_COMPARE(flow->step(), TransactionFlowController::Step::Pin);
            // The PIN pad is an overlay entry as well, so closing the topmost entry is the same as
            // dismissing the pad.
            top()->close();
        } else {
            popups->closePressed(top());
        }
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failCode(failed.first()), "Error");
        QCOMPARE(failText(failed.first()), "Payment cancelled by user!");
        // Lets the event loop run on, so that a second report from the popup closing late would be
        // counted.
        QTest::qWait(20);
        QCOMPARE(failed.size(), 1);
        QVERIFY(done.isEmpty());
        // Cancelling at either point must leave the prepared payment unconfirmed.
        QVERIFY(!api->calls().contains("PATCH switch/transfer/P1"));
    }

    // A self transfer asks for no PIN.
    void selfTransferSkipsPin()
    {
        // Both accounts are given by the request, so the flow has nothing to choose. The first
        // one's 100 covers the amount of 10.
        SelfTransferRequest request;
        request.debitAccountId = accounts->accounts.at(1).id;
        request.creditAccountId = accounts->accounts.at(2).id;
        CurrencyAmount a;
        a.amount = 10;
        request.amount = a;
        // Self transfers are prepared under a path of their own but confirmed under the same one
        // as other transfers; the payment type in the PATCH body tells them apart.
        api->reply("POST", "payments/transfers/self", okBody({{"paymentId", "S1"}}));
        api->reply("GET", "payments/transfers/self/S1", okBody({{"paymentId", "S1"}, {"transferDetails", QJsonObject{{"remarks", "own"}}}}));
        // The reply brings no external reference, which is why the success dialog at the end has
        // no content to show.
        api->reply("PATCH", "switch/transfer/S1", okBody());
        QVERIFY(start(std::make_shared<SelfTransferProcess>(request)));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        QVERIFY(flow->accountLabels().isEmpty()); // the given account only, no choice
        popups->confirmPressed(top());
        QTRY_COMPARE(topKind(), QStringLiteral("NORMAL"));
        QCOMPARE(pin->pads, 0);
        QCOMPARE(api->sent.last().data->value("paymentType").toString(), "SELFFT");
        QVERIFY(top()->properties().value("content").toUrl().isEmpty()); // no reference, message only
    }

    // Choosing another account clears the prepared id and prepares again;
    // Confirm meanwhile does nothing.
    void choosingAnotherAccountPreparesAgain()
    {
        scriptTransfer();
        api->reply("PATCH", "switch/transfer/P1", okBody());
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        // Remembered to show that the second preparation updates the open review and doesn't open
        // another sheet.
        state::OverlayEntry *sheet = top();
        // Index 0 is the account with 100, less than the 500 to be sent. Preselection looks at the
        // balance, but the user's own choice isn't held back by it.
        flow->chooseAccount(0);
        QTRY_VERIFY(!flow->busy());
        QCOMPARE(api->calls().count("POST payments/generic"), 2);
        // A preparation sends a POST and then a GET, so the requests are POST, GET, POST, GET and
        // the second POST is at index 2.
        QCOMPARE(api->sent.at(2).data->value("genericPayout").toObject()["debitAccountId"].toObject()["value"].toString(), kNorthYer);
        QCOMPARE(top(), sheet);
        QCOMPARE(flow->prepared()->id, QString("P1"));
        // The new preparation is announced once on the refresh channel.
        QCOMPARE(events->sent.size(), 1);
        QVERIFY(events->sent.first().is(1007));
    }

    // A failed re-preparation from the chooser shows its error; "Try again"
    // prepares once more and the review is back, its Confirm working.
    void failedRepreparationReturnsToReview()
    {
        scriptTransfer();
        api->reply("PATCH", "switch/transfer/P1", okBody());
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        // Set after the first preparation has had its reply: the next POST gets the problem and
        // the one after it the payment's id. The GET scripted earlier still answers for the
        // successful attempt.
        api->replies["POST payments/generic"] = {problemBody("DIGX_PY_0131", "Insufficient balance"), okBody({{"paymentId", "P1"}})};
        flow->chooseAccount(0);
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(topMessage(), QStringLiteral("Insufficient balance"));
        // The error's confirm button is "Try again" and doesn't confirm the payment; it starts
        // another preparation.
        popups->confirmPressed(top());
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        QTRY_VERIFY(!flow->busy());
        QCOMPARE(flow->prepared()->id, QString("P1"));
        // The account chosen before the failure is still the one selected; the retry doesn't fall
        // back to the one preselected at the start.
        QCOMPARE(*flow->process()->selectedAccount().value, kNorthYer);
        QVERIFY(failed.isEmpty());
        // Proves that the review is usable again: a run still marked as busy or already confirmed
        // would ignore this press and never reach the PIN.
        popups->confirmPressed(top());
        QTRY_COMPARE(flow->step(), TransactionFlowController::Step::Pin);
        pin->verify();
        QTRY_COMPARE(topKind(), QStringLiteral("NORMAL"));
        QCOMPARE(api->calls().count("PATCH switch/transfer/P1"), 1);
    }

    // A failed preparation: its text, "Try again", and closing reports it.
    void failedPreparation_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("over the balance") << problemBody("DIGX_PY_0131", "Insufficient balance") << "Insufficient balance" << "DIGX_PY_0131";
        // With an empty text the problem's code is shown in its place, so the alert is never
        // blank.
        QTest::newRow("no problem text") << problemBody("DIGX_X", "") << "DIGX_X" << "DIGX_X";
        // An empty object has no status to read a text or code from, so both fall back to the
        // general ones.
        QTest::newRow("no status") << QJsonObject() << "Unknown error" << "Error";
        // A reply that reports success but brings no payment id still counts as a failure, because
        // there would be nothing to confirm.
        QTest::newRow("code 0 without id") << okBody() << "Unknown error" << "Error";
    }
    void failedPreparation()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, text);
        QFETCH(QString, code);
        // A single reply serves both attempts, as the last one in the list is given again.
        api->replies["PUT switch/invoice/INV"] = {reply};
        TransactionItem item;
        item.id = "INV";
        CurrencyAmount a;
        a.amount = 50;
        item.amount = a;
        QVERIFY(start(std::make_shared<SdkPaymentProcess>(item)));
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(topMessage(), text);
        QCOMPARE(top()->properties().value("confirmText").toString(), "Try again");
        popups->confirmPressed(top()); // prepares again
        // The call count is awaited before the popup's kind: the kind was ERROR already, so
        // waiting for that alone could pass on the first alert.
        QTRY_COMPARE(api->calls().count("PUT switch/invoice/INV"), 2);
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        popups->closePressed(top());
        // Two preparations failed, but the starter hears of one failure, when the user gives up.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failText(failed.first()), text);
        QCOMPARE(failCode(failed.first()), code);
    }

    // No account: the required-account text; "Yes" only when one can be opened.
    void missingAccount_data()
    {
        // Two things decide the text: whether an account fits the payment, and whether one of
        // those held allows an account in the missing currency to be opened, as the row with YER
        // in its last list does.
        QTest::addColumn<QList<Account>>("held");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<QString>("textStart");
        QTest::newRow("nothing to open") << QList<Account>{account("4020012345USDCUCI003")} << false
                                         << "You don't have the correct account type to complete this process!\n Required [YER]";
        QTest::newRow("can open") << QList<Account>{account("4020012345USDCUCI003", "ACTIVE", 10, {"it"}, {"YER"})} << true
                                  << "You don't have the correct account type to complete this process!\n Required [YER]\nDo you want to open now?";
        // This account has the right area and currency and fails by its status alone, so the text
        // names the account instead of the required currency.
        QTest::newRow("dormant, no activation") << QList<Account>{account(kNorthYer, "DORMANT")} << false
                                               << "Your account [" + kNorthYer + "] in dormant status";
    }
    void missingAccount()
    {
        QFETCH(QList<Account>, held);
        QFETCH(bool, canOpen);
        QFETCH(QString, textStart);
        accounts->accounts = held;
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("INFO"));
        // The table holds the beginning of the text. The first row's text also begins the second
        // row's, so it is the confirm text below that tells these two apart.
        QVERIFY2(topMessage().startsWith(textStart), qPrintable(topMessage()));
        QCOMPARE(top()->properties().value("confirmText").toString(), canOpen ? "Yes" : "");
        if (canOpen) {
            popups->confirmPressed(top());
            // The route ends with the currency the payment needs, so the page can open the right
            // kind of account.
            QTRY_COMPARE(navigator->opened, QStringList({"/app/currency/add/YER"}));
        } else {
            top()->close();
        }
        // Going off to open an account ends the run as a failure too, just as closing the dialog
        // does; the payment isn't resumed by itself.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failText(failed.first()), "Customer don't have the correct account to make this payment");
    }

    // A dormant account and an activation channel in the customer settings:
    // the error alert carries the activation prompt for that account; an
    // activation reloads the home (awaited), closes the popups and ends the
    // run with the missing-account failure, as a cancel or a close does.
    void dormantActivation_data()
    {
        // The channel is carried as a number and cast back to the enum in the test.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("ending");
        QTest::newRow("local, activated") << int(DormantActivateType::local) << "activated";
        QTest::newRow("tesa, cancelled") << int(DormantActivateType::tesa) << "cancelled";
        QTest::newRow("local, alert closed") << int(DormantActivateType::local) << "closed";
    }
    void dormantActivation()
    {
        QFETCH(int, channel);
        QFETCH(QString, ending);
        // Read by the flow when it meets the dormant account, so the settings have to be in place
        // before the start.
        home->config.dormantActivateType = DormantActivateType(channel);
        home->config.allowTesaWeb = 1;
        accounts->accounts = {account(kNorthYer, "DORMANT")};
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(activation->panels, 1);
        QCOMPARE(activation->account, kNorthYer);
        QCOMPARE(int(activation->type), channel);
        // The setting is the number 1 and arrives at the activation as a plain yes.
        QVERIFY(activation->allowWeb);
        QCOMPARE(top()->properties().value("content").toUrl(), activation->panelUrl());
        const QVariantMap content = top()->properties().value("contentProperties").toMap();
        QCOMPARE(content.value("accountNumber").toString(), kNorthYer);
        QCOMPARE(content.value("channel").toString(), dormantActivateTypeName(DormantActivateType(channel)));
        // The prompt inside the alert reaches its logic through this object; without it the panel
        // would have nothing to act on.
        QVERIFY(content.value("controller").value<QObject *>());
        if (ending == "activated") {
            activation->activated();
            // This is the load the flow waits for, counted apart from the reload that follows a
            // successful payment.
            QTRY_COMPARE(home->loads, 1);
            QTRY_VERIFY(overlay->entries().isEmpty());
        } else if (ending == "cancelled") {
            // Cancelling in the prompt ends the run but leaves the alert on the screen, so it can
            // still be closed afterwards.
            activation->cancelled();
        } else {
            popups->closePressed(top());
        }
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failText(failed.first()), "Customer don't have the correct account to make this payment");
        if (ending == "cancelled")
            popups->closePressed(top()); // closing the alert afterwards ends nothing twice
        QTest::qWait(20);
        QCOMPARE(failed.size(), 1);
        QVERIFY(done.isEmpty());
        // Without an activation nothing has changed on the account, so the home isn't loaded
        // again.
        if (ending != "activated")
            QCOMPARE(home->loads, 0);
    }

    // No activation channel in the settings: the plain dialog, no prompt.
    void dormantWithoutChannel()
    {
        // The same dormant account as above, with the customer settings left as the fake home
        // provides them.
        accounts->accounts = {account(kNorthYer, "DORMANT")};
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("INFO"));
        QCOMPARE(activation->panels, 0);
        top()->close();
        QTRY_COMPARE(failed.size(), 1);
    }

    // A failed accounts fetch ends with its failure, never the missing-account dialog.
    void failedAccountsFetch()
    {
        accounts->failure = ApiResponse::fromJson(problemBody("DIGX_DOWN", "Service down"));
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failCode(failed.first()), "DIGX_DOWN");
        // A failed fetch leaves no accounts to choose from, just like a customer who has none; the
        // two must not be mixed up, or the user would be told to open an account.
        QVERIFY(topKind() != QStringLiteral("INFO"));
    }

    // A failed confirmation shows the reply's text; a new start during a
    // confirmation is refused, during a review it supersedes the old run.
    void failedConfirmationAndSupersede()
    {
        scriptTransfer();
        api->reply("PATCH", "switch/transfer/P1", problemBody("DIGX_R", "Marked remark refused"));
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        // A new start at the review supersedes this one silently.
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        // The replaced run reports nothing to its starter. The single failure counted at the end
        // belongs to the second run.
        QVERIFY(failed.isEmpty());
        popups->confirmPressed(top());
        QTRY_COMPARE(flow->step(), TransactionFlowController::Step::Pin);
        // Set before the PIN is accepted, so that the confirmation is still going on when the next
        // start is tried.
        clock->heldMs = 1000;
        pin->verify();
        // Compared without polling: the step has to change within the call itself, leaving no gap
        // in which another start could slip in.
        QCOMPARE(flow->step(), TransactionFlowController::Step::Confirming);
        // A run that is confirming may already have moved money, so it isn't replaced. The refused
        // start calls no callback, as the count of one failure below shows.
        QVERIFY(!start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(topMessage(), "Marked remark refused");
        popups->closePressed(top());
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failCode(failed.first()), "DIGX_R");
        QVERIFY(done.isEmpty());
    }

    // A confirmation whose answer was lost: the flow reads the History of
    // the payment's own type. Only the payment's record proves it went
    // through; a list without it, or with a record of another type under
    // its id, leaves the outcome unknown, and "Try again" reads it back
    // again instead of paying again.
    void lostConfirmationReadsItsHistory_data()
    {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<bool>("committed");
        // The two records share their id and differ in type and reference, so a match by id alone
        // would take the wrong one for proof of payment.
        const QJsonObject mine{{"id", "TR-P1"}, {"referenceId", "REF1"}, {"type", "INTERNALFT"}};
        const QJsonObject other{{"id", "TR-P1"}, {"referenceId", "REF9"}, {"type", "SELFFT"}};
        QTest::newRow("its record") << QJsonArray{mine} << true;
        QTest::newRow("not listed") << QJsonArray{} << false;
        QTest::newRow("another type") << QJsonArray{other} << false;
    }
    void lostConfirmationReadsItsHistory()
    {
        QFETCH(QJsonArray, records);
        QFETCH(bool, committed);
        scriptTransfer();
        // Marks the PATCH as sent but unanswered, which is different from a refusal: the payment
        // may have gone through. The scripted reply with status 0 is what the flow gets to see.
        api->lost.insert("PATCH switch/transfer/P1");
        api->reply("PATCH", "switch/transfer/P1", QJsonObject{{"status", 0}, {"messages", QJsonArray{"Unknown error"}}});
        api->reply("GET", "switch/transfer", okBody({{"transactions", records}}));
        QVERIFY(start(std::make_shared<TransferProcess>(transferTo(kPayee, 500))));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        popups->confirmPressed(top());
        QTRY_COMPARE(flow->step(), TransactionFlowController::Step::Pin);
        pin->verify();
        // Waits for either ending, so that a wrong one fails at once on a clear comparison and not
        // after a timeout.
        QTRY_VERIFY(topKind() == QLatin1String("NORMAL") || topKind() == QLatin1String("ERROR"));
        // Counts the History reads by their full name; the GET of the prepared payment has another
        // path and isn't included.
        const auto reads = [this] { return api->calls().count(QStringLiteral("GET switch/transfer")); };
        QCOMPARE(reads(), 1);
        // The count checked just above guarantees that the search finds an entry.
        const SentRequest &read = *std::find_if(api->sent.cbegin(), api->sent.cend(),
                                                [](const SentRequest &r) { return r.path == QLatin1String("switch/transfer"); });
        // The read asks for the payment's own type, from the start of the list, with at most 20
        // records.
        QCOMPARE(read.data.value_or(QJsonObject()),
                 (QJsonObject{{"from", "0"}, {"limit", "20"}, {"type", "INTERNALFT"}}));
        QCOMPARE(api->calls().count(QStringLiteral("PATCH switch/transfer/P1")), 1);
        if (committed) {
            QCOMPARE(topKind(), QStringLiteral("NORMAL"));
            // The reference comes from the History record, since the PATCH never brought one.
            QCOMPARE(top()->properties().value("contentProperties").toMap().value("externalReferenceId").toString(),
                     QStringLiteral("REF1"));
            popups->closePressed(top());
            QTRY_COMPARE(done.size(), 1);
            return;
        }
        const QString unknown =
            QStringLiteral("We could not learn the result of this payment; check History before trying again");
        QCOMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(topMessage(), unknown);
        // The History the message points to starts over.
        QVERIFY(std::any_of(events->sent.cbegin(), events->sent.cend(),
                            [](const RefreshEvent &e) { return e.is(QStringLiteral("FundTransferHistoryController")); }));
        QCOMPARE(top()->properties().value("confirmText").toString(), QStringLiteral("Try again"));
        popups->confirmPressed(top());
        QTRY_COMPARE(reads(), 2);
        QTRY_COMPARE(topKind(), QStringLiteral("ERROR"));
        QCOMPARE(topMessage(), unknown);
        // Still one PATCH after the retry: a second one could pay the same transfer twice.
        QCOMPARE(api->calls().count(QStringLiteral("PATCH switch/transfer/P1")), 1);
        popups->closePressed(top());
        QTRY_COMPARE(failed.size(), 1);
        // A code of its own lets the starter tell an unknown outcome from a cancellation, which is
        // reported as "Error".
        QCOMPARE(failCode(failed.first()), QStringLiteral("Unknown"));
        QVERIFY(done.isEmpty());
    }

    // The favourite step runs only when offered and ticked; the finish hook
    // only when the starter asked for it.
    void followUps_data()
    {
        // The favourite needs both of the first two flags, while the finish hook depends on the
        // third alone. The middle row has a tick left over from an offer that wasn't made, and it
        // has to be ignored.
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("finishHook");
        QTest::newRow("offered, ticked") << true << true << false;
        QTest::newRow("ticked, not offered") << false << true << true;
        QTest::newRow("offered, not ticked") << true << false << true;
    }
    void followUps()
    {
        QFETCH(bool, offered);
        QFETCH(bool, ticked);
        QFETCH(bool, finishHook);
        scriptTransfer();
        api->reply("PATCH", "switch/transfer/P1", okBody());
        auto process = std::make_shared<TransferProcess>(transferTo(kPayee, 500));
        QStringList calls;
        // The id is taken by value because a coroutine keeps its own copy of such a parameter,
        // whereas a reference could outlive what it points to. Both hooks write to one list, which
        // then shows what ran and in which order.
        process->saveFavouriteHook = [&calls](QString id) -> QCoro::Task<> { calls.append("favourite " + id); co_return; };
        process->afterSuccessHook = [&calls]() -> QCoro::Task<> { calls.append("after"); co_return; };
        // Set before the start, so the run has to respect a tick that is already there.
        flow->setAddToFavourites(ticked);
        FlowStartOptions options;
        options.runFinishHook = finishHook;
        QVERIFY(start(process, offered, options));
        QTRY_COMPARE(topKind(), QStringLiteral("AVATARBOTTOMSHEET"));
        popups->confirmPressed(top());
        // The fake pad's callback is empty until the flow asks for the PIN; calling it earlier
        // would throw.
        QTRY_VERIFY(pin->verify);
        pin->verify();
        QTRY_COMPARE(topKind(), QStringLiteral("NORMAL"));
        popups->closePressed(top());
        QTRY_COMPARE(done.size(), 1);
        QStringList expected;
        if (offered && ticked)
            expected << "favourite P1";
        if (finishHook)
            expected << "after";
        // Compares the whole list, so a hook that ran without being wanted fails the row just as a
        // missing one does.
        QCOMPARE(calls, expected);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestTransactionFlow)
#include "tst_transaction_flow.moc"
