// The loan request, repayment and bank request forms on fakes: steps,
// checks, what is sent, and what a refusal or a success leaves behind.
#include "bank_requests_page_controller.h"
#include "core_fakes.h"
#include "loan_repayment_controller.h"
#include "loan_request_controller.h"
#include "loans_fakes.h"
#include "outcome_unknown.h"
#include "common/amount_typing_cases.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;
using namespace zivra::loans::test;
using zivra::fakes::FakeNavigator;
using zivra::fakes::FakePopups;
using zivra::fakes::FakeRefreshEvents;
using zivra::fakes::InstantClock;

namespace {

// Malformed text does not fail here: QJsonDocument::fromJson then gives a null document whose
// object() is empty. A typo in a fixture therefore shows up later as missing fields in the parsed
// model, not as a parse error.
QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The first character of the code decides the result: "0" gives SUCCESSFUL, while "E1" gives
// FAILED. The title is empty unless passed, and the detail is fixed to "Order received", which is
// the text the success check of the loan request looks for.
ApiResponse reply(const char *code, const char *title = "")
{
    return ApiResponse::fromJson(obj(QStringLiteral(R"({"status":{"result":"%1","message":{"code":"%2","title":"%3","detail":"Order received"}}})")
                                         .arg(QLatin1String(code[0] == '0' ? "SUCCESSFUL" : "FAILED"),
                                              QLatin1String(code), QLatin1String(title))));
}

// The currency is cut out of the number itself, three characters from index 10:
// "4021234567YERCUCI001" gives "YER" and "4021234567USDCUCI001" gives "USD". A number used here
// must keep ten characters before its currency, or the balance gets a wrong one. The balance is
// 900000 whatever the currency.
Account account(const QString &number, const QString &status = QStringLiteral("ACTIVE"))
{
    return Account::fromJson(obj(QStringLiteral(R"({"id":{"value":"%1","displayValue":"%1"},"status":"%2",
        "availableBalance":{"amount":900000,"currency":"%3"}})")
                                     .arg(number, status, number.mid(10, 3))));
}

// The customer is spliced in as raw JSON, so a test can swap the whole record, for instance to add
// a closest branch. The default phone is in Arabic digits on purpose, and fromUtf8 keeps them
// intact. Product P2 has an empty currency list for the test that switches to a product without
// one.
FinancingCatalog catalogue(const char *customer = R"({"activity_name":"Bakery","activity_phone":"٧٧١٢٣","activity_address":"Hadda"})")
{
    return FinancingCatalog::fromJson(obj(QStringLiteral(R"({
        "sectors":[{"sector_code":"S1","sector_name":"Trade"},{"sector_code":"S2","sector_name":"Farming"}],
        "activities":[{"activity_id":7,"activity_name":"Retail"}],
        "products":[{"product_code":"P1","product_name":"Micro","currencies":[
            {"currency_code":"YER","minimum_amount":100000,"maximum_amount":5000000,"payment_period_value":360},
            {"currency_code":"USD","minimum_amount":500,"maximum_amount":10000}]},
          {"product_code":"P2","product_name":"Empty","currencies":[]}],
        "customer":%1})").arg(QString::fromUtf8(customer))));
}

// Runs the event loop until the condition holds or two seconds pass, so that the controllers'
// pending work can finish. A timeout returns false rather than failing the test, which is why the
// calls are wrapped in QVERIFY.
bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 2000);
}

// One loan request form with its own fakes. A test fills the server's catalogue and replies first
// and then calls load(), because the fixture itself prepares no answers.
struct RequestFixture
{
    FakeLoanRequestServer server;
    FakePopups popups;
    FakeNavigator navigator;
    FakeLoansText text;
    // Declared last because its ports are built from the fakes above: members are constructed in
    // declaration order and destroyed in reverse, so the fakes exist before the controller and
    // outlive it.
    LoanRequestController controller{LoanRequestPorts{server, popups, navigator, text}};
};

// A repayment page for one loan id, with a loan, its details and paying accounts ready. Tests
// change the fakes after construction and before load(), as the failed details test does.
struct RepaymentFixture
{
    FakeLoanServer loans;
    FakeAccountsSource accounts;
    FakeRepaymentServer server;
    FakePaymentPin pin;
    FakePopups popups;
    FakeNavigator navigator;
    FakeLoansText text;
    // Held by pointer so that the constructor can fill the fakes first and then build the
    // controller for the id the test passes. As the last member it is also destroyed before the
    // fakes it works on.
    std::unique_ptr<LoanRepaymentController> controller;

