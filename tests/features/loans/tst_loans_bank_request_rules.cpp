// The bank service request form's rules: the step checks of both
// deliveries, the cheque-book count, the delivery address, both bodies,
// the request paths and the failure text.
#include "bank_request_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;

namespace {

// The type key decides which fields step 2 checks, so the tests pair each key with the form from
// filled().
const QString kCheque = QStringLiteral("cheque_book_request");
const QString kCard = QStringLiteral("new_debit_card");

// Text that does not parse gives an empty object and no error, so a typo in a literal shows up
// later as missing fields.
QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The number is pasted into the JSON unescaped: a slash is fine, but a quote or a backslash would
// spoil the text and leave an account without its id.
Account account(const QString &number)
{
    return Account::fromJson(obj(QStringLiteral(R"({"id":{"value":"%1"},"status":"ACTIVE"})").arg(number)));
}

// Street and city differ from the home address in filled(), so a body shows which of the two
// sources it was built from.
BranchLocation branch402()
{
    return BranchLocation::fromJson(
        obj(QStringLiteral(R"({"id":"402","name":"Hadda","postalAddress":{"line1":"Hadda St.","city":"Sanaa","country":"YE"}})")));
}

// A filled form at the delivery step.
BankRequestEntries filled(const QString &type, DeliveryOption delivery)
{
    // Cheque-book and card fields are both filled, and so are both addresses, whatever the
    // arguments. A test can then take away one entry and know that the outcome comes from that
    // entry alone.
    BankRequestEntries e;
    e.typeKey = type;
    e.account = account(QStringLiteral("4021234567YERCUCI001"));
    e.chequeBookCount = QStringLiteral("2");
    // The last type is the one with 50 leaves, as tables() checks; chequeBookBody() relies on it
    // when it expects "50".
    e.chequeBookType = chequeBookTypes().last();
    e.nameOnCard = QStringLiteral("Ali Saleh");
    e.reason = EnumRepresentation::fromJson(obj(QStringLiteral(R"({"code":"NEW","description":"New card"})")));
    e.delivery = delivery;
    e.address = PartyAddress::fromJson(
        obj(QStringLiteral(R"({"type":"HOME","postalAddress":{"line1":"Street 5","city":"Aden"}})")));
    // The code and the location are separate entries: resetting the location still leaves the code
    // 402, which is the case of a branch that was chosen but has no location.
    e.branchCode = QStringLiteral("402");
    e.branchLocation = branch402();
    return e;
}

} // namespace

// Qt Test calls the _data slot first and then runs the slot of the same name once per row. QFETCH
// reads a column of the current row, and QTEST compares a result with the column it names, so
// those names must match as text.
class TestLoansBankRequestRules : public QObject
{
    Q_OBJECT

private slots:
    void tables();
    void chequeBookCount_data();
    void chequeBookCount();
    void steps_data();
    void steps();
    void chequeBookBody_data();
    void chequeBookBody();
    void debitCardBody_data();
    void debitCardBody();
    void paths_data();
    void paths();
    void failureText_data();
    void failureText();
    void historyStatus_data();
    void historyStatus();
};

void TestLoansBankRequestRules::tables()
{
    QVERIFY(isChequeBookType(kCheque));
    QVERIFY(!isChequeBookType(kCard));
    QVERIFY(isDebitCardType(kCard));
    // A form with no type chosen yet must not be taken for a card request.
    QVERIFY(!isDebitCardType(QString()));
    QCOMPARE(chequeBookTypes().first().leaves, QStringLiteral("25"));
    QCOMPARE(chequeBookTypes().last().leaves, QStringLiteral("50"));
    // With true the form starts at step 1 and so passes over step 0, the one that checks the type.
    QCOMPARE(bankRequestFirstStep(true), 1);
    QCOMPARE(bankRequestFirstStep(false), 0);
    QCOMPARE(sentenceCase(QStringLiteral("HOME ADDRESS")), QStringLiteral("Home address"));
}

// An empty key means the count is accepted. The rows sit on both edges of the range, 1 and 10, and
// just outside it, 0 and 11; 2.5 lies inside the range but is refused because it is not whole.
void TestLoansBankRequestRules::chequeBookCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty") << "" << "This field is required";
    QTest::newRow("0") << "0" << "Enter between 1 and 10";
    QTest::newRow("1") << "1" << "";
    QTest::newRow("10") << "10" << "";
    QTest::newRow("11") << "11" << "Enter between 1 and 10";
    QTest::newRow("not whole") << "2.5" << "Enter between 1 and 10";
}

void TestLoansBankRequestRules::chequeBookCount()
{
    QFETCH(QString, text);
    QTEST(checkChequeBookCount(text).key, "key");
}

