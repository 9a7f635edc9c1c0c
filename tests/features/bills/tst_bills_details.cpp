// The details page's road to a payment over fake ports: "Continue" checks
// the fields and hands a bill payment to the flow (its record, favourite
// option and follow-ups), the follow-ups save the favourite and the
// subscriber, the saved-subscribers sheet and its search and bin, the
// counter chosen among the bill entries, the games' routes, the help link,
// and a virtual card issued only on accepted terms.
#include "common/amount_typing_cases.h"
#include "bill_follow_ups.h"
#include "bills_fakes.h"
#include "favourite_billers_model.h"
#include "service_details_controller.h"
#include "subscriber_rules.h"

#include "process_kinds.h"

#include "choice_elements.h"
#include "core_fakes.h"
#include "dynamic_form.h"
#include "dynamic_form_builder.h"
#include "form_element.h"
#include "page_state.h"
#include "task_wait.h"
#include "text_elements.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;
using namespace zivra::bills::test;

namespace {

// Held as text, so its leading zero survives. It keys the fake server's reply, is typed into the
// page and is then expected in the bill, so the three cannot drift apart.
const QString kLandline = QStringLiteral("01234567");

// Takes the extra parameters by value, so the caller's map stays as it was. A "service" key
// already among them is replaced by the service given.
QVariantMap route(const QString &service, QVariantMap more = {})
{
    more.insert(QStringLiteral("service"), service);
    return more;
}

// A null nick leaves nickName unset, which is different from an empty name; sheetSearchAndBin uses
// this for an entry saved without one.
BillerRegistration registration(const char *nick, const char *number, const char *biller, const char *type)
{
    BillerRegistration r;
    if (nick)
        r.nickName = QString::fromUtf8(nick);
    r.relationshipNumber = QString::fromUtf8(number);
    r.billerId = QString::fromUtf8(biller);
    r.categoryType = QString::fromUtf8(type);
    return r;
}

// A landline page after a successful inquiry of the number.
void inquiredLandline(DetailsWorld &w, ServiceDetailsController &c)
{
    // The reply has to be in place before the number is set, because setting the number is what
    // brings on the inquiry. The balance "4200" is what later shows as the amount "4200.0".
    w.server.replies.insert(kLandline, QStringLiteral(R"({"RC": 0, "BAL": "4200", "SD": {"Name": "Salem"}})"));
    runVoid(c.start());
    c.setSubscriberNumber(kLandline);
    // The first wait is for the server's side, the second for the page to have taken the reply;
    // without the second, a test could confirm while the inquiry still runs. On a timeout these
    // macros return from this helper alone, and the calling test goes on with the failure
    // recorded.
    QTRY_COMPARE(w.server.answered, 1);
    QTRY_VERIFY(!c.querying());
}

// The shown field of a form, nested forms included, by its label.
forms::FormElement *fieldLabelled(const forms::DynamicFormBuilder &builder, const QString &label)
{
    // Searches depth first and compares an element's own label before those of its nested form, so
    // the first match in form order wins. Null means no such label at any depth, which the tests
    // also use to prove that a text is absent.
    for (forms::FormElement *e : builder.elements()) {
        if (e->label() == label)
            return e;
        if (forms::FormElement *nested = e->childBuilder() ? fieldLabelled(*e->childBuilder(), label) : nullptr)
            return nested;
    }
    return nullptr;
}

// Leaves out the place of issue and the address, so a test that issues a card has to type these
// two into the form itself. The mobile number given here comes back as the relationship number of
// the issued card.
CardInfo demoApplicant()
{
    CardInfo info;
    info.mobileNumber = QStringLiteral("773456789");
    info.firstName = QStringLiteral("Salem");
    info.lastName = QStringLiteral("Nasser");
    info.email = QStringLiteral("salem@example.com");
    info.idType = QStringLiteral("ID");
    info.idNumber = QStringLiteral("01234567890");
    info.idExpiryDate = QStringLiteral("2029-05-31");
    return info;
}

// Gives the payment started last, or null both when nothing was started and when that process is
// not a bill payment. The empty check comes first because last() must not be called on an empty
// list.
std::shared_ptr<flow::BillPaymentProcess> startedBill(const DetailsWorld &w)
{
    return w.payments.started.isEmpty() ? nullptr
                                        : std::dynamic_pointer_cast<flow::BillPaymentProcess>(w.payments.started.last());
}

} // namespace

