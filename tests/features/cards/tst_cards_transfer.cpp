/*
 * Drives a card-to-card wallet transfer over fakes, from loading the cards to the closing page.
 * The customer picks a destination, enters amount and note and passes the PIN check; then a POST
 * creates the transaction and a PATCH on its id confirms it. The tests concentrate on what may be
 * repeated after a failure: a refused confirmation is retried on the same transaction, an edit
 * calls for a new one, and an unknown outcome ends the page. Most of them start from a fixture
 * whose controller has already loaded its cards.
 */
#include "card_transfer_controller.h"

#include "card_fakes.h"
#include "core_fakes.h"
#include "outcome_unknown.h"

#include <QJsonArray>
#include <QTest>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

// kA is the card the page is opened for, so the others become the targets in list order: kB at
// index 0 and kC at index 1.
const QString kA = QStringLiteral("5196851234567890");
const QString kB = QStringLiteral("5444830987654320");
const QString kC = QStringLiteral("5196850000000012");

// The expiry date and the CVV reach the creating request unchanged, as sourceExpiryDate and
// sourceCVV.
QJsonObject cardJson(const QString &number, const QString &name)
{
    return {{"cardNumber", number}, {"name", name}, {"expiryDate", "2905"}, {"cvv", "123"}, {"classification", "VC"}};
}

// The controller is declared last, so it is destroyed first, while the fakes it works with still
// exist. It is a pointer because it can only be built after the card list has been queued.
struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakePaymentPin pin;
    std::unique_ptr<CardTransferController> controller;

    // The route is the number of the source card. Passing a list without it gives the case of a
    // card that is not held.
    explicit Fixture(QJsonArray cards = {cardJson(kA, "A"), cardJson(kB, "B"), cardJson(kC, "C")}, QString route = kA)
    {
        // Must come before onStart, which asks for the cards immediately. A queued reply serves
        // one request, while the standing one below answers every creation.
        server.queued["GET switch/vc"].push_back(okReply({{"virtualCards", cards}}));
        server.standing["POST walletTransaction"] = okReply({{"transactionId", "WT9"}});
        controller = std::make_unique<CardTransferController>(CardPorts{server, popups, navigator, events, clock, locale},
                                                              pin, route);
        controller->onStart();
    }
    // Moves from the destination step to step 2 and fills it in, but does not submit; the test's
    // next Continue does that.
    void fillAmount(const QString &amount = QStringLiteral("25"), const QString &note = QStringLiteral("rent"))
    {
        controller->continueCardTransfer();
        controller->setAmountText(amount);
        controller->setNote(note);
    }
};

} // namespace

class TestCardsTransfer : public QObject
{
    Q_OBJECT

private slots:
    void otherCardsAndTheFirstMarked()
    {
        Fixture f;
        QCOMPARE(f.controller->pageState(), int(PageState::Success));
        QCOMPARE(f.controller->otherCards()->count(), 2);
        QVERIFY(f.controller->offersMyWallet());
        QVERIFY(!f.controller->otherWallet());
        QCOMPARE(f.controller->targetIndex(), 0);
        // The first other card is already the destination, without any selection by the customer.
        QCOMPARE(f.controller->request().destCardNumber, std::optional<QString>(kB));
        QCOMPARE(f.controller->sourceText(), QStringLiteral("5196 XXXX XXXX 7890"));
    }

    void oneCardOnlyTypesAWallet()
    {
        // With no second card there is nothing to pick, so the page switches to a typed wallet
        // number by itself.
        Fixture f({cardJson(kA, "A")});
        QVERIFY(!f.controller->offersMyWallet());
        QVERIFY(f.controller->otherWallet());
        // The number field is required.
        f.controller->continueCardTransfer();
        QCOMPARE(f.controller->transferStep(), 1);
        QCOMPARE(f.controller->walletError(), QStringLiteral("This field is required"));
        // Only digits stay, Arabic-Indic ones as Latin.
        f.controller->setWalletNumber(QStringLiteral("70-0\u0661 "));
        QCOMPARE(f.controller->walletNumber(), QStringLiteral("7001"));
        f.controller->continueCardTransfer();
        QCOMPARE(f.controller->transferStep(), 2);
        // The short typed number is shown whole, unlike the masked 16-digit source card.
        QCOMPARE(f.controller->destinationText(), QStringLiteral("7001"));
    }

