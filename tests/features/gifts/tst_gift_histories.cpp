// The gifts home's histories over fake ports: the tabs' lists made when
// first shown, person gifts by day and group gifts flat, the next page's
// offset in transactions, the cards, the claim back and the receipts.
#include "gifts_controller.h"
#include "gift_rules.h"

#include "gift_fakes.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

namespace {

// Each test fills a GiftWorld, whose fake ports return canned JSON and record what is asked,
// opened, shared or sent, and then builds a GiftsController on it. The history tests load page 0
// of a tab's list and wait for its rows before they read anything, because the load doesn't end at
// once. Rows are opaque values: they are handed back to giftSection, sectionEntries, requestCard
// or sentCard to get the maps that are checked. Person and group gifts are served under one path,
// so the body a test inserts decides which kind it gets.
const QByteArray kPersonGifts = R"([
  {"id":"11","date":"2026-12-14T10:00:00","status":1,"type":"eidAlfitr","remarks":"Eid","debit_account_id":{"value":"4020012345YERCUCI001"},
   "transactions":[{"id":1101,"status":"1","amount":{"amount":2000,"currency":"YER"},"payee":{"nickName":"Mona","transferValue":"771234567"},
                    "sharing":{"txn_token":"GT1101"},"external_reference_id":"HX1101"}]},
  {"id":"12","date":"2026-12-15T09:00:00","status":1,"type":"other","remarks":"Tom &amp; Jerry",
   "transactions":[{"id":1201,"status":"2","amount":{"amount":1500,"currency":"YER"},"payee":{"nickName":"Khaled","transferValue":"772222222"}}]},
  {"id":"13","date":"2026-12-14T18:30:00","status":1,"type":"success",
   "transactions":[{"id":1301,"status":"1","amount":{"amount":3000,"currency":"YER"}},{"id":1302,"status":"3"}]}
])";

// One gift with three transactions, so a count of rows and a count of entries can't be mixed up
// unnoticed. The transactions have neither payee nor amount, and both cards and receipts must cope
// with that.
const QByteArray kGroupGifts = R"([
  {"id":"14","date":"2026-12-16T08:00:00","status":5,"atDate":"2027-01-05 09:30:00","type":"eidAladha","group":{"groupId":"G-100","name":"Friends"},
   "transactions":[{"id":1401,"status":"1"},{"id":1402,"status":"1"},{"id":1403,"status":"1"}]}
])";

} // namespace

class TestGiftHistories : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabsMakeTheirListsWhenShown();
    void personGiftsByDayAndOffsetsInTransactions();
    void groupGiftsFlatWithTheirCards();
    void requestCards();
    void claimBackMarksTheTransaction();
    void receipts();
    void addButtonOpensTheTabsForm_data();
    void addButtonOpensTheTabsForm();
};

void TestGiftHistories::tabsMakeTheirListsWhenShown()
{
    GiftWorld world;
    GiftsController gifts(world.ports(), {{QStringLiteral("account"), QStringLiteral("402001234521GGI21006")}});
    // Gold mode is settled by the time the constructor returns, as this check doesn't wait; the
    // account number is the sole parameter given.
    QVERIFY(gifts.goldMode());
    QTRY_COMPARE(gifts.pageState(), PageState::Success);
    // Tab 0 is shown from the start, so its list exists without a setSelectedTab call. The other
    // two getters return null until their tab is selected, so select first and use the pointer
    // after.
    QVERIFY(gifts.requestedList());
    QVERIFY(!gifts.personList());
    QVERIFY(!gifts.groupList());
    gifts.setSelectedTab(2);
    QVERIFY(gifts.groupList());
    QVERIFY(gifts.groupList()->groupTab());
    // The gifts account's currency filters every list.
    QCOMPARE(gifts.groupList()->currencyId(), QStringLiteral("21G"));
}

