// The loans pages end to end: the real application against the sandbox,
// driven through the window as a user would. From the loans tile the demo
// customer asks for a loan through the four steps and finds it under
// review at the top of his orders, then repays his northern loan (the
// amount in the rial's decimals, named by the question and the PIN pad)
// with the PIN and sees the loans reload; from the requests tile he asks for a
// cheque book for branch delivery and finds it pending in History; from the
// sign-in page's "Locations of service" a visitor filters the locator by
// service, city and district, the markers and the list following; from the
// pay-later banner the demo customer opens a service through the account
// gate, and Amal, who holds no pay-later account, is offered to open one.
#include "common/transfer_window_road.h"

#include <QGuiApplication>
#include <QTest>

using namespace window_driver;
using namespace transfer_road;

namespace {

const QString kNorthLoan = QStringLiteral("4020012345YERLN01001");

// The shown rows of the locator's list and the markers drawn on its map.
int shownCount(const char *prefix)
{
    return int(findItems(QString::fromLatin1(prefix)).size());
}

void closeSuccess()
{
    waitFor("dialogMessage", 60000);
    click("cornerClose");
    waitUntil([] { return findItem("dialogMessage") == nullptr; }, "the success dialog closed");
}

// A choice list opened and the row with the label picked, for lists whose
// choice moves the form on (the list then goes with its step).
void pickRow(const QString &dropdown, const QString &label, const QString &next)
{
    QQuickItem *row = nullptr;
    for (int attempt = 0; attempt < 3 && !row; ++attempt) {
        click(dropdown);
        (void)QTest::qWaitFor([] { return !findItems("dropdownItem_").isEmpty(); }, 3000);
        for (QQuickItem *item : findItems("dropdownItem_")) {
            if (textOf(item) == label)
                row = item;
        }
    }
    require(row != nullptr, "the row " + label.toStdString() + " in " + dropdown.toStdString());
    click(row);
    waitFor(next);
}

void loanRequest()
{
    openService(QStringLiteral("service_eloan"), QStringLiteral("loanRequestTile"));
    step("loans page");
    clickThrough("loanRequestTile", "loanNoticeText");
    click("confirmButton");
    waitFor("loanSectorDropdown");
    step("loan type");
    click("loanRequestContinue");
    // The terms start clear: "Continue" stays until they are ticked.
    waitFor("loanTermsCheck");
    require(!findItem("loanTermsCheck")->property("checked").toBool(), "the terms start clear");
    click("loanRequestContinue");
    waitUntil([] { return textOf("loanTermsError") == QLatin1String("This field is required"); }, "the terms required");
    click("loanTermsCheck");
    click("loanRequestContinue");
    step("terms accepted");
    // The customer's record fills the activity.
    waitUntil([] { return textOf("activityNameFieldInput") == QLatin1String("Salem grocery"); }, "the activity's name");
    click("loanRequestContinue");
    waitFor("loanAmountFieldInput");
    step("loan info");
    type("loanAmountFieldInput", "250000");
    type("loanNoteFieldArea", "e2e loan");
    click("loanRequestContinue");
    closeSuccess();
    step("order sent");
    waitUntil([] { return currentRoute() == QLatin1String("/app/eLoan"); }, "back on the loans page");
    clickThrough("loanOrdersTile", "financingOrder_0");
    QQuickItem *first = waitFor("financingOrder_0");
    require(first->property("statusText").toString() == QLatin1String("Under review"),
            "the newest order's status: " + first->property("statusText").toString().toStdString());
    require(first->property("paymentReason").toString() == QLatin1String("e2e loan"),
            "the newest order's note: " + first->property("paymentReason").toString().toStdString());
    step("under review at the top");
}

void loanRepayment()
{
    openService(QStringLiteral("service_eloan"), QStringLiteral("loanRepaymentTile"));
    waitUntil([] { return textOf("loanOutstandingAmount").startsWith(QLatin1String("15,000 ")); },
              "the northern loan's outstanding amount");
    clickThrough("loanRepaymentTile", "repaymentAccount_0");
    step("repayment page");
    const double balance = findItem("repaymentAccount_0")->property("balance").toDouble();
    clickThrough("repaymentContinue", "repaymentAmountFieldInput");
    waitUntil([] { return textOf("repaymentAmountFieldInput") == QLatin1String("15000"); }, "the outstanding amount offered");
    // The rial takes two decimals: the third is refused, the point kept.
    type("repaymentAmountFieldInput", ".009");
    waitUntil([] { return textOf("repaymentAmountFieldInput") == QLatin1String("15000.00"); },
              "the amount with the rial's decimals (shows " + textOf("repaymentAmountFieldInput").toStdString() + ")");
    click("repaymentContinue");
    // The question and the PIN pad name what will be paid.
    waitFor("dialogMessage");
    require(textOf("dialogMessage").contains(QLatin1String("Amount : 15,000 YER")),
            "the question names the amount: " + textOf("dialogMessage").toStdString());
    click("confirmButton");
    waitFor("paymentPinAmount");
    require(textOf("paymentPinAmount") == QLatin1String("Amount : 15,000 YER"),
            "the PIN pad names the amount: " + textOf("paymentPinAmount").toStdString());
    typePaymentPin();
    closeSuccess();
    step("repaid");
    waitUntil([] { return currentRoute() == QLatin1String("/app/eLoan"); }, "back on the loans page");
    waitUntil([] { return textOf("loanOutstandingAmount").startsWith(QLatin1String("0 ")); }, "the loans reloaded");
    step("loans reloaded");
    // Opened again at once: the paying account shows what is left on it,
    // and nothing more than the loan owes can be sent.
    clickThrough("loanRepaymentTile", "repaymentAccount_0");
    waitUntil([balance] { return findItem("repaymentAccount_0")->property("balance").toDouble() == balance - 15000; },
              "the account's balance read again: "
                  + std::to_string(findItem("repaymentAccount_0")->property("balance").toDouble()));
    clickThrough("repaymentContinue", "repaymentAmountFieldInput");
    type("repaymentAmountFieldInput", "20000");
    click("repaymentContinue");
    waitUntil([] { return textOf("repaymentAmountFieldMessage")
                          == QLatin1String("The amount is more than the outstanding amount of the loan"); },
              "the amount refused under the field");
    require(findItem("dialogMessage") == nullptr, "no confirmation asked for an amount above the outstanding");
    step("above the outstanding refused");
}

void chequeBook()
{
    openService(QStringLiteral("service_bank_requests"), QStringLiteral("requestTypeDropdown"));
    step("requests page");
    pickRow("requestTypeDropdown", "Cheque book request", "requestAccount_0");
    click("requestAccount_0");
    type("chequeBookCountFieldInput", "2");
    pickRow("chequeBookTypeDropdown", "Cheque book with 25 leaves", "deliveryBranchDropdown");
    require(shownChoice("deliveryBranchDropdown") == QLatin1String("Branch 402"),
            "the default branch: " + shownChoice("deliveryBranchDropdown").toStdString());
    step("delivery to branch 402");
    click("requestContinue");
    closeSuccess();
    waitFor("requestHistoryList");
    waitUntil([] {
        QQuickItem *status = nullptr;
        if (QQuickItem *entry = findItem("requestEntry_0_0")) {
            for (QQuickItem *child : entry->findChildren<QQuickItem *>())
                if (child->objectName() == QLatin1String("requestStatus"))
                    status = child;
        }
        return status && textOf(status) == QLatin1String("Pending");
    }, "the new request pending at the top of History");
    step("pending in History");
}

void locator()
{
    passFirstStart();
    clickThrough("homeSignInButton", "locationsButton");
    clickThrough("locationsButton", "locatorServiceDropdown");
    step("locator");
    // ATM in Sanaa: three places, one without coordinates.
    waitUntil([] { return shownCount("locatorEntry_") == 3 && shownCount("marker_") == 2; }, "ATMs of Sanaa");
    chooseFrom("locatorServiceDropdown", "Branches");
    waitUntil([] { return shownCount("locatorEntry_") == 2 && shownCount("marker_") == 2; }, "branches of Sanaa");
    step("service changed");
    chooseFrom("locatorDistrictDropdown", "Hadda");
    waitUntil([] { return shownCount("locatorEntry_") == 1 && shownCount("marker_") == 1; }, "the branch of Hadda");
    step("district changed");
    chooseFrom("locatorServiceDropdown", "ATM");
    waitUntil([] { return shownCount("locatorEntry_") == 3; }, "ATMs of Sanaa again, no district");
    chooseFrom("locatorCityDropdown", "Aden");
    waitUntil([] { return shownCount("locatorEntry_") == 1 && shownCount("marker_") == 1; }, "the ATM of Aden");
    step("city changed");
    // A marker's bubble names its place.
    click("marker_0");
    waitUntil([] { return textOf("markerBubbleTitle") == QLatin1String("ATM Crater"); }, "the marker's bubble");
}

// The home's pay-later banner, below the fold on a narrow window.
void openPayLater(const window_driver::Customer &customer)
{
    activateWindow();
    passFirstStart();
    signIn(customer);
    waitUntil([] { return currentRoute() == QLatin1String("/app") && !findItem("homeSignInButton"); }, "the dashboard");
    step("signed in");
    clickThroughList(QStringLiteral("dashboard"), QStringLiteral("tile_banner_pnpl"), QStringLiteral("pnplPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/pnpl/40"); }, "the pay-later page");
}

