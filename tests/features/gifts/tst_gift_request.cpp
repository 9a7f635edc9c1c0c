// The gift request form over fake ports: the favourites question and its
// "No" (Previous back to the person), a phone already saved, a new person
// saved into a relation group, the minimum by currency, the body posted and
// the pre-filled "Re Request".
#include "common/amount_typing_cases.h"
#include "gift_request_controller.h"

#include "gift_fakes.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::gifts;
using namespace zivra::gifts::fakes;

// Walks the request form through its steps: 0 for the person, 1 for the relation group, 2 for the
// occasion and the amount. onContinue checks the current step and moves on or posts the request;
// onPrevious returns along the way that was really taken. The accounts must be in the world before
// the form is built, and every test waits for the page state before it goes on, as the form isn't
// ready when the constructor returns. Field errors are read from the form, questions and alerts
// from world.popups, the posted body from world.server.
class TestGiftRequest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noToTheFavouritesQuestionSkipsTheGroup();
    void savedPhoneGoesStraightToTheAmount();
    void newPersonSavedIntoARelationGroup();
    void minimumByCurrency_data();
    void minimumByCurrency();
    void reRequestStartsFilledIn();
    void amountTyping_data();
    void amountTyping();
    void reRequestKeepsItsDecimals();
    void noAccountNoForm();
};

namespace {

void fillPerson(GiftRequestController &form, const QString &phone)
{
    form.setNickName(QStringLiteral("Ali"));
    form.setPhone(phone);
}

} // namespace

void TestGiftRequest::noToTheFavouritesQuestionSkipsTheGroup()
{
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001"))};
    world.popups.answer = false;
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    form.onContinue();
    QCOMPARE(form.fieldErrors().value("phone").toString(), QStringLiteral("This field is required"));
    form.setPhone(QStringLiteral("7712"));
    form.onContinue();
    QCOMPARE(form.fieldErrors().value("phone").toString(), QStringLiteral("Phone number must be 9 digits"));
    fillPerson(form, QStringLiteral("771112223"));
    form.onContinue();
    // There is exactly one question after three onContinue calls: the empty and the four-digit
    // phone were refused before it could be asked.
    QCOMPARE(world.popups.infos(), QStringList{QStringLiteral("Do you want to add this person to your favorites?")});
    QCOMPARE(form.currentStep(), 2);
    // A plain step back would land on 1, the group choice that was skipped on the way here; the
    // form has to remember the skip.
    form.onPrevious();
    QCOMPARE(form.currentStep(), 0);
}

void TestGiftRequest::savedPhoneGoesStraightToTheAmount()
{
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001"))};
    world.payees.groups = {group(QStringLiteral("G-2"), QStringLiteral("Family"), {payee("P-6", "Salem", "773456789")})};
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    // The name typed is Ali while the saved payee is Salem, so the phone alone decides the match.
    fillPerson(form, QStringLiteral("773456789"));
    form.onContinue();
    QVERIFY(world.popups.infos().isEmpty());
    QCOMPARE(form.currentStep(), 2);
    QCOMPARE(form.payeeKind(), int(GiftPayeeType::existingPayee));
    QCOMPARE(form.groupIndex(), 0);
    // Here Previous stops at step 1, unlike after a "No": the saved payee belongs to a group, so
    // the group step has something to show.
    form.onPrevious();
    QCOMPARE(form.currentStep(), 1);
}

void TestGiftRequest::newPersonSavedIntoARelationGroup()
{
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001"))};
    world.popups.answer = true;
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    QCOMPARE(form.groups().size(), 13);
    fillPerson(form, QStringLiteral("771112223"));
    form.onContinue();
    QCOMPARE(form.currentStep(), 1);
    // Continuing without a group gives an alert, not a field error, and the form must stay on step
    // 1 for the choice that follows.
    form.onContinue();
    QCOMPARE(world.popups.lastAlert(), QStringLiteral("You should select the group!"));
    form.chooseGroup(0);
    const Payee saved = payee(QStringLiteral("P-9"), QStringLiteral("Ali"), QStringLiteral("771112223"), QStringLiteral("G-9"));
    // The editor fake returns this as its result, in the map form of the payee's JSON, so it must
    // be set before the onContinue that opens the editor.
    world.payees.editorResult = saved.toJson().toVariantMap();
    // The groups as they stand after the save: one with the name of the first relation group, now
    // holding the new payee.
    world.payees.groups = {group(QStringLiteral("G-9"), defaultRelationGroups().first().name.value_or(QString()), {saved})};
    form.onContinue();
    QCOMPARE(world.payees.opened.size(), 1);
    QVERIFY(world.payees.opened.first().direct);
    QCOMPARE(form.currentStep(), 2);

    world.server.replies[QStringLiteral("POST gift/request")] = {ok()};
    form.setOccasion(int(GiftType::other));
    // With the type "other" the name typed here becomes the request's remarks, which is why
    // "remarks" is among the posted keys.
    form.setOccasionName(QStringLiteral("Graduation"));
    // The spy has to be in place before onContinue, or a close signal sent during the call would
    // be missed.
    QSignalSpy closes(&form, &GiftRequestController::closeRequested);
    form.onContinue();
    QTRY_COMPARE(closes.count(), 1);
    const QJsonObject body = *world.server.requests.last().data;
    // No amount typed: no "amount" key.
    QCOMPARE(QStringList(body.keys()), (QStringList{"remarks", "sender", "type"}));
    QCOMPARE(body.value("sender").toObject().value("value").toString(), QStringLiteral("771112223"));
    QVERIFY(world.events.sent.first().is(QStringLiteral("RequestedGiftHistoryController")));
}

