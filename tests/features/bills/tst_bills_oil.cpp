// The oil payment page over fake ports: the form's three steps, the account
// card that moves it on (never past the last step), the order it hands to
// the flow, what a completed payment resets, "Duplicate"; the History tab's
// first load, search, day groups across pages, cards and receipts.
#include "oil_fakes.h"
#include "oil_history_rules.h"
#include "oil_payment_form_controller.h"
#include "oil_payment_page_controller.h"

#include "page_state.h"
#include "task_wait.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;
using namespace zivra::bills::fakes;

namespace {

// Rial accounts of the demo branch.
const char *const kA1 = "4020000001YERCUCI001";
// With both accounts on the server the form has more than one to offer and chooses none itself;
// tests that want the automatic choice give it a single account.
const char *const kA2 = "4020000002YERCUCI001";

CurrencyAmount yer(double amount)
{
    CurrencyAmount a;
    a.amount = amount;
    a.currency = QStringLiteral("YER");
    return a;
}

// Ids count up from firstId, zero-padded to six digits: ordersOn(day, 8, 13) gives OP000013 to
// OP000020. A second page must start its firstId after the last one used, or two records would
// share an id. Every order falls at 10:00 on the given day, so one call fills exactly one day
// group.
QJsonArray ordersOn(const QString &day, int count, int firstId)
{
    QJsonArray page;
    for (int i = 0; i < count; ++i)
        page.append(oilOrderJson(QStringLiteral("OP%1").arg(firstId + i, 6, 10, QLatin1Char('0')), day + QStringLiteral("T10:00:00")));
    return page;
}

} // namespace