    explicit RepaymentFixture(const QString &id)
    {
        // These two numbers are the customer's own loans. An id outside this list is what the
        // foreign id test expects to be turned away.
        loans.accountReplies.push_back(QList<Account>{account(QStringLiteral("4021234567YERLOAN001")),
                                                      account(QStringLiteral("3011234567YERLOAN002"))});
        // The loan is of branch 402 and owes 15000.5 rials. The half is deliberate: it shows
        // whether the decimals survive from the offered amount to the sent body.
        loans.details = LoanAccount::fromJson(
            obj(QStringLiteral(R"({"branchCode":"402","outstandingAmount":{"amount":15000.5,"currency":"YER"}})")));
        // Three candidates to pay from, of which a loan of branch 402 is expected to offer two:
        // the rial account starting with 402 and the dollar account. The rial account starting
        // with 301 has to drop out.
        accounts.accounts = {account(QStringLiteral("3011234567YERCUCI001")), account(QStringLiteral("4021234567YERCUCI001")),
                             account(QStringLiteral("4021234567USDCUCI001"))};
        controller = std::make_unique<LoanRepaymentController>(
            LoanRepaymentPorts{loans, accounts, server, pin, popups, navigator, text}, id);
    }
};

// The fakes for the bank request forms, without a controller: some tests build the form alone and
// one builds the whole page around it, both from ports().
struct BankFixture
{
    FakeAccountsSource accounts;
    FakeBankRequestServer server;
    FakePopups popups;
    InstantClock clock;
    FakeLoansText text;
    FakeRefreshEvents events;
    // Raised by the callback that a test hands to the form, so it tells how many requests ended in
    // success.
    int successes = 0;

    BankFixture()
    {
        // The active account comes first, so index 0 in the tests is the account ending in
        // CUCI001, which the request paths are checked against.
        accounts.accounts = {account(QStringLiteral("4021234567YERCUCI001")),
                             account(QStringLiteral("4021234567YERCUCI002"), QStringLiteral("DORMANT"))};
        // Branch 402 is the one branch given a location. Choosing another, such as 403, therefore
        // plays a branch that cannot take the delivery.
        server.branches.insert(QStringLiteral("402"),
                               {BranchLocation::fromJson(obj(QStringLiteral(
                                   R"({"id":"402","postalAddress":{"line1":"Hadda St.","city":"Sanaa","country":"YE"}})")))});
        // The single reason a debit card request can carry. Tests wait for reasonIndex() to become
        // 0, which means this entry has arrived and been chosen.
        server.enumerations.insert(QStringLiteral("enumerations/debitCardApplicationReason"),
                                   {EnumRepresentation::fromJson(obj(QStringLiteral(R"({"code":"NEW","description":"NEW CARD"})")))});
        // The home address in Aden differs from the branch's address in Sanaa, so a sent body
        // shows which of the two the delivery choice picked.
        server.party = Party::fromJson(obj(QStringLiteral(
            R"({"addresses":[{"type":"HOME","postalAddress":{"line1":"Street 5","city":"Aden"}}]})")));
    }
    // Built from the fixture's own fakes, and the tests read the sent requests and popups back
    // from those same objects. The fixture has to be declared before the controller so that it
    // outlives it.
    BankRequestPorts ports() { return BankRequestPorts{accounts, server, popups, clock, text}; }
};

} // namespace

// Each test builds its own fixture, so no state passes from one to the next and they can run
// alone. A slot ending in _data fills the table for the slot of the same name, which Qt Test then
// runs once per row.
class TestLoansForms : public QObject
{
    Q_OBJECT

private slots:
    void requestLoadsDefaultsAndCustomer();
    void requestEmptyOrOffline_data();
    void requestEmptyOrOffline();
    void requestTermsStartClearAndToggle();
    void requestProductWithoutCurrencyKeepsCurrency();
    void requestAmountChecks_data();
    void requestAmountChecks();
    void requestSendsOrderAndLeaves();
    void requestRefusalReleasesBranch();

    void repaymentRefusesForeignIds_data();
    void repaymentRefusesForeignIds();
    void repaymentFailedDetailsOffersRetry();
    void repaymentPinThenSendsExactAmount();
    void repaymentLostIsNeverPaidAgain();
    void repaymentNothingSentWithoutYesOrPin_data();
    void repaymentNothingSentWithoutYesOrPin();
    void repaymentZeroRefused();
    void repaymentAmountTyping_data();
    void repaymentAmountTyping();
    void repaymentPositiveAmount_data();
    void repaymentPositiveAmount();
    void repaymentQuestionAndPinNameAmount();
    void requestAmountTyping_data();
    void requestAmountTyping();

    void bankRouteTypeStartsAtAccount();
    void bankCountBounds_data();
    void bankCountBounds();
    void bankFiftyLeavesSkipsToDelivery();
    void bankBranchWithoutLocationRefused_data();
    void bankBranchWithoutLocationRefused();
    void bankChequeBookSentThenHistoryShown();
    void bankFailureText();
};

