/*
 * Drives the virtual cards page controller against fakes, from loading the list to revealing,
 * blocking, deleting and adding a card. Tests start from a Fixture, replace its queued or standing
 * replies where they need another answer, call the controller as the page would, then read its
 * state, the card model and what the fakes recorded. The fakes answer without real delays, so
 * results are checked right after the call with no wait on the event loop. Replies and popup
 * answers must therefore be in place before the call that uses them.
 */
#include "virtual_card_controller.h"

#include "card_fakes.h"
#include "core_fakes.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

const QString kFirst = QStringLiteral("5196851234567890");
const QString kSecond = QStringLiteral("5444830987654321");

// The amount, 120.5, differs from the ones in the detail reply (80) and the inquiry reply (95.25),
// so a test can tell which reply a shown balance came from. The functions array decides what the
// page offers for the card.
QJsonObject cardJson(const QString &number, const QJsonArray &functions, const QString &classification = "VC")
{
    return {{"cardNumber", number},
            {"name", "Salem Ali"},
            {"expiryDate", "2905"},
            {"cvv", "123"},
            {"classification", classification},
            {"type", "Primary"},
            {"statusName", "UNBLOCKED"},
            {"functions", functions},
            {"amount", QJsonObject{{"amount", 120.5}, {"currency", "USD"}}}};
}

// The two function lists differ because tests rely on it: only the second card may be deleted, and
// only the first has history and create.
QJsonObject listReply()
{
    return okReply({{"virtualCards",
                     QJsonArray{cardJson(kFirst, {"status", "history", "reload", "balance", "create"}),
                                cardJson(kSecond, {"status", "balance", "delete", "reload"})}}});
}

// The controller is declared last, so it is destroyed first, while the fakes it was built with
// still exist. Keep it below them when adding members.
struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakeCardCatalogue catalogue;
    // Not owned here: the controller takes the object over, so the pointer is of use only while
    // the controller lives.
    ManualTicks *ticks = nullptr;
    std::unique_ptr<VirtualCardController> controller;

    // The list goes into a queue of replies, which tests clear to put their own first; the detail
    // replies stand under each card's own path.
    Fixture()
    {
        server.queued["GET switch/vc"].push_back(listReply());
        server.standing["GET switch/vc/" + kFirst] = okReply({{"statusName", "UNBLOCKED"},
                                                              {"amount", QJsonObject{{"amount", 80}, {"currency", "USD"}}}});
        // Contradicts the list on purpose, which calls this card UNBLOCKED. Once the card is
        // selected, the detail reply must win.
        server.standing["GET switch/vc/" + kSecond] = okReply({{"statusName", "BLOCKED"}});
        auto manual = std::make_unique<ManualTicks>();
        // Taken before the move below, which leaves the unique_ptr empty.
        ticks = manual.get();
        controller = std::make_unique<VirtualCardController>(CardPorts{server, popups, navigator, events, clock, locale},
                                                             catalogue, std::move(manual));
    }
    // Reads through the model's data() as a view does, so masking and formatting are checked as
    // the customer would see them.
    QString shown(int row, CardFacesModel::Role role) const
    {
        return controller->cards()->data(controller->cards()->index(row), role).toString();
    }
};

} // namespace

