// The gift send controller over fake ports: a person gift saved into a new
// relation group, the review and the confirmation with its retry; the
// balance and minimum checks; answering a gift request (the person step
// passed over, Previous from 3 to 1); the send date; unreadable requests.
#include "gift_send_controller.h"

#include "gift_fakes.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

namespace {

// Two accounts that differ in the currency code inside the number. The request test gives the
// controller both and expects a single one left for a request in YER.
const QString kRial = QStringLiteral("4020012345YERCUCI001");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");

// Builds the server's answer when a created gift is read back. Every payee gets the phone
// 770000000, whatever the test typed, so a review row with that number shows that the review is
// drawn from this answer and not from the wizard's fields.
QJsonObject createdGift(const QString &id, QList<QPair<QString, double>> receivers)
{
    QJsonArray payees;
    int n = 0;
    for (const auto &[nick, amount] : receivers) {
        // Payee ids count up from 900 in the order given: Huda alone gets 900, while A and B get
        // 900 and 901.
        payees.append(QJsonObject{
            {QStringLiteral("id"), 900 + n++},
            {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("currency"), QStringLiteral("YER")}}},
            {QStringLiteral("payee"), QJsonObject{{QStringLiteral("nickName"), nick}, {QStringLiteral("transferValue"), QStringLiteral("770000000")}}}});
    }
    return ok({{QStringLiteral("gift"), QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("payees"), payees}}}});
}

} // namespace

// Each test builds its own GiftWorld before the controller, so accounts, groups, replies and popup
// answers don't leak from one test into the next. Replies have to be in place before the call that
// sends the request, which is why they are often set halfway through a test.
class TestGiftSend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void personGiftIntoANewRelationGroup();
    void addGroupHandsTheTypedPersonToTheEditor();
    void failedConfirmationIsRetriedForTheSameGift();
    void lostConfirmationIsNeverSentAgain();
    // Qt Test ties a slot ending in _data to the slot of the same name without the ending and runs
    // that one once for each row, so both names must change together.
    void balanceAndMinimumAreChecked_data();
    void balanceAndMinimumAreChecked();
    void groupPayeesTakeTheGiftAmount();
    void answeringARequestSkipsThePersonStep();
    void sendDateOnlyWhenSentLater();
    void unreadableRequestsGiveTheErrorState_data();
    void unreadableRequestsGiveTheErrorState();
    void typedPhoneOfASavedPayeeBecomesThatPayee();
    void missingFieldsAreSaidUnderTheirFields();
    void choosingAnAccountKeepsTheList();
};