void TestGiftHistories::personGiftsByDayAndOffsetsInTransactions()
{
    GiftWorld world;
    world.histories.bodies.insert(QStringLiteral("switch/gift/send"), kPersonGifts);
    GiftsController gifts(world.ports(), {});
    gifts.setSelectedTab(1);
    HistoryListController *list = gifts.personList();
    // The tester follows the model's signals from here on and fails the test when rows change out
    // of step with them, so it has to be attached before the first load.
    QAbstractItemModelTester tester(list);
    list->loadPage(0);
    // Three gifts make two rows, one for each day. Gift 13 comes after gift 12 in the reply but
    // shares the 14th with gift 11, so it has to join that day and not start a third row.
    QTRY_COMPARE(list->count(), 2);
    // Day 14 (two gifts, in the server's order), then day 15.
    const QVariantMap first = gifts.giftSection(list->items().at(0));
    QCOMPARE(first.value("date").toDateTime().date(), QDate(2026, 12, 14));
    // For a day, both numbers count gifts: gifts 11 and 13 hold three transactions between them,
    // yet the count and the entries are 2.
    QCOMPARE(first.value("count").toInt(), 2);
    QCOMPARE(gifts.sectionEntries(list->items().at(0)).size(), 2);
    QCOMPARE(gifts.giftSection(list->items().at(1)).value("date").toDateTime().date(), QDate(2026, 12, 15));

    // The next page starts after the transactions held: 1 + 1 + 2.
    list->loadMore();
    // The wait is on busy() and not on the row count, since a further page that falls into days
    // already shown needn't add a row.
    QTRY_VERIFY(!list->busy());
    const HistoryQuery asked = world.histories.asked.last().second;
    // Neither the 3 gifts nor the 2 day rows would do as the offset: both are below 4 and would
    // ask again for transactions already held.
    QVERIFY(asked.contains(qMakePair(QStringLiteral("from"), QStringLiteral("4"))));
    // Both tabs ask the same path, so processType is what separates person gifts from group gifts.
    QVERIFY(asked.contains(qMakePair(QStringLiteral("processType"), QStringLiteral("payee"))));
}

void TestGiftHistories::groupGiftsFlatWithTheirCards()
{
    GiftWorld world;
    world.histories.bodies.insert(QStringLiteral("switch/gift/send"), kGroupGifts);
    GiftsController gifts(world.ports(), {});
    gifts.setSelectedTab(2);
    HistoryListController *list = gifts.groupList();
    list->loadPage(0);
    QTRY_COMPARE(list->count(), 1);
    const QVariant item = list->items().first();
    // The same call serves both kinds of row: a day gives a date, a group gift gives the group's
    // name as title. Here the count is of transactions, 3, and each becomes an entry.
    const QVariantMap header = gifts.giftSection(item);
    QCOMPARE(header.value("title").toString(), QStringLiteral("Friends"));
    QCOMPARE(header.value("count").toInt(), 3);
    const QVariantList entries = gifts.sectionEntries(item);
    QCOMPARE(entries.size(), 3);
    // Scheduled: its send time, no buttons, whatever the transactions say.
    const QVariantMap card = gifts.sentCard(entries.first(), 0);
    QCOMPARE(card.value("status").toString(), QStringLiteral("Scheduled"));
    QCOMPARE(card.value("chip").toString(), QStringLiteral("#B8860B"));
    QCOMPARE(card.value("scheduled").toString(), QStringLiteral("2027-01-05 09:30"));
    // A transaction with status "1" is pending when looked at alone, so the card has to put the
    // gift's status 5 first.
    QVERIFY(!card.value("pending").toBool());
    QVERIFY(world.histories.asked.last().second.contains(qMakePair(QStringLiteral("processType"), QStringLiteral("group"))));
}