class TestCardsManagement : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndSelectsTheFirstCard()
    {
        Fixture f;
        // Watches the model's signals for the whole test and turns a broken row count or index
        // into a test failure.
        QAbstractItemModelTester tester(f.controller->cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.controller->onStart();
        QCOMPARE(f.controller->pageState(), int(PageState::Success));
        QCOMPARE(f.controller->cards()->count(), 2);
        // Comparing the whole list shows that the delay before the first selection was the only
        // sleep of the load.
        QCOMPARE(f.clock.slept, QList<int>{VirtualCardController::InitialSelectionDelayMs});
        QCOMPARE(f.controller->selectedNumber(), kFirst);
        QVERIFY(f.controller->showsStatus());
        QVERIFY(!f.controller->detailsLoading());
        QVERIFY(f.controller->unblocked());
        // Five functions give three rows, so not each function is an action. The same card's rows
        // are opened by number in actionsOpenTheirRoutes.
        QCOMPARE(f.controller->actions()->rowCount(), 3);
        QCOMPARE(f.shown(0, CardFacesModel::NumberRole), QStringLiteral("5196 XXXX XXXX 7890"));
        QCOMPARE(f.shown(0, CardFacesModel::CvvRole), QStringLiteral("XXX"));
        QCOMPARE(f.shown(0, CardFacesModel::BalanceRole), QStringLiteral("XXXXX"));
        // A second load while cards are listed sends nothing.
        f.controller->load();
        QCOMPARE(f.server.calls().count("GET switch/vc"), 1);
    }

    void failedListShowsItsText_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("state");
        QTest::newRow("online") << true << int(PageState::Error);
        // Offline, the page keeps its loading state instead of turning to an error, so no error
        // text is checked for this row.
        QTest::newRow("offline stays loading") << false << int(PageState::Loading);
    }
    void failedListShowsItsText()
    {
        QFETCH(bool, online);
        QFETCH(int, state);
        Fixture f;
        f.server.online = online;
        // Drops the fixture's good list first, or it would be answered before the refusal.
        f.server.queued["GET switch/vc"].clear();
        f.server.queued["GET switch/vc"].push_back(refusedReply("Cards are unavailable"));
        f.controller->onStart();
        QCOMPARE(f.controller->pageState(), state);
        if (online)
            QCOMPARE(f.controller->errorText(), QStringLiteral("Cards are unavailable"));
        // "Try again" loads again.
        f.server.online = true;
        f.server.queued["GET switch/vc"].push_back(listReply());
        // The guard against a second load applies to listed cards only; from both Error and
        // Loading this call must send the request.
        f.controller->load();
        QCOMPARE(f.controller->pageState(), int(PageState::Success));
    }

    // An accepted reply with no cards is a state of its own, not an error and not a success with
    // zero rows.
    void emptyList()
    {
        Fixture f;
        f.server.queued["GET switch/vc"].clear();
        f.server.queued["GET switch/vc"].push_back(okReply({{"virtualCards", QJsonArray()}}));
        f.controller->onStart();
        QCOMPARE(f.controller->pageState(), int(PageState::Empty));
    }

    // Revealing uncovers the number and expiry and sends a wallet inquiry for the balance. The
    // shown 95.25 comes from that inquiry, replacing the 80 of the detail reply; when the ticks
    // run out, number and CVV are masked again.
    void revealAsksTheBalanceAndMasksAfterTheCountdown()
    {
        Fixture f;
        f.server.standing["POST walletTransaction/cardInquiry"] = okReply({{"amount", 95.25}, {"currency", "USD"}});
        f.controller->onStart();
        f.controller->toggleReveal(0);
        QCOMPARE(f.server.lastBody("POST walletTransaction/cardInquiry"),
                 std::optional<QJsonObject>(QJsonObject{{"sourceCardNumber", kFirst}, {"transactionType", "WALLETBALANCE"}}));
        QVERIFY(f.controller->revealCountdown()->running());
        QCOMPARE(f.shown(0, CardFacesModel::NumberRole), QStringLiteral("5196 8512 3456 7890"));
        QCOMPARE(f.shown(0, CardFacesModel::ExpiryRole), QStringLiteral("29/05"));
        QCOMPARE(f.shown(0, CardFacesModel::BalanceRole), QStringLiteral("95.25"));
        QVERIFY(!f.controller->cards()->at(0)->balanceLoading);
        // Plays the countdown to its end by hand, so the test does not wait in real time.
        f.ticks->runOut();
        QVERIFY(!f.controller->revealCountdown()->running());
        QCOMPARE(f.shown(0, CardFacesModel::NumberRole), QStringLiteral("5196 XXXX XXXX 7890"));
        QCOMPARE(f.shown(0, CardFacesModel::CvvRole), QStringLiteral("XXX"));
    }

    // A refused inquiry must not leave an older balance on show as if it were fresh: dashes take
    // its place and the currency is emptied.
    void refusedInquiryShowsDashes()
    {
        Fixture f;
        f.server.standing["POST walletTransaction/cardInquiry"] = refusedReply("Inquiry refused");
        f.controller->onStart();
        f.controller->toggleReveal(0);
        QCOMPARE(f.shown(0, CardFacesModel::BalanceRole), QStringLiteral("-- --"));
        QCOMPARE(f.shown(0, CardFacesModel::CurrencyRole), QString());
    }

    // Classification "CSC" takes the path without an inquiry. The balance is the list's own 120.5,
    // written with two decimals as 120.50.
    void creditCardRevealAsksNothing()
    {
        Fixture f;
        f.server.queued["GET switch/vc"].clear();
        f.server.queued["GET switch/vc"].push_back(
            okReply({{"virtualCards", QJsonArray{cardJson(kFirst, {"balance"}, "CSC")}}}));
        f.controller->onStart();
        f.controller->toggleReveal(0);
        QVERIFY(!f.server.calls().contains("POST walletTransaction/cardInquiry"));
        QCOMPARE(f.shown(0, CardFacesModel::BalanceRole), QStringLiteral("120.50"));
        // The eye masks again at once and ends the countdown.
        f.controller->toggleReveal(0);
        QVERIFY(!f.controller->revealCountdown()->running());
        // Six characters, as many as in 120.50, where the load test sees five for a balance of 80.
        QCOMPARE(f.shown(0, CardFacesModel::BalanceRole), QStringLiteral("XXXXXX"));
    }

    // At most one card is meant to be open at a time: a new selection masks the old card and stops
    // its countdown, so no late tick is left to act on it.
    void changingTheCardMasksTheRevealedOne()
    {
        Fixture f;
        f.controller->onStart();
        f.controller->toggleReveal(0);
        QVERIFY(!f.controller->cards()->at(0)->hidden);
        f.controller->setSelectedIndex(1);
        QVERIFY(f.controller->cards()->at(0)->hidden);
        QVERIFY(!f.controller->revealCountdown()->running());
        QCOMPARE(f.controller->selectedNumber(), kSecond);
        QVERIFY(!f.controller->unblocked());
        // The second card lists four functions but is blocked, and only one action remains.
        QCOMPARE(f.controller->actions()->rowCount(), 1);
        // Closing the page masks too.
        f.controller->toggleReveal(1);
        f.controller->onClose();
        QVERIFY(f.controller->cards()->at(1)->hidden);
    }

    void statusSwitch_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void statusSwitch()
    {
        QFETCH(bool, accepted);
        Fixture f;
        f.controller->onStart();
        QVERIFY(f.controller->unblocked());
        // Set after the page has loaded and only for the refused row; the accepted one relies on
        // the fake's default answer.
        if (!accepted)
            f.server.standing["PUT switch/vc/" + kFirst] = refusedReply("Status cannot change now");
        QSignalSpy changed(f.controller.get(), &VirtualCardController::selectionChanged);
        f.controller->setCardStatus(false);
        QCOMPARE(f.server.lastBody("PUT switch/vc/" + kFirst), std::optional<QJsonObject>(QJsonObject{{"status", "BLOCKED"}}));
        // A refusal must leave the card unblocked, as it was, so the expected value is the
        // opposite of accepted.
        QCOMPARE(f.controller->unblocked(), !accepted);
        // Required for the refused row as well, where the value ends up unchanged: a view that has
        // already flipped its switch needs the signal to read the true state again.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(f.popups.errors(), accepted ? QStringList() : QStringList{"Status cannot change now"});
    }

    void actionsOpenTheirRoutes()
    {
        Fixture f;
        f.controller->onStart();
        // The argument is a row of the actions model, not a function's place in the reply: row 2
        // opens the history although history is second in the list. Reordering the actions changes
        // what these numbers mean.
        f.controller->runAction(2);
        QCOMPARE(f.navigator.opened, QStringList{"/app/virtualCards/transactions/" + kFirst});
        f.controller->runAction(0);
        QCOMPARE(f.navigator.opened.last(), QStringLiteral("/app/service/details/80002"));
        QCOMPARE(f.navigator.lastParameters.value("processingType").toString(), QStringLiteral("ISSUEANCE"));
    }

    // After an accepted delete the card is taken out of the model without asking for the list
    // again, hence still one GET. The deleted card was the selected one, so the selection must
    // fall back to the one left.
    void deleteRemovesTheCardLocally()
    {
        Fixture f;
        // Answers the confirmation question with yes; it has to be set before confirmDeleteCard
        // asks.
        f.popups.answer = true;
        f.controller->onStart();
        f.controller->setSelectedIndex(1);
        f.controller->confirmDeleteCard(1);
        QVERIFY(f.server.calls().contains("DELETE switch/vc/" + kSecond));
        QCOMPARE(f.server.calls().count("GET switch/vc"), 1);
        QCOMPARE(f.controller->cards()->count(), 1);
        QCOMPARE(f.controller->selectedNumber(), kFirst);
        QCOMPARE(f.controller->pageState(), int(PageState::Success));
        QVERIFY(f.clock.slept.contains(VirtualCardController::DeleteDelayMs));
        // A card without the delete function is never sent for deletion.
        f.controller->confirmDeleteCard(0);
        QCOMPARE(f.server.calls().count("DELETE switch/vc/" + kFirst), 0);
    }

    // The row may go only after the bank accepts. On a refusal both cards stay and the bank's own
    // text is shown.
    void refusedDeleteKeepsTheCard()
    {
        Fixture f;
        f.popups.answer = true;
        f.server.standing["DELETE switch/vc/" + kSecond] = refusedReply("Card has a balance");
        f.controller->onStart();
        f.controller->confirmDeleteCard(1);
        QCOMPARE(f.controller->cards()->count(), 2);
        QCOMPARE(f.popups.errors().last(), QStringLiteral("Card has a balance"));
    }

    // With no reload after a delete, the controller itself has to turn the page from Success to
    // Empty when the last row goes.
    void deletingTheLastCardEmptiesThePage()
    {
        Fixture f;
        f.popups.answer = true;
        f.server.queued["GET switch/vc"].clear();
        f.server.queued["GET switch/vc"].push_back(okReply({{"virtualCards", QJsonArray{cardJson(kSecond, {"delete"})}}}));
        f.controller->onStart();
        f.controller->confirmDeleteCard(0);
        QCOMPARE(f.controller->cards()->count(), 0);
        QCOMPARE(f.controller->pageState(), int(PageState::Empty));
    }

    // Each bad number breaks one rule alone: the 15 digits start with the right 519685, and the
    // wrong prefixes come with a full 16 digits. "5196 8500-0000 0099" is 19 characters long and
    // passes because 16 are left once spaces and the dash are dropped.
    void addCardKindsAndRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << 0 << "" << "tr:This field is required";
        QTest::newRow("15 digits") << 0 << "519685123456789" << "tr:Number must be at least 16 digits";
        QTest::newRow("mastercard prefix") << 0 << "5444830000000000" << "tr:Number must start with [519685]";
        QTest::newRow("mastercard fine") << 0 << "5196850000000099" << "";
        QTest::newRow("separators dropped") << 0 << "5196 8500-0000 0099" << "";
        QTest::newRow("internet card prefix") << 1 << "5196850000000099" << "tr:Number must start with [5444830]";
        QTest::newRow("internet card fine") << 1 << "5444830000000099" << "";
    }
    void addCardKindsAndRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, error);
        Fixture f;
        // Must be set before the dialog opens, which builds the kinds from it. Of the three
        // billers the electricity one is left out, and kinds() gives the ids of the other two in
        // catalogue order.
        f.catalogue.billers = BillerCategory::listFromJson(QJsonArray{
            QJsonObject{{"id", "ELECTRICITY"}, {"categoryType", "ELECTRICITY"}},
            QJsonObject{{"id", "MASTERCARD"}, {"categoryType", "VIRTUALCARDS"}},
            QJsonObject{{"id", "INTERNET_CARD"}, {"categoryType", "Internet Cards"}}});
        f.controller->onStart();
        f.controller->showAddCardDialog();
        AddCardForm *form = f.controller->addCard();
        QCOMPARE(form->kinds(), (QStringList{"MASTERCARD", "INTERNET_CARD"}));
        QCOMPARE(form->numberLength(), 16);
        form->selectKind(kind);
        form->setName(QStringLiteral("Salem"));
        form->setNumber(number);
        f.controller->submitAddCard();
        QCOMPARE(form->numberError(), error);
        // A number with an error must stop before the catalogue is called, so nothing is
        // registered for the bad rows.
        QCOMPARE(f.catalogue.registered.size(), error.isEmpty() ? 1 : 0);
        if (error.isEmpty()) {
            const QJsonObject body = f.catalogue.registered.first().toJson();
            QCOMPARE(body.value("nickName").toString(), QStringLiteral("Salem"));
            // The body carries the number as the form holds it, without the separators the
            // customer typed.
            QCOMPARE(body.value("relationshipNumber").toString(), form->number());
            QCOMPARE(form->number().size(), 16);
            QCOMPARE(body.value("billerId").toString(), form->kinds().at(kind));
            // A fixed date, so it has to come from a fake and not from the machine's clock.
            QCOMPARE(body.value("registrationDate").toString(), QStringLiteral("2026-03-10"));
            // The key has to be sent with an explicit null; leaving it out would fail.
            QVERIFY(body.contains("billerStatus") && body.value("billerStatus").isNull());
            // The list loads again.
            QCOMPARE(f.server.calls().count("GET switch/vc"), 2);
        }
    }

    void addCardWithoutACatalogue()
    {
        Fixture f;
        f.controller->onStart();
        f.controller->showAddCardDialog();
        // Only the last three popup calls are compared, and their order counts: the wait popup
        // closes before the error appears, so it does not stay over the page.
        QCOMPARE(f.popups.calls.mid(f.popups.calls.size() - 3),
                 (QStringList{"wait", "close", "error:No data available right now!"}));
    }

    // The number passes the form's own rules, so the refusal comes from the catalogue's answer.
    // Its text is shown and the two listed cards stay.
    void refusedRegistration()
    {
        Fixture f;
        f.catalogue.billers = BillerCategory::listFromJson(QJsonArray{QJsonObject{{"id", "MASTERCARD"}, {"categoryType", "VIRTUALCARDS"}}});
        f.catalogue.answer = ApiResponse::fromJson(refusedReply("Card already registered"));
        f.controller->onStart();
        f.controller->showAddCardDialog();
        f.controller->addCard()->setName(QStringLiteral("Salem"));
        f.controller->addCard()->setNumber(QStringLiteral("5196850000000099"));
        f.controller->submitAddCard();
        QCOMPARE(f.popups.errors().last(), QStringLiteral("Card already registered"));
        QCOMPARE(f.controller->cards()->count(), 2);
    }

    void closedPageSurvivesItsRequest()
    {
        // A route closing while the list loads leaves nothing to resume into.
        FakeCardServer server;
        fakes::FakePopups popups;
        fakes::FakeNavigator navigator;
        fakes::FakeRefreshEvents events;
        fakes::InstantClock clock;
        FakeCardLocale locale;
        FakeCardCatalogue catalogue;
        // Built by hand instead of through Fixture, so that it can be deleted while the fakes are
        // still alive to be examined.
        auto *controller = new VirtualCardController(CardPorts{server, popups, navigator, events, clock, locale}, catalogue);
        controller->onStart();
        controller->onClose();
        delete controller;
        // A subscriber left behind would be called on a destroyed controller at the next refresh
        // event.
        QVERIFY(events.subscribers.isEmpty());
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestCardsManagement)
#include "tst_cards_management.moc"