void TestGiftSend::personGiftIntoANewRelationGroup()
{
    GiftWorld world;
    // The dollar account is built with an empty last argument, which leaves the rial account as
    // the only one that can give. With a single candidate the account step needs no press.
    world.accounts.accounts = {account(kRial), account(kDollars, 50, QStringLiteral("ACTIVE"), {})};
    // The popups' answer to a question. With true the wizard goes on and creates the gift; the
    // next test sets false and expects no create request at all.
    world.popups.answer = true;
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")}}, std::nullopt);

    // No person-to-person group yet: the 13 relation groups; the only
    // account with gifts passes its step by itself.
    QTRY_COMPARE(send.currentStep(), 1);
    QCOMPARE(send.groups().size(), 13);
    QCOMPARE(send.quickAmountItems().size(), 5);
    // The first quick amount is already chosen. This test never types an amount, so the 1000 found
    // later in the request body comes from this default.
    QCOMPARE(send.quickAmountIndex(), 0);
    send.setOccasion(int(GiftType::friday));
    send.onContinue();
    QCOMPARE(send.currentStep(), 2);

    send.setNickName(QStringLiteral("Huda"));
    send.setPhone(QStringLiteral("771112223"));
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);

    // Continue without a group asks for one.
    send.onContinue();
    QCOMPARE(world.popups.lastAlert(), QStringLiteral("You should select the group!"));

    // The editor saves the person into the chosen relation group, which the server now has.
    send.chooseGroupForPerson(2);
    // The ids P-9 and G-9 exist only in what the editor returns. Finding them later in the request
    // body shows that the controller sends the saved person and group, not the text typed in the
    // wizard.
    const Payee saved = payee(QStringLiteral("P-9"), QStringLiteral("Huda"), QStringLiteral("771112223"), QStringLiteral("G-9"));
    world.payees.editorResult = saved.toJson().toVariantMap();
    world.payees.groups = {group(QStringLiteral("G-9"), defaultRelationGroups().at(2).name.value_or(QString()), {saved})};
    // Creating a gift takes two requests. The POST answers with a reference, here 55, and the gift
    // is then read from gift/send/55, so the reference and the key of the next reply must agree.
    world.server.replies[QStringLiteral("POST gift/send")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("55")}})};
    world.server.replies[QStringLiteral("GET gift/send/55")] = {createdGift(QStringLiteral("55"), {{QStringLiteral("Huda"), 1000}})};
    send.onContinue();

    QCOMPARE(world.payees.opened.size(), 1);
    // Continue opens the editor directly on the suggested relation group with the typed phone
    // filled in. Add group, in the next test, opens it with direct off and no group id.
    QVERIFY(world.payees.opened.first().direct);
    QVERIFY(world.payees.opened.first().group.isSuggested);
    QCOMPARE(world.payees.opened.first().payee.transferValue.value_or(QString()), QStringLiteral("771112223"));

    const QList<Request> creates = world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send"));
    // QCOMPARE leaves the test when it fails, so this size check also keeps first() below from
    // being called on an empty list.
    QCOMPARE(creates.size(), 1);
    const QJsonObject body = *creates.first().data;
    QCOMPARE(body.value("processType").toString(), QStringLiteral("payee"));
    QCOMPARE(body.value("groupId").toString(), QStringLiteral("G-9"));
    QCOMPARE(body.value("type").toString(), QStringLiteral("friday"));
    // Both keys must be absent, not merely empty: atDate belongs to gifts sent later and
    // giftRequestId to answers to a request.
    QVERIFY(!body.contains("atDate"));
    QVERIFY(!body.contains("giftRequestId"));
    const QJsonArray payees = body.value("payees").toArray();
    QCOMPARE(payees.size(), 1);
    QCOMPARE(payees.first().toObject().value("payeeId").toString(), QStringLiteral("P-9"));
    QCOMPARE(payees.first().toObject().value("amount").toObject().value("amount").toDouble(), 1000.0);

    // The review: one row per receiver, the total as the number formatter
    // writes it, with its currency.
    QVERIFY(send.reviewing());
    QCOMPARE(send.reviewRows().size(), 1);
    QCOMPARE(send.reviewRows().first().toMap().value("amount").toString(), QStringLiteral("1,000"));
    // The phone here is 770000000 although 771112223 was typed, because the row shows the payee as
    // the server returned it.
    QCOMPARE(send.reviewRows().first().toMap().value("name").toString(), QStringLiteral("Huda - 770000000"));
    QCOMPARE(send.reviewTotal(), QStringLiteral("1,000 YER"));

    // Cancel returns to the wizard's last step; the created gift stays on the server.
    send.cancelReview();
    QVERIFY(!send.reviewing());
    QCOMPARE(send.currentStep(), 3);
}

// "Add group" on the person's step: the editor opens with the person typed
// and stays open a while; what it saves goes on to the explanation.
void TestGiftSend::addGroupHandsTheTypedPersonToTheEditor()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.popups.answer = false; // the explanation is left with Close
    // The editor doesn't answer within the call that opens it, so the checks on its result further
    // down wait with QTRY_COMPARE instead of comparing at once.
    world.payees.editorTakesTime = true;
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")}}, std::nullopt);
    // The controller loads its data through the event loop, so the first step has to be waited
    // for. QTRY_COMPARE keeps processing events until the value matches or its time runs out.
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::friday));
    send.onContinue();
    send.setNickName(QStringLiteral("Amal Saeed Ali, the second customer"));
    send.setPhone(QStringLiteral("771234560"));
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);

    const Payee saved = payee(QStringLiteral("P-21"), QStringLiteral("Amal Saeed Ali, the second customer"),
                              QStringLiteral("771234560"), QStringLiteral("G-21"));
    world.payees.editorResult = saved.toJson().toVariantMap();
    world.payees.groups = {group(QStringLiteral("G-21"), defaultRelationGroups().at(0).name.value_or(QString()), {saved})};
    send.addGroup();
    QTRY_COMPARE(world.payees.opened.size(), 1);
    const auto &opened = world.payees.opened.first();
    QVERIFY(!opened.direct);
    // No group id is passed, since the group comes into being in the editor; G-21 is known only
    // once the saved person comes back.
    QVERIFY(!opened.group.groupId);
    QCOMPARE(opened.payee.nickName.value_or(QString()), QStringLiteral("Amal Saeed Ali, the second customer"));
    QCOMPARE(opened.payee.transferValue.value_or(QString()), QStringLiteral("771234560"));
    // The saved person is the receiver, in the group the editor made.
    QTRY_COMPARE(send.receivers().size(), 1);
    QCOMPARE(send.receivers().first().id.value_or(QString()), QStringLiteral("P-21"));
    QCOMPARE(send.selectedGroup().groupId.value_or(QString()), QStringLiteral("G-21"));
    QCOMPARE(send.nickName(), QStringLiteral("Amal Saeed Ali, the second customer"));
    // On to the explanation, closed here: nothing is created.
    QTRY_VERIFY(world.popups.calls.contains(QStringLiteral("custom")));
    QVERIFY(world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send")).isEmpty());
}

