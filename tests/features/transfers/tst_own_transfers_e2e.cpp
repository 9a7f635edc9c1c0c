// The self and domestic transfers end to end: the real application against
// the sandbox, driven through the window as a user would. The demo customer
// moves rials between two of his accounts without a PIN, and rials to his
// dollar account, reviewing both sides and the rate; then sends dollars
// to a wallet over the domestic network, checked with the partner bank and
// sent in rials. The parent checks the balances, the confirmations and that
// no payee of the check stays.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");
const QString kWallet = QStringLiteral("777888999");

void openTransferPage(const QString &service, const QString &route)
{
    openService(service, "transferTitle");
    waitUntil([route] { return currentRoute() == route; }, "the transfer page");
    step("transfer page");
}

// The review with its rows, the success and its dialog closed; with or
// without the PIN.
void confirm(bool pin, const QStringList &rows = {})
{
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    requireReviewRows(rows);
    click("confirmButton");
    if (pin)
        typePaymentPin();
    waitFor("referenceNumberValue", 60000);
    require(pin || !findItem("paymentPinPopup"), "no PIN asked");
    step("success");
    click("cornerClose");
}

void inHistory(const QString &remarks)
{
    waitFor("transferHistoryList", 30000);
    waitUntil([remarks] {
        QQuickItem *card = findItem("historyCard_0_0");
        return card && card->property("card").toMap().value("remarks").toString() == remarks;
    }, "the new transfer in History");
    step("history");
}

void selfTransfer()
{
    openTransferPage(QStringLiteral("service_own_transfer"), QStringLiteral("/app/transfer/self"));
    require(textOf("transferTitle") == QLatin1String("Self Transfer"), "the title: " + textOf("transferTitle").toStdString());
    waitUntil([] { return tileLabelled("selfDebitAccount_", "Daily") != nullptr; }, "the daily account");
    click(tileLabelled("selfDebitAccount_", "Daily"));
    // The southern rial account is not offered from a northern one.
    waitUntil([] { return tileLabelled("selfCreditAccount_", "Savings") != nullptr; }, "the savings account");
    require(tileLabelled("selfCreditAccount_", "Aden") == nullptr, "no southern rial account offered");
    click(tileLabelled("selfCreditAccount_", "Savings"));
    type("amountInput", "2000");
    type("noteField", "e2e savings");
    click("transferContinue");
    confirm(false);
    inHistory(QStringLiteral("e2e savings"));
}

// Rials to the dollar account: the review shows the dollars and the rials
// they cost, and the rate.
void selfExchange()
{
    openTransferPage(QStringLiteral("service_own_transfer"), QStringLiteral("/app/transfer/self"));
    waitUntil([] { return tileLabelled("selfDebitAccount_", "Daily") != nullptr; }, "the daily account");
    click(tileLabelled("selfDebitAccount_", "Daily"));
    waitUntil([] { return tileLabelled("selfCreditAccount_", "Dollars") != nullptr; }, "the dollar account");
    click(tileLabelled("selfCreditAccount_", "Dollars"));
    type("amountInput", "5300");
    type("noteField", "e2e dollars");
    click("transferContinue");
    confirm(false, {QStringLiteral("Payout amount: 10.00 USD"), QStringLiteral("Payin Amount: 5,300.00 YER"),
                    QStringLiteral("Exchange rate: 1 USD = 530.00 YER")});
    inHistory(QStringLiteral("e2e dollars"));
}

void domesticTransfer()
{
    openTransferPage(QStringLiteral("service_domestic_transfer"), QStringLiteral("/app/transfer/domestic"));
    require(textOf("transferTitle") == QLatin1String("Tulnet"), "the title: " + textOf("transferTitle").toStdString());
    click("operationType_0");
    waitUntil([] { return tileLabelled("domesticDebitAccount_", "Dollars") != nullptr; }, "the dollar account");
    click(tileLabelled("domesticDebitAccount_", "Dollars"));
    click("bankKind_1");
    type("domesticAccountNumberField", kWallet);
    click("domesticValidateButton");
    waitUntil([] { return textOf("domesticBeneficiaryName") == QLatin1String("Omar Yahya Wallet"); }, "the holder's name");
    step("checked with the partner bank");
    click("transferContinue");
    waitFor("amountInput");
    requireAboveTabBar("transferContinue", "transferTab");
    type("amountInput", "10");
    type("noteField", "e2e wallet");
    click("transferContinue");
    // The holder's name, and both sides of the exchange into rials.
    confirm(true, {QStringLiteral("Beneficiary: Omar Yahya Wallet\n") + kWallet, QStringLiteral("Payin Amount: 10.00 USD"),
                   QStringLiteral("Payout amount: 5,300.00 YER"), QStringLiteral("Exchange rate: 1 USD = 530.00 YER")});
    inHistory(QStringLiteral("e2e wallet"));
    requireHistoryReceiver(QStringLiteral("Omar Yahya Wallet"));
}

int runOwnPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("self"))
        return window_driver::runPhase(dataDir, selfTransfer, QSize(600, 900));
    if (phase == QLatin1String("selfExchange"))
        return window_driver::runPhase(dataDir, selfExchange, QSize(600, 900));
    // Shorter: the four steps do not fit, the form brings the amount
    // step's buttons up itself.
    if (phase == QLatin1String("domestic"))
        return window_driver::runPhase(dataDir, domesticTransfer, QSize(600, 720));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestOwnTransfersE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    double balanceOf(const QString &account) { return transfer_road::balanceOf(m_sandbox, account); }

    int requestsTo(const QString &method, const QString &pathPrefix)
    {
        return transfer_road::requestsTo(m_sandbox, method, pathPrefix);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void selfTransferWithoutPin()
    {
        const double daily = balanceOf(kDaily);
        const double savings = balanceOf(kSavings);
        const int confirmations = requestsTo("PATCH", "/digx/v1/switch/transfer/");
        start("self");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo("PATCH", "/digx/v1/switch/transfer/"), confirmations + 1);
        QCOMPARE(balanceOf(kDaily), daily - 2000.0);
        QCOMPARE(balanceOf(kSavings), savings + 2000.0);
    }

    void rialsToDollars()
    {
        const double daily = balanceOf(kDaily);
        const double dollars = balanceOf(kDollars);
        start("selfExchange");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(balanceOf(kDaily), daily - 5300.0);
        QCOMPARE(balanceOf(kDollars), dollars + 10.0);
    }

    void dollarsToAWalletInRials()
    {
        const double dollars = balanceOf(kDollars);
        start("domestic");
        if (QTest::currentTestFailed())
            return;
        // Ten dollars went out as their rials.
        QCOMPARE(balanceOf(kDollars), dollars - 10.0);
        // The check's payee did not stay, pending or saved.
        const QJsonObject groups = m_sandbox.control("/control/payees/groups");
        QVERIFY(groups.value("pending").toArray().isEmpty());
        for (const QJsonValue &g : groups.value("groups").toArray()) {
            for (const QJsonValue &p : g.toObject().value("listPayees").toArray()) {
                const QJsonObject payee = p.toObject();
                const QString number = payee.value("indiaDomesticPayee").toObject().value("accountNumber").toString();
                QVERIFY2(number != kWallet, "a payee of the check stayed");
            }
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runOwnPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestOwnTransfersE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_own_transfers_e2e.moc"
