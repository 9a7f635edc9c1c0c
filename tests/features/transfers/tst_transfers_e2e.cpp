// The internal transfer end to end: the real application against the
// sandbox, driven through the window as a user would. The demo customer
// signs in, brings "Money Transfer" up on the home with the mouse wheel,
// is told the field takes a 7-digit customer number, looks customer
// "123456" up (as 0123456), picks the receiver's account, is stopped below
// the bank's minimum, types the amount, picks the purpose "Rent" and types
// a note, reviews the holder's name, types the PIN and closes the success
// dialog; the save-to-group prompt keeps the receiver in a new family group;
// History lists the transfer first and its receipt opens. The parent checks
// on the sandbox the lookup, the one confirmed transfer with its purpose,
// the balance and the saved payee.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kReceiver = QStringLiteral("4020123456YERCUCI001");
const QString kFamily = QString::fromUtf8("\u0627\u0644\u0639\u0627\u0626\u0644\u0629");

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

void internalTransfer()
{
    // The home's transfer services sit below the accounts and the payments.
    openService("service_internal_transfer", "transferTitle");
    waitUntil([] { return currentRoute() == QLatin1String("/app/transfer/internal"); }, "the transfer page");
    require(textOf("transferTitle") == QLatin1String("Money Transfer"), "the title: " + textOf("transferTitle").toStdString());
    step("transfer page");

    // From the daily account to customer 123456.
    waitUntil([] { return tileLabelled("debitAccount_", "Daily") != nullptr; }, "the daily account");
    click(tileLabelled("debitAccount_", "Daily"));
    // The field takes the customer number, and says so; a wrong length says it too.
    const QString hint = waitFor("accountNumberField")->property("placeholderText").toString();
    require(hint == QLatin1String("Enter the customer number (7 digits)"), "the number's hint: " + hint.toStdString());
    type("accountNumberField", "1234");
    click("validateButton");
    waitUntil([] { return textOf("dialogMessage") == QLatin1String("Customer number not correct! Enter the 7-digit customer number."); },
              "the customer number's error");
    click("cornerClose");
    waitUntil([] { return !findItem("dialogMessage"); }, "the error closed");
    type("accountNumberField", "56");
    click("validateButton");
    waitUntil([] { return textOf("beneficiaryName") == QLatin1String("Khaled Mohammed Saleh"); }, "the beneficiary");
    // The south rial account is not offered from a north one.
    require(tileLabelled("creditAccount_", "Khaled Aden") == nullptr, "no south rial account offered");
    waitUntil([] { return tileLabelled("creditAccount_", "Khaled current") != nullptr; }, "the receiver's current account");
    click(tileLabelled("creditAccount_", "Khaled current"));
    // A typed receiver may be kept as a payee after the transfer.
    click("addToFavouritesCheck");
    waitUntil([] { return findItem("addToFavouritesCheck")->property("checked").toBool(); }, "the payee box ticked");
    click("transferContinue");
    step("receiver chosen");

    // The amount step: below the bank's minimum the form stays.
    waitFor("amountInput");
    requireAboveTabBar("transferContinue", "transferTab");
    type("amountInput", "50");
    click("transferContinue");
    waitUntil([] {
        return findItem("amountField")->property("errorText").toString()
            == QLatin1String("Transaction limit between 100 YER & 500,000 YER");
    }, "the limits' message");
    QTest::qWait(500);
    require(!findItem("transactionSheet"), "no review below the minimum");
    step("limits checked");

    // Then the flow's review and PIN.
    type("amountInput", "00");
    // The purpose list reads its labels; the chosen one is what the bank gets.
    require(shownChoice("purposeDropdown") == QLatin1String("Family support"),
            "the first purpose chosen: " + shownChoice("purposeDropdown").toStdString());
    chooseFrom("purposeDropdown", "Rent");
    type("noteField", "e2e rent");
    click("transferContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    // The holder the lookup named, not the placeholder of the lookup.
    requireReviewRows({QStringLiteral("Beneficiary: Khaled Mohammed Saleh\n") + kReceiver});
    step("review");
    click("confirmButton");
    typePaymentPin();
    waitFor("referenceNumberValue", 60000);
    require(!textOf("referenceNumberValue").isEmpty(), "a reference number");
    step("success");
    click("cornerClose");

    // "Add payee": the receiver goes into a new family group.
    waitFor("saveToGroupView");
    require(textOf("promptAccountNumber") == kReceiver, "the prompt's account: " + textOf("promptAccountNumber").toStdString());
    clickThrough("newGroupButton", "groupNameField");
    require(textOf("numberField") == kReceiver, "the editor keeps the account: " + textOf("numberField").toStdString());
    click("choiceChip_11");
    type("nickNameField", "Khaled");
    type("accountNameField", "Khaled Saleh");
    click("savePayeeButton");
    waitUntil([] { return currentRoute() != QLatin1String("/app/groups/add"); }, "the editor to close after the save");
    step("payee saved");

    // History lists the new transfer first; its receipt opens.
    waitFor("transferHistoryList", 30000);
    waitUntil([] {
        QQuickItem *card = findItem("historyCard_0_0");
        return card && card->property("card").toMap().value("remarks").toString() == QLatin1String("e2e rent");
    }, "the new transfer in History");
    requireHistoryReceiver(QStringLiteral("Khaled Mohammed Saleh"));
    // A tap on the card opens its receipt.
    QQuickItem *card = insideOf(findItem("historyCard_0_0"), "historyCardArea");
    require(card != nullptr, "the new transfer's card");
    click(card);
    waitFor("receiptView");
    waitUntil([] { return !textOf("receiptReference").isEmpty(); }, "the receipt's reference");
    step("receipt");
    click("receiptClose");
    waitUntil([] { return !findItem("receiptView"); }, "the receipt closed");
}

int runTransfersPhase(const QString &phase)
{
    if (phase != QLatin1String("internal")) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    // Narrow: the home lists the transfer services itself (wide, they are in the sidebar).
    return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), internalTransfer, QSize(600, 900));
}

} // namespace

class TestTransfersE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void internalTransferToACustomer()
    {
        const double before = balanceOf(m_sandbox, kDaily);
        const QString failure = runPhaseInChild(m_sandbox, "internal");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(requestsTo(m_sandbox, "GET", "/digx/v1/switch/customerTransfer"), 1);
        // The amount below the minimum was never prepared.
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/payments/generic"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/transfer/"), 1);
        QCOMPARE(balanceOf(m_sandbox, kDaily), before - 5000.0);
        // The purpose picked in the list reached the bank.
        const QJsonObject confirmed = m_sandbox.control("/control/payments/confirmed").value("confirmed").toObject();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.begin()->toObject().value("purpose").toString(), QStringLiteral("RENT"));
        QCOMPARE(confirmed.begin()->toObject().value("remarks").toString(), QStringLiteral("e2e rent"));
        // The receiver was kept in the new family group, checked by the bank.
        QJsonArray payees;
        for (const QJsonValue &g : m_sandbox.control("/control/payees/groups").value("groups").toArray()) {
            if (g.toObject().value("name").toString() == kFamily)
                payees = g.toObject().value("listPayees").toArray();
        }
        QCOMPARE(payees.size(), 1);
        QCOMPARE(payees.first().toObject().value("accountNumber").toString(), kReceiver);
        QCOMPARE(payees.first().toObject().value("nickName").toString(), QStringLiteral("Khaled"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runTransfersPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestTransfersE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transfers_e2e.moc"