// The shown item with that name under the ancestor, or null.
QQuickItem *findWithin(QQuickItem *ancestor, const QString &objectName)
{
    for (QQuickItem *item : findItems(objectName)) {
        if (item->objectName() != objectName)
            continue;
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (up == ancestor)
                return item;
        }
    }
    return nullptr;
}

// A tile of the page's "Pay later" card: the bill payment through the gate.
void payLaterService()
{
    openPayLater(demoCustomer());
    waitUntil([] { return textOf("pnplAccountNumber") == QLatin1String("2010012345YERCA01002"); },
              "the pay-later account's card");
    step("pay-later page");
    // The reply's guide is a strip of untitled tiles, and its latest
    // transactions block shows the home's rows.
    QQuickItem *strip = waitFor(QStringLiteral("pnplHelpStrip"));
    require(qFuzzyCompare(strip->height(), 70.0), "the guide strip is 70 high");
    require(findWithin(strip, QStringLiteral("service_pnpl_guide")) != nullptr, "the guide's tile in its strip");
    QQuickItem *latest = waitFor(QStringLiteral("pnplTransactions"));
    waitUntil([latest] { return findWithin(latest, QStringLiteral("transactionRow0")) != nullptr; },
              "the latest transactions on the pay-later page");
    clickThroughList(QStringLiteral("pnplSections"), QStringLiteral("service_pnpl_bills"), QStringLiteral("serviceDetailsPage"));
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/42106?from=pnpl"); }, "the bill's page");
    step("service opened through the gate");
}