// Loads a customer who already has a closest branch and checks what the form chose unasked: the
// first sector, product and currency, the phone turned from Arabic digits into 77123, and branch
// 402 locked, with no branch list to choose from.
void TestLoansForms::requestLoadsDefaultsAndCustomer()
{
    RequestFixture f;
    f.server.catalog = catalogue(R"({"activity_name":"Bakery","activity_phone":"٧٧١٢٣","activity_address":"Hadda","closest_branch_id":"402"})");
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    QCOMPARE(f.controller.sectorIndex(), 0);
    QCOMPARE(f.controller.productIndex(), 0);
    QCOMPARE(f.controller.currencyCodes(), (QStringList{"YER", "USD"}));
    QCOMPARE(f.controller.currencyIndex(), 0);
    QCOMPARE(f.controller.activityPhone(), QStringLiteral("77123"));
    QCOMPARE(f.controller.activityName(), QStringLiteral("Bakery"));
    QCOMPARE(f.controller.branchCode(), QStringLiteral("402"));
    QVERIFY(f.controller.branchLocked());
    QVERIFY(f.controller.branchCodes().isEmpty());
    // Waited for separately, since the page state reaching Success does not by itself say that the
    // popup was already recorded.
    QVERIFY(waitFor([&] { return f.popups.calls.contains(QStringLiteral("custom")); }));
    // A second load does not ask again once the catalogue is held.
    f.controller.load();
    // Gives a wrongly started second fetch time to reach the fake. Without the pause the count
    // could be read too early and the check would pass for nothing.
    QTest::qWait(20);
    QCOMPARE(f.server.fetches, 1);
}

// The two rows differ in the connection alone: with no catalogue to show, an online page ends as
// Empty while an offline one stays in Loading.
void TestLoansForms::requestEmptyOrOffline_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("state");
    QTest::newRow("online") << true << int(LoanRequestController::PageState::Empty);
    QTest::newRow("offline keeps loading") << false << int(LoanRequestController::PageState::Loading);
}

void TestLoansForms::requestEmptyOrOffline()
{
    QFETCH(bool, online);
    QFETCH(int, state);
    RequestFixture f;
    f.server.online = online;
    f.controller.load();
    // The popup is the signal to wait on, not the page state: in the offline row the state remains
    // Loading, so there would be no change to wait for.
    QVERIFY(waitFor([&] { return f.popups.calls.contains(QStringLiteral("custom")); }));
    QCOMPARE(int(f.controller.pageState()), state);
}

// Walks to the terms step with the default choices, tries to pass it unticked, and then ticks it.
// The refused attempt must leave the step at 1 and set the error, and ticking must clear that
// error at once, before the next press.
void TestLoansForms::requestTermsStartClearAndToggle()
{
    RequestFixture f;
    f.server.catalog = catalogue();
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    f.controller.continueRequest();
    QCOMPARE(f.controller.step(), 1);
    QVERIFY(!f.controller.termsAccepted());
    f.controller.continueRequest();
    QCOMPARE(f.controller.step(), 1);
    QCOMPARE(f.controller.termsError(), QStringLiteral("This field is required"));
    f.controller.toggleTerms();
    QVERIFY(f.controller.termsError().isEmpty());
    f.controller.continueRequest();
    QCOMPARE(f.controller.step(), 2);
    // The passed step is summed up by the names of the choices, not their codes: P1 reads as
    // "Micro" and S1 as "Trade".
    QCOMPARE(f.controller.subtitles().at(0),
             QStringLiteral("Activity : Retail - Sector : Trade - Product : Micro"));
    QCOMPARE(f.controller.subtitles().at(1), QStringLiteral("Terms and conditions accepted"));
    // Going back must not untick the terms. The toggle flips whatever is held, so ending at false
    // shows that they were still accepted on return.
    f.controller.previous();
    f.controller.toggleTerms();
    QVERIFY(!f.controller.termsAccepted());
}

// Picks the dollar on the first product and then moves to P2, which has no currencies. The dollar
// stays as the chosen currency, while the term tables become empty.
void TestLoansForms::requestProductWithoutCurrencyKeepsCurrency()
{
    RequestFixture f;
    f.server.catalog = catalogue();
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    f.controller.selectCurrency(1);
    f.controller.selectProduct(1);
    QCOMPARE(f.controller.choice().currency.currencyCode, std::optional<QString>(QStringLiteral("USD")));
    QVERIFY(f.controller.termTables().isEmpty());
}

void TestLoansForms::requestAmountChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("error");
    // The limits of the default choice, product P1 in rials. Both ends belong to the range: 100000
    // and 5000000 pass, 99999 and 5000001 do not.
    const QString range = QStringLiteral("Amount must be between [100000 - 5000000]");
    QTest::newRow("minimum") << "100000" << "100000" << "";
    QTest::newRow("maximum") << "5000000" << "5000000" << "";
    QTest::newRow("below") << "99999" << "99999" << range;
    QTest::newRow("above") << "5000001" << "5000001" << range;
    // A text with two points is dropped as a whole, not cut to "150000.5". The field was empty
    // before, so it stays empty and shows the error of an empty field.
    QTest::newRow("second point refused") << "150000.5.5" << "" << "This field is required";
    QTest::newRow("arabic digits") << "٢٠٠٠٠٠" << "200000" << "";
    // A lone point is kept in the field, as it may be the start of a number, but it has no value
    // and so gets the range error rather than the required one.
    QTest::newRow("no number") << "." << "." << range;
    QTest::newRow("empty") << "" << "" << "This field is required";
}

