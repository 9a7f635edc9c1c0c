/*
 * Drives the cardless withdrawal form, the page that joins it to the orders' history, and the
 * account and history-card helpers against fakes. A test builds a Fixture, takes a form or a page
 * from its ports, moves through the steps with continueOrder, then reads what the fakes recorded:
 * requests, PIN prompts, popups, events and navigation. Step 0 holds the receiver, step 1 the
 * account and step 2 the amount with its note; an order for oneself starts at step 1. Replies are
 * put in the fakes before the call that consumes them.
 */
#include "cardless_page_controller.h"
#include "cardless_rules.h"
#include "cardless_withdrawal_controller.h"

#include "cardless_fakes.h"
#include "core_fakes.h"
#include "outcome_unknown.h"

#include <QJsonArray>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

const QString kYer = QStringLiteral("4020012345YERCUCI001");
const QString kUsd = QStringLiteral("4020012345USDCUCI003");

// Each test declares its Fixture before the form or page, so the fakes are destroyed after the
// controllers that work with them. Keep that order when adding a test.
struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakePaymentPin pin;
    FakeCustomerAccounts accounts;
    FakeCardHistory history;
    FakePhoneContacts contacts;
    FakeProfile profile;

    // The YER account comes first, and the tests that choose no account expect the order to be
    // debited from it. Its name, Daily, is what the account step shows as its subtitle.
    Fixture()
    {
        accounts.accounts = {accountOf(kYer, 50000, QStringLiteral("ACTIVE"), {QStringLiteral("cl")}, QStringLiteral("Daily")),
                             accountOf(kUsd, 300)};
    }
    CardlessPorts ports()
    {
        return CardlessPorts{CardPorts{server, popups, navigator, events, clock, locale}, pin, accounts, history,
                             contacts, profile};
    }
    // onStart has already run when the form is returned, so a test starts on the form's first
    // step. Without an onSuccess the form is on its own, which finishedOrderAlone relies on.
    std::unique_ptr<CardlessWithdrawalController> form(const QString &type, std::function<void()> onSuccess = {})
    {
        auto c = std::make_unique<CardlessWithdrawalController>(ports(), type, std::move(onSuccess));
        c->onStart();
        return c;
    }
};

// The parts go in the order first, second, third, last, so index 3 becomes "last" in the order's
// body. The default phone has the nine digits that the receiver step demands.
void fillReceiver(CardlessWithdrawalController &c, const QString &phone = QStringLiteral("771234567"))
{
    c.setPhone(phone);
    const QStringList parts{"Huda", "Ali", "Saleh", "Nasser"};
    for (int i = 0; i < 4; ++i)
        c.setReceiverPart(i, parts.at(i));
}

// Every object adds a comma after itself and the last comma is cut off. An empty list leaves just
// "[", which has no comma to cut, and gives "[]".
QByteArray entries(std::initializer_list<const char *> objects)
{
    QByteArray out = "[";
    for (const char *o : objects)
        out += QByteArray(o) + ',';
    if (out.endsWith(','))
        out.chop(1);
    return out + "]";
}

} // namespace

class TestCardless : public QObject
{
    Q_OBJECT

private slots:
    // The second account fails by its status and the third by its service list. The last two use
    // the same defaults as kYer and differ from it in number and balance alone, so there the
    // account itself is what rules them out.
    void onlyActiveCashAccountsWithCardless()
    {
        const QList<Account> all{accountOf(kYer, 1000),
                                 accountOf(kUsd, 1000, QStringLiteral("DORMANT")),
                                 accountOf(QStringLiteral("4020012345SARCUCI004"), 1000, QStringLiteral("ACTIVE"), {QStringLiteral("in")}),
                                 accountOf(QStringLiteral("402001234521GGI21006"), 10),
                                 accountOf(QStringLiteral("1010012345USDSA01001"), 5)};
        QStringList kept;
        for (const Account &a : cardlessAccounts(all))
            kept.append(*a.id->value);
        QCOMPARE(kept, (QStringList{kYer}));
    }

