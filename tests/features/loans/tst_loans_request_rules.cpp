// The loan request form's rules (catalogue defaults, the nearest-branch
// lock, the amount check, the order body) and how orders are shown.
#include "financing_order_rules.h"
#include "loan_records.h"
#include "loan_request_rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;

namespace {

// The literals are parsed without an error check; text that is no JSON object gives an empty one,
// and the record made from it has its fields unset.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

FinancingCurrency currency(const char *json)
{
    return FinancingCurrency::fromJson(obj(json));
}

} // namespace

class TestLoansRequestRules : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void productKeepsCurrencyWithoutList();
    void nearestBranch_data();
    void nearestBranch();
    void amount_data();
    void amount();
    void terms();
    void orderBody_data();
    void orderBody();
    void sort();
    void badges_data();
    void badges();
    void orderAmounts_data();
    void orderAmounts();
};

void TestLoansRequestRules::defaults_data()
{
    QTest::addColumn<QString>("catalog");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("currency");

    // The first entry of each list wins, and the currency is the first one of the first product:
    // USD, though YER follows it.
    QTest::newRow("firsts") << R"({"activities":[{"activity_id":7,"activity_name":"Trade"},{"activity_id":8}],
        "sectors":[{"sector_code":"S1","sector_name":"Retail"},{"sector_code":"S2"}],
        "products":[{"product_code":"P1","product_name":"Micro","currencies":[{"currency_code":"USD"},{"currency_code":"YER"}]},
                    {"product_code":"P2"}]})"
                            << "Trade" << "S1" << "P1" << "USD";
    // A product without currencies is still chosen. The currency stays unset, and so do the
    // choices whose lists are missing from the text.
    QTest::newRow("product without currencies") << R"({"products":[{"product_code":"P1","currencies":[]}]})"
                                                 << "" << "" << "P1" << "";
    QTest::newRow("empty lists") << R"({"activities":[],"sectors":[],"products":[]})" << "" << "" << "" << "";
    // Unreadable text gives an empty catalogue, so the expected choice equals that of the empty
    // lists.
    QTest::newRow("no catalogue text") << "not json" << "" << "" << "" << "";
}

void TestLoansRequestRules::defaults()
{
    QFETCH(QString, catalog);
    const LoanRequestChoice c = catalogueDefaults(FinancingCatalog::fromJsonText(catalog.toUtf8()));
    QTEST(c.activity.activityName.value_or(QString()), "activity");
    QTEST(c.sector.sectorCode.value_or(QString()), "sector");
    QTEST(c.product.productCode.value_or(QString()), "product");
    QTEST(c.currency.currencyCode.value_or(QString()), "currency");
}

void TestLoansRequestRules::productKeepsCurrencyWithoutList()
{
    const FinancingCurrency usd = currency(R"({"currency_code":"USD"})");
    FinancingProduct none = FinancingProduct::fromJson(obj(R"({"product_code":"P2","currencies":[]})"));
    // An empty list offers nothing to choose from, so the currency in hand is kept: USD stays for
    // P2.
    QCOMPARE(currencyForProduct(none, usd).currencyCode, usd.currencyCode);
    FinancingProduct rial = FinancingProduct::fromJson(obj(R"({"product_code":"P3","currencies":[{"currency_code":"YER"}]})"));
    // A list that has entries replaces the old choice: USD is not offered by P3, so YER is taken.
    QCOMPARE(currencyForProduct(rial, usd).currencyCode, std::optional<QString>(QStringLiteral("YER")));
}

