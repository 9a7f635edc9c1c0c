// The oil payment end to end: the real application against the sandbox,
// driven through the window as a user would. The demo customer signs in,
// opens "Oil Payment" from the home's tile, picks "Gas", finds the one
// account that pays oil companies already chosen, picks the Hodeidah
// branch, types the amount and a note, reviews the payment, types the PIN
// and closes its receipt; History then lists it first, and "Duplicate"
// brings its type, branch, note and amount back into the form. The parent
// checks on the sandbox the one confirmed payment and the balance.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kNote = QStringLiteral("e2e kitchen gas");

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

QQuickItem *formController()
{
    return findItem(QStringLiteral("oilSteps"));
}

int currentStep()
{
    QQuickItem *steps = formController();
    QObject *flow = steps ? steps->property("flow").value<QObject *>() : nullptr;
    return flow ? flow->property("currentStep").toInt() : -1;
}

void oilPayment()
{
    // The home's "Business" section holds the tile, below the fold.
    openService("service_oil_payment", "oilPayTab");
    waitUntil([] { return currentRoute() == QLatin1String("/app/business/oilPayment"); }, "the oil payment page");
    step("oil page");

    // The one account with the service is chosen at once: the form waits
    // at "From Account" with the first type chosen; "Gas" is picked instead.
    waitUntil([] { return currentStep() == 1; }, "the form at its account step");
    waitUntil([] { return tileLabelled("oilAccount_", "Daily") != nullptr; }, "the daily account offered");
    require(!findItem("oilAccount_1"), "only the account that pays oil companies");
    require(findItem("oilAccount_0")->property("checked").toBool(), "the one account chosen");
    click("oilPrevious");
    waitUntil([] { return currentStep() == 0; }, "back at the type");
    click("oilType_2");
    waitUntil([] { return findItem("oilType_2")->property("highlighted").toBool(); }, "Gas chosen");
    click("oilContinue");
    waitUntil([] { return currentStep() == 1; }, "the account step again");
    // A tap on the account card moves the form on by itself.
    waitUntil([] { return tileLabelled("oilAccount_", "Daily") != nullptr; }, "the daily account again");
    click(tileLabelled("oilAccount_", "Daily"));
    waitUntil([] { return currentStep() == 2; }, "the information step");
    step("account chosen");

    chooseFrom("oilBranch_dropdown", "Gas Company - Hodeidah");
    require(textOf("oilBranchAccount") == QLatin1String("4020099002YERCUCI001"),
            "the branch's account: " + textOf("oilBranchAccount").toStdString());
    type("amountInput", "40000");
    type("noteField", kNote);
    click("oilContinue");
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    requireReviewRows({QStringLiteral("Beneficiary: 4020099002YERCUCI001")});
    step("review");
    click("confirmButton");
    typePaymentPin();
    waitFor("receiptView", 60000);
    waitUntil([] { return !textOf("receiptReference").isEmpty(); }, "the receipt's reference");
    step("receipt");
    click("receiptClose");
    waitUntil([] { return !findItem("receiptView"); }, "the receipt closed");

    // History shows itself with the new payment first.
    waitFor("oilHistoryList", 30000);
    waitUntil([] {
        QQuickItem *card = findItem("oilHistoryCard_0_0");
        return card && card->property("card").toMap().value("remarks").toString() == kNote;
    }, "the new payment in History");
    const QVariantMap card = findItem("oilHistoryCard_0_0")->property("card").toMap();
    require(card.value("amount").toString() == QLatin1String("40200.0 YER"), "the total with its fee: " + card.value("amount").toString().toStdString());
    require(card.value("to").toString() == QLatin1String("Gas Company - Hodeidah"), "the branch: " + card.value("to").toString().toStdString());
    require(!card.value("badgeShown").toBool(), "no badge on a completed payment");
    step("history");

    // "Duplicate": the form again, at the account step with the note.
    QQuickItem *duplicate = insideOf(findItem("oilHistoryCard_0_0"), "oilDuplicateButton");
    require(duplicate != nullptr, "the new payment's Duplicate");
    click(duplicate);
    waitUntil([] { return currentStep() == 1; }, "the form at its account step after Duplicate");
    waitUntil([] { return tileLabelled("oilAccount_", "Daily") != nullptr; }, "the daily account after Duplicate");
    require(!findItem("oilAccount_0")->property("checked").toBool(), "the account is chosen again");
    const QStringList subtitles = formController()->property("subtitles").toStringList();
    require(!subtitles.isEmpty() && subtitles.first() == QLatin1String("Gas"), "the type kept: " + subtitles.join('|').toStdString());
    click(tileLabelled("oilAccount_", "Daily"));
    waitUntil([] { return currentStep() == 2; }, "the information step after Duplicate");
    waitUntil([] { return textOf("noteField") == kNote; }, "the note refilled (shows " + textOf("noteField").toStdString() + ")");
    waitUntil([] { return textOf("amountInput") == QLatin1String("40000.0"); },
              "the amount refilled (shows " + textOf("amountInput").toStdString() + ")");
    require(shownChoice("oilBranch_dropdown") == QLatin1String("Gas Company - Hodeidah"),
            "the branch refilled: " + shownChoice("oilBranch_dropdown").toStdString());
    step("duplicated");
}

int runOilPhase(const QString &phase)
{
    if (phase != QLatin1String("oil")) {
        std::cout << "unknown phase" << std::endl;
        return 2;
    }
    // Narrow: the home lists its sections itself.
    return runPhase(qEnvironmentVariable("ZIVRA_TEST_DATA_DIR"), oilPayment, QSize(600, 900));
}

} // namespace

class TestBillsOilE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void oilPaymentThroughReviewPinAndReceipt()
    {
        const double before = balanceOf(m_sandbox, kDaily);
        const QString failure = runPhaseInChild(m_sandbox, "oil");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // One payment prepared and confirmed; the duplicate sent nothing.
        QCOMPARE(requestsTo(m_sandbox, "POST", "/digx/v1/switch/business/oilPayment"), 1);
        QCOMPARE(requestsTo(m_sandbox, "PATCH", "/digx/v1/switch/business/oilPayment/"), 1);
        // The amount and its fee of 0.5 %.
        QCOMPARE(balanceOf(m_sandbox, kDaily), before - 40200.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runOilPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestBillsOilE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bills_oil_e2e.moc"
