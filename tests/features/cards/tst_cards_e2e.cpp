// The cards end to end: the real application against the sandbox, driven
// through the window as a user would. The demo customer reveals a card
// from the cards page (masked again when the countdown ends) and blocks
// it with its status switch, and adds a card he holds; then opens his card's services from the home
// and moves dollars to his other card with the PIN. The parent checks the
// sandbox's cards.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kPrimary = QStringLiteral("5196851234567890");
const QString kInternet = QStringLiteral("5444830987654320");

void revealAndBlock()
{
    openService(QStringLiteral("service_my_cards"), QStringLiteral("cardsManagementPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/virtualCards"); }, "the cards page");
    step("cards page");
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 XXXX XXXX 7890"); }, "the masked number");
    require(textOf("cardCvvText_0") == QLatin1String("XXX"), "the masked CVV: " + textOf("cardCvvText_0").toStdString());
    click("cardRevealButton_0");
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 8512 3456 7890"); }, "the revealed number");
    require(textOf("cardCvvText_0") == QLatin1String("123"), "the revealed CVV");
    require(textOf("cardExpiryText_0") == QLatin1String("29/05"), "the revealed expiry");
    waitUntil([] { return textOf("cardBalanceText_0").startsWith(QLatin1String("250.75")); }, "the inquired balance");
    step("revealed");
    // The countdown ends and masks the card again.
    waitUntil([] { return textOf("cardNumberText_0") == QLatin1String("5196 XXXX XXXX 7890"); }, "masked after the countdown",
              25000);
    require(textOf("cardCvvText_0") == QLatin1String("XXX"), "the CVV masked again");
    step("masked again");
    waitUntil([] {
        QQuickItem *toggle = findItem("cardStatusSwitch");
        return toggle && toggle->property("checked").toBool();
    }, "the card's status: unblocked");
    click("cardStatusSwitch");
    waitUntil([] {
        QQuickItem *toggle = findItem("cardStatusSwitch");
        return toggle && !toggle->property("checked").toBool() && !findItem("progressOnly");
    }, "the card blocked");
    step("blocked");
    // A card he holds, added by its number.
    click("addCardButton");
    click("addCardManually");
    waitFor("addCardNumber");
    type("addCardName", "Salem Held");
    click("confirmButton");
    waitUntil([] { return textOf("addCardNumberError") == QLatin1String("This field is required"); }, "the number asked for");
    // The catalogue lists the internet card first: the prefix rule says so.
    type("addCardNumber", "5196850000000099");
    click("confirmButton");
    waitUntil([] { return textOf("addCardNumberError") == QLatin1String("Number must start with [5444830]"); },
              "the internet card's prefix rule (shows " + textOf("addCardNumberError").toStdString() + ")");
    require(textOf("addCardKind_1") == QLatin1String("Mastercard"), "the second kind: " + textOf("addCardKind_1").toStdString());
    click("addCardKind_1");
    waitUntil([] { return textOf("addCardNumberError").isEmpty(); }, "the number fine for a Mastercard");
    click("confirmButton");
    waitUntil([] {
        QQuickItem *carousel = findItem("cardCarousel");
        return carousel && carousel->property("count").toInt() == 3;
    }, "the added card in the list", 60000);
    step("card added");
}

void walletTransfer()
{
    openService(QStringLiteral("service_card_services"), QStringLiteral("cardServicesPage"));
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/cards/details/")); }, "the card services page");
    step("card services");
    click("cardService_2");
    waitFor("cardTransferPage");
    waitFor("transferTarget_0");
    click("cardTransferContinue");
    waitFor("transferAmountField");
    type("transferAmountField", "25");
    type("transferNoteField", "e2e wallet");
    click("cardTransferContinue");
    typePaymentPin();
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("Successfully sent to")); }, "the success", 60000);
    require(textOf("dialogMessage").endsWith(QLatin1String("5444 XXXX XXXX 4320")),
            "the other card, masked: " + textOf("dialogMessage").toStdString());
    click("cornerClose");
    waitUntil([] { return currentRoute().startsWith(QLatin1String("/app/cards/details/")); }, "back on the card services", 30000);
    step("sent");
}

int runCardsPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("reveal"))
        return window_driver::runPhase(dataDir, revealAndBlock, QSize(600, 900));
    if (phase == QLatin1String("transfer"))
        return window_driver::runPhase(dataDir, walletTransfer, QSize(600, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestCardsE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QJsonObject card(const QString &number)
    {
        return m_sandbox.control("/control/cards/state").value("cards").toObject().value(number).toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void revealMaskAndBlock()
    {
        QCOMPARE(card(kPrimary).value("statusName").toString(), QStringLiteral("UNBLOCKED"));
        start("reveal");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/walletTransaction/cardInquiry"), 1);
        QCOMPARE(card(kPrimary).value("statusName").toString(), QStringLiteral("BLOCKED"));
        QCOMPARE(card(QStringLiteral("5196850000000099")).value("statusName").toString(), QStringLiteral("UNBLOCKED"));
    }

    void payAnotherWalletWithThePin()
    {
        const double primary = card(kPrimary).value("balance").toDouble();
        const double internet = card(kInternet).value("balance").toDouble();
        start("transfer");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/walletTransaction/"), 1);
        QCOMPARE(card(kPrimary).value("balance").toDouble(), primary - 25.0);
        QCOMPARE(card(kInternet).value("balance").toDouble(), internet + 25.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runCardsPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestCardsE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cards_e2e.moc"