void TestGiftSend::failedConfirmationIsRetriedForTheSameGift()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.popups.answer = true;
    const Payee mona = payee(QStringLiteral("P-102"), QStringLiteral("Mona"), QStringLiteral("771234567"));
    world.payees.groups = {group(QStringLiteral("G-100"), QStringLiteral("Friends"), {mona})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("existingPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::success));
    // With a saved payee step 2 has nothing to type, so two presses in a row lead from step 1 to
    // 3. For a new payee the second press would stop at the name and phone.
    send.onContinue();
    send.onContinue(); // saved payee: straight on
    QCOMPARE(send.currentStep(), 3);
    send.choosePayee(0);
    world.server.replies[QStringLiteral("POST gift/send")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("77")}})};
    world.server.replies[QStringLiteral("GET gift/send/77")] = {createdGift(QStringLiteral("77"), {{QStringLiteral("Mona"), 1000}})};
    // The replies for one key are used in order: the first PUT is refused with "Try later" and the
    // second is accepted.
    world.server.replies[QStringLiteral("PUT gift/send/77")] = {refused(QStringLiteral("Try later")),
                                                               ok({{QStringLiteral("externalReferenceId"), QStringLiteral("GF77")}})};
    send.onContinue();
    QVERIFY(send.reviewing());
    QCOMPARE(send.receivers().size(), 1);
    QCOMPARE(send.selectedGroup().groupId.value_or(QString()), QStringLiteral("G-100"));

    // The spy is made before the first confirmation so that it counts closes over both attempts:
    // none after the refusal, one after the success.
    QSignalSpy closes(&send, &GiftSendController::closeRequested);
    send.confirmGift();
    // Refused: Confirm and Cancel come back, nothing closes.
    QTRY_COMPARE(world.popups.lastAlert(), QStringLiteral("Try later"));
    // The confirming state must end with the refusal while the review stays open, otherwise the
    // second confirmGift below could not go out.
    QVERIFY(!send.confirming());
    QVERIFY(send.reviewing());
    QCOMPARE(closes.count(), 0);

    send.confirmGift();
    // The PIN is asked for again on each attempt; the first entry is not reused for the retry.
    QCOMPARE(world.links.pins, 2);
    QTRY_COMPARE(world.server.sent(QStringLiteral("PUT"), QStringLiteral("gift/send/77")).size(), 2);
    // The confirmation carries the request helpers' default body.
    QCOMPARE(world.server.sent(QStringLiteral("PUT"), QStringLiteral("gift/send/77")).last().data,
             std::optional<QJsonObject>(QJsonObject{{QStringLiteral("web"), QString()}}));
    // Two confirmations but one creation: the retry works on gift 77 again. A second POST would
    // leave two gifts on the server.
    QCOMPARE(world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send")).size(), 1);
    QCOMPARE(world.accounts.reloads, 1);
    QTRY_COMPARE(closes.count(), 1);
    // One event for two attempts, addressed to the sent gifts' history. A refusal changes nothing
    // in that list and the success does.
    QCOMPARE(world.events.sent.size(), 1);
    QVERIFY(world.events.sent.first().is(QStringLiteral("SentGiftsHistoryController")));
}