void TestLoansRequestRules::nearestBranch_data()
{
    QTest::addColumn<QString>("customer"); // empty: no customer record
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("choices");

    // The count is taken from the list itself, so a branch added to or removed from it needs no
    // change in the rows.
    const int north = int(northBranchCodes().size());
    QTest::newRow("no customer record") << "" << "502" << false << north;
    // A record without a saved branch acts like no record at all: the default 502 and an open
    // list.
    QTest::newRow("no saved branch") << R"({"activity_name":"Shop"})" << "502" << false << north;
    QTest::newRow("short-list branch") << R"({"closest_branch_id":"402"})" << "402" << true << 0;
    // An unlisted code falls back to 502, yet the lock depends on a branch being saved, not on its
    // being listed, so the customer still gets no choices.
    QTest::newRow("branch outside the short list") << R"({"closest_branch_id":"999"})" << "502" << true << 0;
    // The saved branch may come as a JSON number; 402 is read as the text "402" and gives the same
    // result as the row with the text.
    QTest::newRow("numeric saved branch") << R"({"closest_branch_id":402})" << "402" << true << 0;
}

void TestLoansRequestRules::nearestBranch()
{
    QFETCH(QString, customer);
    // No record and a record without a branch are two cases, so an empty column leaves the
    // optional unset instead of parsing an empty object.
    std::optional<FinancingOrder> record;
    if (!customer.isEmpty())
        record = FinancingOrder::fromJson(QJsonDocument::fromJson(customer.toUtf8()).object());
    const NearestBranch b = nearestBranchFor(record);
    QTEST(b.code, "code");
    QTEST(b.locked, "locked");
    QTEST(int(nearestBranchChoices(b).size()), "choices");
    // A refused order opens the list again on the same branch.
    const NearestBranch released = releasedBranch(b);
    // The code survives the release: in the row with 999 it stays 502, while the choices go from
    // none to a filled list.
    QCOMPARE(released.code, b.code);
    QVERIFY(!nearestBranchChoices(released).isEmpty());
}

void TestLoansRequestRules::amount_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("argument");

    const QString bounds = R"({"currency_code":"YER","minimum_amount":1000,"maximum_amount":500000})";
    // The key keeps its %s0 mark unfilled, and the bounds are returned beside it as the argument,
    // such as "1000 - 500000".
    const QString range = QStringLiteral("Amount must be between [%s0]");
    QTest::newRow("empty") << bounds << "" << "This field is required" << "";
    // Both bounds belong to the range: 1000 and 500000 pass, 999 and 500001 do not.
    QTest::newRow("minimum") << bounds << "1000" << "" << "";
    QTest::newRow("maximum") << bounds << "500000" << "" << "";
    QTest::newRow("decimal inside") << bounds << "2500.5" << "" << "";
    QTest::newRow("below") << bounds << "999" << range << "1000 - 500000";
    QTest::newRow("above") << bounds << "500001" << range << "1000 - 500000";
    // The fraction counts: cut to 500000, this amount would pass.
    QTest::newRow("half a unit above") << bounds << "500000.5" << range << "1000 - 500000";
    QTest::newRow("no number") << bounds << "abc" << range << "1000 - 500000";
    QTest::newRow("two points") << bounds << "1.000.5" << range << "1000 - 500000";
    // Bounds missing from the currency are read as 0, so the range is 0 - 0 and 5 lies above it.
    QTest::newRow("no bounds refuses above 0") << R"({"currency_code":"USD"})" << "5" << range << "0 - 0";
    // Without a minimum a text that is no number would pass and then not
    // save: it gets the range message.
    QTest::newRow("no bounds, no number") << R"({"currency_code":"USD"})" << "." << range << "0 - 0";
    // 0 lies inside 0 - 0, so it passes where 5 is refused.
    QTest::newRow("no bounds, zero") << R"({"currency_code":"USD"})" << "0" << "" << "";
}

void TestLoansRequestRules::amount()
{
    QFETCH(QString, currency);
    QFETCH(QString, text);
    // The fetched text named currency hides the helper currency() in this function, so the record
    // is parsed in full here.
    const RuleMessage m = checkLoanAmount(text, FinancingCurrency::fromJson(QJsonDocument::fromJson(currency.toUtf8()).object()));
    QTEST(m.key, "key");
    QTEST(m.argument, "argument");
}

// A passed check is an empty message and not a separate flag, which is what isEmpty() tests.
void TestLoansRequestRules::terms()
{
    QCOMPARE(checkTermsAccepted(false).key, kRequiredKey);
    QVERIFY(checkTermsAccepted(true).isEmpty());
}