void TestGiftRequest::minimumByCurrency_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("499 YER") << "4020012345YERCUCI001" << "499" << "Minimum amount is 500";
    QTest::newRow("2 SAR") << "4020012345SARCUCI004" << "2" << "Minimum amount is 3";
    // A typed 0 is an amount, not a missing one, so it is held against the minimum of 1.
    QTest::newRow("0 USD") << "4020012345USDCUCI003" << "0" << "Minimum amount is 1";
    // The minimum itself is allowed: 499 fails, 500 gives no message.
    QTest::newRow("500 YER") << "4020012345YERCUCI001" << "500" << "";
}

void TestGiftRequest::minimumByCurrency()
{
    QFETCH(QString, number);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    GiftWorld world;
    // The form takes its currency from the one account there is, so the row's number picks the
    // minimum.
    world.accounts.accounts = {account(number)};
    world.popups.answer = false;
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    fillPerson(form, QStringLiteral("771112223"));
    form.onContinue();
    QCOMPARE(form.currentStep(), 2);
    form.setOccasion(int(GiftType::friday));
    form.setAmountText(typed);
    form.onContinue();
    QCOMPARE(form.fieldErrors().value("amount").toString(), message);
}

void TestGiftRequest::reRequestStartsFilledIn()
{
    GiftWorld world;
    // The dollar account is second, so a form that just took the first account's currency would
    // show YER and fail below.
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001")), account(QStringLiteral("4020012345USDCUCI003"))};
    const GiftRequest earlier = GiftRequest::fromJson(QJsonDocument::fromJson(
        R"({"id":7,"amount":{"amount":25,"currency":"USD"},"type":"engagement","remarks":"x",
            "sender":{"displayValue":"Mona","value":"771234567"}})").object());
    GiftRequestController form(world.ports(), earlier, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    // The person is known from the earlier request, so the form opens on the last step.
    QCOMPARE(form.currentStep(), 2);
    QCOMPARE(form.nickName(), QStringLiteral("Mona"));
    QCOMPARE(form.phone(), QStringLiteral("771234567"));
    // A whole amount is filled in without a trailing ".0", as the customer would type it.
    QCOMPARE(form.amountText(), QStringLiteral("25"));
    QCOMPARE(form.currencyItems().at(form.currencyIndex()).toMap().value("text").toString(), QStringLiteral("USD"));
    QCOMPARE(form.occasion(), int(GiftType::engagement));
}

void TestGiftRequest::amountTyping_data()
{
    // The columns and rows come from the shared amount cases; they have to supply the "before",
    // "typed" and "kept" that the test reads by name.
    amount_cases::addTypingColumns();
    amount_cases::addTypingRows();
}

// The point is kept: 1000.99 never becomes 100099.
void TestGiftRequest::amountTyping()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345YERCUCI001"))};
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    // The first call puts the old text in the field and the second plays the edit, so the new text
    // is judged with the old one still there.
    form.setAmountText(before);
    form.setAmountText(typed);
    // QTEST looks up the expected value in the "kept" column itself, so that column needs no
    // QFETCH.
    QTEST(form.amountText(), "kept");
}

// An earlier request's amount comes back as it was, not rounded.
void TestGiftRequest::reRequestKeepsItsDecimals()
{
    GiftWorld world;
    world.accounts.accounts = {account(QStringLiteral("4020012345USDCUCI003"))};
    const GiftRequest earlier = GiftRequest::fromJson(QJsonDocument::fromJson(
        R"({"id":7,"amount":{"amount":25.5,"currency":"USD"},"type":"engagement","remarks":"x",
            "sender":{"displayValue":"Mona","value":"771234567"}})").object());
    GiftRequestController form(world.ports(), earlier, std::nullopt);
    QTRY_COMPARE(form.pageState(), PageState::Success);
    QCOMPARE(form.amountText(), QStringLiteral("25.5"));
}

void TestGiftRequest::noAccountNoForm()
{
    GiftWorld world;
    GiftRequestController form(world.ports(), std::nullopt, std::nullopt);
    // A GiftWorld starts without accounts; the load then ends in Empty, a state of its own, and
    // never reaches Success.
    QTRY_COMPARE(form.pageState(), PageState::Empty);
}

#include "zivra_test_main.h"
QTEST_MAIN(TestGiftRequest)
#include "tst_gift_request.moc"
