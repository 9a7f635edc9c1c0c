// The Davel page's tabs over fake ports: the Send form up to the flow, the
// Receive look-up and credit, and the history's Query and Cancel.

#include "common/amount_typing_cases.h"
#include "davel_page_controller.h"
#include "davel_rules.h"
#include "remittance_fakes.h"

#include "process_kinds.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

namespace {

// These four numbers are fixture and expectation alike, so the tests tell accounts apart by number
// alone. In holdDemoAccounts kDaily is the one with the "dv" service, kSavings a second YER
// account, kAden the YER account with the false flag and kDollars the one in USD.
const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kAden = QStringLiteral("3010012345YERCUCI002");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");

// Packs the records into the bytes of one history page, the form in which the history fake is
// given its pages. The order is kept, and the tests rely on it when they take the first record.
QByteArray listOf(const QJsonArray &records)
{
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

// Builds a payment with one transaction inside it. The transaction's id is ten times the
// remittance's, so a request path shows which of the two was used: remittance 1 is queried at
// query/1, while remittance 4 is cancelled at send/40. With received left at 0 the card can still
// be queried.
QJsonObject sentRemittance(int id, const QString &date, int received = 0)
{
    return QJsonObject{{"pass_id", id},
                       {"type", "payment"},
                       {"date", date},
                       {"received", received},
                       {"transactions", QJsonArray{QJsonObject{{"pass_id", id * 10},
                                                               {"type", "payment"},
                                                               {"tracking_code", QString("7315%1").arg(id)},
                                                               {"amount", QJsonObject{{"amount", 10000}, {"currency", "YER"}}}}}}};
}

} // namespace

// Each test sets the replies it needs, builds a controller over fakes->ports(), drives it, then
// reads the controller and what the fakes recorded. Coroutines are run to their end with
// QCoro::waitFor; history loads started by a tab change, load-more or a cancel are polled with
// QTRY_COMPARE, as the test holds no task for them. The controllers are locals, so they are gone
// before init replaces the fakes they were built on.
class TestDavelForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<RemittanceFakes> fakes;