// The confirmation's answer is lost: the gift may have gone, so the
// customer is told the outcome is unknown, the sent gifts' list starts over,
// and Confirm does not send it a second time.
void TestGiftSend::lostConfirmationIsNeverSentAgain()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.popups.answer = true;
    const Payee mona = payee(QStringLiteral("P-102"), QStringLiteral("Mona"), QStringLiteral("771234567"));
    world.payees.groups = {group(QStringLiteral("G-100"), QStringLiteral("Friends"), {mona})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("existingPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::success));
    send.onContinue();
    send.onContinue();
    send.choosePayee(0);
    world.server.replies[QStringLiteral("POST gift/send")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("77")}})};
    world.server.replies[QStringLiteral("GET gift/send/77")] = {createdGift(QStringLiteral("77"), {{QStringLiteral("Mona"), 1000}})};
    world.server.replies[QStringLiteral("PUT gift/send/77")] = {
        QJsonObject{{QStringLiteral("status"), 0}, {QStringLiteral("messages"), QJsonArray{QStringLiteral("Unknown error")}}}};
    // The key is the same as the reply's above. Being in the lost set makes the failure count as
    // an answer that never arrived, which the controller treats differently from the plain refusal
    // in the previous test.
    world.server.lost.insert(QStringLiteral("PUT gift/send/77"));
    send.onContinue();
    QVERIFY(send.reviewing());

    send.confirmGift();
    QTRY_COMPARE(world.popups.lastAlert(),
                 QStringLiteral("We could not learn the result of this payment; check History before trying again"));
    // The history is told even without a success, because the gift may be in it by now.
    QCOMPARE(world.events.sent.size(), 1);
    QVERIFY(world.events.sent.first().is(QStringLiteral("SentGiftsHistoryController")));
    send.confirmGift();
    // Nothing can be waited for when the point is that no request follows. The count is already 1,
    // so QTRY_COMPARE would pass at once; the short wait gives a second PUT the time to show up.
    QTest::qWait(20);
    QCOMPARE(world.server.sent(QStringLiteral("PUT"), QStringLiteral("gift/send/77")).size(), 1);
    // The second confirmGift stops before the PIN, so the customer isn't asked for it in vain.
    QCOMPARE(world.links.pins, 1);
}

void TestGiftSend::balanceAndMinimumAreChecked_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amounts"); // of the three payees
    QTest::addColumn<QString>("alert");
    // Three times 500 is 1500, more than the balance of 1000 but exactly the minimum for three
    // payees, so only the balance check can speak here.
    QTest::newRow("above the balance") << 1000.0 << "500,500,500" << "You don't have enough balance in your account!";
    // The minimum grows with the number of receivers: 500 for each of three gives 1500, and three
    // times 400 is only 1200. The large balance keeps the other check quiet.
    QTest::newRow("below three minimums") << 100000.0 << "400,400,400" << "Minimum amount is 1500.0";
    // The empty part between the commas becomes the second payee's amount. The other two add up to
    // 2000, above the minimum of 1500, so the alert is about the empty amount and not the total.
    QTest::newRow("a receiver without an amount") << 100000.0 << "1000,,1000" << "amount can not be 0";
}

