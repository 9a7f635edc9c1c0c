// Remittances end to end: the real application against the sandbox, driven
// through the window as a user would. The demo customer opens Davel from
// the home's tile: the only account that sends through the network is
// chosen, 10000 YER go to a phone, the network's note is read, the review
// shows amount, fee and total, the PIN is typed and the success names the
// remittance's number; History lists it, Query answers that it waits and
// Cancel turns it "Canceled". The second customer collects a remittance by
// its number and amount into her account and gets its receipt, without a
// PIN pad. An Orvo send goes from the home's tile through the quote, the
// receiver's details the server asks for, the review, the PIN and the
// receipt; History lists it, Query answers and Cancel turns it "Canceled".
// The parent checks on the sandbox what was sent, refunded and credited.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kWaiting = QStringLiteral("731500246810");

// The shown item of that name inside the ancestor.
QQuickItem *insideOf(QQuickItem *ancestor, const QString &objectName)
{
    for (QQuickItem *item : findItems(objectName)) {
        if (item->objectName() != objectName)
            continue;
        for (QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
            if (at == ancestor)
                return item;
        }
    }
    return nullptr;
}

QVariantMap cardOf(const QString &name)
{
    QQuickItem *card = findItem(name);
    return card ? card->property("card").toMap() : QVariantMap();
}

void closeDialog()
{
    click("cornerClose");
    waitUntil([] { return !findItem("dialogMessage"); }, "the dialog closed");
}

void davelSend()
{
    openService("service_davel", "davelTitle");
    waitUntil([] { return currentRoute() == QLatin1String("/app/davel"); }, "the Davel page");
    step("Davel page");

    // The daily account is the only one with the network: chosen, and the
    // form already on its amount.
    waitFor("davelSendAccount_0");
    require(!findItem("davelSendAccount_1"), "one account offered");
    waitUntil([] { return findItem("davelSendAccount_0")->property("checked").toBool(); }, "the account chosen");
    waitFor("amountInput");
    type("amountInput", "10000");
    type("davelPhoneField", "771234567");
    type("davelNoteField", "e2e davel");
    click("davelSendContinue");

    // The network's note first; then the flow's review.
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("The receiver collects the money")); },
              "the note before a send");
    click("confirmButton");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    const QString rows = reviewRows().join(QStringLiteral(" | "));
    require(rows.contains(QLatin1String("10,250")), "the total in the review: " + rows.toStdString());
    require(rows.contains(QLatin1String("250 YER")), "the fee in the review: " + rows.toStdString());
    require(rows.contains(QLatin1String("10,000 YER")), "the amount in the review: " + rows.toStdString());
    require(rows.contains(QLatin1String("771234567")), "the receiver in the review: " + rows.toStdString());
    step("review");
    click("confirmButton");
    typePaymentPin();
    waitFor("externalReferenceId", 60000);
    const QString number = textOf("externalReferenceId");
    require(!number.isEmpty(), "the remittance's number");
    require(textOf("referenceLabel").contains(QLatin1String("Reference Id")), "the label: " + textOf("referenceLabel").toStdString());
    step("sent");
    closeDialog();

    // History lists it first; Query answers; Cancel refunds it.
    waitFor("davelHistoryList", 30000);
    waitUntil([&] { return cardOf("davelCard_0_0").value("reference").toString().endsWith(number); }, "the remittance in History");
    require(cardOf("davelCard_0_0").value("canQuery").toBool(), "Query and Cancel offered");
    click(insideOf(findItem("davelCard_0_0"), "davelQueryButton"));
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("The remittance has not been collected yet"); }, "the query's answer");
    closeDialog();
    step("queried");
    click(insideOf(findItem("davelCard_0_0"), "davelCancelButton"));
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("Only the transfer amount will be refunded")); },
              "the question before a cancel");
    click("confirmButton");
    waitUntil([] { return cardOf("davelCard_0_0").value("badge").toString() == QLatin1String("CANCELED"); }, "the Canceled badge",
              30000);
    require(!cardOf("davelCard_0_0").value("canQuery").toBool(), "no Query or Cancel after the refund");
    step("canceled");
    // The list's end says whether more can come.
    scrollTo("davelHistoryList", "davelHistoryFooter");
    waitUntil([] { return textOf("davelHistoryFooter") == QLatin1String("No more data")
                          || textOf("davelHistoryFooter") == QLatin1String("Pull up to load"); },
              "the footer under History");
}