void TestLoansForms::requestAmountChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, error);
    RequestFixture f;
    f.server.catalog = catalogue();
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    // The error is read straight after the text is set, with no press of "Continue": the amount is
    // checked as it is typed.
    f.controller.setAmountText(typed);
    QCOMPARE(f.controller.amountText(), kept);
    QCOMPARE(f.controller.amountError(), error);
}

// Goes through all four steps, changing the sector, currency and branch from their defaults, so
// that the sent body shows the customer's choices and not what load() picked.
void TestLoansForms::requestSendsOrderAndLeaves()
{
    RequestFixture f;
    f.server.catalog = catalogue();
    f.server.replies.push_back(reply("0"));
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    f.controller.selectSector(1);
    f.controller.continueRequest();
    f.controller.toggleTerms();
    f.controller.continueRequest();
    // Clearing the name the customer's record had filled in must hold the form at step 2 until a
    // name is given again.
    f.controller.setActivityName(QString());
    f.controller.continueRequest();
    QCOMPARE(f.controller.step(), 2);
    QCOMPARE(f.controller.nameError(), QStringLiteral("This field is required"));
    f.controller.setActivityName(QStringLiteral("Bakery"));
    f.controller.continueRequest();
    QCOMPARE(f.controller.step(), 3);
    // The currency has to change before the amount: 750 lies within the dollar limits of 500 to
    // 10000 but far below the rial minimum of 100000.
    f.controller.selectCurrency(1);
    f.controller.setAmountText(QStringLiteral("750"));
    f.controller.selectBranch(QStringLiteral("405")); // not a north branch: ignored
    f.controller.selectBranch(QStringLiteral("407"));
    f.controller.continueRequest();
    QVERIFY(waitFor([&] { return !f.navigator.backs.isEmpty(); }));
    QCOMPARE(f.navigator.backs, QList<QVariant>{true});
    QCOMPARE(f.server.sent.size(), 1);
    const QJsonObject body = f.server.sent.first();
    // Presence is checked apart from the values, because value() on a missing key also reads as an
    // empty string. The payment reason, which is not filled in here, must still be sent as an
    // empty one.
    for (const char *key : {"product_code", "sector_code", "activity_id", "activity_name", "activity_phone",
                            "activity_address", "closest_branch_id", "payment_reason"})
        QVERIFY2(body.contains(QLatin1String(key)), key);
    QCOMPARE(body.value("sector_code").toString(), QStringLiteral("S2"));
    QCOMPARE(body.value("closest_branch_id").toString(), QStringLiteral("407"));
    QCOMPARE(body.value("payment_reason").toString(), QString());
    QCOMPARE(body.value("amount").toObject().value("currency").toString(), QStringLiteral("USD"));
    QCOMPARE(body.value("amount").toObject().value("amount").toDouble(), 750.0);
    // The text comes from the detail of the server's reply, since reply("0") leaves the title
    // empty.
    QVERIFY(f.popups.calls.contains(QStringLiteral("success:Order received")));
}

// A refused order must leave the form usable: the branch, locked until then, is released with a
// list to choose from, while the step and the amount stay as they were and the page does not
// leave.
void TestLoansForms::requestRefusalReleasesBranch()
{
    RequestFixture f;
    f.server.catalog = catalogue(R"({"activity_name":"Bakery","activity_phone":"777","activity_address":"Hadda","closest_branch_id":"999"})");
    f.server.replies.push_back(reply("E1", "Branch is full"));
    f.controller.load();
    QVERIFY(waitFor([&] { return f.controller.pageState() == LoanRequestController::PageState::Success; }));
    QVERIFY(f.controller.branchLocked());
    // The customer's branch 999 is not taken over: the form falls back to 502 and still locks it.
    // That lock is what the refusal has to open.
    QCOMPARE(f.controller.branchCode(), QStringLiteral("502"));
    f.controller.continueRequest();
    f.controller.toggleTerms();
    f.controller.continueRequest();
    // The activity step passes without typing because the customer's record filled the name, phone
    // and address.
    f.controller.continueRequest();
    f.controller.setAmountText(QStringLiteral("200000"));
    f.controller.continueRequest();
    QVERIFY(waitFor([&] { return !f.popups.errors().isEmpty(); }));
    QVERIFY(!f.controller.branchLocked());
    QVERIFY(!f.controller.branchCodes().isEmpty());
    QCOMPARE(f.controller.step(), 3);
    QCOMPARE(f.controller.amountText(), QStringLiteral("200000"));
    QVERIFY(f.navigator.backs.isEmpty());
}

void TestLoansForms::repaymentRefusesForeignIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("someone else's") << "4029999999YERLOAN009";
    QTest::newRow("empty") << "";
    // Begins with a loan the customer does own, so a check by prefix would let it through. The id
    // must match a listed loan exactly before it may become part of a request path.
    QTest::newRow("path in the id") << "4021234567YERLOAN001/../x";
}