// The steps run from type (0) and account (1) to the type's own fields (2) and the delivery (3).
// The first three advance when filled, the last one submits.
void TestLoansBankRequestRules::steps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("alert");

    // Plain ints fit the int column, so the enum needs no metatype of its own.
    const int alert = StepOutcome::Alert, advance = StepOutcome::Advance, submit = StepOutcome::Submit;
    QTest::newRow("0 without type") << 0 << "no type" << alert << "Bank Service Type is Empty";
    QTest::newRow("0 with type") << 0 << "" << advance << "";
    QTest::newRow("1 without account") << 1 << "no account" << alert << "Please select one of your account";
    QTest::newRow("1 with account") << 1 << "" << advance << "";
    QTest::newRow("2 cheque without count") << 2 << "no count" << alert << "Please chose the cheque book type";
    // A count out of range stops the step with the same alert as a missing one; the finer text of
    // checkChequeBookCount() is not what this step shows.
    QTest::newRow("2 cheque with 11 books") << 2 << "11 books" << alert << "Please chose the cheque book type";
    QTest::newRow("2 cheque filled") << 2 << "" << advance << "";
    QTest::newRow("2 card without name") << 2 << "card, no name" << alert << "Please chose the debit card type";
    QTest::newRow("2 card without reason") << 2 << "card, no reason" << alert << "Please chose the debit card type";
    QTest::newRow("2 card filled") << 2 << "card" << advance << "";
    QTest::newRow("3 cheque at branch") << 3 << "" << submit << "";
    QTest::newRow("3 cheque, branch without location") << 3 << "no location" << alert << "This branch not provide this request";
    QTest::newRow("3 card, branch without location") << 3 << "card, no location" << alert << "This branch not provide this request";
    // The location matters just for delivery at a branch: the same gap that raises an alert two
    // rows up lets the form through here.
    QTest::newRow("3 cheque to my address, no location") << 3 << "my address, no location" << submit << "";
    QTest::newRow("3 card to my address") << 3 << "card, my address" << submit << "";
}

void TestLoansBankRequestRules::steps()
{
    QFETCH(int, step);
    QFETCH(QString, change);
    // The change text drives the form: a leading "card" picks the card type and other texts the
    // cheque book. "card, no location" thus gives a card form, delivered at the branch, with its
    // location reset. A text that matches nothing leaves the form filled, so a misspelt row would
    // test the wrong case.
    BankRequestEntries e = filled(change.startsWith(QLatin1String("card")) ? kCard : kCheque, DeliveryOption::Branch);
    if (change == QLatin1String("no type"))
        e.typeKey.clear();
    if (change == QLatin1String("no account"))
        e.account.reset();
    if (change == QLatin1String("no count"))
        e.chequeBookCount.clear();
    if (change == QLatin1String("11 books"))
        e.chequeBookCount = QStringLiteral("11");
    // Matched by ending, because the card rows put "card, " in front; the comparisons above are
    // exact since those texts stand alone.
    if (change.endsWith(QLatin1String("no name")))
        e.nameOnCard.clear();
    if (change.endsWith(QLatin1String("no reason")))
        e.reason = EnumRepresentation{};
    if (change.endsWith(QLatin1String("no location")))
        e.branchLocation.reset();
    // Matched anywhere in the text: "my address, no location" has to trigger both this change and
    // the one before it.
    if (change.contains(QLatin1String("my address")))
        e.delivery = DeliveryOption::MyAddress;
    const StepOutcome outcome = continueBankRequest(step, e);
    QTEST(int(outcome.kind), "kind");
    QTEST(outcome.alert, "alert");
}

// A branch delivery leaves the address type empty and takes the branch's street, while the
// customer's own address keeps its type HOME.
void TestLoansBankRequestRules::chequeBookBody_data()
{
    QTest::addColumn<int>("delivery");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("addressType");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("city");

    QTest::newRow("branch") << int(DeliveryOption::Branch) << "BRN" << "" << "Hadda St." << "Sanaa";
    QTest::newRow("my address") << int(DeliveryOption::MyAddress) << "ACC" << "HOME" << "Street 5" << "Aden";
}

void TestLoansBankRequestRules::chequeBookBody()
{
    QFETCH(int, delivery);
    const QJsonObject body = chequeBookRequestBody(filled(kCheque, DeliveryOption(delivery)));
    QCOMPARE(body.value(QLatin1String("noOfChequeLeaves")).toString(), QStringLiteral("50"));
    QCOMPARE(body.value(QLatin1String("noOfChequeBooks")).toString(), QStringLiteral("2"));
    QCOMPARE(body.value(QLatin1String("personalizedTitle")).toString(), QString());
    // toString() also gives an empty string for a missing field, so this check is what proves that
    // the empty title is really sent.
    QVERIFY(body.value(QLatin1String("personalizedTitle")).isString());
    QCOMPARE(body.value(QLatin1String("currency")).toString(), QStringLiteral("YER"));
    const QJsonArray stock = body.value(QLatin1String("chequeBookTypeList")).toArray();
    QCOMPARE(stock.size(), 1);
    // keys() comes back sorted, so the expected names are listed alphabetically; one field more or
    // less fails the comparison.
    QCOMPARE(stock.first().toObject().keys(), (QStringList{"stockCode", "stockCurrency", "stockDescription"}));
    const QJsonObject details = body.value(QLatin1String("chequeDeliveryDetailsDTO")).toObject();
    QTEST(details.value(QLatin1String("deliveryOption")).toString(), "code");
    QTEST(details.value(QLatin1String("addressType")).toString(), "addressType");
    // The branch code is expected for both deliveries, also when the address is the customer's.
    QCOMPARE(details.value(QLatin1String("branchCode")).toString(), QStringLiteral("402"));
    const QJsonObject address = details.value(QLatin1String("address")).toObject();
    QTEST(address.value(QLatin1String("line1")).toString(), "line1");
    QTEST(address.value(QLatin1String("city")).toString(), "city");
}