void TestLoansRequestRules::orderBody_data()
{
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<bool>("hasAmount");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");

    QTest::newRow("whole amount") << "50000" << true << 50000.0 << "USD";
    QTest::newRow("decimal amount") << "50000.5" << true << 50000.5 << "USD";
    // An empty amount leaves the whole amount object out instead of sending 0, and the two columns
    // after hasAmount are then not compared.
    QTest::newRow("no amount") << "" << false << 0.0 << "";
}

void TestLoansRequestRules::orderBody()
{
    QFETCH(QString, amountText);
    QFETCH(bool, hasAmount);

    LoanRequestChoice choice;
    choice.activity = FinancingActivity::fromJson(obj(R"({"activity_id":7,"activity_name":"Trade"})"));
    choice.sector = FinancingSector::fromJson(obj(R"({"sector_code":"S1"})"));
    choice.product = FinancingProduct::fromJson(obj(R"({"product_code":"P1"})"));
    choice.currency = currency(R"({"currency_code":"USD"})");
    // The values are matched by position: the shop's name, phone and address, the amount's text
    // and the payment reason. All are texts, so two of them swapped would still compile.
    const LoanRequestEntries entries{QStringLiteral("My shop"), QStringLiteral("777123456"), QStringLiteral("Sanaa"),
                                     amountText, QString()};
    const QJsonObject body = financingOrderBody(choice, NearestBranch{QStringLiteral("402"), true}, entries).toJson();

    // The eight keys always stand in the body, whatever is set.
    for (const char *key : {"product_code", "sector_code", "activity_id", "activity_name", "activity_phone",
                            "activity_address", "closest_branch_id", "payment_reason"})
        QVERIFY2(body.contains(QLatin1String(key)), key);
    QCOMPARE(body.value(QLatin1String("product_code")).toString(), QStringLiteral("P1"));
    QCOMPARE(body.value(QLatin1String("sector_code")).toString(), QStringLiteral("S1"));
    QCOMPARE(body.value(QLatin1String("activity_id")).toInt(), 7);
    // The typed name wins over the "Trade" of the chosen activity, from which the id 7 is taken.
    QCOMPARE(body.value(QLatin1String("activity_name")).toString(), QStringLiteral("My shop"));
    QCOMPARE(body.value(QLatin1String("closest_branch_id")).toString(), QStringLiteral("402"));
    // toString() would give the same for a missing key; that payment_reason is present is shown by
    // the loop above.
    QCOMPARE(body.value(QLatin1String("payment_reason")).toString(), QString());
    QCOMPARE(body.contains(QLatin1String("amount")), hasAmount);
    // Orders that are read back can carry these two fields; a new one must leave them out.
    QVERIFY(!body.contains(QLatin1String("status")));
    QVERIFY(!body.contains(QLatin1String("order_no")));
    if (hasAmount) {
        const QJsonObject amount = body.value(QLatin1String("amount")).toObject();
        QTEST(amount.value(QLatin1String("amount")).toDouble(), "amount");
        QTEST(amount.value(QLatin1String("currency")).toString(), "currency");
    }
}

void TestLoansRequestRules::sort()
{
    // As texts, the microsecond stamp of a day before 2001-09-09 has a
    // digit fewer and would sort before 2026; as numbers the newest is first.
    QList<FinancingOrder> orders;
    // The stamp of 2001-09-08 is about 999.9 million seconds: 15 digits in microseconds, beginning
    // with 9. Those of 2026 have 16 digits and begin with 1. Compared as texts from the highest
    // down, order 4 would therefore come ahead of 6 and 3.
    for (const char *json : {R"({"order_no":1,"create_date":"1990-01-01"})", R"({"order_no":2})",
                             R"({"order_no":3,"create_date":"2026-12-01T10:00:00"})",
                             R"({"order_no":4,"create_date":"2001-09-08"})", R"({"order_no":5,"create_date":"soon"})",
                             R"({"order_no":6,"create_date":"2026-12-01T11:00:00"})"})
        orders.append(FinancingOrder::fromJson(obj(json)));
    sortLoanOrders(orders);
    QList<qint64> numbers;
    for (const FinancingOrder &o : orders)
        numbers.append(o.orderNo.value_or(0));
    // Orders 2 and 5 have no readable date and come after the dated ones, in the order they were
    // added. Order 6 is ahead of 3 by one hour, so the time of day counts too.
    QCOMPARE(numbers, (QList<qint64>{6, 3, 4, 1, 2, 5}));
}