// An id that is not in the customer's loans ends the load as Empty before its details are asked
// for, so the id does not reach the server. Pressing "Continue" on that page must send nothing
// either.
void TestLoansForms::repaymentRefusesForeignIds()
{
    QFETCH(QString, id);
    RepaymentFixture f(id);
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() != LoanRepaymentController::PageState::Loading; }));
    QCOMPARE(f.controller->pageState(), LoanRepaymentController::PageState::Empty);
    QVERIFY(f.loans.detailIds.isEmpty());
    f.controller->continueRepayment();
    QTest::qWait(20);
    QVERIFY(f.server.sent.isEmpty());
}

// The loans are listed but the details are missing, which must show as an Error with a text,
// unlike the Empty of an unknown id. The paying accounts are not fetched, as the load stops at the
// details.
void TestLoansForms::repaymentFailedDetailsOffersRetry()
{
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.loans.details.reset();
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() != LoanRepaymentController::PageState::Loading; }));
    QCOMPARE(f.controller->pageState(), LoanRepaymentController::PageState::Error);
    QVERIFY(!f.controller->errorText().isEmpty());
    QCOMPARE(f.accounts.fetches, 0);
}

void TestLoansForms::repaymentPinThenSendsExactAmount()
{
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.server.replies.push_back(reply("0"));
    f.popups.answer = true;
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    QCOMPARE(f.controller->step(), 1);
    // A north loan: the north rial account and the dollar account.
    QCOMPARE(f.controller->accountItems().size(), 2);
    QCOMPARE(f.controller->accountItems().first().toMap().value("accountNumber").toString(),
             QStringLiteral("4021234567YERCUCI001"));
    // The whole outstanding amount is offered at first, and the test leaves it untouched to see
    // 15000.5 arrive unrounded in the body.
    QCOMPARE(f.controller->amountText(), QStringLiteral("15000.5"));
    f.controller->continueRepayment();
    QCOMPARE(f.controller->step(), 2);
    // The account's label: its nickname, else its display text.
    QCOMPARE(f.controller->subtitles().at(1), account(QStringLiteral("4021234567YERCUCI001")).id->displayText());
    // The second press does the payment: it asks the question, answered yes by the fake, then the
    // PIN, and then sends. The page leaving is the last step, so waiting for it covers the others.
    f.controller->continueRepayment();
    QVERIFY(waitFor([&] { return !f.navigator.backs.isEmpty(); }));
    QCOMPARE(f.pin.asked, 1);
    QCOMPARE(f.server.sent.size(), 1);
    QCOMPARE(f.server.sent.first().first, QStringLiteral("accounts/loan/4021234567YERLOAN001/repayments"));
    const QJsonObject amount = f.server.sent.first().second.value("amount").toObject();
    QCOMPARE(amount.value("amount").toDouble(), 15000.5);
    QCOMPARE(amount.value("currency").toString(), QStringLiteral("YER"));
    QCOMPARE(f.navigator.backs, QList<QVariant>{true});
}

// The repayment's answer is lost (or a server error): it may have been
// paid, so the customer is told where to look and the page leaves for the
// loans, whose balances are read again; nothing is paid a second time.
void TestLoansForms::repaymentLostIsNeverPaidAgain()
{
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    const QString unknown = QStringLiteral(
        "We could not learn the result of this payment; check the account's statement before trying again");
    // This reply carries the message to show, and the test expects exactly that text as the one
    // error.
    f.server.replies.push_back(outcomeUnknownReply(unknown));
    f.popups.answer = true;
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    f.controller->continueRepayment();
    f.controller->continueRepayment();
    QVERIFY(waitFor([&] { return !f.popups.errors().isEmpty(); }));
    QCOMPARE(f.popups.errors(), QStringList{unknown});
    QVERIFY(waitFor([&] { return !f.navigator.backs.isEmpty(); }));
    QCOMPARE(f.navigator.backs, QList<QVariant>{true});
    // Pressed again after the page was told to leave. Neither a new PIN request nor a second
    // sending may follow, which the pause gives time to show.
    f.controller->continueRepayment();
    QTest::qWait(20);
    QCOMPARE(f.server.sent.size(), 1);
    QCOMPARE(f.pin.asked, 1);
}

// The last column is how often the PIN pad opens. Closing the question stops before the pad, so 0;
// saying yes and closing the pad makes it 1.
void TestLoansForms::repaymentNothingSentWithoutYesOrPin_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<int>("asked");
    QTest::newRow("question closed") << false << true << 0;
    QTest::newRow("pad closed") << true << false << 1;
}

void TestLoansForms::repaymentNothingSentWithoutYesOrPin()
{
    QFETCH(bool, yes);
    QFETCH(bool, pin);
    QFETCH(int, asked);
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.popups.answer = yes;
    f.pin.accept = pin;
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    f.controller->continueRepayment();
    f.controller->continueRepayment();
    // The question is recorded in both rows, so it is a common point to wait for. The pause after
    // it leaves time for a PIN request or a sending that should not happen.
    QVERIFY(waitFor([&] { return !f.popups.infos().isEmpty(); }));
    QTest::qWait(20);
    QCOMPARE(f.pin.asked, asked);
    QVERIFY(f.server.sent.isEmpty());
}