void TestGiftSend::balanceAndMinimumAreChecked()
{
    QFETCH(double, balance);
    QFETCH(QString, amounts);
    QFETCH(QString, alert);
    GiftWorld world;
    world.accounts.accounts = {account(kRial, balance)};
    world.payees.groups = {group(QStringLiteral("G-1"), QStringLiteral("Family"),
                                 {payee("P-1", "A", "771000001"), payee("P-2", "B", "771000002"), payee("P-3", "C", "771000003")})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("groupPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::friday));
    send.onContinue();
    // Choosing a group moves from step 2 to 3 by itself, without onContinue, and all its payees
    // start out as receivers.
    send.chooseGroup(0);
    QCOMPARE(send.currentStep(), 3);
    QCOMPARE(send.receivers().size(), 3);
    // split keeps empty parts by default, so "1000,,1000" gives three entries and the second payee
    // gets an empty text. Skipping empty parts would shift the last amount onto the wrong payee.
    const QStringList typed = amounts.split(QLatin1Char(','));
    for (int i = 0; i < typed.size(); ++i)
        send.setPayeeAmount(i, typed.at(i));
    send.onContinue();
    QCOMPARE(world.popups.lastAlert(), alert);
    QVERIFY(world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send")).isEmpty());
}

// A group chosen and sent as it shows: every ticked payee gets the gift's
// amount without typing it again.
void TestGiftSend::groupPayeesTakeTheGiftAmount()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.popups.answer = true;
    world.payees.groups = {group(QStringLiteral("G-1"), QStringLiteral("Family"),
                                 {payee("P-1", "A", "771000001"), payee("P-2", "B", "771000002")})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("groupPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::friday));
    send.onContinue();
    send.chooseGroup(0);
    QCOMPARE(send.currentStep(), 3);
    // The payee's field holds the plain number 1000, which can be edited, while the total is
    // formatted with a separator: two payees at 1000 show as 2,000.
    QCOMPARE(send.groupPayees().first().toMap().value("amount").toString(), QStringLiteral("1000"));
    QVERIFY2(send.totalText().contains(QLatin1String("2,000")), qPrintable(send.totalText()));
    world.server.replies[QStringLiteral("POST gift/send")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("81")}})};
    world.server.replies[QStringLiteral("GET gift/send/81")] = {createdGift(QStringLiteral("81"), {{QStringLiteral("A"), 1000}, {QStringLiteral("B"), 1000}})};
    send.onContinue();
    QVERIFY2(world.popups.alerts.isEmpty(), qPrintable(world.popups.lastAlert()));
    const QList<Request> creates = world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send"));
    QCOMPARE(creates.size(), 1);
    const QJsonArray payees = creates.first().data->value("payees").toArray();
    QCOMPARE(payees.size(), 2);
    for (const QJsonValue &entry : payees)
        QCOMPARE(entry.toObject().value("amount").toObject().value("amount").toDouble(), 1000.0);
    // A gift to a whole group is sent as "group", whereas the one to a single new person in the
    // first test is sent as "payee".
    QCOMPARE(creates.first().data->value("processType").toString(), QStringLiteral("group"));
}

void TestGiftSend::answeringARequestSkipsThePersonStep()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial), account(kDollars)};
    world.popups.answer = true;
    // The requester is placed last on purpose, as second payee of the second group, so that the
    // checks on order below can only pass if the controller moves both to the front. The phone
    // 773456789 ties the request to P-6; the names, Salem Ali and Salem, are not equal.
    world.payees.groups = {group(QStringLiteral("G-1"), QStringLiteral("Work"), {payee("P-1", "Ali", "771000001")}),
                           group(QStringLiteral("G-2"), QStringLiteral("Family"),
                                 {payee("P-5", "Sami", "772000000"), payee("P-6", "Salem", "773456789")})};
    world.server.replies[QStringLiteral("GET gift/request/41")] = {ok({{QStringLiteral("giftRequest"), QJsonObject{
        {QStringLiteral("id"), 41}, {QStringLiteral("partyName"), QStringLiteral("Salem Ali")},
        {QStringLiteral("partyPhone"), QStringLiteral("773456789")}, {QStringLiteral("type"), QStringLiteral("eidAlfitr")},
        {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), 2000}, {QStringLiteral("currency"), QStringLiteral("YER")}}}}}})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")},
                                            {QStringLiteral("giftRequestId"), QStringLiteral("41")}}, std::nullopt);

    // The requester is a saved payee: that group first, that payee first in it.
    QTRY_COMPARE(send.currentStep(), 1);
    // The route asked for a new payee, but the requester was found among the saved ones, and that
    // overrides the route's choice.
    QCOMPARE(send.payeeKind(), int(GiftPayeeType::existingPayee));
    QCOMPARE(send.groups().first().toMap().value("name").toString(), QStringLiteral("Family"));
    QCOMPARE(send.selectedGroup().listPayees->first().id.value_or(QString()), QStringLiteral("P-6"));
    // Only the request's currency, and only a free amount: the request's.
    QCOMPARE(send.accounts().size(), 1);
    QCOMPARE(send.quickAmountItems().size(), 1);
    QCOMPARE(send.exchange()->amountText(), QStringLiteral("2000.0"));
    QCOMPARE(send.occasion(), int(GiftType::eidAlfitr));

    // The receiver is already known from the request, so step 2 is passed over in both directions:
    // 1 to 3 here, 3 back to 1 with Previous, and forward again.
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);
    send.onPrevious();
    QCOMPARE(send.currentStep(), 1);
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);

    world.server.replies[QStringLiteral("POST gift/send")] = {ok({{QStringLiteral("externalReferenceId"), QStringLiteral("60")}})};
    world.server.replies[QStringLiteral("GET gift/send/60")] = {createdGift(QStringLiteral("60"), {{QStringLiteral("Salem"), 2000}})};
    send.onContinue();
    // The question names the requester before anything is sent.
    QVERIFY(world.popups.errors().first().contains(QStringLiteral(" Salem Ali")));
    const QList<Request> creates = world.server.sent(QStringLiteral("POST"), QStringLiteral("gift/send"));
    QCOMPARE(creates.size(), 1);
    // The id is a number in the server's answer and text in the route; the body carries it as
    // text.
    QCOMPARE(creates.first().data->value("giftRequestId").toString(), QStringLiteral("41"));
    QCOMPARE(creates.first().data->value("payees").toArray().first().toObject().value("payeeId").toString(), QStringLiteral("P-6"));
}