void davelReceive()
{
    activateWindow();
    passFirstStart();
    signIn(secondCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    clickThroughList(QStringLiteral("dashboard"), "service_davel", "davelTitle");
    step("Davel page");
    click("davelReceiveTab");
    type("davelTrackingField", kWaiting);
    type("davelReceiveAmountField", "5000");
    click("davelReceiveContinue");
    waitFor("davelReceiveAccount_0", 30000);
    waitUntil([] { return findItem("davelReceiveAccount_0")->property("checked").toBool(); }, "her account chosen");
    step("found");
    click("davelReceiveContinue");
    waitFor("receiptView", 30000);
    require(!findItem("paymentPinPopup"), "no PIN pad for a receive");
    // From the sender, named as the look-up named him, not a branch of
    // this bank.
    require(textOf("receiptFrom").startsWith(QLatin1String("Khaled Mohammed Saleh")),
            "the receipt's sender: " + textOf("receiptFrom").toStdString());
    step("receipt");
    click("receiptClose");
    waitUntil([] { return !findItem("receiptView"); }, "the receipt closed");
    // The History tab shows what she collected.
    waitFor("davelHistoryList", 30000);
    waitUntil([] { return cardOf("davelCard_0_0").value("reference").toString().endsWith(kWaiting); }, "the claim in History");
    require(cardOf("davelCard_0_0").value("tagKind").toString() == QLatin1String("claim"), "a received remittance");
    step("listed");
}

// Claim Money from the agent page: the first service, the number, the
// account the area allows, the receipt; History lists the claim.
void claimMoney()
{
    openService("service_agent", "agentTitle");
    clickThrough("service_agent_claim", "claimMoneyTitle");
    waitFor("claimOption_0", 30000);
    click("claimContinue");
    type("claimTrackingField", "880011223344");
    click("claimContinue");
    waitFor("claimAccount_0", 30000);
    waitUntil([] { return findItem("claimAccount_0")->property("checked").toBool(); }, "an account chosen");
    step("found");
    click("claimContinue");
    waitFor("receiptView", 30000);
    require(!findItem("paymentPinPopup"), "no PIN pad for a claim");
    step("receipt");
    click("receiptClose");
    waitUntil([] { return !findItem("receiptView"); }, "the receipt closed");
    waitFor("claimHistoryList", 30000);
    waitUntil([] { return cardOf("claimCard_0_0").value("reference").toString() == QLatin1String("880011223344"); },
              "the claim in History");
    step("listed");
}

// Orvo from the home's tile: the daily account, 20 USD to the receiver, the quote's
// receiver fields typed, review, PIN, receipt; then History's Query and
// Cancel.
void orvoSend()
{
    openService("service_orvo_money", "orvoTitle");
    waitUntil([] { return currentRoute() == QLatin1String("/app/transfer/orvoMoney"); }, "the Orvo page");
    step("Orvo page");
    // Three accounts send through the network, either spelling of it.
    waitFor("orvoAccount_2");
    require(!findItem("orvoAccount_3"), "three accounts offered");
    click("orvoAccount_0");
    waitFor("orvoAmountField");
    // Nothing is said to be required before the customer types.
    require(!findItem("orvoAmountError"), "no message on the untouched amount");
    // 20 dollars to the receiver, paid from the rial account.
    type("orvoAmountField", "20");
    chooseFrom("orvoCurrencyDropdown", "USD");
    click("orvoContinue");
    // The quote's receiver fields, the names in their grid.
    waitFor("orvoMobileField", 30000);
    require(!findItem("orvoMobileError") && findItems("orvoNameError_").isEmpty(),
            "no message on the untouched receiver fields");
    type("orvoName_0", "Omar");
    type("orvoName_1", "Ali");
    type("orvoName_3", "Saleh");
    type("orvoName_4", "Hassan");
    type("orvoMobileField", "771234567");
    type("orvoNoteField", "e2e orvo");
    step("receiver");
    click("orvoContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    const QString rows = reviewRows().join(QStringLiteral(" | "));
    require(rows.contains(QLatin1String("10,850")), "the total in the review: " + rows.toStdString());
    require(rows.contains(QLatin1String("Omar Ali Saleh Hassan")), "the receiver in the review: " + rows.toStdString());
    // Both sides, each in its currency: what leaves the account, what the
    // receiver gets.
    require(rows.contains(QLatin1String("10,600.00 YER")), "the paid-in amount in the review: " + rows.toStdString());
    require(rows.contains(QLatin1String("20.00 USD")), "the receiver's amount in the review: " + rows.toStdString());
    step("review");
    click("confirmButton");
    typePaymentPin();
    waitFor("receiptView", 60000);
    const QString payout = findItem("receiptPayout") ? findItem("receiptPayout")->property("value").toString() : QString();
    require(shown(findItem("receiptPayout")) && payout.contains(QLatin1String("20")) && payout.contains(QLatin1String("USD")),
            "the receiver's amount on the receipt: " + payout.toStdString());
    step("receipt");
    click("receiptClose");
    waitUntil([] { return !findItem("receiptView"); }, "the receipt closed");

    waitFor("orvoHistoryList", 30000);
    waitUntil([] { return cardOf("orvoCard_0_0").value("receiverName").toString() == QLatin1String("Omar Ali Saleh Hassan"); },
              "the transfer in History");
    require(cardOf("orvoCard_0_0").value("canQuery").toBool(), "Query and Cancel offered");
    click(insideOf(findItem("orvoCard_0_0"), "orvoQueryButton"));
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("Remittance status")); }, "the query's answer");
    require(textOf("dialogMessage").contains(QLatin1String("On hold")), "the status: " + textOf("dialogMessage").toStdString());
    closeDialog();
    step("queried");
    click(insideOf(findItem("orvoCard_0_0"), "orvoCancelButton"));
    waitUntil([] { return textOf("dialogMessage").startsWith(QLatin1String("The transfer will be cancelled")); },
              "the question before a cancel");
    click("confirmButton");
    waitUntil([] { return cardOf("orvoCard_0_0").value("badgeKind").toString() == QLatin1String("canceled"); },
              "the Canceled badge", 30000);
    require(!cardOf("orvoCard_0_0").value("canQuery").toBool(), "no Query or Cancel after the cancel");
    step("canceled");
}