void TestLoansRequestRules::badges_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("date");

    QTest::newRow("accepted") << R"({"status":"A","create_date":"2026-11-02T09:30:00"})" << "Accepted" << "#4caf50" << "2026-11-02";
    QTest::newRow("under review") << R"({"status":"N","create_date":"2026-11-03"})" << "Under review" << "#ff9800" << "2026-11-03";
    QTest::newRow("rejected") << R"({"status":"R"})" << "Rejected" << "#f44336" << "";
    QTest::newRow("paid") << R"({"status":"D"})" << "Paid" << "#2196f3" << "";
    // A code outside the known ones gives no text and the grey colour, and a date that cannot be
    // read gives an empty text.
    QTest::newRow("unknown code") << R"({"status":"X","create_date":"later"})" << "" << "#9e9e9e" << "";
    // Codes are matched by case, so "a" is not taken for "A".
    QTest::newRow("lower-case code") << R"({"status":"a"})" << "" << "#9e9e9e" << "";
    QTest::newRow("no status") << R"({})" << "" << "#9e9e9e" << "";
}

void TestLoansRequestRules::badges()
{
    QFETCH(QString, order);
    const FinancingOrder o = FinancingOrder::fromJson(QJsonDocument::fromJson(order.toUtf8()).object());
    QTEST(financingOrderStatusText(o.status), "text");
    // name() writes a colour as #rrggbb in lower case, so the expected colours must be in lower
    // case too.
    QTEST(financingOrderStatusColor(o.status).name(), "color");
    QTEST(financingOrderDateText(o.createDate), "date");
}

void TestLoansRequestRules::orderAmounts_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("orderAmount");
    QTest::addColumn<QString>("approvedAmount");
    QTest::addColumn<QString>("currency");

    // Rials are rounded to whole units, 1200000.75 to 1,200,001, and not cut off.
    QTest::newRow("rials, whole") << R"({"order_amount":1500000,"approved_amount":1200000.75,"currency_code":"YER"})"
                                  << "1,500,000" << "1,200,001" << "YER";
    QTest::newRow("no currency is rials") << R"({"order_amount":2500})" << "2,500" << "0" << "YER";
    QTest::newRow("dollars, two decimals") << R"({"order_amount":2500,"approved_amount":2000.5,"currency_code":"USD"})"
                                           << "2,500.00" << "2,000.50" << "USD";
    QTest::newRow("negative shown without sign") << R"({"order_amount":-3000,"currency_code":"USD"})"
                                                 << "3,000.00" << "0.00" << "USD";
    QTest::newRow("amount as text") << R"({"order_amount":"4000","currency_code":"YER"})" << "4,000" << "0" << "YER";
}

void TestLoansRequestRules::orderAmounts()
{
    QFETCH(QString, order);
    const FinancingOrder o = FinancingOrder::fromJson(QJsonDocument::fromJson(order.toUtf8()).object());
    QTEST(financingOrderAmountText(o.orderAmount), "orderAmount");
    QTEST(financingOrderCurrency(o.orderAmount), "currency");
    // An absent amount is written as 0 in the order's currency.
    std::optional<CurrencyAmount> approved = o.approvedAmount;
    if (!approved) {
        approved = CurrencyAmount{};
        // An amount without a currency is treated as rials. Without this line the dollar row with
        // no approved amount would get "0" where "0.00" is expected.
        approved->currency = financingOrderCurrency(o.orderAmount);
    }
    QTEST(financingOrderAmountText(approved), "approvedAmount");
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansRequestRules)
#include "tst_loans_request_rules.moc"