    // QJsonObject keeps its keys sorted, so the expected text must list them alphabetically:
    // "last" stands before "second" in receiverName. An empty note is sent as null, and an order
    // for oneself has no receiver keys at all.
    void orderBody_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("self, no note")
            << "withdrawal" << ""
            << QByteArray(R"({"amount":{"amount":5000,"currency":"YER"},"debitAccountId":{"displayValue":"4020012345YERCUCI001","value":"4020012345YERCUCI001"},"note":null})");
        QTest::newRow("other, with note")
            << "other" << "rent"
            << QByteArray(R"({"amount":{"amount":5000,"currency":"YER"},"debitAccountId":{"displayValue":"4020012345YERCUCI001","value":"4020012345YERCUCI001"},"note":"rent","receiverName":{"first":"Huda","last":"Nasser","second":"Ali","third":"Saleh"},"receiverPhone":"771234567"})");
    }
    // An order for another person needs one more Continue, for the receiver; from step 1 on both
    // kinds take the same road: account, amount and note, then the PIN and the request.
    void orderBody()
    {
        QFETCH(QString, type);
        QFETCH(QString, note);
        QFETCH(QByteArray, expected);
        Fixture f;
        auto c = f.form(type);
        if (c->forOther()) {
            fillReceiver(*c);
            c->continueOrder();
        }
        QCOMPARE(c->currentStep(), 1);
        c->continueOrder();
        c->setAmountText(QStringLiteral("5000"));
        c->setNote(note);
        c->continueOrder();
        QCOMPARE(f.pin.asked, 1);
        const std::optional<QJsonObject> sent = f.server.lastBody(QStringLiteral("POST switch/cardless"));
        QVERIFY(sent);
        QCOMPARE(QJsonDocument(*sent).toJson(QJsonDocument::Compact), expected);
        // The order must be the latest request the server received and must carry the once mark.
        QVERIFY(f.server.sent.last().once);
    }

    // An empty type behaves as an order for oneself: it starts at step 1 and offers no way back.
    // For another person the form stays at step 0 until the phone and all four name parts are
    // accepted.
    void stepsOfEachKind()
    {
        Fixture f;
        auto self = f.form(QString());
        QCOMPARE(self->currentStep(), 1);
        QVERIFY(!self->showsPrevious());
        // The trailing space belongs to the text: for another person the bracket with the receiver
        // follows it, for oneself nothing does.
        QCOMPARE(self->subtitles().at(0), QStringLiteral("tr:CardLessType.self "));

        auto other = f.form(QStringLiteral("other"));
        QCOMPARE(other->currentStep(), 0);
        other->setPhone(QStringLiteral("77123456"));
        other->continueOrder();
        QCOMPARE(other->currentStep(), 0);
        // The phone's error comes first, then one for each name part in index order. Eight digits
        // are one too few, and all the faults are reported in a single Continue.
        QCOMPARE(other->receiverErrorTexts(),
                 (QStringList{"Phone number must be 9 digits", "This field is required", "This field is required",
                              "This field is required", "This field is required"}));
        fillReceiver(*other);
        other->continueOrder();
        QCOMPARE(other->currentStep(), 1);
        QVERIFY(other->showsPrevious());
        QCOMPARE(other->subtitles().at(0),
                 QStringLiteral("tr:CardLessType.other (tr:Receiver : Huda Ali Saleh Nasser - tr:Phone : 771234567)"));
        other->continueOrder();
        QCOMPARE(other->subtitles().at(1), QStringLiteral("Daily"));
    }

    // For YER the amount must lie between 1,000 and 30,000 in steps of 1,000. Rows meant for one
    // limit keep the other rules: 31000 is a whole number of steps, and 2500 is inside the limits
    // but leaves 500 over. Zero is also a multiple of 1,000, so the minimum has to catch it.
    // Digits past the range of a 64-bit integer must report the maximum, not a missing value.
    void amountRulesHoldTheOrder_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::newRow("zero") << "0" << "tr:Minimum allowed amount 1,000";
        QTest::newRow("not a step") << "2500" << "tr:The amount must be multiples of 1,000";
        QTest::newRow("above the maximum") << "31000" << "tr:Maximum allowed amount 30,000";
        QTest::newRow("too long to read") << "99999999999999999999999" << "tr:Maximum allowed amount 30,000";
        QTest::newRow("empty") << "" << "tr:This field is required";
    }
    // One Continue passes the account step, the next one submits the amount. A refused amount must
    // stop before the PIN, so neither a prompt nor a request may be recorded.
    void amountRulesHoldTheOrder()
    {
        QFETCH(QString, amount);
        QFETCH(QString, error);
        Fixture f;
        auto c = f.form(QString());
        c->continueOrder();
        c->setAmountText(amount);
        c->continueOrder();
        QCOMPARE(c->amountError(), error);
        QCOMPARE(f.pin.asked, 0);
        QVERIFY(!f.server.lastBody(QStringLiteral("POST switch/cardless")));
    }

    // The account holds 300. An amount of 300 may empty it and goes on to the PIN; 400 is stopped
    // with an error before the PIN is asked. Both are below 1,000, so the YER minimum must not
    // apply to a USD account.
    void balanceDecidesThePin_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("pin");
        QTest::newRow("equal to the balance") << "300" << true;
        QTest::newRow("above the balance") << "400" << false;
    }
    void balanceDecidesThePin()
    {
        QFETCH(QString, amount);
        QFETCH(bool, pin);
        Fixture f;
        f.accounts.accounts = {accountOf(kUsd, 300)};
        auto c = f.form(QString());
        c->continueOrder();
        c->setAmountText(amount);
        // The PIN is refused here, so the row that reaches it stops there too and both rows can
        // expect the form to be still on step 2.
        f.pin.verify = false;
        c->continueOrder();
        QCOMPARE(f.pin.asked, pin ? 1 : 0);
        QCOMPARE(f.popups.errors(), pin ? QStringList() : QStringList{"tr:You don't have enough balance in your account!"});
        QCOMPARE(c->currentStep(), 2);
    }

    // The one queued refusal answers the first attempt, and the second gets the fake's ordinary
    // reply. A clear refusal means no order was made, so sending again is allowed and the count
    // reaches 2; compare lostOrderIsNeverSentAgain, where it stays at 1.
    void refusedOrderKeepsTheEntries()
    {
        Fixture f;
        f.server.queued["POST switch/cardless"].push_back(refusedReply(QStringLiteral("Insufficient balance")));
        auto c = f.form(QStringLiteral("other"));
        fillReceiver(*c);
        c->continueOrder();
        c->continueOrder();
        c->setAmountText(QStringLiteral("1000"));
        c->continueOrder();
        QCOMPARE(f.popups.errors(), (QStringList{"Insufficient balance"}));
        QCOMPARE(c->currentStep(), 2);
        QCOMPARE(c->amountText(), QStringLiteral("1000"));
        QCOMPARE(c->phone(), QStringLiteral("771234567"));
        // Continue sends it again.
        c->continueOrder();
        QCOMPARE(f.server.calls().count(QStringLiteral("POST switch/cardless")), 2);
        QCOMPARE(f.popups.successes.size(), 1);
    }

    // The order's answer is lost (or a server error): it may have been
    // made, so the customer is told where to look, the orders' list reads
    // itself again on its tab, and Continue never sends the same order again.
    void lostOrderIsNeverSentAgain()
    {
        Fixture f;
        const QString unknown =
            QStringLiteral("We could not learn the result of this payment; check History before trying again");
        f.server.queued["POST switch/cardless"].push_back(outcomeUnknownReply(unknown).toJson());
        // The whole page is needed here, not just the form: the change to the history tab is part
        // of what is checked.
        CardlessPageController page(f.ports(), QStringLiteral("other"));
        page.onStart();
        CardlessWithdrawalController *c = page.form();
        fillReceiver(*c);
        c->continueOrder();
        c->continueOrder();
        c->setAmountText(QStringLiteral("1000"));
        c->continueOrder();
        QCOMPARE(f.popups.errors(), (QStringList{unknown}));
        QVERIFY(f.popups.successes.isEmpty());
        QCOMPARE(f.events.sent.size(), 1);
        QVERIFY(f.events.sent.first().is(QStringLiteral("CardLessHistoryController")));
        QCOMPARE(page.tabIndex(), 1);
        // Pressing Continue again must add no request. A second order after an unknown result
        // could debit the customer twice.
        c->continueOrder();
        QCOMPARE(f.server.calls().count(QStringLiteral("POST switch/cardless")), 1);
    }

    // A form without onSuccess leaves by going back once and sends no refresh event. Inside the
    // page the opposite holds, as the next test shows.
    void finishedOrderAlone()
    {
        Fixture f;
        auto c = f.form(QStringLiteral("other"));
        fillReceiver(*c);
        c->continueOrder();
        c->continueOrder();
        c->setAmountText(QStringLiteral("1000"));
        c->continueOrder();
        QCOMPARE(f.navigator.backs.size(), 1);
        QVERIFY(f.events.sent.isEmpty());
    }

    // Inside the page a finished order must not navigate back. The page turns to the history tab,
    // which starts with the page's own type, and the form is emptied back to step 0.
    void finishedOrderShowsTheHistory()
    {
        Fixture f;
        f.server.standing["POST switch/cardless"] =
            QJsonObject{{"status", QJsonObject{{"result", "SUCCESSFUL"},
                                               {"message", QJsonObject{{"code", "0"}, {"title", "Your order was created"}}}}}};
        CardlessPageController page(f.ports(), QStringLiteral("other"));
        page.onStart();
        CardlessWithdrawalController *c = page.form();
        fillReceiver(*c);
        c->continueOrder();
        c->continueOrder();
        c->setAmountText(QStringLiteral("1000"));
        c->continueOrder();
        QCOMPARE(f.popups.successes.size(), 1);
        QCOMPARE(f.popups.successes.first().message, QStringLiteral("tr:Your order was created"));
        QVERIFY(f.navigator.backs.isEmpty());
        QCOMPARE(f.events.sent.size(), 1);
        QVERIFY(f.events.sent.first().is(QStringLiteral("CardLessHistoryController")));
        QCOMPARE(page.tabIndex(), 1);
        QCOMPARE(f.history.started, 1);
        QCOMPARE(f.history.calls.first().param(QStringLiteral("type")), QStringLiteral("other"));
        // A fresh order for the next person.
        QCOMPARE(c->currentStep(), 0);
        QCOMPARE(c->phone(), QString());
        QCOMPARE(c->amountText(), QString());
    }

    // Cancelling the contact picker, here a reset number, keeps the typed phone. A picked number
    // is taken over unchanged, even with ten digits; the nine-digit rule meets it at Continue, so
    // the name parts are filled to leave the phone as the one fault.
    void contactReplacesThePhone()
    {
        Fixture f;
        auto c = f.form(QStringLiteral("other"));
        c->setPhone(QStringLiteral("700000000"));
        f.contacts.number.reset();
        QTest::qWait(0);
        c->pickContactPhone();
        QCOMPARE(c->phone(), QStringLiteral("700000000"));
        f.contacts.number = QStringLiteral("7712345678");
        c->pickContactPhone();
        QCOMPARE(c->phone(), QStringLiteral("7712345678"));
        for (int i = 0; i < 4; ++i)
            c->setReceiverPart(i, QStringLiteral("x"));
        c->continueOrder();
        QCOMPARE(c->currentStep(), 0);
        QCOMPARE(c->receiverErrorTexts().first(), QStringLiteral("Phone number must be 9 digits"));
    }

    void historyGroupsByExpiryDay()
    {
        Fixture f;
        // The first page's last day continues on the second page; an entry
        // without expiry belongs to today.
        QByteArrayList first;
        first.append(R"({"reference_id":"R1","expiry_date":"2026-03-12T18:00:00","created_at":"2026-03-09T10:00:00"})");
        for (int i = 0; i < 19; ++i)
            first.append(R"({"reference_id":"R","expiry_date":"2026-03-11T08:00:00","created_at":"2026-03-01T10:00:00"})");
        f.history.bodies.push_back("[" + first.join(',') + "]");
        f.history.bodies.push_back(entries({R"({"reference_id":"R21","expiry_date":"2026-03-11T20:00:00"})",
                                            R"({"reference_id":"R22","otp":"1234"})"}));
        CardlessPageController page(f.ports(), QStringLiteral("self"));
        page.onStart();
        page.setTabIndex(1);
        // The clock is fixed before loadMore because the entry without expiry arrives on the
        // second page and must fall on 10 March.
        page.history()->setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        QCOMPARE(f.history.calls.first().param(QStringLiteral("type")), QStringLiteral("self"));
        QCOMPARE(page.history()->dayGroups().size(), 2);
        page.history()->loadMore();
        // The second page starts at 20, the 1 + 19 entries already loaded. The day of 11 March
        // then counts 19 + 1 = 20, across both pages.
        QCOMPARE(f.history.calls.at(1).param(QStringLiteral("from")), QStringLiteral("20"));
        QStringList groups;
        for (const HistoryDayGroup &g : page.history()->dayGroups())
            groups.append(g.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('x') + QString::number(g.count));
        QCOMPARE(groups, (QStringList{"2026-03-12x1", "2026-03-11x20", "2026-03-10x1"}));
    }

    // A route of "withdrawal" is not a history type, so it is sent as an empty string; "other" and
    // "self" go out as they are.
    void historyTypes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("sent");
        QTest::newRow("other") << "other" << "other";
        QTest::newRow("self") << "self" << "self";
        QTest::newRow("the home's tile") << "withdrawal" << "";
    }
    // Leaving the history tab and coming back must not load it again: one start and one call for
    // two visits.
    void historyTypes()
    {
        QFETCH(QString, route);
        QFETCH(QString, sent);
        Fixture f;
        CardlessPageController page(f.ports(), route);
        page.onStart();
        page.setTabIndex(1);
        page.setTabIndex(0);
        page.setTabIndex(1);
        QCOMPARE(f.history.started, 1);
        QCOMPARE(f.history.calls.size(), 1);
        QCOMPARE(f.history.calls.first().param(QStringLiteral("type")), sent);
    }

    // An order without receiver data shows the customer's own name and phone from the profile; one
    // with a receiver shows that person's first and last name. Missing values have fixed results:
    // no expiry gives an empty text, no amount gives 0 YER, no code gives hasCode false.
    void historyCardMasksTheCode()
    {
        UserProfile me;
        me.firstName = QStringLiteral("Salem");
        me.lastName = QStringLiteral("Nasser");
        me.phoneNumber = IdValue{std::nullopt, QStringLiteral("777123456")};
        const TextOf tr = [](const QString &key) { return QStringLiteral("tr:") + key; };
        const CardlessWithdrawal own = CardlessWithdrawal::fromJson(QJsonDocument::fromJson(
            R"({"reference_id":"CL1","otp":"482913","expiry_date":"2026-03-11T18:30:00","data":{"amount":{"amount":10000,"currency":"YER"}}})").object());
        const QVariantMap hidden = cardlessHistoryCard(own, me, false, tr);
        QCOMPARE(hidden.value("code").toString(), QStringLiteral("••••••"));
        QVERIFY(!hidden.value("code").toString().contains(QStringLiteral("482913")));
        QCOMPARE(cardlessHistoryCard(own, me, true, tr).value("code").toString(), QStringLiteral("482913"));
        QCOMPARE(hidden.value("amount").toString(), QStringLiteral("tr:Amount: 10,000 tr:YER"));
        QCOMPARE(hidden.value("expiry").toString(), QStringLiteral("tr:Expired In: 6:30 PM"));
        QCOMPARE(hidden.value("receiver").toString(), QStringLiteral("Salem Nasser"));
        QCOMPARE(hidden.value("phone").toString(), QStringLiteral("777123456"));

        const CardlessWithdrawal other = CardlessWithdrawal::fromJson(QJsonDocument::fromJson(
            R"({"reference_id":"CL2","data":{"receiverPhone":"771234567","receiverName":{"first":"Huda","second":"Ali","third":"S","last":"Nasser"}}})").object());
        const QVariantMap shown = cardlessHistoryCard(other, me, false, tr);
        QCOMPARE(shown.value("receiver").toString(), QStringLiteral("Huda Nasser"));
        QCOMPARE(shown.value("phone").toString(), QStringLiteral("771234567"));
        QCOMPARE(shown.value("expiry").toString(), QString());
        QCOMPARE(shown.value("amount").toString(), QStringLiteral("tr:Amount: 0 tr:YER"));
        QCOMPARE(shown.value("hasCode").toBool(), false);
    }

    // The copied order opens at step 1, since its receiver is already complete. The old amount of
    // 2500 is copied as it was and is refused only at Continue, so a copy gets no way around the
    // amount rules.
    void duplicateFillsANewOrder()
    {
        Fixture f;
        f.history.bodies.push_back(entries({R"({"reference_id":"CL2","data":{"amount":{"amount":2500,"currency":"YER"},"note":"again","receiverPhone":"771234567","receiverName":{"first":"Huda","second":"Ali","third":"S","last":"Nasser"}}})"}));
        CardlessPageController page(f.ports(), QStringLiteral("other"));
        page.onStart();
        page.setTabIndex(1);
        const QVariant record = page.history()->historyRecords().first().record;
        page.duplicateCardlessOrder(record);
        QCOMPARE(page.tabIndex(), 0);
        CardlessWithdrawalController *c = page.form();
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(c->receiverName(), (QStringList{"Huda", "Ali", "S", "Nasser"}));
        QCOMPARE(c->phone(), QStringLiteral("771234567"));
        QCOMPARE(c->note(), QStringLiteral("again"));
        QCOMPARE(c->amountText(), QStringLiteral("2500"));
        // The account is chosen again and the rules run again.
        c->continueOrder();
        c->continueOrder();
        QCOMPARE(c->amountError(), QStringLiteral("tr:The amount must be multiples of 1,000"));
        QCOMPARE(f.pin.asked, 0);
    }

    // An account without the cardless service leaves nothing to choose from. Online that is a
    // final answer, Empty; offline the page stays at Loading. In both cases Continue must do
    // nothing.
    void noEligibleAccount_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("state");
        QTest::newRow("online") << true << int(PageState::Empty);
        QTest::newRow("offline") << false << int(PageState::Loading);
    }
    void noEligibleAccount()
    {
        QFETCH(bool, online);
        QFETCH(int, state);
        Fixture f;
        f.server.online = online;
        f.accounts.accounts = {accountOf(kUsd, 10, QStringLiteral("ACTIVE"), {QStringLiteral("in")})};
        auto c = f.form(QString());
        QCOMPARE(c->pageState(), state);
        c->continueOrder();
        QCOMPARE(f.pin.asked, 0);
    }
};

#include "zivra_test_main.h"
// No window is opened, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestCardless)
#include "tst_cardless.moc"