int runRemittancesPhase(const QString &phase)
{
    const QString data = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    // Narrow: the home lists the transfer services itself.
    if (phase == QLatin1String("send"))
        return runPhase(data, davelSend, QSize(600, 900));
    if (phase == QLatin1String("receive"))
        return runPhase(data, davelReceive, QSize(600, 900));
    if (phase == QLatin1String("claim"))
        return runPhase(data, claimMoney, QSize(600, 900));
    if (phase == QLatin1String("orvo"))
        return runPhase(data, orvoSend, QSize(600, 900));
    std::cout << "unknown phase" << std::endl;
    return 2;
}

} // namespace

class TestRemittancesE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    QJsonArray davel() { return m_sandbox.control("/control/remittances/davel").value("remittances").toArray(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void davelSendQueryCancel()
    {
        const double before = balanceOf(m_sandbox, kDaily);
        const QString failure = runPhaseInChild(m_sandbox, "send");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/pass/send"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/pass/send/"), 1);
        QCOMPARE(requestsTo(m_sandbox, "GET", "/digx/v1/switch/pass/send/query/"), 1);
        QCOMPARE(requestsTo(m_sandbox, "DELETE", "/digx/v1/switch/pass/send/"), 1);
        // Sent with its fee, then the amount alone came back.
        QCOMPARE(balanceOf(m_sandbox, kDaily), before - 250.0);
        const QJsonObject sent = davel().first().toObject();
        QCOMPARE(sent.value("user").toString(), QStringLiteral("demo"));
        QCOMPARE(sent.value("type").toString(), QStringLiteral("refund"));
        QCOMPARE(sent.value("receiver_phone").toString(), QStringLiteral("771234567"));
        QCOMPARE(sent.value("remarks").toString(), QStringLiteral("e2e davel"));
    }

    void davelReceiveBySecondCustomer()
    {
        const QString failure = runPhaseInChild(m_sandbox, "receive");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/pass/receive"), 1);
        const QJsonObject claim = davel().first().toObject();
        QCOMPARE(claim.value("user").toString(), QStringLiteral("amal"));
        QCOMPARE(claim.value("type").toString(), QStringLiteral("claim"));
        QCOMPARE(claim.value("account").toString(), QStringLiteral("4020234567YERCUCI001"));
        QCOMPARE(claim.value("amount").toDouble(), 5000.0);
    }

    void claimMoneyFromTheAgentPage()
    {
        const QString failure = runPhaseInChild(m_sandbox, "claim");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/harvest"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PUT", "/digx/v1/switch/harvest/"), 1);
        const QJsonObject claimed = m_sandbox.control("/control/remittances/claims").value("claims").toArray().first().toObject();
        QCOMPARE(claimed.value("user").toString(), QStringLiteral("demo"));
        QCOMPARE(claimed.value("trackingCode").toString(), QStringLiteral("880011223344"));
        QVERIFY(!claimed.value("creditAccountId").toObject().value("value").toString().isEmpty());
    }

    void orvoSendQueryCancel()
    {
        const double before = balanceOf(m_sandbox, kDaily);
        const QString failure = runPhaseInChild(m_sandbox, "orvo");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/orvoMoney"), 1);
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/orvomoney"), 1);
        QCOMPARE(requestsTo(m_sandbox, "GET", "/digx/v1/switch/orvomoney/query/"), 1);
        QCOMPARE(requestsTo(m_sandbox, "DELETE", "/digx/v1/switch/orvomoney/"), 1);
        // Sent with its fee, then all of it came back.
        QCOMPARE(balanceOf(m_sandbox, kDaily), before);
        const QJsonObject sent = m_sandbox.control("/control/remittances/orvo").value("transfers").toArray().first().toObject();
        QCOMPARE(sent.value("user").toString(), QStringLiteral("demo"));
        QCOMPARE(sent.value("check_status").toInt(), 5);
        QCOMPARE(sent.value("sender_Info").toObject().value("sender_Account_No").toString(), kDaily);
        QCOMPARE(sent.value("receiver_Info").toObject().value("receiver_Mobile").toString(), QStringLiteral("771234567"));
        QCOMPARE(sent.value("payin_Info").toObject().value("payin_Notes").toString(), QStringLiteral("e2e orvo"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runRemittancesPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestRemittancesE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remittances_e2e.moc"