void TestGiftHistories::requestCards()
{
    GiftWorld world;
    // Request 7 is answered (status 2) and its gift's transaction waits with status "1"; request 8
    // waits for approval (status 1) and names no amount.
    world.histories.bodies.insert(QStringLiteral("switch/gift/request"), R"([
      {"id":7,"status":2,"amount":{"amount":1234.5,"currency":"YER"},"sender":{"displayValue":"Ali","value":"771234567"},
       "type":"other","remarks":"A &amp; B","gift":{"transactions":[{"status":"1","sharing":{"txn_token":"GT7"}}]}},
      {"id":8,"status":1,"sender":{"displayValue":"Mona","value":"772222222"},"type":"friday","sharing":{"txn_token":"GR8"}}])");
    GiftsController gifts(world.ports(), {});
    HistoryListController *list = gifts.requestedList();
    list->loadPage(0);
    QTRY_COMPARE(list->count(), 2);
    const QVariantMap sent = gifts.requestCard(list->items().at(0));
    QCOMPARE(sent.value("amount").toString(), QStringLiteral("Amount: 1,234.5 YER"));
    QCOMPARE(sent.value("status").toString(), QStringLiteral("Sent"));
    QCOMPARE(sent.value("person").toString(), QStringLiteral("Ali - 771234567"));
    // Remarks arrive HTML-escaped and are unescaped for the card; with type "other" they take the
    // place of the type's name.
    QCOMPARE(sent.value("occasion").toString(), QStringLiteral("A & B"));
    QCOMPARE(sent.value("action").toString(), QStringLiteral("harvest"));
    gifts.harvest(list->items().at(0));
    // The token is that of the gift's transaction, as request 7 has none of its own; sharing
    // request 8 uses the request's own token instead.
    QCOMPARE(world.links.resolved, QStringList{QStringLiteral("GT7")});

    const QVariantMap pending = gifts.requestCard(list->items().at(1));
    // Without a requested amount the key is absent altogether, not present with an empty text.
    QVERIFY(!pending.contains("amount"));
    QCOMPARE(pending.value("action").toString(), QStringLiteral("share"));
    gifts.shareRequest(list->items().at(1));
    QCOMPARE(world.links.shared, QStringList{QStringLiteral("https://bank.example/sharing/GR8")});
}

void TestGiftHistories::claimBackMarksTheTransaction()
{
    GiftWorld world;
    world.histories.bodies.insert(QStringLiteral("switch/gift/send"), kPersonGifts);
    // Stands for the customer's yes to the question, so it must be set before confirmClaimBack is
    // called.
    world.popups.answer = true;
    // Replies are keyed by method and path, and the id in the path is the transaction's, 1101, not
    // the gift's, 11.
    world.server.replies[QStringLiteral("PATCH gift/send/claimback/1101")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("HX1")}})};
    GiftsController gifts(world.ports(), {});
    gifts.setSelectedTab(1);
    gifts.personList()->loadPage(0);
    QTRY_COMPARE(gifts.personList()->count(), 2);
    const QVariant entry = gifts.sectionEntries(gifts.personList()->items().at(0)).first();
    QVERIFY(gifts.sentCard(entry, 0).value("pending").toBool());
    QCOMPARE(gifts.sentCard(entry, 0).value("useLabel").toString(), QStringLiteral("Share"));

    gifts.confirmClaimBack(entry);
    // The revision rises from 0 to 1 when a claim back succeeds, which makes it a mark to wait
    // for.
    QTRY_COMPARE(gifts.revision(), 1);
    // History pages go through world.histories, so the claim back is the first request that the
    // server fake records.
    const Request sent = world.server.requests.first();
    // The money goes back to the account it came from.
    QCOMPARE(sent.data->value("creditAccountId").toObject().value("value").toString(), QStringLiteral("4020012345YERCUCI001"));
    // The entry was taken before the claim back, yet its card now shows the new state, so the
    // caller needn't fetch it again.
    const QVariantMap card = gifts.sentCard(entry, gifts.revision());
    QCOMPARE(card.value("status").toString(), QStringLiteral("Got back"));
    QCOMPARE(card.value("chip").toString(), QStringLiteral("#9E9E9E"));
    QVERIFY(!card.value("pending").toBool());
    QCOMPARE(world.accounts.reloads, 1);

    // Refused: the transaction keeps its state.
    world.server.replies[QStringLiteral("PATCH gift/send/claimback/1301")] = {refused(QStringLiteral("Too late"))};
    // Entry 1 of the same day is gift 13. Its first transaction, 1301, is the one claimed back;
    // 1302 has status "3" already.
    const QVariant other = gifts.sectionEntries(gifts.personList()->items().at(0)).at(1);
    gifts.confirmClaimBack(other);
    // Waiting for the alert shows that the refusal was handled, so the unchanged state and
    // revision below aren't just read too early.
    QTRY_COMPARE(world.popups.lastAlert(), QStringLiteral("Too late"));
    QCOMPARE(gifts.sentCard(other, gifts.revision()).value("status").toString(), QStringLiteral("Pending"));
    QCOMPARE(gifts.revision(), 1);
}