// Zero is refused under the field, before the question is asked, so no info popup may appear.
void TestLoansForms::repaymentZeroRefused()
{
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    f.controller->continueRepayment();
    f.controller->setAmountText(QStringLiteral("0"));
    f.controller->continueRepayment();
    QVERIFY(!f.controller->amountError().isEmpty());
    QTest::qWait(20);
    QVERIFY(f.popups.infos().isEmpty());
    // Plays typing "15000.05" key by key. The text "15000.0" must stay as typed: were it tidied to
    // "15000", the next key would make it 150005.
    f.controller->setAmountText(QStringLiteral("15000.0"));
    f.controller->setAmountText(f.controller->amountText() + QStringLiteral("5"));
    QCOMPARE(f.controller->amountText(), QStringLiteral("15000.05"));
}

// The rows are shared with the loan request's amount field, which holds both fields to the same
// typing rules.
void TestLoansForms::repaymentAmountTyping_data()
{
    amount_cases::addTypingColumns();
    amount_cases::addTypingRows();
}

void TestLoansForms::repaymentAmountTyping()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    // The page has already offered 15000.5. Clearing it first makes the row's "before" text start
    // from an empty field, so a refused text cannot leave the offered amount behind.
    f.controller->setAmountText(QString());
    f.controller->setAmountText(before);
    f.controller->setAmountText(typed);
    // QTEST compares with the "kept" column of the current row, so that column needs no QFETCH.
    QTEST(f.controller->amountText(), "kept");
}

void TestLoansForms::repaymentPositiveAmount_data()
{
    amount_cases::addPositiveColumns();
    amount_cases::addPositiveRows();
}

// An amount error must be absent exactly when the row calls the amount positive. It is read right
// after typing, without pressing "Continue".
void TestLoansForms::repaymentPositiveAmount()
{
    QFETCH(QString, typed);
    QFETCH(bool, positive);
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    f.controller->setAmountText(QString());
    f.controller->setAmountText(typed);
    QCOMPARE(f.controller->amountError().isEmpty(), positive);
}

// What the customer confirms is named before the PIN and is what is paid.
void TestLoansForms::repaymentQuestionAndPinNameAmount()
{
    RepaymentFixture f(QStringLiteral("4021234567YERLOAN001"));
    f.server.replies.push_back(reply("0"));
    f.popups.answer = true;
    f.controller->load();
    QVERIFY(waitFor([&] { return f.controller->pageState() == LoanRepaymentController::PageState::Success; }));
    f.controller->setAmountText(QStringLiteral("1000.99"));
    // The third decimal is refused and the earlier text kept, so 1000.99 is what has to appear in
    // the words, the question, the PIN pad and the sent body alike, neither rounded to 1001 nor
    // cut.
    f.controller->setAmountText(QStringLiteral("1000.999"));
    QCOMPARE(f.controller->amountWords(), QStringLiteral("One thousand YER-Full and ninety-nine fils"));
    f.controller->continueRepayment();
    f.controller->continueRepayment();
    QVERIFY(waitFor([&] { return !f.navigator.backs.isEmpty(); }));
    QCOMPARE(f.popups.infos().size(), 1);
    QVERIFY2(f.popups.infos().first().endsWith(QStringLiteral("Amount : 1,000.99 YER")), qPrintable(f.popups.infos().first()));
    QCOMPARE(f.pin.amountText, QStringLiteral("Amount : 1,000.99 YER"));
    const QJsonObject amount = f.server.sent.first().second.value("amount").toObject();
    QCOMPARE(amount.value("amount").toDouble(), 1000.99);
}

void TestLoansForms::requestAmountTyping_data()
{
    amount_cases::addTypingColumns();
    amount_cases::addTypingRows();
}

// No catalogue is loaded here: the typing rules must hold on their own, whatever the product's
// limits are.
void TestLoansForms::requestAmountTyping()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    RequestFixture f;
    f.controller.setAmountText(before);
    f.controller.setAmountText(typed);
    QTEST(f.controller.amountText(), "kept");
}

