// The self and domestic transfers end to end: the real application against
// the sandbox, driven through the window as a user would. The demo customer
// moves rials between two of his accounts without a PIN; then sends dollars
// to a wallet over the domestic network, checked with the partner bank and
// sent in rials. The parent checks the balances, the confirmations and that
// no payee of the check stays.
#include "sandbox_process.h"

#include "window_driver.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace window_driver;

namespace {

const QString kDaily = QStringLiteral("4020012345YERCUCI001");
const QString kSavings = QStringLiteral("4040012345YERCUCC005");
const QString kDollars = QStringLiteral("4020012345USDCUCI003");
const QString kWallet = QStringLiteral("777888999");

QQuickItem *tileLabelled(const QString &prefix, const QString &label)
{
    for (QQuickItem *item : findItems(prefix)) {
        if (item->property("label").toString().contains(label))
            return item;
    }
    return nullptr;
}

void step(const char *what)
{
    std::cout << "step: " << what << std::endl;
}

void openService(const QString &service, const QString &route)
{
    activateWindow();
    passFirstStart();
    signIn(demoCustomer());
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    scrollTo("dashboard", service);
    clickThrough(service, "transferTitle");
    waitUntil([route] { return currentRoute() == route; }, "the transfer page");
    step("transfer page");
}

// The review, the success and its dialog closed; with or without the PIN.
void confirm(bool pin)
{
    waitFor("transactionSheet", 60000);
    waitUntil([] { return findItem("rowsBusy") == nullptr; }, "the prepared rows");
    click("confirmButton");
    if (pin) {
        waitFor("paymentPinPopup");
        for (const QChar digit : demoCustomer().pin)
            click(QStringLiteral("pinKey_") + digit);
    }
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
    openService(QStringLiteral("service_own_transfer"), QStringLiteral("/app/transfer/self"));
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

void domesticTransfer()
{
    openService(QStringLiteral("service_domestic_transfer"), QStringLiteral("/app/transfer/domestic"));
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
    type("amountInput", "10");
    type("noteField", "e2e wallet");
    click("transferContinue");
    confirm(true);
    inHistory(QStringLiteral("e2e wallet"));
}

int runOwnPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("self"))
        return window_driver::runPhase(dataDir, selfTransfer, QSize(600, 900));
    if (phase == QLatin1String("domestic"))
        return window_driver::runPhase(dataDir, domesticTransfer, QSize(600, 900));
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
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        const QProcessEnvironment env = m_sandbox.childEnvironment(profileEnvironment(profile.path()), phase);
        const ChildRun run = runChild(env);
        const QString tail = run.output.right(3000);
        QVERIFY2(run.finished, qPrintable("the run never ended:\n" + tail));
        QVERIFY2(run.passed, qPrintable(tail));
    }

    double balanceOf(const QString &account)
    {
        return m_sandbox.control("/control/payments/balance?account=" + account).value("balance").toDouble();
    }

    int requestsTo(const QString &method, const QString &pathPrefix)
    {
        int count = 0;
        for (const auto &entry : m_sandbox.control("/control/stats").value("requests").toArray()) {
            const QJsonObject request = entry.toObject();
            count += request.value("method").toString() == method && request.value("path").toString().startsWith(pathPrefix);
        }
        return count;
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