// Without a pay-later account the gate asks to open one; "Yes" opens the
// rial account opening for that product, and once it is open the service
// that was tapped opens.
void payLaterOffer()
{
    openPayLater(secondCustomer());
    step("pay-later page");
    clickThroughList(QStringLiteral("pnplSections"), QStringLiteral("service_pnpl_bills"), QStringLiteral("dialogMessage"));
    waitUntil([] { return textOf("dialogMessage").contains(QLatin1String("Do you want to open now?")); }, "the offer to open one");
    click("confirmButton");
    waitUntil([] { return currentRoute() == QLatin1String("/app/currency/add/YER?product=PNPL"); }, "the account opening");
    step("account opening offered");
    click("source_4020234567YERCUCI001");
    click("continueButton");
    if (QTest::qWaitFor([] { return findItem("currency_YER") != nullptr; }, 2000)) {
        click("currency_YER");
        click("continueButton");
    }
    waitFor("previewProduct");
    click("continueButton");
    closeSuccess();
    step("pay-later account opened");
    waitUntil([] { return currentRoute() == QLatin1String("/app/service/details/42106?from=pnpl"); },
              "the tapped service after the opening");
}

int runLoansPhase(const QString &phase)
{
    const QString dataDir = qEnvironmentVariable("ZIVRA_TEST_DATA_DIR");
    if (phase == QLatin1String("loanRequest"))
        return window_driver::runPhase(dataDir, loanRequest, QSize(600, 900));
    if (phase == QLatin1String("repayment"))
        return window_driver::runPhase(dataDir, loanRepayment, QSize(600, 900));
    if (phase == QLatin1String("chequeBook"))
        return window_driver::runPhase(dataDir, chequeBook, QSize(600, 900));
    if (phase == QLatin1String("payLater"))
        return window_driver::runPhase(dataDir, payLaterService, QSize(600, 900));
    if (phase == QLatin1String("payLaterOffer"))
        return window_driver::runPhase(dataDir, payLaterOffer, QSize(1280, 900));
    if (phase == QLatin1String("locator"))
        return window_driver::runPhase(dataDir, locator, QSize(1280, 900));
    std::cerr << "unknown phase " << phase.toStdString() << std::endl;
    return 2;
}

} // namespace

class TestLoansE2e : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;

    void start(const QString &phase)
    {
        const QString failure = runPhaseInChild(m_sandbox, phase);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    int requestsTo(const QString &method, const QString &pathPrefix)
    {
        return transfer_road::requestsTo(m_sandbox, method, pathPrefix);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
    }

    void loanRequestedUnderReview()
    {
        const int orders = requestsTo("POST", "/digx/v1/switch/loan");
        start("loanRequest");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo("POST", "/digx/v1/switch/loan"), orders + 1);
    }

    void loanRepaidWithThePin()
    {
        const QString path = QStringLiteral("/digx/v1/accounts/loan/") + kNorthLoan + QStringLiteral("/repayments");
        const int repayments = requestsTo("POST", path);
        start("repayment");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(requestsTo("POST", path), repayments + 1);
    }

    void chequeBookPendingInHistory()
    {
        start("chequeBook");
    }

    void locatorFromTheSignInPage()
    {
        start("locator");
    }

    void payLaterServiceThroughTheGate()
    {
        const int pages = requestsTo("GET", "/digx/v1/switch/subHome/40");
        start("payLater");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(requestsTo("GET", "/digx/v1/switch/subHome/40") > pages);
    }

    void payLaterOffersAnAccount()
    {
        start("payLaterOffer");
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZIVRA_E2E_PHASE"))
        return runLoansPhase(qEnvironmentVariable("ZIVRA_E2E_PHASE"));
    TestLoansE2e test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loans_e2e.moc"