// With the type given by the route, the form starts at step 1 and offers no way back to the choice
// of type. The test then takes a debit card request through to sending, using the default account.
void TestLoansForms::bankRouteTypeStartsAtAccount()
{
    BankFixture f;
    f.server.replies.push_back(reply("0"));
    f.popups.answer = true;
    BankRequestController c(f.ports(), [&] { ++f.successes; });
    // Set before load(), so the form is already a debit card request at step 1 when its data
    // arrives.
    c.applyRouteType(QStringLiteral("new_debit_card"));
    c.load();
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success && c.reasonIndex() == 0; }));
    QCOMPARE(c.step(), 1);
    QVERIFY(c.isDebitCard());
    QVERIFY(!c.showsPrevious());
    c.continueRequest();
    QCOMPARE(c.step(), 2);
    c.continueRequest();
    QCOMPARE(c.nameError(), QStringLiteral("This field is required"));
    QCOMPARE(c.step(), 2);
    c.setNameOnCard(QStringLiteral("Ali Saleh"));
    // A step's summary stays empty while the step is open, even with the name filled in. It
    // appears once "Continue" passes it.
    QVERIFY(c.subtitles().at(2).isEmpty());
    c.continueRequest();
    QCOMPARE(c.step(), 3);
    // The passed step sums up the reason and the name.
    QCOMPARE(c.subtitles().at(2), c.reasonLabels().at(0) + QStringLiteral(" - Ali Saleh"));
    // The branch's location arrives on its own after the form is ready. Sending before it is there
    // would be refused, as with a branch that has none.
    QVERIFY(waitFor([&] { return c.entries().branchLocation.has_value(); }));
    c.continueRequest();
    QVERIFY(waitFor([&] { return f.successes == 1; }));
    QCOMPARE(f.server.sent.first().first, QStringLiteral("accounts/demandDeposit/4021234567YERCUCI001/debitCards"));
    QCOMPARE(f.server.sent.first().second.value("reason").toString(), QStringLiteral("NEW"));
    // After a success the form starts over at step 1, not 0, because the route still fixes the
    // type, and the name is cleared for the next request.
    QCOMPARE(c.step(), 1);
    QVERIFY(c.nameOnCard().isEmpty());
}

// Both ends count as valid, so 1 and 10 go on to step 3 while 0 and 11 stay at step 2. An empty
// count has its own message, and the Arabic digit three is read as a number.
void TestLoansForms::bankCountBounds_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("step");
    QTest::newRow("0") << "0" << "Enter between 1 and 10" << 2;
    QTest::newRow("11") << "11" << "Enter between 1 and 10" << 2;
    QTest::newRow("empty") << "" << "This field is required" << 2;
    QTest::newRow("1") << "1" << "" << 3;
    QTest::newRow("10") << "10" << "" << 3;
    QTest::newRow("arabic 3") << "٣" << "" << 3;
}

void TestLoansForms::bankCountBounds()
{
    QFETCH(QString, count);
    QFETCH(QString, error);
    QFETCH(int, step);
    BankFixture f;
    BankRequestController c(f.ports(), {});
    c.load();
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success; }));
    c.selectType(0);
    c.selectAccount(0);
    // Choosing the account moves the form on by itself, so no press of "Continue" comes between
    // the account and the count.
    QCOMPARE(c.step(), 2);
    c.setChequeBookCount(count);
    c.continueRequest();
    QCOMPARE(c.countError(), error);
    QCOMPARE(c.step(), step);
}

// Picking a cheque book type moves the form to delivery, but only with a count in place: the first
// pick has none and stays at step 2, and the same pick after entering 2 goes to step 3.
void TestLoansForms::bankFiftyLeavesSkipsToDelivery()
{
    BankFixture f;
    BankRequestController c(f.ports(), {});
    c.load();
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success; }));
    c.selectType(0);
    c.selectAccount(0);
    c.selectChequeBookType(1);
    QCOMPARE(c.step(), 2);
    c.setChequeBookCount(QStringLiteral("2"));
    c.selectChequeBookType(1);
    QCOMPARE(c.step(), 3);
    QCOMPARE(c.entries().chequeBookType.leaves, QStringLiteral("50"));
    QCOMPARE(c.subtitles().at(2), QStringLiteral("2 - ") + c.chequeBookTypeLabels().at(1));
}

void TestLoansForms::bankBranchWithoutLocationRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("cheque book") << 0;
    QTest::newRow("debit card") << 1;
}

// One body serves both types: it fills the count a cheque book needs and the name a card needs,
// and either way step 3 is reached. The wait includes the reason, which the debit card row needs.
void TestLoansForms::bankBranchWithoutLocationRefused()
{
    QFETCH(int, type);
    BankFixture f;
    BankRequestController c(f.ports(), {});
    c.load();
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success && c.reasonIndex() == 0; }));
    c.selectType(type);
    c.selectAccount(0);
    c.setChequeBookCount(QStringLiteral("1"));
    c.setNameOnCard(QStringLiteral("Ali"));
    c.continueRequest();
    QCOMPARE(c.step(), 3);
    c.selectBranch(QStringLiteral("403"));
    QVERIFY(waitFor([&] { return f.popups.errors().contains(QStringLiteral("This branch not provide this request")); }));
    // Choosing the branch has already raised this message. Clearing the record makes sure that the
    // next one comes from the press of "Continue".
    f.popups.calls.clear();
    c.continueRequest();
    QVERIFY(waitFor([&] { return !f.popups.errors().isEmpty(); }));
    QCOMPARE(f.popups.errors(), QStringList{"This branch not provide this request"});
    QTest::qWait(20);
    QVERIFY(f.server.sent.isEmpty());
}