void TestGiftHistories::receipts()
{
    GiftWorld world;
    world.histories.bodies.insert(QStringLiteral("switch/gift/send"), kGroupGifts);
    GiftsController gifts(world.ports(), {});
    gifts.setSelectedTab(2);
    gifts.groupList()->loadPage(0);
    QTRY_COMPARE(gifts.groupList()->count(), 1);
    // A receipt for the whole gift counts the receivers in its title and needs no query; the one
    // for a single transaction below adds a transactionId.
    gifts.showGiftReceipt(gifts.groupList()->items().first());
    QCOMPARE(world.links.receipts.size(), 1);
    QCOMPARE(world.links.receipts.first().receipt.title.value_or(QString()), QStringLiteral("Gift to (3 Persons)"));
    QCOMPARE(world.links.receipts.first().path, QStringLiteral("switch/gift/send/receipt/14"));
    QVERIFY(world.links.receipts.first().query.isEmpty());

    const Gift gift = Gift::fromJson(QJsonDocument::fromJson(kPersonGifts).array().first().toObject());
    const GiftDetails transaction = gift.transactions->first();
    // The translator returns its key unchanged, so the expected texts are the keys. The pointer
    // narrows the receipt to one receiver: id, reference and payee come from transaction 1101, the
    // remarks from the gift.
    const Receipt one = sentGiftReceipt(gift, &transaction, [](const QString &k) { return k; });
    QCOMPARE(one.title.value_or(QString()), QStringLiteral("Gift Pending"));
    QCOMPARE(one.id.value_or(QString()), QStringLiteral("1101"));
    QCOMPARE(one.referenceId.value_or(QString()), QStringLiteral("HX1101"));
    QCOMPARE(one.receiverName.value_or(QString()), QStringLiteral("Mona"));
    QCOMPARE(one.receiverNumber.value_or(QString()), QStringLiteral("771234567"));
    QCOMPARE(one.remarks.value_or(QString()), QStringLiteral("EidAlfitr\nEid"));
    QCOMPARE(sentGiftReceiptQuery(&transaction).value("transactionId").toString(), QStringLiteral("1101"));
}

void TestGiftHistories::addButtonOpensTheTabsForm_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("path");
    // An empty kind stands for no giftPayeeType: value() on a missing key reads as an empty
    // string.
    QTest::addColumn<QString>("kind");
    QTest::newRow("requests") << 0 << "/app/gift/request" << "";
    QTest::newRow("person gifts") << 1 << "/app/gift/send" << "newPayee";
    QTest::newRow("group gifts") << 2 << "/app/gift/send" << "groupPayee";
}

void TestGiftHistories::addButtonOpensTheTabsForm()
{
    QFETCH(int, tab);
    QFETCH(QString, path);
    QFETCH(QString, kind);
    GiftWorld world;
    GiftsController gifts(world.ports(), {{QStringLiteral("account"), QStringLiteral("4020012345YERCUCI001")}});
    gifts.setSelectedTab(tab);
    gifts.openNewGift();
    // Comparing the whole list also shows that exactly one page was opened.
    QCOMPARE(world.navigator.opened, QStringList{path});
    QCOMPARE(world.navigator.lastParameters.value("account").toString(), QStringLiteral("4020012345YERCUCI001"));
    QCOMPARE(world.navigator.lastParameters.value("giftPayeeType").toString(), kind);
}

#include "zivra_test_main.h"
// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
QTEST_MAIN(TestGiftHistories)
#include "tst_gift_histories.moc"