// The class has no fields: a test builds its own fakes, so the order of tests does not matter. A
// slot whose name ends in _data supplies the rows for the slot of the same name, and the column
// names there must match the QFETCH names.
class TestBillsDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void continueHandsTheBillToTheFlow()
    {
        // The world is declared before the controller and so is destroyed after it, which keeps
        // the fakes behind the ports alive for as long as the page may use them.
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        inquiredLandline(w, c);
        QCOMPARE(c.amount(), QStringLiteral("4200.0"));
        QVERIFY(!c.hasForm()); // no catalogue entry: the page's own fields
        // Both are set before the confirmation, because the bill is put together there: the note
        // ends up in its remarks and the tick in its finish hook.
        c.setNote(QStringLiteral("december"));
        c.setAddToFavourites(true);
        QVERIFY(run(c.confirmServicePayment()));

        const auto bill = startedBill(w);
        QVERIFY(bill);
        // The route has no "from" parameter, so this must be the plain process;
        // payLaterRouteMakesAPayLaterProcess covers the other kind.
        QVERIFY(!std::dynamic_pointer_cast<flow::PnplPaymentProcess>(bill));
        QVERIFY(!bill->requirePin());
        const TransactionItem &item = bill->item();
        QCOMPARE(item.billerId.value_or(QString()), QStringLiteral("POST LANDLINE"));
        // The one number typed fills both the relationship number and the bill number.
        QCOMPARE(item.relationshipNumber.value_or(QString()), kLandline);
        QCOMPARE(item.billNumber.value_or(QString()), kLandline);
        QCOMPARE(item.amount->amount.value_or(0), 4200.0);
        QCOMPARE(item.amount->currency, QStringLiteral("YER"));
        QCOMPARE(item.billDate.value_or(QString()), QStringLiteral("2026-12-16"));
        // The note is put in square brackets at the end, "december" becoming "[december]". Just
        // the ending is checked, so the text before it may change without breaking this test.
        QVERIFY(item.remarks->endsWith(QStringLiteral("[december]")));
        QVERIFY(w.payments.favouriteOption); // a landline is not a virtual card
        QVERIFY(w.payments.finishHook);      // the box was ticked
        // On success the wait is still the last popup call, so it stays up as the flow takes over;
        // a refusal by the flow ends with "close" instead.
        QCOMPARE(w.popups.calls.last(), QStringLiteral("wait"));

        // The flow's end closes the page with the result true.
        w.payments.done();
        // The whole list is compared, so a second step back would fail as surely as a wrong
        // result.
        QCOMPARE(w.navigator.backs, QVariantList{true});
    }

    void followUpsSaveTheFavouriteAndTheSubscriber()
    {
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        inquiredLandline(w, c);
        QVERIFY(run(c.confirmServicePayment()));
        const auto bill = startedBill(w);
        QVERIFY(bill);

        // The follow-ups are called on the started process by hand, so each can be checked apart
        // from the flow's end. The identifier passed in becomes both the id and the payeeId of the
        // favourite.
        runVoid(bill->saveFavourite(QStringLiteral("BL000001")));
        QCOMPARE(w.payments.favourites.size(), 1);
        const TransactionItem favourite = w.payments.favourites.first();
        QCOMPARE(favourite.id.value_or(QString()), QStringLiteral("BL000001"));
        QCOMPARE(favourite.payeeId.value_or(QString()), QStringLiteral("BL000001"));
        // The category keeps its escaped slashes, "&#x2f;" standing for "/". The saved
        // registration below carries the same form, so unescaping it in one place would make the
        // two differ.
        QCOMPARE(favourite.billerCategory.value_or(QString()), QStringLiteral("ADSL&#x2f;LANDLINE&#x2f;WATER"));
        QCOMPARE(favourite.relationshipNumber.value_or(QString()), kLandline);

        // The nick name closed empty: nothing is registered.
        runVoid(bill->afterSuccess());
        // The count shows that the question was really put, so the empty list below comes from the
        // empty answer and not from a skipped step.
        QCOMPARE(w.dialogs.nickNameAsked, 1);
        QVERIFY(w.subscribers.registered.isEmpty());

        // The second call asks again, now with an answer. The spaces around it are trimmed before
        // saving: " Home line " is registered as "Home line".
        w.dialogs.nickName = QStringLiteral(" Home line ");
        runVoid(bill->afterSuccess());
        QCOMPARE(w.subscribers.registered.size(), 1);
        const BillerRegistration saved = w.subscribers.registered.first();
        QCOMPARE(saved.nickName.value_or(QString()), QStringLiteral("Home line"));
        QCOMPARE(saved.relationshipNumber.value_or(QString()), kLandline);
        QCOMPARE(saved.billerId.value_or(QString()), QStringLiteral("POST LANDLINE"));
        QCOMPARE(saved.categoryType.value_or(QString()), QStringLiteral("ADSL&#x2f;LANDLINE&#x2f;WATER"));
        QCOMPARE(saved.registrationDate.value_or(QString()), QStringLiteral("2026-12-16"));
        QVERIFY(w.popups.errors().isEmpty());
    }

    void alreadyRegisteredPassesOtherRefusalsShow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("alert");
        // This code passes without an alert, since the subscriber is already saved as wanted; the
        // other refusal must be shown.
        QTest::newRow("already registered") << "DIGX_PY_0175" << false;
        QTest::newRow("refused") << "DIGX_PY_BILLER" << true;
    }
    void alreadyRegisteredPassesOtherRefusalsShow()
    {
        QFETCH(QString, code);
        QFETCH(bool, alert);
        DetailsWorld w;
        // A nick name is needed for the registration to be sent at all; with an empty one the
        // follow-up would stop before reaching the refusal under test.
        w.dialogs.nickName = QStringLiteral("Home");
        w.subscribers.answer = code;
        w.subscribers.answerTitle = QStringLiteral("Not valid");
        TransactionItem paid;
        paid.relationshipNumber = kLandline;
        paid.billerId = QStringLiteral("POST LANDLINE");
        // Called directly, without a page or a flow: the ports and a paid item with just a number
        // and a biller are enough to reach the server's answer.
        runVoid(saveSubscriberAfterPayment({w.subscribers, w.dialogs, w.popups, w.session}, paid, std::nullopt));
        QCOMPARE(w.popups.errors().size(), alert ? 1 : 0);
    }

    void serviceAmountTyping_data()
    {
        // The columns and rows come from the shared typing cases, which must provide "before",
        // "typed" and "kept" for the test below.
        amount_cases::addTypingColumns();
        amount_cases::addTypingRows();
    }
    void serviceAmountTyping()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        // Clears the field first, then enters the earlier text and the new one as two edits,
        // because what is kept may depend on what stood there before. QTEST compares the result
        // with the row's "kept" column.
        c.setAmount(QString());
        c.setAmount(before);
        c.setAmount(typed);
        QTEST(c.amount(), "kept");
    }

    void serviceAmountPositive_data()
    {
        amount_cases::addPositiveColumns();
        amount_cases::addPositiveRows();
        // Added to the shared rows to show that the hundredths reach the payment: 1000.99 must be
        // in the bill as 1000.99, not rounded to 1001.
        QTest::newRow("hundredths") << "1000.99" << true;
    }
    // A payment starts only with an amount above zero, and with exactly it.
    void serviceAmountPositive()
    {
        QFETCH(QString, typed);
        QFETCH(bool, positive);
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        inquiredLandline(w, c);
        // The inquiry has already filled in 4200, so the field is cleared before typing; otherwise
        // the row's text would be judged as an edit of that balance.
        c.setAmount(QString());
        c.setAmount(typed);
        // Three signs must agree for a row: the result of the confirmation, the absence of an
        // amount error and the existence of a bill. For an amount that is not positive, all three
        // turn round together.
        QCOMPARE(run(c.confirmServicePayment()), positive);
        QCOMPARE(c.amountError().isEmpty(), positive);
        const auto bill = startedBill(w);
        QCOMPARE(bool(bill), positive);
        if (bill)
            QCOMPARE(bill->item().amount->amount.value_or(0), typed.toDouble());
    }

    void fieldsRefuseBeforeAnythingStarts()
    {
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        runVoid(c.start());
        // The page was started but no number was set, so the number field is what refuses.
        QVERIFY(!run(c.confirmServicePayment()));
        QCOMPARE(c.numberError(), QStringLiteral("This field is required"));
        QVERIFY(w.payments.started.isEmpty());
        // The fields are checked before the wait is shown, so a refusal here leaves no popup to
        // close.
        QVERIFY(!w.popups.calls.contains(QStringLiteral("wait")));
    }

    void nonCustomerGoesToTheUpgrade()
    {
        DetailsWorld w;
        w.session.nonCustomer = true;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        // The inquiry succeeds and fills the page, so the refusal below comes from the session's
        // flag and not from a missing field.
        inquiredLandline(w, c);
        QVERIFY(!run(c.confirmServicePayment()));
        QVERIFY(w.payments.started.isEmpty());
        QCOMPARE(w.navigator.opened, QStringList{QStringLiteral("/app/profile/upgrade")});
    }

    void payLaterRouteMakesAPayLaterProcess()
    {
        DetailsWorld w;
        // The value "pnpl" under "from" is what selects the other process; the service and the
        // inquiry are the same as for a plain bill.
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106"), {{QStringLiteral("from"), QStringLiteral("pnpl")}}));
        inquiredLandline(w, c);
        QVERIFY(run(c.confirmServicePayment()));
        QVERIFY(std::dynamic_pointer_cast<flow::PnplPaymentProcess>(w.payments.started.last()));
    }

    void flowRefusingClosesTheWait()
    {
        DetailsWorld w;
        // The fields are valid and the wait is already up when the flow says no, so the page
        // itself has to close it and report false.
        w.payments.accept = false;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        inquiredLandline(w, c);
        QVERIFY(!run(c.confirmServicePayment()));
        QCOMPARE(w.popups.calls.last(), QStringLiteral("close"));
    }

    // A card is issued only on terms the customer accepted; refused, the
    // wait closes and nothing reaches the flow.
    void virtualCardIssuanceWaitsForTheTerms_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void virtualCardIssuanceWaitsForTheTerms()
    {
        QFETCH(bool, accepted);
        DetailsWorld w;
        w.session.applicant = demoApplicant();
        w.dialogs.termsAccepted = accepted;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("80002")));
        runVoid(c.start());
        QVERIFY(c.formOnly());
        // These two fields are filled by hand because the applicant's record does not supply them.
        // With the form complete, the terms are the one thing that differs between the two rows.
        forms::FormElement *place = fieldLabelled(*c.form()->builder(), QStringLiteral("ID Issue Place"));
        forms::FormElement *address = fieldLabelled(*c.form()->builder(), QStringLiteral("Address"));
        QVERIFY(place && address);
        place->setText(QStringLiteral("Sanaa"));
        address->setText(QStringLiteral("Hadda Street"));

        QCOMPARE(run(c.confirmServicePayment()), accepted);
        // Asked exactly once in both rows, so a refusal is the customer's answer and not a form
        // that failed earlier.
        QCOMPARE(w.dialogs.termsAsked, 1);
        if (!accepted) {
            QVERIFY(w.payments.started.isEmpty());
            QCOMPARE(w.popups.calls.last(), QStringLiteral("close"));
            return;
        }
        const auto bill = startedBill(w);
        QVERIFY(bill);
        const TransactionItem &item = bill->item();
        QCOMPARE(item.billerId.value_or(QString()), QStringLiteral("MASTERCARD"));
        QCOMPARE(item.relationshipNumber.value_or(QString()), QStringLiteral("773456789"));
        // The test types no amount for an issue, yet the item must carry 8 in USD, not the YER of
        // the landline bill.
        QCOMPARE(item.amount->amount.value_or(0), 8.0);
        QCOMPARE(item.amount->currency, QStringLiteral("USD"));
        // Compact output has no spaces between tokens, so the fragments below can be matched as
        // plain text.
        const QString pairs = QString::fromUtf8(QJsonDocument(*item.dictionaryArray).toJson(QJsonDocument::Compact));
        // The fragment runs from the end of the name into its value, which ties the two together;
        // looking for the value alone would also accept it under another name. The spelling is the
        // one sent and must match exactly.
        QVERIFY2(pairs.contains(QLatin1String("CZBillPayment.processingType\",\"value\":\"ISSUEANCE\"")),
                 qPrintable(pairs));
        QVERIFY2(pairs.contains(QLatin1String("\"value\":\"Hadda Street\"")), qPrintable(pairs));
        QVERIFY(!w.payments.favouriteOption); // no favourite of a virtual card
        QCOMPARE(w.popups.calls.last(), QStringLiteral("wait"));
    }

    // A number picked for a card service becomes the card form's number, once.
    void pickedNumberReloadsTheCard_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("number");
        QTest::newRow("mastercard") << "80002" << "5196851234567890";
        QTest::newRow("visa") << "80003" << "4111111111111111";
    }
    void pickedNumberReloadsTheCard()
    {
        QFETCH(QString, service);
        QFETCH(QString, number);
        DetailsWorld w;
        w.session.applicant = demoApplicant();
        ServiceDetailsController c(w.ports(), route(service));
        runVoid(c.start());
        // Sets what the contacts fake hands back when the page asks for a pick, so it must come
        // before the call.
        w.contacts.next = flow::ContactPick{QStringLiteral("Card"), number};
        runVoid(c.pickContactNumber());
        QCOMPARE(c.subscriberNumber(), number);
        // Looked up after the pick, because the pick builds the form again and a field fetched
        // earlier could belong to the previous build.
        forms::FormElement *card = fieldLabelled(*c.form()->builder(), QStringLiteral("Virtual Card No"));
        QVERIFY(card);
        // The card field shows its digits in groups of four.
        QCOMPARE(QString(card->text()).remove(QLatin1Char(' ')), number);
        QVERIFY(!w.store.pendingCardNumber); // taken by that build
    }

    // The card form in the customer's language, nested headers and the
    // amount's fee line included.
    void cardFormShowsItsTextsTranslated()
    {
        DetailsWorld w;
        w.session.applicant = demoApplicant();
        // The texts are keyed by the English label and set before the page starts, so the form is
        // built with them.
        w.session.texts = {{QStringLiteral("Identity card information"), QString::fromUtf8("معلومات الهوية")},
                           {QStringLiteral("Fee"), QString::fromUtf8("الرسوم")},
                           {QStringLiteral("Reload amount"), QString::fromUtf8("مبلغ الشحن")}};
        ServiceDetailsController c(w.ports(), route(QStringLiteral("80002")));
        runVoid(c.start());
        const forms::DynamicFormBuilder &form = *c.form()->builder();
        QVERIFY(fieldLabelled(form, QString::fromUtf8("معلومات الهوية")));
        // Finding the translated header is not enough: the English one must be gone too, which the
        // null result shows.
        QVERIFY(!fieldLabelled(form, QStringLiteral("Identity card information")));

        auto *processing = qobject_cast<forms::OptionElement *>(form.elements().first());
        QVERIFY(processing);
        processing->choose(1); // reload
        // The refresh brings the shown fields in line with the new choice; the reload amount is
        // looked up only after it.
        c.form()->builder()->refresh();
        auto *amount = qobject_cast<forms::AmountElement *>(fieldLabelled(form, QString::fromUtf8("مبلغ الشحن")));
        // One check covers two failures, since the cast gives null both for a field that was not
        // found and for one of another type.
        QVERIFY(amount);
        QCOMPARE(amount->feeLabel(), QString::fromUtf8("الرسوم"));
    }

    // The reload's minimum of 5 compares the number: 0.5, 1.5 and 4.9 are below it.
    void reloadMinimumComparesTheNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("half") << "0.5" << false;
        QTest::newRow("one and a half") << "1.5" << false;
        QTest::newRow("just below") << "4.9" << false;
        // The minimum itself is allowed: 5 passes while 4.9 does not.
        QTest::newRow("five") << "5" << true;
        QTest::newRow("five and a half") << "5.5" << true;
        QTest::newRow("fifty") << "50" << true;
        // Compared as text, "100" would sort before "5" and be refused; as a number it is well
        // above the minimum.
        QTest::newRow("a hundred") << "100" << true;
    }
    void reloadMinimumComparesTheNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        DetailsWorld w;
        w.session.applicant = demoApplicant();
        ServiceDetailsController c(w.ports(), route(QStringLiteral("80002")));
        runVoid(c.start());
        const forms::DynamicFormBuilder &form = *c.form()->builder();
        auto *processing = qobject_cast<forms::OptionElement *>(form.elements().first());
        QVERIFY(processing);
        processing->choose(1); // reload
        c.form()->builder()->refresh();
        auto *amount = qobject_cast<forms::AmountElement *>(fieldLabelled(form, QStringLiteral("Reload amount")));
        QVERIFY(amount);
        amount->edit(typed);
        QCOMPARE(amount->validate(), valid);
        // The error text must follow the result: empty for a valid amount, filled for one below
        // the minimum.
        QCOMPARE(amount->error().isEmpty(), valid);
    }

    // Only a game of this very service opens, whatever the catalogue says.
    void gamesOpenOnlyTheirOwnRoutes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("opens");
        // The query with its encoded title does not stand in the way; the path names service 50001
        // and a code, 54, after it.
        QTest::newRow("a game") << "/app/service/details/50001/54?title=PUBG%20UC" << true;
        QTest::newRow("another page") << "/app/transfer/internal" << false;
        QTest::newRow("another service") << "/app/service/details/42103/54" << false;
        // The path begins correctly but ends at the slash, so matching the beginning alone would
        // wrongly open it.
        QTest::newRow("no code") << "/app/service/details/50001/" << false;
    }
    void gamesOpenOnlyTheirOwnRoutes()
    {
        QFETCH(QString, value);
        QFETCH(bool, opens);
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("50001")));
        // Called without start(), since the decision needs just the page's own service from its
        // route and the chosen value.
        c.onFormChoice(value);
        QCOMPARE(w.navigator.opened.size(), opens ? 1 : 0);
    }

    void counterChosenAmongTheBills()
    {
        DetailsWorld w;
        w.server.replies.insert(QStringLiteral("777"), QStringLiteral(
            R"({"rc": 0, "sd": {"Name": "Shop"}, "extdata": [{"METER_ID": "5501"}, {"METER_ID": "5502"}, {"Area": "x"}]})"));
        ServiceDetailsController c(w.ports(), route(QStringLiteral("1")));
        runVoid(c.start());
        c.setSubscriberNumber(QStringLiteral("777"));
        c.chooseStation(QStringLiteral("801"));
        QTRY_COMPARE(w.server.answered, 1);
        // Watches the model from here on, so a wrong row signal during the choices below also
        // fails the test.
        QAbstractItemModelTester tester(c.billEntries());
        // Three tables: "Bill n" over each entry's rows, "Select" on each.
        QCOMPARE(c.billEntries()->rowCount(), 6);
        QVERIFY(c.billEntries()->index(0).data(BillEntriesModel::SelectableRole).toBool());
        QVERIFY(c.billEntries()->index(2).data(BillEntriesModel::SelectableRole).toBool());
        // An entry without a counter of its own offers nothing to take.
        QVERIFY(!c.billEntries()->index(4).data(BillEntriesModel::SelectableRole).toBool());
        // The argument counts entries, not model rows: 2 is the third entry, whose heading is at
        // row 4. It holds only an area, so the typed number stays.
        c.selectCounter(2); // no counter text: nothing to take
        QCOMPARE(c.subscriberNumber(), QStringLiteral("777"));
        c.selectCounter(1);
        QCOMPARE(c.subscriberNumber(), QStringLiteral("5502"));
        QCOMPARE(w.popups.calls.last(), QStringLiteral("close"));
        // Taking a counter asks the server again at once, now with 5502 in place of 777.
        QTRY_COMPARE(w.server.inquiries.last(), QStringLiteral("4001/1/5502/item"));
    }

    void electricityAsksWithTheStationShown_data()
    {
        QTest::addColumn<QStringList>("stations");
        QTest::newRow("one station") << QStringList{QStringLiteral("801")};
        QTest::newRow("two stations") << QStringList{QStringLiteral("801"), QStringLiteral("802")};
    }
    void electricityAsksWithTheStationShown()
    {
        QFETCH(QStringList, stations);
        DetailsWorld w;
        QJsonArray products;
        // One product is made for each station code of the row, in the same order, so the index
        // shown in the form can be compared with the position in the list.
        for (const QString &code : stations)
            products.append(QJsonObject{{"ac", 7100}, {"mt", 0}, {"item", code}, {"itemName", "Station " + code},
                                        {"allowOpenAmount", true}, {"costCurrency", "YER"},
                                        {"minAmount", "100"}, {"maxAmount", "900000"}});
        const QJsonObject catalogue{{"RC", 0}, {"ExtData", QJsonArray{QJsonObject{{"sc", 42108}, {"scItems", products}}}}};
        w.server.catalogue = QString::fromUtf8(QJsonDocument(catalogue).toJson(QJsonDocument::Compact));
        const QString number = QStringLiteral("123456");
        w.server.replies.insert(number, QStringLiteral(R"({"rc": 0, "sd": {"AGENT_NAME": "Salem", "dueAmount": "15400"}})"));
        // Gives -1 when the field is missing or is not a choice, which keeps that case apart from
        // 0, the first station.
        const auto shownType = [](const ServiceDetailsController &c) {
            auto *type = qobject_cast<forms::OptionElement *>(fieldLabelled(*c.form()->builder(), QStringLiteral("Type")));
            return type ? type->chosenIndex() : -1;
        };
        // Reads the extras of the latest inquiry, so it may be called only after one was sent; the
        // tests wait for the answer first.
        const auto sentStation = [&w] { return w.server.extrasSent.last().value(QStringLiteral("sac")).toString(); };

        {
            // The inner scope destroys this page before the next one opens, while the world lives
            // on. What the second page remembers must therefore come through the ports.
            ServiceDetailsController c(w.ports(), route(QStringLiteral("42108")));
            runVoid(c.start());
            QCOMPARE(shownType(c), 0);
            // The station shown as chosen serves the first number typed.
            c.setSubscriberNumber(number);
            QTRY_COMPARE(w.server.answered, 1);
            QCOMPARE(sentStation(), stations.first());
            // With a single station there is nothing to switch to, so that row ends here.
            if (stations.size() < 2)
                return;
            // Changing the station is enough to ask again with the number already there; it is not
            // typed a second time.
            c.chooseStation(stations.last());
            QTRY_COMPARE(w.server.answered, 2);
            // Lets the page finish with the reply before it is destroyed at the end of the scope.
            QTRY_VERIFY(!c.querying());
            QCOMPARE(sentStation(), stations.last());
            QCOMPARE(shownType(c), 1);
        }
        // Opened again, the page shows the station chosen last and asks with it.
        ServiceDetailsController again(w.ports(), route(QStringLiteral("42108")));
        runVoid(again.start());
        // Checked before any number is typed, so the remembered station shows as soon as the page
        // has started.
        QCOMPARE(shownType(again), 1);
        again.setSubscriberNumber(number);
        // The count goes on from the first page's two answers, because both pages use the same
        // fake server.
        QTRY_COMPARE(w.server.answered, 3);
        QCOMPARE(sentStation(), stations.last());
    }

    void savedSubscriberFromTheSheet()
    {
        DetailsWorld w;
        w.session.phone = QStringLiteral("770000001");
        w.subscribers.registrations = {registration("Salem", "771112223", "YEMENMOBILE", "MOBILE"),
                                       registration("Home water", "123456", "WATER", "ADSL&#x2f;LANDLINE&#x2f;WATER")};
        // Plays the customer while the sheet is open. Index 1 is "Salem", because "My number"
        // takes index 0.
        w.dialogs.onSheet = [](FavouriteBillersModel *sheet) { sheet->choose(1); };
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42103")));
        runVoid(c.start());
        runVoid(c.pickSavedSubscriber());
        // The mobile category only, "My number" first.
        QCOMPARE(w.dialogs.sheetTitles, (QStringList{QStringLiteral("My number"), QStringLiteral("Salem")}));
        QCOMPARE(c.subscriberNumber(), QStringLiteral("771112223"));
        // The whole list is compared: the choice brings one inquiry, with this page's service and
        // the chosen number.
        QCOMPARE(w.server.inquiries, QStringList{QStringLiteral("4006/42103/771112223")});
    }

    void noSavedSubscriberSaysSo()
    {
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106")));
        runVoid(c.start());
        // With nothing saved the result is an empty number, and the message takes the place of the
        // sheet, which is never opened.
        QCOMPARE(run(c.chooseSavedSubscriber()), QString());
        QCOMPARE(w.popups.errors(), QStringList{QStringLiteral("You don't have any billers in your favorite list!")});
        QVERIFY(w.dialogs.sheetTitles.isEmpty());
    }

    void sheetSearchAndBin()
    {
        FakeSubscriberServer server;
        zivra::fakes::FakePopups popups;
        // The session's number goes in front of the three registrations, so the rows are "My
        // number", Sabri, the entry without a nick and Office.
        const QList<FavouriteEntry> entries = favouriteEntries(
            {registration("Sabri", "771112223", "YEMENMOBILE", "MOBILE"), registration(nullptr, "733334445", "MTN", "MOBILE"),
             registration("Office", "775556667", "YEMENMOBILE", "MOBILE")},
            QStringLiteral("MOBILE"), QStringLiteral("770000001"), QStringLiteral("My number"));
        FavouriteBillersModel sheet(entries, server, popups);
        QAbstractItemModelTester tester(&sheet);
        QCOMPARE(sheet.rowCount(), 4);
        QVERIFY(!sheet.index(0).data(FavouriteBillersModel::DeletableRole).toBool());
        // The first row is chosen from the start, before any call to choose().
        QCOMPARE(sheet.chosenNumber(), QStringLiteral("770000001"));

        // The search ignores case, "sab" finding "Sabri", and the choice moves to the first entry
        // still shown. An empty search brings all four back.
        sheet.search(QStringLiteral("sab"));
        QCOMPARE(sheet.rowCount(), 1);
        QCOMPARE(sheet.chosenNumber(), QStringLiteral("771112223"));
        sheet.search(QString());
        QCOMPARE(sheet.rowCount(), 4);

        // The chosen entry binned: it goes at once, the first shown is chosen.
        sheet.choose(3);
        // Row 3 is Office, the entry just chosen, so its removal also has to move the choice;
        // otherwise the sheet would hand back a deleted number.
        runVoid(sheet.removeEntry(3));
        QCOMPARE(server.deleted.size(), 1);
        QCOMPARE(sheet.rowCount(), 3);
        QCOMPARE(sheet.chosenNumber(), QStringLiteral("770000001"));
        runVoid(sheet.removeEntry(0)); // "My number" has no bin
        // Still one: the call for "My number" must stop before it reaches the server.
        QCOMPARE(server.deleted.size(), 1);

        // A refused deletion ends the sheet without a choice.
        server.answer = QStringLiteral("DIGX_PY_NO_BILLER");
        runVoid(sheet.removeEntry(1));
        QVERIFY(sheet.failed());
        // The choice is cleared although entries remain, so the caller cannot take a number from a
        // failed sheet.
        QCOMPARE(sheet.chosenNumber(), QString());
        QCOMPARE(popups.errors().size(), 1);
    }

    void registrationsFilteredByCategoryElseCodes()
    {
        const QList<BillerRegistration> all = {registration("a", "1", "YEMENMOBILE", "MOBILE"),
                                               registration("b", "2", "POST ADSL", "ADSL&#x2f;LANDLINE&#x2f;WATER"),
                                               registration("c", "3", "ADENNET", "ADENNET")};
        // A category, when given, decides alone. The code ADENNET is passed as well, but "c" is
        // not added and just "a" remains.
        QCOMPARE(filterRegistrations(all, QStringLiteral("MOBILE"), {QStringLiteral("ADENNET")}).size(), 1);
        // Without a category the biller codes decide, which gives "b" and "c"; with neither,
        // nothing is filtered out.
        QCOMPARE(filterRegistrations(all, std::nullopt, {QStringLiteral("POST ADSL"), QStringLiteral("ADENNET")}).size(), 2);
        QCOMPARE(filterRegistrations(all, std::nullopt, {}).size(), 3);
    }

    void helpLinkOpensOrSaysWhy_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<bool>("alert");
        QTest::newRow("opened") << "https://bank.test/help" << true << false;
        QTest::newRow("no program") << "https://bank.test/help" << false << true;
        // The fake would agree to open anything here, so the alert must come from the page's own
        // check of the link.
        QTest::newRow("not a link") << "help page" << true << true;
    }
    void helpLinkOpensOrSaysWhy()
    {
        QFETCH(QString, link);
        QFETCH(bool, canOpen);
        QFETCH(bool, alert);
        DetailsWorld w;
        w.dialogs.canOpen = canOpen;
        ServiceDetailsController c(w.ports(), route(QStringLiteral("42106"), {{QStringLiteral("help_url"), link}}));
        // True for the malformed row too: the link is offered as soon as the route has a text for
        // it, and is judged only when opened.
        QVERIFY(c.hasHelpLink());
        c.openHelp();
        QCOMPARE(w.popups.errors().size(), alert ? 1 : 0);
    }

    void unconfiguredModuleShowsNoData()
    {
        DetailsWorld w;
        ServiceDetailsPorts ports = w.ports();
        // Switched off on a local copy of the ports before the controller receives them, so the
        // page sees it from its first step.
        ports.configured = false;
        ServiceDetailsController c(ports, route(QStringLiteral("42103")));
        runVoid(c.start());
        QCOMPARE(c.status(), int(PageState::Empty));
        // The page ends up empty without asking for the catalogue at all, rather than after a
        // failed request.
        QVERIFY(w.server.catalogueUsers.isEmpty());
    }
};

#include "zivra_test_main.h"
// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it; without that, the class would have no meta-object and the program would not link.
QTEST_MAIN(TestBillsDetails)
#include "tst_bills_details.moc"