void TestGiftSend::sendDateOnlyWhenSentLater()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.popups.answer = true;
    const Payee mona = payee(QStringLiteral("P-102"), QStringLiteral("Mona"), QStringLiteral("771234567"), QStringLiteral("G-100"));
    world.payees.groups = {group(QStringLiteral("G-100"), QStringLiteral("Friends"), {mona})};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("existingPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::friday));
    send.setSendLater(true);
    // Outside the bounds the date is not taken.
    send.setSendDate(QDate::currentDate(), 10, 0);
    QCOMPARE(send.sendDateText(), QString());
    // Counted from today so that the date stays in the future whenever the test runs. Today itself
    // was refused just above and left the field empty.
    const QDate later = QDate::currentDate().addDays(3);
    send.setSendDate(later, 9, 30);
    // The hour is padded to two digits, so 9 and 30 become 09:30. The request below must carry
    // exactly this text.
    QCOMPARE(send.sendDateText(), later.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30"));
    send.onContinue();
    send.onContinue();
    send.choosePayee(0);
    // A refusal is enough here, as only the body matters. It also keeps the POST as the last
    // request, because no created gift is read back afterwards.
    world.server.replies[QStringLiteral("POST gift/send")] = {refused(QStringLiteral("No"))};
    send.onContinue();
    QCOMPARE(world.server.requests.last().data->value("atDate").toString(), send.sendDateText());

    // Turned off, the picked date stays in the field but is not sent.
    send.onPrevious();
    send.onPrevious();
    send.setSendLater(false);
    send.onContinue();
    send.onContinue();
    send.choosePayee(0);
    send.onContinue();
    QVERIFY(!world.server.requests.last().data->contains("atDate"));
}

void TestGiftSend::unreadableRequestsGiveTheErrorState_data()
{
    QTest::addColumn<QString>("requestId");
    QTest::addColumn<bool>("asked");
    // An id that isn't a number is turned down before the server is asked, while 9 is well formed
    // and fails only through the server's refusal. Both must end in the same error state.
    QTest::newRow("not a number") << "4x" << false;
    QTest::newRow("refused") << "9" << true;
}

void TestGiftSend::unreadableRequestsGiveTheErrorState()
{
    QFETCH(QString, requestId);
    QFETCH(bool, asked);
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.server.replies[QStringLiteral("GET gift/request/9")] = {refused(QStringLiteral("Unknown request"))};
    GiftSendController send(world.ports(), {{QStringLiteral("giftRequestId"), requestId}}, std::nullopt);
    QTRY_COMPARE(send.pageState(), PageState::Error);
    // The path is given without an id and still counts the read of gift/request/9. For "4x" the
    // count of 0 shows that no request was made.
    QCOMPARE(world.server.sent(QStringLiteral("GET"), QStringLiteral("gift/request")).size(), asked ? 1 : 0);
    // The wizard must not move on from its starting step when the request can't be read.
    QCOMPARE(send.currentStep(), 0);
}

void TestGiftSend::typedPhoneOfASavedPayeeBecomesThatPayee()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    world.payees.groups = {group(QStringLiteral("G-1"), QStringLiteral("Work"), {payee("P-1", "Ali", "771000001")}),
                           group(QStringLiteral("G-2"), QStringLiteral("Family"),
                                 {payee("P-5", "Sami", "772000000"), payee("P-6", "Salem", "773456789")})};
    GiftSendController send(world.ports(), {}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    send.setOccasion(int(GiftType::friday));
    send.onContinue();
    // The name "S" matches no saved payee, so only the phone can identify P-6. The typed name then
    // gives way to the saved one, as the title Salem below shows.
    send.setNickName(QStringLiteral("S"));
    send.setPhone(QStringLiteral("773456789"));
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);
    QCOMPARE(send.payeeKind(), int(GiftPayeeType::existingPayee));
    QCOMPARE(send.groups().first().toMap().value("name").toString(), QStringLiteral("Family"));
    QVERIFY(send.favourites().first().toMap().value("chosen").toBool());
    QCOMPARE(send.favourites().first().toMap().value("title").toString(), QStringLiteral("Salem"));
}