// Each test builds its own OilWorld and its controllers on top of it, so nothing carries over from
// one test to the next. Within a test the world plays both ends: it is filled before a load, and
// its recorded orders, popups, events and requests are read afterwards. QTRY_ macros stand where a
// change may arrive only after the event loop has run; a plain QCOMPARE states that the change is
// already there.
class TestBillsOil : public QObject
{
    Q_OBJECT

private slots:
    void oneAccountIsChosenAtOnce()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        // The second account is made without the oil flag, so the filter drops it and leaves one.
        // That single account is what lets the form choose it and go on to step 1 without a tap.
        w.server.accounts = {oilAccount("4020012345YERCUCI001"), oilAccount("4020012345YERCUCI002", false)};
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        QCOMPARE(c.status(), int(PageState::Success));
        QTRY_COMPARE(c.step(), 1);
        QCOMPARE(c.accountIndex(), 0);
        QCOMPARE(c.accounts().size(), 1);
        QCOMPARE(c.typeIndex(), 0);
        QCOMPARE(c.branchIndex(), 0);
        QCOMPARE(c.branchAccount(), QStringLiteral("4020099001YERCUCI001"));
        QCOMPARE(c.typeNames(), (QStringList{QStringLiteral("Diesel"), QStringLiteral("Gas")}));
        QCOMPARE(c.branchNames(), (QStringList{QStringLiteral("Sanaa"), QStringLiteral("Hodeidah")}));
        // The list holds one entry, so a load with an eligible account asks for the limits once
        // and for this type only.
        QCOMPARE(w.exchange.limitTypes, QStringList{QStringLiteral("PC_F_OIL_PAYMENT")});
        // The chosen account's display text, as its tile shows it.
        const QString shown = c.accountTiles().first().toMap().value(QStringLiteral("number")).toString();
        QVERIFY(!shown.isEmpty());
        // The third step has no subtitle, even with a branch already chosen.
        QCOMPARE(c.subtitles(), (QStringList{QStringLiteral("Diesel"), shown, QString()}));
    }

    // The first row meets all three conditions and each later row breaks exactly one, so a failing
    // row names the condition that is no longer checked.
    void eligibleAccounts_data()
    {
        QTest::addColumn<bool>("oil");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("active cash with oilp") << true << "ACTIVE" << true << true;
        QTest::newRow("without oilp") << false << "ACTIVE" << true << false;
        QTest::newRow("dormant") << true << "DORMANT" << true << false;
        QTest::newRow("not cash") << true << "ACTIVE" << false << false;
    }
    void eligibleAccounts()
    {
        QFETCH(bool, oil);
        QFETCH(QString, status);
        QFETCH(bool, cash);
        QFETCH(bool, eligible);
        // The pointer from qPrintable lives only until the end of this statement, so it is passed
        // straight into the call and not kept in a variable.
        Account a = oilAccount("4020012345YERCUCI001", oil, qPrintable(status));
        a.isCash = cash;
        QCOMPARE(oilPaymentAccounts({a}).size(), eligible ? 1 : 0);
    }

    // With no accounts and no catalogue the load ends in Empty, not in an error. Both indexes stay
    // at -1, the value for nothing chosen, and no limits are asked for.
    void noAccountNoCatalogue()
    {
        OilWorld w;
        w.locale.language = QStringLiteral("ar");
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        QCOMPARE(c.status(), int(PageState::Empty));
        QVERIFY(c.typeNames().isEmpty());
        QCOMPARE(c.typeIndex(), -1);
        QCOMPARE(c.branchIndex(), -1);
        QVERIFY(w.exchange.limitTypes.isEmpty());
    }

    void typesTranslateBeforeTheirCase()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        w.locale.language = QStringLiteral("ar");
        w.locale.texts = {{QStringLiteral("Diesel"), QStringLiteral("ديزل")}};
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        // Only "Diesel" has a text in the fake locale; "Gas" has none and keeps its own name. A
        // missing translation must not leave a blank entry.
        QCOMPARE(c.typeNames(), (QStringList{QStringLiteral("ديزل"), QStringLiteral("Gas")}));
        // The branch name is Arabic although the texts above hold no entry for it, so it does not
        // depend on them as the type names do.
        QCOMPARE(c.branchNames().first(), QStringLiteral("صنعاء"));
    }

    void stepsAndTheAccountCard()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        // Two eligible accounts, so the load leaves the form at step 0 with no account and with
        // all subtitles empty.
        w.server.accounts = {oilAccount(kA1), oilAccount(kA2)};
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        QCOMPARE(c.step(), 0);
        QCOMPARE(c.subtitles(), (QStringList{QString(), QString(), QString()}));
        runVoid(c.continueStep());
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.subtitles().first(), QStringLiteral("Diesel"));
        runVoid(c.continueStep()); // no account yet
        QCOMPARE(c.step(), 1);
        QCOMPARE(w.popups.errors(), QStringList{QStringLiteral("Please select account you want to send money from!")});
        // Choosing a card moves the form from step 1 to step 2 by itself; no continueStep()
        // follows.
        c.chooseAccount(1);
        QTRY_COMPARE(c.step(), 2);
        QCOMPARE(c.subtitles().at(1), c.accountTiles().at(1).toMap().value(QStringLiteral("number")).toString());
        c.chooseAccount(0); // at the last step it stays there
        QTRY_COMPARE(c.accountIndex(), 0);
        QCOMPARE(c.step(), 2);
        c.previous();
        QCOMPARE(c.step(), 1);
        c.previous();
        // The first of these two calls goes from step 1 to 0, the second has nowhere to go. The
        // step must stop at 0 and not become -1.
        c.previous();
        QCOMPARE(c.step(), 0);
    }

    void payHandsTheOrderAndResetsWhenDone()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        w.server.accounts = {oilAccount(kA1), oilAccount(kA2)};
        OilPaymentFormController c(w.ports());
        // The spy is attached before anything runs, so the later count of 0 proves that paid was
        // not emitted at any point before the receipt closed.
        QSignalSpy paid(&c, &OilPaymentFormController::paid);
        runVoid(c.load());
        // Index 1 is chosen for type, account and branch alike. Each differs from the first entry,
        // so an order built from defaults would fail the checks below.
        c.setTypeIndex(1);
        runVoid(c.continueStep());
        c.chooseAccount(1);
        QTRY_COMPARE(c.step(), 2);
        c.setBranchIndex(1);
        c.setNote(QStringLiteral("Generator"));
        c.amountStep().setAmount(25000);
        // The same call that moved the form on from step 0 now, at the last step, hands over the
        // order.
        runVoid(c.continueStep());
        QCOMPARE(w.payments.orders.size(), 1);
        const QJsonObject body = w.payments.orders.first().toJson();
        // QJsonObject::value() gives Undefined for a missing key, and isNull() is false for that.
        // These four checks therefore demand that the keys are present with a null value, while
        // "fee" below must be absent altogether.
        QVERIFY(body.value(QStringLiteral("id")).isNull());
        QVERIFY(body.value(QStringLiteral("externalReferenceId")).isNull());
        QVERIFY(body.value(QStringLiteral("status")).isNull());
        QVERIFY(body.value(QStringLiteral("date")).isNull());
        QVERIFY(!body.contains(QStringLiteral("fee")));
        QCOMPARE(body.value(QStringLiteral("customerAccountId")).toObject().value(QStringLiteral("value")).toString(), QString::fromLatin1(kA2));
        QCOMPARE(body.value(QStringLiteral("amount")).toObject().value(QStringLiteral("amount")).toDouble(), 25000.0);
        QCOMPARE(body.value(QStringLiteral("amount")).toObject().value(QStringLiteral("currency")).toString(), QStringLiteral("YER"));
        // The order carries the branch's id, not its place in the list: index 1 is the branch with
        // id 2.
        QCOMPARE(body.value(QStringLiteral("region")).toObject().value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(body.value(QStringLiteral("region")).toObject().value(QStringLiteral("accountId")).toString(), QStringLiteral("4020099002YERCUCI001"));
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("GAS"));
        QCOMPARE(body.value(QStringLiteral("remarks")).toString(), QStringLiteral("Generator"));
        // Until the receipt closes the form keeps everything.
        QCOMPARE(paid.count(), 0);
        QCOMPARE(c.step(), 2);
        QVERIFY(w.events.sent.isEmpty());
        // done() stands for the end of the flow. The signal, the reset and the event are all
        // compared without waiting, so they must happen within this call.
        w.payments.done();
        QCOMPARE(paid.count(), 1);
        QCOMPARE(c.step(), 0);
        QCOMPARE(c.accountIndex(), -1);
        QCOMPARE(c.note(), QString());
        QCOMPARE(c.amountStep().amountText(), QString());
        QCOMPARE(w.events.sent.size(), 1);
        // The event bears the name the history list answers to with a reload, as
        // broadcastReloadsTheFirstPage shows; the two strings must stay equal for a new payment to
        // appear there.
        QCOMPARE(w.events.sent.first().name(), QStringLiteral("OilPaymentHistoryController"));
    }

    void lastStepChecksItsFields()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        // The catalogue keeps its types but loses its branches, so the form can reach the last
        // step with no branch to choose.
        w.server.catalogue->regions.clear();
        w.server.accounts = {oilAccount(kA1)};
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        QTRY_COMPARE(c.step(), 1);
        // The only account was chosen by the load, so this step passes without the popup that an
        // unchosen account brings.
        runVoid(c.continueStep());
        QCOMPARE(c.step(), 2);
        // No amount and no branch: both say so, nothing is paid.
        runVoid(c.continueStep());
        QVERIFY(w.payments.orders.isEmpty());
        QVERIFY(!c.amountStep().errorText().isEmpty());
        QCOMPARE(c.branchError(), QStringLiteral("This field is required"));
        QCOMPARE(c.step(), 2);
    }

    void flowThatCannotStartKeepsTheForm()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        w.server.accounts = {oilAccount(kA1)};
        // The flow refuses to start, yet the fake still records the order. The size of 1 below
        // therefore means the form tried once, not that a payment went through.
        w.payments.starts = false;
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        QTRY_COMPARE(c.step(), 1);
        runVoid(c.continueStep());
        c.amountStep().setAmount(100);
        runVoid(c.continueStep());
        QCOMPARE(w.payments.orders.size(), 1);
        QCOMPARE(w.popups.errors(), QStringList{QStringLiteral("Unknown error")});
        // A refusal is not a completed payment: step and amount stay, so the user can try again
        // without typing anew.
        QCOMPARE(c.step(), 2);
        QCOMPARE(c.amountStep().amountText(), QStringLiteral("100.0"));
    }

    void connectionBackReloadsAnEmptyForm()
    {
        OilWorld w;
        OilPaymentFormController c(w.ports());
        c.start();
        // Empty has to be reached before the server is filled. Otherwise the first load could find
        // the accounts itself, and the test would pass without any reload on the event.
        QTRY_COMPARE(c.status(), int(PageState::Empty));
        w.server.catalogue = oilCatalogue();
        w.server.accounts = {oilAccount(kA1), oilAccount(kA2)};
        w.events.broadcast(RefreshEvent(RefreshCode::NetworkBack));
        QTRY_COMPARE(c.status(), int(PageState::Success));
        QCOMPARE(c.accounts().size(), 2);
    }

    // The catalogue offers GAS at index 1 and the branch with id 2 at index 1. PETROL and id 9 are
    // in neither list, so each of the last two rows fails on one part only.
    void duplicate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("branch");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("message"); // empty: duplicated
        QTest::newRow("both offered") << "GAS" << 2 << "Again" << "";
        QTest::newRow("without remarks") << "GAS" << 2 << "" << "";
        QTest::newRow("type gone") << "PETROL" << 2 << "Again" << "Can't duplicate this payment, because the type is not available anymore!";
        QTest::newRow("branch gone") << "GAS" << 9 << "Again" << "Can't duplicate this payment, because the region is not available anymore!";
    }
    void duplicate()
    {
        QFETCH(QString, type);
        QFETCH(int, branch);
        QFETCH(QString, remarks);
        QFETCH(QString, message);
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        w.server.accounts = {oilAccount(kA1), oilAccount(kA2)};
        OilPaymentFormController c(w.ports());
        runVoid(c.load());
        // A note left from earlier typing must give way to the past payment's remarks, even when
        // there are none: the "without remarks" row expects an empty note and not this text.
        c.setNote(QStringLiteral("typed before"));
        OilPaymentOrder past;
        past.type = type;
        OilRegion region;
        region.id = branch;
        past.region = region;
        past.amount = yer(700);
        // For the row without remarks the field stays unset, which is not the same as holding an
        // empty string.
        if (!remarks.isEmpty())
            past.remarks = remarks;
        const bool done = run(c.duplicate(past));
        QCOMPARE(done, message.isEmpty());
        // The type is matched before the branch. With GAS and branch 9 the call fails, but the
        // type chosen on the way is not taken back.
        if (!done) {
            QCOMPARE(w.popups.errors(), QStringList{message});
            if (type == QLatin1String("GAS"))
                QCOMPARE(c.typeIndex(), 1); // the type was already chosen
            return;
        }
        QCOMPARE(c.step(), 1);
        QCOMPARE(c.typeIndex(), 1);
        QCOMPARE(c.branchIndex(), 1);
        QCOMPARE(c.note(), remarks);
        // The account is not taken from the past payment; the form waits at step 1 for a new
        // choice.
        QCOMPARE(c.accountIndex(), -1);
        // The amount reaches the field with the account chosen again.
        c.chooseAccount(0);
        QTRY_COMPARE(c.step(), 2);
        QCOMPARE(c.amountStep().amountText(), QStringLiteral("700.0"));
    }

    void historyBadges_data()
    {
        QTest::addColumn<int>("status"); // 99: none
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // The colour in this row is never compared, since the badge is not shown.
        QTest::newRow("completed") << 2 << false << "" << QColor(0x38, 0x8E, 0x3C);
        QTest::newRow("failed") << -1 << true << "Failed" << QColor(0xD3, 0x2F, 0x2F);
        QTest::newRow("pending") << 3 << true << "Pending" << QColor(0xF5, 0x7C, 0x00);
        // A status outside the named ones still shows a badge, with no text and the same green as
        // the row without any status.
        QTest::newRow("other") << 0 << true << "" << QColor(0x38, 0x8E, 0x3C);
        QTest::newRow("none") << 99 << true << "" << QColor(0x38, 0x8E, 0x3C);
    }
    void historyBadges()
    {
        QFETCH(int, status);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // The test table holds plain ints, so 99 stands in for an absent status and is turned into
        // nullopt here.
        const OilStatusBadge badge = oilStatusBadge(status == 99 ? std::nullopt : std::optional<qint64>(status));
        QCOMPARE(badge.shown, shown);
        QCOMPARE(badge.text, text);
        if (shown)
            QCOMPARE(oilBadgeColor(badge), color);
    }

    // The total is amount plus fee, 1000 + 5 = "1005.0". Without a fee it is the amount alone,
    // "1000.0", so an unset fee counts as nothing.
    void historyAmountAddsTheFee()
    {
        OilPaymentOrder order;
        order.amount = yer(1000);
        order.fee = yer(5);
        QCOMPARE(oilTotalText(order), QStringLiteral("1005.0"));
        QCOMPARE(oilCurrency(order), QStringLiteral("YER"));
        order.fee.reset();
        order.amount->currency = QStringLiteral("USD");
        QCOMPARE(oilTotalText(order), QStringLiteral("1000.0"));
        QCOMPARE(oilCurrency(order), QStringLiteral("USD"));
        // An empty currency falls back to YER, so an amount is not shown without one.
        order.amount->currency.clear();
        QCOMPARE(oilCurrency(order), QStringLiteral("YER"));
    }

    // The History tab asks nothing until it shows; then once.
    void historyStartsWhenItsTabFirstShows()
    {
        OilWorld w;
        // The fake's pages are keyed by the "from" offset of the request, here 0 for the first
        // page.
        w.history.pages.insert(QStringLiteral("0"), ordersOn(QStringLiteral("2026-12-15"), 2, 1));
        OilPaymentPageController page(w.pagePorts());
        page.onStart();
        QVERIFY(w.history.requests.isEmpty());
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->pageState(), PageState::Success);
        QCOMPARE(w.history.requests, QStringList{QStringLiteral("switch/business/oilPayment?from=0&limit=20")});
        QCOMPARE(w.history.subscribed, 1);
        // Leaving the tab and coming back must neither start the list again nor send a second
        // request; both counters stay at 1.
        page.setTabIndex(0);
        page.setTabIndex(1);
        QCOMPARE(w.history.starts, 1);
        QCOMPARE(w.history.requests.size(), 1);
        page.onClose();
        // Closing the page gives back the one subscription taken when the tab first showed.
        QCOMPARE(w.history.subscribed, 0);
    }

    // A broadcast of the list's name reloads the first page with its
    // loading state, even while a first load runs.
    void broadcastReloadsTheFirstPage()
    {
        OilWorld w;
        w.history.pages.insert(QStringLiteral("0"), ordersOn(QStringLiteral("2026-12-15"), 1, 1));
        OilPaymentPageController page(w.pagePorts());
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->pageState(), PageState::Success);
        // The spy starts after the first load has succeeded, so it counts only the reload: one
        // change into loading and one out of it.
        QSignalSpy states(page.history(), &PagedListController::pageStateChanged);
        page.history()->onAppEvent(QStringLiteral("OilPaymentHistoryController"));
        QTRY_COMPARE(w.history.requests.size(), 2);
        QCOMPARE(w.history.requests.last(), QStringLiteral("switch/business/oilPayment?from=0&limit=20"));
        QTRY_COMPARE(page.history()->pageState(), PageState::Success);
        QVERIFY(states.count() >= 2); // through loading
        // The name of another list is ignored, and the count of requests stays at 2.
        page.history()->onAppEvent(QStringLiteral("FundTransferHistoryController"));
        QCOMPARE(w.history.requests.size(), 2);
    }

    void searchTravelsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("request");
        QTest::newRow("word") << "gen" << "switch/business/oilPayment?from=0&limit=20&text=gen";
        // The two spaces reach the request as they are, neither trimmed away nor treated as no
        // search.
        QTest::newRow("spaces") << "  " << "switch/business/oilPayment?from=0&limit=20&text=  ";
    }
    void searchTravelsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, request);
        OilWorld w;
        // No pages are set in this world, so the plain list and the search both come back empty.
        // That is what makes the two states below comparable.
        OilPaymentPageController page(w.pagePorts());
        page.setTabIndex(1);
        page.setSearchVisible(true);
        page.setSearchText(text);
        QTRY_COMPARE(w.history.requests.last(), request);
        // A search without results is an empty list, not the empty notice.
        QTRY_COMPARE(page.history()->pageState(), PageState::Empty);
        QCOMPARE(page.historyState(), PageState::Success);
        // Closing the search clears the text without loading again.
        const int sent = w.history.requests.size();
        page.setSearchVisible(false);
        QCOMPARE(page.searchText(), QString());
        // The page and the list each hold a search text, and both must be cleared, or the next
        // load of the list would still carry the old words.
        QCOMPARE(page.history()->searchText(), QString());
        QCOMPARE(w.history.requests.size(), sent);
        // With the search closed the same empty list counts as having no payments, so the page's
        // state goes from Success to Empty without a request.
        QCOMPARE(page.historyState(), PageState::Empty);
    }

    // The last day of a page continues on the next one: one group.
    void daysGroupAcrossPages()
    {
        OilWorld w;
        // 12 and 8 orders make 20, exactly the limit of one page, so the list has reason to ask
        // for more. The break falls inside 14 December.
        QJsonArray first = ordersOn(QStringLiteral("2026-12-16"), 12, 1);
        for (const QJsonValue &v : ordersOn(QStringLiteral("2026-12-14"), 8, 13))
            first.append(v);
        w.history.pages.insert(QStringLiteral("0"), first);
        w.history.pages.insert(QStringLiteral("20"), ordersOn(QStringLiteral("2026-12-14"), 3, 21));
        OilPaymentPageController page(w.pagePorts());
        // The tester watches the model through every insert that follows and reports a broken row
        // or signal as a test failure, which the counts alone would not reveal.
        QAbstractItemModelTester tester(page.history(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setTabIndex(1);
        QTRY_COMPARE(page.history()->dayGroups().size(), 2);
        page.history()->loadMore();
        QTRY_COMPARE(page.history()->recordCount(), 23);
        QCOMPARE(w.history.requests.last(), QStringLiteral("switch/business/oilPayment?from=20&limit=20"));
        const QList<HistoryDayGroup> groups = page.history()->dayGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).count, 12);
        // 8 orders from the first page and 3 from the second: 11 in one group. A new group for
        // each page would give three groups instead of two.
        QCOMPARE(groups.at(1).count, 11);
        QCOMPARE(groups.at(1).date.date(), QDate(2026, 12, 14));
        // An empty further page ends the loading of more.
        page.history()->loadMore();
        QTRY_COMPARE(page.history()->loadStatus(), ListLoadStatus::NoMoreData);
        QCOMPARE(page.history()->recordCount(), 23);
    }

    void cardShowsThePayment()
    {
        OilWorld w;
        w.locale.texts = {{QStringLiteral("YER"), QStringLiteral("ريال")}, {QStringLiteral("Pending"), QStringLiteral("معلقة")}};
        OilPaymentPageController page(w.pagePorts());
        // The status is given as the string "3" and must still be read as the number behind
        // "Pending".
        const OilPaymentOrder order = OilPaymentOrder::fromJson(oilOrderJson(QStringLiteral("OP000001"), QStringLiteral("2026-12-15T14:05:00"), 1000, 5, QStringLiteral("3")));
        const QVariantMap card = page.historyCard(QVariant::fromValue(order));
        // The card shows the total with the fee, 1000 + 5, followed by the translated currency.
        QCOMPARE(card.value("amount").toString(), QString::fromUtf8("1005.0 ريال"));
        QCOMPARE(card.value("type").toString(), QStringLiteral("Gas"));
        QCOMPARE(card.value("badgeShown").toBool(), true);
        QCOMPARE(card.value("badgeText").toString(), QString::fromUtf8("معلقة"));
        QCOMPARE(card.value("time").toString(), QStringLiteral("2:05 PM"));
        QCOMPARE(card.value("remarks").toString(), QStringLiteral("Again"));
        QCOMPARE(card.value("from").toString(), QStringLiteral("A1"));
        QCOMPARE(card.value("to").toString(), QStringLiteral("Hodeidah"));
        // A QVariant that holds something other than an order gives an empty map, so the caller
        // gets no half-filled card.
        QVERIFY(page.historyCard(QVariant(QStringLiteral("not an order"))).isEmpty());
    }

    void receiptOfAPayment()
    {
        OilWorld w;
        OilPaymentPageController page(w.pagePorts());
        const OilPaymentOrder order = OilPaymentOrder::fromJson(oilOrderJson(QStringLiteral("OP000007"), QStringLiteral("2026-12-15T14:05:00")));
        page.showPaymentReceipt(QVariant::fromValue(order));
        // The order's id is the last part of the path, and the request is already recorded when
        // showPaymentReceipt() returns.
        QCOMPARE(w.history.paths, QStringList{QStringLiteral("switch/business/oilPayment/receipt/OP000007")});
        const Receipt receipt = w.history.receipts.first();
        QCOMPARE(receipt.title, QStringLiteral("Oil Payment"));
        QCOMPARE(receipt.id, QStringLiteral("OP000007"));
        // The receiver of an oil payment is the branch: its account and its name fill the receiver
        // fields, while the customer's account is the debit side.
        QCOMPARE(receipt.receiverNumber, QStringLiteral("4020099002YERCUCI001"));
        QCOMPARE(receipt.receiverName, QStringLiteral("Hodeidah"));
        QCOMPARE(receipt.referenceId, QStringLiteral("EXT-OP000007"));
        QCOMPARE(receipt.remarks, QStringLiteral("Again"));
        QCOMPARE(receipt.fee->amount.value_or(0), 5.0);
        QCOMPARE(receipt.debitAccountId->value, QStringLiteral("A1"));
    }

    // "Duplicate" on a card: the "Pay" tab, refilled; a payment done: History.
    void duplicateAndPaidMoveBetweenTabs()
    {
        OilWorld w;
        w.server.catalogue = oilCatalogue();
        w.server.accounts = {oilAccount(kA1), oilAccount(kA2)};
        OilPaymentPageController page(w.pagePorts());
        page.onStart();
        // The duplicate needs the types and branches to match against, so the form's load is
        // awaited first.
        QTRY_COMPARE(page.form()->status(), int(PageState::Success));
        page.setTabIndex(1);
        page.setSearchVisible(true);
        const OilPaymentOrder order = OilPaymentOrder::fromJson(oilOrderJson(QStringLiteral("OP000001"), QStringLiteral("2026-12-15T14:05:00")));
        page.duplicatePayment(QVariant::fromValue(order));
        // The tab changes and the search closes at once, while the form is refilled a little
        // later; only the step is waited for.
        QCOMPARE(page.tabIndex(), 0);
        QVERIFY(!page.searchVisible());
        QTRY_COMPARE(page.form()->step(), 1);
        QCOMPARE(page.form()->note(), QStringLiteral("Again"));
        page.form()->chooseAccount(0);
        QTRY_COMPARE(page.form()->step(), 2);
        page.form()->next();
        // next() is called without running a task to its end, so the order has to be waited for
        // here.
        QTRY_COMPARE(w.payments.orders.size(), 1);
        // The amount was never typed: it came from the duplicated order and reached the field once
        // an account was chosen.
        QCOMPARE(w.payments.orders.first().amount->amount.value_or(0), 1000.0);
        w.payments.done();
        // The form's completed payment moves the page to History, and the event sent with it is
        // the one that list reloads on.
        QCOMPARE(page.tabIndex(), 1);
        QCOMPARE(w.events.sent.last().name(), QStringLiteral("OilPaymentHistoryController"));
        page.onClose();
    }
};

#include "zivra_test_main.h"
// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below;
// without it the test would not link.
QTEST_GUILESS_MAIN(TestBillsOil)
#include "tst_bills_oil.moc"