void TestLoansBankRequestRules::debitCardBody_data()
{
    QTest::addColumn<int>("delivery");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("line1");

    QTest::newRow("branch") << int(DeliveryOption::Branch) << "BRN" << "Hadda St.";
    QTest::newRow("my address") << int(DeliveryOption::MyAddress) << "ACC" << "Street 5";
}

void TestLoansBankRequestRules::debitCardBody()
{
    QFETCH(int, delivery);
    const QJsonObject body = debitCardRequestBody(filled(kCard, DeliveryOption(delivery)));
    // The full set of keys is compared, so none of the cheque-book entries that filled() also sets
    // may slip into a card body, and neither may the branch code.
    QCOMPARE(body.keys(), (QStringList{"address", "deliveryOption", "name", "reason"}));
    QCOMPARE(body.value(QLatin1String("name")).toString(), QStringLiteral("Ali Saleh"));
    // The reason travels as its code, not as the description "New card".
    QCOMPARE(body.value(QLatin1String("reason")).toString(), QStringLiteral("NEW"));
    QTEST(body.value(QLatin1String("deliveryOption")).toString(), "code");
    QTEST(body.value(QLatin1String("address")).toObject().value(QLatin1String("line1")).toString(), "line1");
}

void TestLoansBankRequestRules::paths_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << "4021234567YERCUCI001" << "accounts/demandDeposit/4021234567YERCUCI001/chequeBooks";
    // Each slash in the number becomes %2F while the dots stay, so the number remains one segment
    // and cannot climb to another path.
    QTest::newRow("slash stays in the segment") << "402/../x" << "accounts/demandDeposit/402%2F..%2Fx/chequeBooks";
    QTest::newRow("no id") << "" << "";
}

void TestLoansBankRequestRules::paths()
{
    QFETCH(QString, number);
    QFETCH(QString, path);
    // The "no id" row uses a default Account rather than one whose id is an empty text; an empty
    // expected path stands for no path at all.
    const Account a = number.isEmpty() ? Account{} : account(number);
    QCOMPARE(bankRequestPath(a, QStringLiteral("chequeBooks")).value_or(QString()), path);
}

// A title wins over the messages, which are joined line by line when there is no title; with
// neither, a fixed text is left.
void TestLoansBankRequestRules::failureText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("text");

    QTest::newRow("title, trimmed") << "  Account blocked " << QStringList{"ignored"} << "Account blocked";
    QTest::newRow("messages on lines") << "" << QStringList{"First", "Second"} << "First\nSecond";
    QTest::newRow("nothing") << "" << QStringList{} << "Unknown error";
}

void TestLoansBankRequestRules::failureText()
{
    QFETCH(QString, title);
    QFETCH(QStringList, messages);
    // An empty column is turned into no title, so those rows test an absent title and not a blank
    // one.
    const std::optional<QString> t = title.isEmpty() ? std::nullopt : std::optional<QString>(title);
    QTEST(bankRequestFailureText(t, messages), "text");
}

void TestLoansBankRequestRules::historyStatus_data()
{
    QTest::addColumn<QString>("code"); // "-": none
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("account");

    QTest::newRow("pending") << "PE" << "pending" << "#ff9800" << "From Account";
    QTest::newRow("completed") << "CO" << "completed" << "#4caf50" << "From Account";
    QTest::newRow("rejected") << "RE" << "rejected" << "#f44336" << "From Account";
    QTest::newRow("unknown: red, no label") << "XX" << "" << "#f44336" << "From Account";
    QTest::newRow("none") << "-" << "" << "#f44336" << "From Account";
    // "claim" is passed as a status like the codes above; it has no label and so gets red, but it
    // turns the account caption from "From" to "To".
    QTest::newRow("claim") << "claim" << "" << "#f44336" << "To Account";
}

void TestLoansBankRequestRules::historyStatus()
{
    QFETCH(QString, code);
    const std::optional<QString> status = code == QLatin1String("-") ? std::nullopt : std::optional<QString>(code);
    // The colour is worked out from the label and not from the code, so an unknown code, with its
    // empty label, ends in the same red as "rejected".
    const QString label = requestStatusLabel(status);
    QTEST(label, "label");
    QTEST(requestStatusColor(label).name(), "color");
    QTEST(requestAccountLabel(status), "account");
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansBankRequestRules)
#include "tst_loans_bank_request_rules.moc"