// A step's Next with a field missing says so under that field, not in a
// popup; typing into the field takes its message away.
void TestGiftSend::missingFieldsAreSaidUnderTheirFields()
{
    GiftWorld world;
    world.accounts.accounts = {account(kRial)};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")}}, std::nullopt);
    QTRY_COMPARE(send.currentStep(), 1);
    const QString required = QStringLiteral("This field is required");

    // "Other" with no message, sent later with no date.
    send.setOccasion(int(GiftType::other));
    send.setSendLater(true);
    send.onContinue();
    QCOMPARE(send.currentStep(), 1);
    QCOMPARE(send.fieldErrors().value("remarks").toString(), required);
    // Both fields are marked by the same press; the check doesn't stop at the first one it finds
    // empty.
    QCOMPARE(send.fieldErrors().value("sendDate").toString(), required);
    send.setRemarks(QStringLiteral("For you"));
    QVERIFY(!send.fieldErrors().contains("remarks"));
    // Without a later sending no date is needed, so turning it off removes that field's message as
    // well as the requirement.
    send.setSendLater(false);
    QVERIFY(send.fieldErrors().isEmpty());
    send.onContinue();
    QCOMPARE(send.currentStep(), 2);

    // The person's name and phone.
    send.onContinue();
    QCOMPARE(send.currentStep(), 2);
    QCOMPARE(send.fieldErrors().value("nickName").toString(), required);
    QCOMPARE(send.fieldErrors().value("phone").toString(), required);
    send.setNickName(QStringLiteral("Huda"));
    // Five digits are still wrong, yet typing clears the message. The length is checked only at
    // the next Continue, which then asks for 9 digits and leaves the name unmarked.
    send.setPhone(QStringLiteral("77111"));
    QVERIFY(send.fieldErrors().isEmpty());
    send.onContinue();
    QCOMPARE(send.fieldErrors().value("phone").toString(), QStringLiteral("Phone number must be 9 digits"));
    QVERIFY(!send.fieldErrors().contains("nickName"));
    send.setPhone(QStringLiteral("771112223"));
    send.onContinue();
    QCOMPARE(send.currentStep(), 3);
    QVERIFY(send.fieldErrors().isEmpty());
    QVERIFY2(world.popups.alerts.isEmpty(), qPrintable(world.popups.lastAlert()));
}

#include "zivra_test_main.h"
// Qt finds the tests through the class's meta object, so a test defined below this line runs too.
// The moc file included at the end supplies that meta object, because the class is declared in a
// .cpp file.
QTEST_MAIN(TestGiftSend)
void TestGiftSend::choosingAnAccountKeepsTheList()
{
    GiftWorld world;
    // Two rial accounts leave a real choice, so the test waits for the list of accounts instead of
    // for the next step.
    world.accounts.accounts = {account(kRial), account(QStringLiteral("4020012345YERCUCI002"))};
    GiftSendController send(world.ports(), {{QStringLiteral("giftPayeeType"), QStringLiteral("newPayee")}}, std::nullopt);
    QTRY_COMPARE(send.accounts().size(), 2);

    // A new list would rebuild every tile of the view under the press.
    QSignalSpy list(&send, &GiftSendController::accountsChanged);
    // Both spies are made after loading has finished, so the signals sent while the list was first
    // filled don't count.
    QSignalSpy choice(&send, &GiftSendController::accountIndexChanged);
    send.selectAccount(1);
    QCOMPARE(send.accountIndex(), 1);
    // Selecting must announce the new index once and leave the list alone; a view bound to the
    // list then only moves its mark.
    QCOMPARE(choice.size(), 1);
    QCOMPARE(list.size(), 0);
}

#include "tst_gift_send.moc"