    // Small differences between these accounts decide the results below. Send finds a single
    // account because only kDaily has "dv". Receive offers kDaily and kSavings for YER but not
    // kAden, whose flag is false, and kDollars for USD.
    void holdDemoAccounts()
    {
        fakes->accounts.accounts = {account(kDaily, "YER", {"oilp", "dv", "oq"}, "ACTIVE", true),
                                    account(kSavings, "YER", {"gl", "rvm"}, "ACTIVE", true),
                                    account(kAden, "YER", {"gl"}, "ACTIVE", false),
                                    account(kDollars, "USD", {"rvm"}, "ACTIVE", true, {"EUR"})};
    }

private Q_SLOTS:
    // The rows come from the shared amount cases, so a case added there runs against this field
    // too.
    void receiveAmountTyping_data()
    {
        amount_cases::addTypingColumns();
        amount_cases::addTypingRows();
    }
    void receiveAmountTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        PassReceiveController receive(fakes->ports(), {});
        // The text is set twice because the result may depend on what the field already held: the
        // first call makes the state before the typing, the second is the typing itself. QTEST
        // then compares with the row's "kept" column.
        receive.setAmountText(before);
        receive.setAmountText(typed);
        QTEST(receive.amountText(), "kept");
    }

    // Qt Test calls this before every test function and again before every data row. New fakes
    // drop the replies, popups, requests and history queries of the run before; checks for an
    // empty api.sent or for exactly one query would fail if these carried over.
    void init()
    {
        fakes = std::make_unique<RemittanceFakes>();
        holdDemoAccounts();
    }

    // One eligible account: chosen at once, the amount step prepared with
    // the network's limits, the form on "Information".
    void sendChoosesTheOnlyAccount()
    {
        // Has to be in place before loadSendForm runs, because the message is fetched during that
        // load and kept for continueStep to show.
        fakes->api.reply("GET", "switch/pass/send/create", okBody({{"data", QJsonObject{{"beforeInitMessage", "Read me"}}}}));
        PassSendController send(fakes->ports(), {});
        QCoro::waitFor(send.loadSendForm());
        QCOMPARE(send.pageState(), int(PageState::Success));
        QCOMPARE(send.accounts().size(), 1);
        QCOMPARE(send.accounts().first().toMap().value("value").toString(), kDaily);
        QCOMPARE(send.accountIndex(), 0);
        QCOMPARE(send.step(), 1);
        // Comparing the whole list also shows that the limits were asked for just once; a second
        // request would add an entry.
        QCOMPARE(fakes->exchange.limitTypes, QStringList{"PC_F_DAVEL"});
        QCOMPARE(send.beforeSendMessage().value_or(QString()), QString("Read me"));
    }

    void sendWithoutAccounts()
    {
        // Replaces the accounts init put in: one with only "rvm" does not qualify for sending. The
        // load then ends as Empty, the form stays on step 0 and there is no message to confirm.
        fakes->accounts.accounts = {account(kSavings, "YER", {"rvm"})};
        PassSendController send(fakes->ports(), {});
        QCoro::waitFor(send.loadSendForm());
        QCOMPARE(send.pageState(), int(PageState::Empty));
        QVERIFY(!send.beforeSendMessage());
        QCOMPARE(send.step(), 0);
    }

    // The phone keeps Latin digits only.
    void phoneKeepsDigits()
    {
        PassSendController send(fakes->ports(), {});
        // Three Arabic-Indic digits, then a hyphen, a letter and a space among Latin digits. The
        // Arabic-Indic ones are converted, not dropped: 771, then 23, 4 and 5 give 7712345.
        send.setPhone(QString::fromUtf8("٧٧١-23a4 5"));
        QCOMPARE(send.phone(), QString("77123 45").remove(' '));
    }

    // Continue checks the amount and the phone; the before-send message must
    // be confirmed; the flow gets the remittance from the chosen account.
    void sendHandsTheRemittanceToTheFlow()
    {
        fakes->api.reply("GET", "switch/pass/send/create", okBody({{"data", QJsonObject{{"beforeInitMessage", "Read me"}}}}));
        int done = 0;
        PassSendController send(fakes->ports(), [&done] { ++done; });
        QCoro::waitFor(send.loadSendForm());

        // Nothing is typed yet, so the form stops at its own checks. The message is not shown at
        // this point either: the popup list further down holds a single entry, which belongs to
        // the second attempt.
        QCoro::waitFor(send.continueStep());
        QCOMPARE(send.phoneError(), QString("This field is required"));
        QVERIFY(!fakes->flow.process);

        // setAmount belongs to flow::ExchangeController, hence the cast. A static_cast checks
        // nothing at run time, so this line is right only while the send form's exchange is of
        // that type.
        static_cast<flow::ExchangeController *>(send.exchange())->setAmount(10000);
        send.setPhone("771234567");
        send.setNote("Rent");
        // The message closed without "Continue": nothing starts.
        QCoro::waitFor(send.continueStep());
        QCOMPARE(fakes->popups.infos(), QStringList{"Read me"});
        QVERIFY(!fakes->flow.process);

        // "Continue": the dialog ends with its action's answer.
        fakes->popups.confirmInfo = true;
        fakes->popups.answer = true;
        // The attempt before left the process empty, so a process found after this one can only
        // come from the confirmed message.
        QCoro::waitFor(send.continueStep());
        QVERIFY(fakes->flow.process);
        QVERIFY(std::dynamic_pointer_cast<flow::PassTransferProcess>(fakes->flow.process));
        // Read before onDone below, because the reset clears the account. The phone and the note
        // go through value_or, so a missing one fails as a plain comparison; accountId and amount
        // are dereferenced directly and must be set.
        const PassTransfer &sent = send.remittance();
        QCOMPARE(sent.accountId->value.value_or(QString()), kDaily);
        QCOMPARE(sent.receiverPhone.value_or(QString()), QString("771234567"));
        QCOMPARE(*sent.amount->amount, 10000.0);
        QCOMPARE(sent.amount->currency, QString("YER"));
        QCOMPARE(sent.remarks.value_or(QString()), QString("Rent"));
        QCOMPARE(send.amountSubtitle(), QString("Amount : 10,000 YER"));
        // The currency by its name in the customer's language.
        fakes->window.texts.insert(QStringLiteral("YER"), QString::fromUtf8("ريال يمني"));
        // The subtitle is put together at each call, so a text added after the form was filled
        // shows at once. Only the currency changes; the number keeps its Latin digits and
        // grouping.
        QCOMPARE(send.amountSubtitle(), QString::fromUtf8("Amount : 10,000 ريال يمني"));
        fakes->window.texts.clear();

        // The flow's success: the form starts over at the account, the
        // phone stays, the page is told.
        fakes->flow.onDone(ApiResponse());
        QCOMPARE(send.step(), 0);
        QCOMPARE(send.phone(), QString("771234567"));
        QCOMPARE(done, 1);
        QVERIFY(!send.remittance().accountId);
    }

    // The page's done callbacks: the history is told and shows.
    void sendSuccessShowsHistory()
    {
        DavelPageController page(fakes->ports());
        // Calls the reset directly instead of running a whole flow, since the reset is what
        // reaches the page's done callback.
        page.send()->resetSendForm();
        QCOMPARE(page.tabIndex(), 2);
        QCOMPARE(fakes->events.sent.size(), 1);
        QVERIFY(fakes->events.sent.first().is(QStringLiteral("PassHistoryController")));
        // A send asks for no reload of the home from here; only the receive below raises the count
        // to 1.
        QCOMPARE(fakes->flow.homeReloads, 0);
        // Leaves the history first. Otherwise the next check for tab 2 would pass on the index the
        // send had left.
        page.setTabIndex(1);
        page.receive()->resetReceiveForm();
        QCOMPARE(page.tabIndex(), 2);
        QCOMPARE(fakes->flow.homeReloads, 1);
    }

    // The look-up: by number and amount; the found currency stands; a
    // rial remittance goes to northern accounts only.
    void receiveLooksUp_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("YER") << "YER" << QStringList{kDaily, kSavings};
        QTest::newRow("USD") << "USD" << QStringList{kDollars};
    }
    void receiveLooksUp()
    {
        QFETCH(QString, currency);
        QFETCH(QStringList, offered);
        // One reply serves both rows with only the currency changed. The customer enters no
        // currency, so the USD that currency() returns in the second row can only come from this
        // reply.
        fakes->api.reply("GET", "switch/pass/receive/731500246810",
                         okBody({{"data", QJsonObject{{"tracking_code", "731500246810"},
                                                      {"amount", QJsonObject{{"amount", 5000}, {"currency", currency}}},
                                                      {"sender_name", "Khaled"},
                                                      {"sender_account", "4020123456YERCUCI001"},
                                                      {"date", "2026-12-10T09:30:00"}}}}));
        PassReceiveController receive(fakes->ports(), {});
        receive.setTrackingCode("731500246810");
        receive.setAmountText("5000");
        QCoro::waitFor(receive.continueStep());
        const SentRequest &asked = fakes->api.sent.last();
        QCOMPARE(asked.path, QString("switch/pass/receive/731500246810"));
        // The number travels twice, in the path and in the data. The typed text "5000" goes out as
        // the number 5000 inside an amount object.
        QCOMPARE(asked.data->value("trackingCode").toString(), QString("731500246810"));
        QCOMPARE(asked.data->value("amount").toObject().value("amount").toDouble(), 5000.0);
        QCOMPARE(receive.step(), 1);
        QCOMPARE(receive.currency(), currency);
        QStringList shown;
        for (const QVariant &tile : receive.accounts())
            shown.append(tile.toMap().value("value").toString());
        // Compared as whole lists, so the order of the tiles counts as well as their choice.
        QCOMPARE(shown, offered);
        QVERIFY(receive.summary().contains("Sender : Khaled 4020123456YERCUCI001"));
        QVERIFY(receive.summary().startsWith(QString("Amount : 5,000 ") + currency));
    }

    void receiveRefusesEmptyAndZero_data()
    {
        // Each row spoils one field and leaves the other valid, so a refusal cannot come from the
        // wrong field. An amount of "0" is refused like a missing one.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no number") << "" << "5000";
        QTest::newRow("no amount") << "731500246810" << "";
        QTest::newRow("zero") << "731500246810" << "0";
    }
    void receiveRefusesEmptyAndZero()
    {
        QFETCH(QString, code);
        QFETCH(QString, amount);
        PassReceiveController receive(fakes->ports(), {});
        receive.setTrackingCode(code);
        receive.setAmountText(amount);
        QCoro::waitFor(receive.continueStep());
        QVERIFY(fakes->api.sent.isEmpty());
        // Either message will do, as the rows do not name the field at fault. The empty request
        // list above is the stricter half: the form must refuse before it asks the network.
        QVERIFY(!receive.trackingError().isEmpty() || !receive.amountError().isEmpty());
    }

    // No account in the remittance's currency: the offer to open one, or
    // the notice whose closing leaves the page.
    void receiveWithoutAccount_data()
    {
        // EUR can be opened because kDollars lists it in its last argument. No demo account lists
        // SAR, so that row gets the notice without the question.
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("offer");
        QTest::newRow("can open") << "EUR" << true;
        QTest::newRow("cannot") << "SAR" << false;
    }
    void receiveWithoutAccount()
    {
        QFETCH(QString, currency);
        QFETCH(bool, offer);
        fakes->api.reply("GET", "switch/pass/receive/1",
                         okBody({{"data", QJsonObject{{"amount", QJsonObject{{"amount", 50}, {"currency", currency}}}}}}));
        fakes->popups.confirmInfo = offer;
        PassReceiveController receive(fakes->ports(), {});
        receive.setTrackingCode("1");
        receive.setAmountText("50");
        QCoro::waitFor(receive.continueStep());
        // The look-up itself succeeded, but with no account to credit the form must not move on to
        // step 1.
        QCOMPARE(receive.step(), 0);
        QCOMPARE(fakes->popups.infos().size(), 1);
        QCOMPARE(fakes->popups.infos().first().endsWith("Do you want to open now?"), offer);
        // The route carries the currency's code: EUR gives /app/currency/add/EUR. Without the
        // offer nothing at all may be opened.
        if (offer)
            QCOMPARE(fakes->navigator.opened, QStringList{"/app/currency/add/" + currency});
        else
            QCOMPARE(fakes->navigator.opened, QStringList{});
    }

    void receiveLookUpRefused()
    {
        fakes->api.reply("GET", "switch/pass/receive/9", problemBody(kDavelNotFound, "No remittance with this number and amount"));
        PassReceiveController receive(fakes->ports(), {});
        receive.setTrackingCode("9");
        receive.setAmountText("5");
        // The server's own words reach the customer. The number stays in its field and the form on
        // step 0, so the entry can be corrected and tried again.
        QCoro::waitFor(receive.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"No remittance with this number and amount"});
        QCOMPARE(receive.step(), 0);
        QCOMPARE(receive.trackingCode(), QString("9"));
    }

    // The credit: the account named twice, the receipt opened at the
    // remittance's document; closing it starts the form over.
    void receiveCredits()
    {
        fakes->api.reply("GET", "switch/pass/receive/731500246810",
                         okBody({{"data", QJsonObject{{"amount", QJsonObject{{"amount", 5000}, {"currency", "YER"}}},
                                                      {"sender_name", "Khaled Mohammed Saleh"},
                                                      {"sender_account", "4020123456YERCUCI001"}}}}));
        fakes->api.reply("POST", "switch/pass/receive",
                         okBody({{"receipt", QJsonObject{{"id", "DVR000003"}, {"title", "Claim"},
                                                         {"details", QJsonObject{{"debitAccountId",
                                                                                  QJsonObject{{"displayValue", "Khaled Mohammed Saleh"},
                                                                                              {"value", "4020123456YERCUCI001"}}}}}}}}));
        int done = 0;
        PassReceiveController receive(fakes->ports(), [&done] { ++done; });
        receive.setTrackingCode("731500246810");
        receive.setAmountText("5000");
        QCoro::waitFor(receive.continueStep());
        // For YER the offered accounts are kDaily and kSavings in that order, so index 1 is
        // kSavings. Taking the second shows that the choice reaches the request, which the first
        // account would not prove.
        receive.selectAccount(1);
        // The same method does both halves: on step 0 it looks the remittance up, on step 1 it
        // posts the credit.
        QCoro::waitFor(receive.continueStep());
        // The last request is the credit, as the look-up went out before it. The optional is
        // dereferenced, so that request must carry data.
        const QJsonObject body = *fakes->api.sent.last().data;
        QCOMPARE(body.value("creditAccountId").toObject().value("value").toString(), kSavings);
        QCOMPARE(body.value("accountId"), body.value("creditAccountId"));
        QCOMPARE(body.value("trackingCode").toString(), QString("731500246810"));
        // The address ends in the receipt's id from the POST's reply, DVR000003, not in the number
        // the customer typed.
        QCOMPARE(fakes->receipts.urls, QStringList{"https://bank.test/digx/v1/switch/pass/DVR000003"});
        // The money came from the sender's account: the receipt names him.
        QCOMPARE(fakes->receipts.shown.first().senderName.value_or(QString()), QString("Khaled Mohammed Saleh"));
        // The callback waits for the receipt: 0 while it is open, 1 once it is closed. On the real
        // page this callback switches to the history, which would otherwise happen under an open
        // receipt.
        QCOMPARE(done, 0);
        fakes->receipts.close();
        QCOMPARE(done, 1);
        QCOMPARE(receive.step(), 0);
        QCOMPARE(receive.amountText(), QString());
    }

    void receiveRefused()
    {
        fakes->api.reply("GET", "switch/pass/receive/5",
                         okBody({{"data", QJsonObject{{"amount", QJsonObject{{"amount", 5000}, {"currency", "YER"}}}}}}));
        fakes->api.reply("POST", "switch/pass/receive", problemBody("DIGX_X", "Not now"));
        PassReceiveController receive(fakes->ports(), {});
        receive.setTrackingCode("5");
        receive.setAmountText("5000");
        QCoro::waitFor(receive.continueStep());
        // No selectAccount here, yet this second call gets as far as the POST. Its refusal leaves
        // the form on step 1, so a retry needs no new look-up, and no receipt opens.
        QCoro::waitFor(receive.continueStep());
        QCOMPARE(fakes->popups.errors(), QStringList{"Not now"});
        QCOMPARE(receive.step(), 1);
        QVERIFY(fakes->receipts.shown.isEmpty());
    }

    // Query by its code: the network's answer in a dialog; a collected one
    // turns its card without a reload; "refresh" reloads as many as held.
    void queryByCode_data()
    {
        // The "call" column is the popup's kind, a colon and its message. A reloadLimit of 0 means
        // no reload may happen; 3 is the number of records held when the refresh row reloads.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("collected");
        QTest::addColumn<int>("reloadLimit");
        QTest::newRow("collected") << okBody({{"data", QJsonObject{{"received", 1}}}}, "Collected") << "success:Collected" << true << 0;
        QTest::newRow("waiting") << okBody({{"data", QJsonObject{{"received", 0}}}}, "Waiting") << "info:Waiting" << false << 0;
        QTest::newRow("refresh") << okBody({{"data", QJsonObject{{"refresh", 1}}}}, "Changed") << "info:Changed" << false << 3;
        // The code kDavelNotFound turns the problem into plain information, while the problem in
        // the next row is shown as an error.
        QTest::newRow("not found") << problemBody(kDavelNotFound, "Unknown remittance") << "info:Unknown remittance" << false << 0;
        QTest::newRow("refused") << problemBody("DIGX_X", "Try later") << "error:Try later" << false << 0;
    }
    void queryByCode()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, call);
        QFETCH(bool, collected);
        QFETCH(int, reloadLimit);
        fakes->history.pages = {listOf({sentRemittance(1, "2026-12-05T10:00:00"), sentRemittance(2, "2026-12-05T11:00:00"),
                                        sentRemittance(3, "2026-12-04T11:00:00")})};
        DavelPageController page(fakes->ports());
        page.setTabIndex(2);
        QTRY_COMPARE(page.history()->recordCount(), 3);
        const QVariant first = page.history()->dayGroups().first().transactions.first();
        QVERIFY(page.historyCard(first).value("canQuery").toBool());
        fakes->api.reply("GET", "switch/pass/send/query/1", reply);
        // A new page in case of a reload. Its remittance still has received 0, so in the refresh
        // row the card keeps its Query button afterwards.
        fakes->history.pages = {listOf({sentRemittance(1, "2026-12-05T10:00:00")})};
        QCoro::waitFor(page.query(first.value<PassTransfer>()));
        QVERIFY2(fakes->popups.calls.contains(call), qPrintable(fakes->popups.calls.join(" | ")));
        // Read again from the history: the variant taken earlier is a copy and would still show
        // the old state.
        const QVariant now = page.history()->dayGroups().first().transactions.first();
        QCOMPARE(page.historyCard(now).value("badge").toString() == "RECEIVED", collected);
        QCOMPARE(page.historyCard(now).value("canQuery").toBool(), !collected);
        if (reloadLimit) {
            // The first load and the reload make two. The reload's limit is 3, the records held,
            // and not the 20 that load-more asks for.
            QCOMPARE(fakes->history.queries.size(), 2);
            QVERIFY(fakes->history.queries.last().contains({QStringLiteral("limit"), QString::number(reloadLimit)}));
        } else {
            QCOMPARE(fakes->history.queries.size(), 1);
        }
    }

    // Cancel: confirmed, the request a moment later by the transaction's id;
    // a success reloads balances and list, "not found" the list only.
    void cancelByCode_data()
    {
        // The listLoads column includes the load made by opening the tab, so 2 means one reload
        // and 1 means none.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("homeReloads");
        QTest::addColumn<int>("listLoads");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("refunded") << okBody({}, "Refunded") << 1 << 2 << QStringList{};
        QTest::newRow("not found") << problemBody(kDavelNotFound, "Gone") << 0 << 2 << QStringList{"Gone"};
        QTest::newRow("refused") << problemBody("DIGX_X", "No") << 0 << 1 << QStringList{"No"};
    }
    void cancelByCode()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, homeReloads);
        QFETCH(int, listLoads);
        QFETCH(QStringList, errors);
        fakes->history.pages = {listOf({sentRemittance(4, "2026-12-05T10:00:00")})};
        DavelPageController page(fakes->ports());
        page.setTabIndex(2);
        QTRY_COMPARE(page.history()->recordCount(), 1);
        // Copied out before the cancel, because a reload replaces the list; the copy still names
        // transaction 40.
        const PassTransfer listed = page.history()->dayGroups().first().transactions.first().value<PassTransfer>();
        fakes->api.reply("DELETE", "switch/pass/send/40", reply);
        // This only raises the question and sends nothing. The test then calls deleteRemittance
        // itself, in place of the confirmed button and the delay after it.
        QCoro::waitFor(page.cancel(*currentTransaction(listed)));
        QCOMPARE(fakes->popups.alerts.size(), 1);
        QCOMPARE(fakes->popups.alerts.first().options.confirmText, QString("Confirm"));
        QVERIFY(fakes->api.sent.isEmpty());
        QCoro::waitFor(page.deleteRemittance(*currentTransaction(listed)));
        QCOMPARE(fakes->api.calls(), QStringList{"DELETE switch/pass/send/40"});
        QCOMPARE(fakes->flow.homeReloads, homeReloads);
        QTRY_COMPARE(fakes->history.queries.size(), listLoads);
        // The fake counts the question among the errors, so its entry is taken off first. In the
        // not-found row just "Gone" is then left.
        QStringList shownErrors = fakes->popups.errors();
        shownErrors.removeFirst(); // the question itself
        QCOMPARE(shownErrors, errors);
    }

    // Pages of one day join one group; load-more asks from the records held.
    void historyGroupsAcrossPages()
    {
        // Twenty records fill the first page. On the next, number 21 falls on the same day and
        // number 22 on the day before, so the groups must count 20 + 1 = 21 and 1, with no second
        // group for the shared day.
        QJsonArray first;
        for (int i = 1; i <= 20; ++i)
            first.append(sentRemittance(i, "2026-12-05T10:00:00"));
        fakes->history.pages = {listOf(first), listOf({sentRemittance(21, "2026-12-05T09:00:00"),
                                                       sentRemittance(22, "2026-12-04T09:00:00")})};
        DavelPageController page(fakes->ports());
        page.setTabIndex(2);
        QTRY_COMPARE(page.history()->recordCount(), 20);
        // Has to follow the wait above, because the request starts from the number of records
        // held, and that is 20 only once the first page is in.
        page.history()->loadMore();
        QTRY_COMPARE(page.history()->recordCount(), 22);
        QVERIFY(fakes->history.queries.last().contains({QStringLiteral("from"), QStringLiteral("20")}));
        QVERIFY(fakes->history.queries.last().contains({QStringLiteral("limit"), QStringLiteral("20")}));
        const QList<HistoryDayGroup> groups = page.history()->dayGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.first().count, 21);
        QCOMPARE(groups.last().count, 1);
    }
};

#include "zivra_test_main.h"
// Controllers need an event loop but no window, so a main without a GUI application is enough. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDavelForms)
#include "tst_davel_forms.moc"