    // The typed number and the chosen card are kept apart, and the mode decides which one the
    // request uses. Switching back and forth therefore loses neither.
    void typedWalletNeverOverwritesAListedCard()
    {
        Fixture f;
        f.controller->setOtherWallet(true);
        f.controller->setWalletNumber(QStringLiteral("7001"));
        QCOMPARE(f.controller->request().destCardNumber, std::optional<QString>(QStringLiteral("7001")));
        f.controller->setOtherWallet(false);
        QCOMPARE(f.controller->request().destCardNumber, std::optional<QString>(kB));
        f.controller->setTargetIndex(1);
        QCOMPARE(f.controller->request().destCardNumber, std::optional<QString>(kC));
        QCOMPARE(f.controller->walletNumber(), QStringLiteral("7001"));
    }

    // Each row is one submission with the message expected at each field; empty text means no
    // error.
    void amountRules_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("amountError");
        QTest::addColumn<QString>("noteError");
        QTest::newRow("empty") << "" << "rent" << "This field is required" << "";
        // Zero is told apart from an empty field and gets the minimum as its message.
        QTest::newRow("zero") << "0" << "rent" << "Minimum allowed amount 1" << "";
        // A note of blanks only counts as missing.
        QTest::newRow("no note") << "25" << "  " << "" << "This field is required";
        QTest::newRow("fine") << "25" << "rent" << "" << "";
    }
    void amountRules()
    {
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QString, amountError);
        QFETCH(QString, noteError);
        Fixture f;
        // Holds the PIN check open, so a valid form stops there and nothing is sent.
        f.pin.verify = false;
        f.fillAmount(amount, note);
        f.controller->continueCardTransfer();
        QCOMPARE(f.controller->amountError(), amountError);
        QCOMPARE(f.controller->noteError(), noteError);
        // The PIN may be asked for only when both fields are in order, which is the last row
        // alone.
        QCOMPARE(f.pin.asked, amountError.isEmpty() && noteError.isEmpty() ? 1 : 0);
    }

    void sendsAfterThePin()
    {
        Fixture f;
        f.pin.verify = false;
        f.fillAmount();
        f.controller->continueCardTransfer();
        QCOMPARE(f.pin.asked, 1);
        QVERIFY(!f.server.calls().contains("POST walletTransaction"));
        // Runs the held continuation as if the PIN had been accepted; creation and confirmation
        // are both done when it returns.
        f.pin.pending();
        // The whole body is compared, so an extra field fails too. The amount typed as "25" has to
        // arrive as a number.
        QCOMPARE(f.server.lastBody("POST walletTransaction"),
                 std::optional<QJsonObject>(QJsonObject{{"sourceCardNumber", kA},
                                                        {"transactionType", "WALLETTOWALLET"},
                                                        {"amount", 25.0},
                                                        {"currency", "USD"},
                                                        {"sourceExpiryDate", "2905"},
                                                        {"sourceCVV", "123"},
                                                        {"destCardNumber", kB},
                                                        {"remarks", "rent"}}));
        // Index 0 is the request for the card list, so index 1 is the creation, which must carry
        // the once mark.
        QVERIFY(f.server.sent.at(1).once);
        QVERIFY(f.server.calls().contains("PATCH walletTransaction/WT9"));
        // The confirmation carries the default body, nothing of its own.
        QCOMPARE(f.server.lastBody("PATCH walletTransaction/WT9"), std::optional<QJsonObject>(QJsonObject{{"web", ""}}));
        QCOMPARE(f.popups.calls.last(), QStringLiteral("success:tr:Successfully sent to 5444 XXXX XXXX 4320"));
        QCOMPARE(f.navigator.backs.size(), 1);
    }

    void refusedCreation()
    {
        Fixture f;
        // Replacing the reply after the fixture was built is early enough, because creation only
        // happens on Continue.
        f.server.standing["POST walletTransaction"] = refusedReply("Insufficient card balance");
        f.fillAmount();
        f.controller->continueCardTransfer();
        QCOMPARE(f.popups.errors(), QStringList{"Insufficient card balance"});
        QVERIFY(!f.server.calls().contains("PATCH walletTransaction/WT9"));
        // The page stays on the amount step so that the customer can change the amount and try
        // again.
        QCOMPARE(f.controller->transferStep(), 2);
    }

    void refusedConfirmationConfirmsTheSameAgain()
    {
        Fixture f;
        // Only the first confirmation is refused; the queued reply is then used up and the second
        // one succeeds.
        f.server.queued["PATCH walletTransaction/WT9"].push_back(refusedReply("Destination refused"));
        f.fillAmount();
        f.controller->continueCardTransfer();
        QCOMPARE(f.popups.errors(), QStringList{"Destination refused"});
        // "Continue" confirms the same transaction: no second creation.
        f.controller->continueCardTransfer();
        QCOMPARE(f.server.calls().count("POST walletTransaction"), 1);
        QCOMPARE(f.server.calls().count("PATCH walletTransaction/WT9"), 2);
        QCOMPARE(f.navigator.backs.size(), 1);
    }

    // The confirmation's answer is lost (or a server error): the money may
    // have moved, so the customer is told where to look and the page
    // leaves; the transaction is never confirmed a second time.
    void lostConfirmationIsNeverConfirmedAgain()
    {
        Fixture f;
        const QString unknown =
            QStringLiteral("We could not learn the result of this payment; check History before trying again");
        // This reply is a kind of its own: a refusal says that nothing was done, whereas here the
        // result is not known.
        f.server.queued["PATCH walletTransaction/WT9"].push_back(outcomeUnknownReply(unknown).toJson());
        f.fillAmount();
        f.controller->continueCardTransfer();
        QCOMPARE(f.popups.errors(), QStringList{unknown});
        QCOMPARE(f.navigator.backs.size(), 1);
        // Another Continue must send nothing at all, neither a confirmation nor a new creation
        // that might pay twice.
        f.controller->continueCardTransfer();
        QCOMPARE(f.server.calls().count("PATCH walletTransaction/WT9"), 1);
        QCOMPARE(f.server.calls().count("POST walletTransaction"), 1);
    }

    void anEditDropsTheUnconfirmedTransaction()
    {
        Fixture f;
        f.server.queued["PATCH walletTransaction/WT9"].push_back(refusedReply("Destination refused"));
        f.fillAmount();
        f.controller->continueCardTransfer();
        // WT9 was created for 25, so confirming it after this edit would move the wrong amount.
        // The next Continue has to create a new transaction.
        f.controller->setAmountText(QStringLiteral("20"));
        f.controller->continueCardTransfer();
        QCOMPARE(f.server.calls().count("POST walletTransaction"), 2);
    }

    void routeCardNotHeld()
    {
        // The list does hold a card, but not the one the page was opened for, so there is no
        // source and the page is empty.
        Fixture f({cardJson(kB, "B")}, kA);
        QCOMPARE(f.controller->pageState(), int(PageState::Empty));
    }

    void failedList()
    {
        // Built by hand because the fixture queues a good list and starts the controller in its
        // constructor, too early for a refusal.
        FakeCardServer server;
        fakes::FakePopups popups;
        fakes::FakeNavigator navigator;
        fakes::FakeRefreshEvents events;
        fakes::InstantClock clock;
        FakeCardLocale locale;
        FakePaymentPin pin;
        server.queued["GET switch/vc"].push_back(refusedReply("Cards unavailable"));
        CardTransferController controller(CardPorts{server, popups, navigator, events, clock, locale}, pin, kA);
        controller.onStart();
        QCOMPARE(controller.pageState(), int(PageState::Error));
        QCOMPARE(controller.errorText(), QStringLiteral("Cards unavailable"));
        server.queued["GET switch/vc"].push_back(okReply({{"virtualCards", QJsonArray{cardJson(kA, "A")}}}));
        // Loading again must replace the error state without a new controller; a single card is
        // enough for success.
        controller.loadTransferCards();
        QCOMPARE(controller.pageState(), int(PageState::Success));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestCardsTransfer)
#include "tst_cards_transfer.moc"