// Runs the form inside its page: a sent request must switch to the History tab, start the history
// once and send one refresh event. A second request on the same page then checks delivery to the
// customer's own address.
void TestLoansForms::bankChequeBookSentThenHistoryShown()
{
    BankFixture f;
    f.server.replies.push_back(reply("0"));
    f.popups.answer = true;
    // Counts how often the page starts the history. Its request() answers with an empty object,
    // enough for a list whose content is not checked here.
    struct History : RequestHistory
    {
        int started = 0;
        QCoro::Task<HistoryReply> request(QString, HistoryQuery) override { co_return HistoryReply{200, "{}"}; }
        void start(HistoryListController *) override { ++started; }
    } history;
    BankRequestsPageController page(BankRequestsPorts{f.ports(), history, f.events}, QString());
    BankRequestController &c = *page.form();
    // The test does not call load(): the page does that for its form. Waiting for the address as
    // well matters for the second half, which delivers to it.
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success && c.addressIndex() == 0; }));
    QCOMPARE(c.branchCode(), QStringLiteral("402"));
    c.selectType(0);
    QCOMPARE(c.step(), 1);
    c.selectAccount(0);
    c.setChequeBookCount(QStringLiteral("2"));
    c.continueRequest();
    QVERIFY(waitFor([&] { return c.entries().branchLocation.has_value(); }));
    c.continueRequest();
    QVERIFY(waitFor([&] { return page.tabIndex() == 1; }));
    QCOMPARE(history.started, 1);
    QCOMPARE(f.events.sent.size(), 1);
    QCOMPARE(f.events.sent.first().name(), QStringLiteral("BankServicesHistoryController"));
    const QJsonObject body = f.server.sent.first().second;
    QCOMPARE(f.server.sent.first().first, QStringLiteral("accounts/demandDeposit/4021234567YERCUCI001/chequeBooks"));
    const QJsonObject delivery = body.value("chequeDeliveryDetailsDTO").toObject();
    QCOMPARE(delivery.value("deliveryOption").toString(), QStringLiteral("BRN"));
    // A branch delivery has no address type, though the customer's HOME address is loaded: the
    // address sent is the branch's own.
    QCOMPARE(delivery.value("addressType").toString(), QString());
    QCOMPARE(delivery.value("branchCode").toString(), QStringLiteral("402"));
    QCOMPARE(delivery.value("address").toObject().value("line1").toString(), QStringLiteral("Hadda St."));
    QCOMPARE(body.value("noOfChequeBooks").toString(), QStringLiteral("2"));
    // The form starts over on a clean count.
    QCOMPARE(c.step(), 0);
    QVERIFY(c.chequeBookCount().isEmpty());

    // My address: the address's type goes with it.
    f.server.replies.push_back(reply("0"));
    // The form has started over, so its data must be ready again before the second request is
    // filled in.
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success && c.addressIndex() == 0; }));
    c.selectType(0);
    c.selectAccount(0);
    c.setChequeBookCount(QStringLiteral("1"));
    c.continueRequest();
    // Delivery choice 1 is the customer's address, sent as "ACC" with HOME and the city Aden,
    // where the first request had "BRN" and the branch's address.
    c.selectDelivery(1);
    c.continueRequest();
    QVERIFY(waitFor([&] { return f.server.sent.size() == 2; }));
    const QJsonObject mine = f.server.sent.last().second.value("chequeDeliveryDetailsDTO").toObject();
    QCOMPARE(mine.value("deliveryOption").toString(), QStringLiteral("ACC"));
    QCOMPARE(mine.value("addressType").toString(), QStringLiteral("HOME"));
    QCOMPARE(mine.value("address").toObject().value("city").toString(), QStringLiteral("Aden"));
}

void TestLoansForms::bankFailureText()
{
    BankFixture f;
    // Written out instead of using reply(), which puts in a detail text. Here the message has
    // neither title nor detail, so the form must fall back to its own "Unknown error".
    f.server.replies.push_back(ApiResponse::fromJson(obj(QStringLiteral(R"({"status":{"result":"FAILED","message":{"code":"E9"}}})"))));
    BankRequestController c(f.ports(), {});
    c.load();
    QVERIFY(waitFor([&] { return c.pageState() == BankRequestController::PageState::Success; }));
    c.selectType(0);
    c.selectAccount(0);
    c.setChequeBookCount(QStringLiteral("1"));
    c.continueRequest();
    QVERIFY(waitFor([&] { return c.entries().branchLocation.has_value(); }));
    c.continueRequest();
    QVERIFY(waitFor([&] { return !f.popups.errors().isEmpty(); }));
    QCOMPARE(f.popups.errors(), QStringList{"Unknown error"});
    // The failure leaves the form at the delivery step, so the customer can press again without
    // filling it in anew.
    QCOMPARE(c.step(), 3);
}

#include "zivra_test_main.h"
QTEST_MAIN(TestLoansForms)
#include "tst_loans_forms.moc"
