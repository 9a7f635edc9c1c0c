// The loans module's requests through the real API client against the
// sandbox: the catalogue with the customer's saved branch, an order
// refused and one accepted that heads the sorted orders, the loan
// accounts with their details and a repayment, bank requests in pages
// with a refused and an accepted cheque book, the branch lookup, and the
// locator's cascade.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "bank_request_rules.h"
#include "financing_order_rules.h"
#include "loan_request_rules.h"
#include "loan_requests.h"
#include "locator_rules.h"
#include "repayment_rules.h"

#include "account_filters.h"
#include "device_info.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;

namespace {

// Status, message and code may each be missing. A reply without a code gives an empty text, so a
// comparison with "0" fails instead of reading an unset value.
QString codeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

const QString kNorthLoan = QStringLiteral("4020012345YERLN01001");
const QString kRialAccount = QStringLiteral("1010012345YERSA01001");
const QString kDollarAccount = QStringLiteral("1010012345USDSA01001");

Account demandAccount(const QString &number)
{
    Account a;
    a.id = AccountId{};
    a.id->value = number;
    a.id->displayValue = number;
    // The currency is the three characters after the ten digits: "1010012345USDSA01001" gives USD.
    a.currencyCode = number.mid(10, 3);
    return a;
}

} // namespace

// One sandbox process serves all the tests of the class, so what a test writes there could reach
// the next one; init() therefore resets it each time.
class TestLoansSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The sandbox must run before the setup is made from it, and the setup must be complete,
    // headers included, before setUpApiClient() takes it. If the start fails here, QTest runs none
    // of the tests.
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
    }

    // Runs before every test. The sandbox's state is put back, the client's session is dropped,
    // and the sign-in comes last, because clearing afterwards would end the session it has just
    // opened. If the sign-in fails, the test that follows is skipped.
    void init()
    {
        m_sandbox.control(QStringLiteral("/control/reset"));
        m_sandbox.control(QStringLiteral("/control/loans/reset"));
        m_sandbox.control(QStringLiteral("/control/requests/reset"));
        runVoid(clearSession());
        resetSessionMemory();
        QVERIFY(signInAs());
    }

    void catalogueWithSavedBranch()
    {
        const std::optional<FinancingCatalog> catalog = run(fetchFinancingCatalog());
        QVERIFY(catalog);
        const LoanRequestChoice choice = catalogueDefaults(*catalog);
        QCOMPARE(choice.product.productCode, std::optional<QString>(QStringLiteral("MICRO")));
        QCOMPARE(choice.currency.currencyCode, std::optional<QString>(QStringLiteral("YER")));
        QCOMPARE(nearestBranchFor(catalog->customer), (NearestBranch{QStringLiteral("402"), true}));
        // The customer is read without a check of its own: without a record the branch would be
        // unlocked, and the line above would already have failed.
        QCOMPARE(catalog->customer->activityPhone, std::optional<QString>(QStringLiteral("777123456")));
    }

    void orderRefusedThenAccepted()
    {
        const std::optional<FinancingCatalog> catalog = run(fetchFinancingCatalog());
        QVERIFY(catalog);
        const LoanRequestChoice choice = catalogueDefaults(*catalog);
        const NearestBranch branch = nearestBranchFor(catalog->customer);
        LoanRequestEntries entries{QStringLiteral("Salem grocery"), QStringLiteral("777123456"), QStringLiteral("Hadda"),
                                   QStringLiteral("99"), QStringLiteral("Stock")};
        // checkLoanAmount() is not called on the way, so the amount 99 reaches the sandbox and the
        // refusal is the server's own.
        const ApiResponse refused = run(postFinancingOrder(financingOrderBody(choice, branch, entries)));
        QCOMPARE(codeOf(refused), QStringLiteral("DIGX_LOAN_AMOUNT"));
        QVERIFY(!refused.errorMessage().isEmpty());

        // Only the amount changes between the two orders, so it alone decides between refusal and
        // acceptance.
        entries.amountText = QStringLiteral("250000");
        const ApiResponse accepted = run(postFinancingOrder(financingOrderBody(choice, branch, entries)));
        QCOMPARE(codeOf(accepted), QStringLiteral("0"));

        std::optional<QList<FinancingOrder>> orders = run(fetchFinancingOrders());
        QVERIFY(orders);
        QCOMPARE(orders->size(), 6);
        // first() and last() below depend on this sort: the order just accepted is the newest, and
        // orders without a date go to the end.
        sortLoanOrders(*orders);
        QCOMPARE(financingOrderStatusText(orders->first().status), QStringLiteral("Under review"));
        QCOMPARE(orders->first().paymentReason, std::optional<QString>(QStringLiteral("Stock")));
        QCOMPARE(financingOrderAmountText(orders->first().orderAmount), QStringLiteral("250,000"));
        // The undated order comes last; the misspelt sector name is read.
        QVERIFY(!orders->last().createDate);
        bool misspelt = false;
        for (const FinancingOrder &o : *orders)
            misspelt = misspelt || o.sectorName == QStringLiteral("Agriculture");
        QVERIFY(misspelt);
    }

    void loanAccountsAndRepayment()
    {
        const std::optional<QList<Account>> loans = run(fetchLoanAccounts());
        QVERIFY(loans);
        QCOMPARE(loans->size(), 2);
        QVERIFY(loans->first().id->label);
        const std::optional<LoanAccount> details = run(fetchLoanAccountDetails(kNorthLoan));
        QVERIFY(details);
        QCOMPARE(repaymentAmountPrefill(*details), QStringLiteral("15000"));
        // The failed lookup shows as no value, not as an empty record.
        QVERIFY(!run(fetchLoanAccountDetails(QStringLiteral("4029999999YERLN01009"))));

        // The path needs the fetched list: repaymentPath() gives no value for an id that is not in
        // it.
        const std::optional<QString> path = repaymentPath(kNorthLoan, *loans);
        QVERIFY(path);
        // More than is owed: refused, and nothing leaves the account (the
        // bank books no more than the outstanding amount).
        const auto balance = [this] {
            // A balance missing from the answer reads as -1, which the check against 20000 below
            // then catches.
            return m_sandbox.control(QStringLiteral("/control/payments/balance?account=") + kRialAccount)
                .value("balance")
                .toDouble(-1);
        };
        const double before = balance();
        // The account must hold more than the 20000 tried next, or the refusal could be for lack
        // of money instead of for the 15000 outstanding.
        QVERIFY(before > 20000);
        const ApiResponse tooMuch = run(postLoanRepayment(*path, repaymentBody(demandAccount(kRialAccount), 20000)));
        QCOMPARE(codeOf(tooMuch), QStringLiteral("DIGX_LOAN_ABOVE_OUTSTANDING"));
        QCOMPARE(balance(), before);
        const ApiResponse paid = run(postLoanRepayment(*path, repaymentBody(demandAccount(kRialAccount), 5000)));
        QCOMPARE(codeOf(paid), QStringLiteral("0"));
        const std::optional<LoanAccount> after = run(fetchLoanAccountDetails(kNorthLoan));
        // 15000 - 5000 = 10000. The details are fetched anew, so this is the debt as the server
        // holds it, and the account must have dropped by the same 5000.
        QCOMPARE(repaymentAmountPrefill(*after), QStringLiteral("10000"));
        QCOMPARE(balance(), before - 5000);
    }

    void requestPagesAndChequeBook()
    {
        // The argument is the entry to start from, not a page number: with a limit of 20 the
        // second page is page(20).
        const auto page = [](int from) {
            ApiRequestOptions o;
            o.method = QStringLiteral("GET");
            o.data = QJsonObject{{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("limit"), QStringLiteral("20")}};
            return ApiResponse::parse(run(apiRequest(QStringLiteral("servicerequest"), o)).dataText());
        };
        QCOMPARE(page(0).list->size(), 20);
        QCOMPARE(page(20).list->size(), 3);

        BankRequestEntries e;
        e.typeKey = QStringLiteral("cheque_book_request");
        e.chequeBookCount = QStringLiteral("2");
        e.chequeBookType = chequeBookTypes().first();
        e.branchCode = bankRequestDefaultBranch();
        const QList<BranchLocation> found = run(fetchBranchLocations(e.branchCode));
        QCOMPARE(found.size(), 1);
        e.branchLocation = found.first();
        QVERIFY(run(fetchBranchLocations(QStringLiteral("404"))).isEmpty());

        e.account = demandAccount(kDollarAccount);
        // The path is read without a check, so bankRequestPath() must give one for both accounts;
        // the dollar account is turned down by the sandbox and not by the path rule.
        const ApiResponse refused = run(postBankRequest(*bankRequestPath(*e.account, QStringLiteral("chequeBooks")),
                                                        chequeBookRequestBody(e)));
        QCOMPARE(codeOf(refused), QStringLiteral("DIGX_SR_NOT_ALLOWED"));
        e.account = demandAccount(kRialAccount);
        // With these entries step 3 has nothing left to ask: the outcome is Submit, and the same
        // entries are then posted.
        QCOMPARE(continueBankRequest(3, e).kind, StepOutcome::Submit);
        const ApiResponse sent = run(postBankRequest(*bankRequestPath(*e.account, QStringLiteral("chequeBooks")),
                                                     chequeBookRequestBody(e)));
        QCOMPARE(codeOf(sent), QStringLiteral("0"));
        const ApiResponse first = page(0);
        QCOMPARE(first.list->first().status, std::optional<QString>(QStringLiteral("PE")));
        // The 20 + 3 = 23 requests have become 24, so the second page grows from 3 to 4. The
        // refused cheque book added none, or there would be 5.
        QCOMPARE(page(20).list->size(), 4);

        QCOMPARE(run(fetchEnumeration(QStringLiteral("enumerations/addressType"))).size(), 2);
        QCOMPARE(run(fetchEnumeration(QStringLiteral("enumerations/debitCardApplicationReason"))).first().code,
                 std::optional<QString>(QStringLiteral("NEW")));
    }

    void locatorCascade()
    {
        const auto services = run(fetchLocatorOptions(QStringLiteral("switch/location/services"), QStringLiteral("services"), {}));
        QVERIFY(services);
        QCOMPARE(services->size(), 4);
        // The queries below are used without a check, so the first service and the first city must
        // both have an id.
        const LocatorOption atm = firstOption(*services);
        const auto cities = run(fetchLocatorOptions(QStringLiteral("switch/location/cities"), QStringLiteral("cities"),
                                                    *citiesQuery(atm)));
        QVERIFY(cities);
        const LocatorOption sanaa = firstOption(*cities);
        const auto districts = run(fetchLocatorOptions(QStringLiteral("switch/location/districts"),
                                                       QStringLiteral("districts"), *districtsQuery(atm, sanaa)));
        QVERIFY(districts);
        QCOMPARE(districts->size(), 2);

        // No district: the city's entries, one of them without coordinates.
        const auto entries = run(fetchLocations(locationsQuery(sanaa, LocatorOption{}, atm), *atm.id));
        QVERIFY(entries);
        QCOMPARE(entries->size(), 3);
        // Three entries are listed but two are marked: the one without a coordinate gets no
        // marker.
        QCOMPARE(locatorMarkers(*entries, *atm.id).size(), 2);
        QCOMPARE(entries->at(1).phones, QStringLiteral("777000402"));
        // The empty district has no zoom, so the city's 12 is used and not the fixed 16.
        QCOMPARE(cameraTargetFor(LocatorOption{}, sanaa)->zoom, 12.0);

        // The district without coordinates keeps the camera on the city.
        const LocatorOption oldCity = districts->at(1);
        const auto inOldCity = run(fetchLocations(locationsQuery(sanaa, oldCity, atm), *atm.id));
        QCOMPARE(inOldCity->size(), 1);
        QCOMPARE(cameraTargetFor(oldCity, sanaa)->latitude, *sanaa.latitude);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansSandbox)
#include "tst_loans_sandbox.moc"
