// The loan repayment's rules: which accounts may pay a loan, which loan
// ids may be paid and how, the amount field and the body.
#include "repayment_rules.h"

#include "amount_rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zivra;
using namespace zivra::loans;

namespace {

Account account(const QString &number, const QString &status = QStringLiteral("ACTIVE"))
{
    // The JSON carries only an id and a status. Branch and currency are left for the rules to read
    // from the number, as in "4021234567YERCUCI001": 402 at the start, then YER after the ten
    // digits.
    return Account::fromJson(
        QJsonDocument::fromJson(QStringLiteral(R"({"id":{"value":"%1","displayValue":"%1"},"status":"%2"})")
                                    .arg(number, status)
                                    .toUtf8())
            .object());
}

// The id is read without a check, which holds for accounts made by account() above; a record
// without an id must not be passed in.
QStringList numbers(const QList<Account> &accounts)
{
    QStringList out;
    for (const Account &a : accounts)
        out.append(a.id->value.value_or(QString()));
    return out;
}

} // namespace

class TestLoansRepaymentRules : public QObject
{
    Q_OBJECT

private slots:
    void accountsByArea_data();
    void accountsByArea();
    void path_data();
    void path();
    void prefill_data();
    void prefill();
    void amount_data();
    void amount();
    void body();
};

void TestLoansRepaymentRules::accountsByArea_data()
{
    QTest::addColumn<QString>("loanBranch");
    QTest::addColumn<QStringList>("offered");

    // Only the rials are split by area: the north loan drops the 301 rial account but keeps the
    // 301 dollar account, in the order of the customer's list.
    QTest::newRow("north loan") << "402" << QStringList{"4021234567YERCUCI001", "3011234567USDCUCI001"};
    QTest::newRow("south loan") << "301" << QStringList{"3011234567YERCUCI001", "3011234567USDCUCI001"};
    QTest::newRow("loan without branch is south") << "" << QStringList{"3011234567YERCUCI001", "3011234567USDCUCI001"};
}

void TestLoansRepaymentRules::accountsByArea()
{
    QFETCH(QString, loanBranch);
    // The fourth account has the north branch and rials, so only its DORMANT status keeps it out
    // of the north loan's row.
    const QList<Account> accounts{
        account(QStringLiteral("4021234567YERCUCI001")),
        account(QStringLiteral("3011234567YERCUCI001")),
        account(QStringLiteral("3011234567USDCUCI001")),
        account(QStringLiteral("4021234567YERCUCI002"), QStringLiteral("DORMANT")),
        account(QStringLiteral("4021234567YERLOAN001")), // not a cash account
    };
    LoanAccount loan;
    // An empty column leaves branchCode unset, which is a different case from a branch code that
    // is an empty text.
    if (!loanBranch.isEmpty())
        loan.branchCode = loanBranch;
    QTEST(numbers(repaymentAccounts(accounts, loan)), "offered");
}

void TestLoansRepaymentRules::path_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path"); // empty: refused, nothing is sent

    QTest::newRow("own loan") << "4021234567YERLOAN001" << "accounts/loan/4021234567YERLOAN001/repayments";
    QTest::newRow("empty id") << "" << "";
    QTest::newRow("someone else's loan") << "4029999999YERLOAN001" << "";
    // The id must be one of the customer's loans before a path is built, so this one is refused
    // instead of encoded.
    QTest::newRow("path in the id") << "../demandDeposit/x" << "";
    // The slash becomes %2F. Left as it is, it would split the id, and "34" would be read as a
    // further path segment.
    QTest::newRow("own id with a slash stays one segment") << "40212/34" << "accounts/loan/40212%2F34/repayments";
    QTest::newRow("own id with a query stays one segment") << "402?x=1" << "accounts/loan/402%3Fx%3D1/repayments";
}

void TestLoansRepaymentRules::path()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    // The two odd ids must stand in this list: otherwise they would be refused and their encoding
    // left untested.
    const QList<Account> loans{account(QStringLiteral("4021234567YERLOAN001")), account(QStringLiteral("40212/34")),
                               account(QStringLiteral("402?x=1"))};
    QCOMPARE(repaymentPath(id, loans).value_or(QString()), path);
}

void TestLoansRepaymentRules::prefill_data()
{
    QTest::addColumn<QString>("loan");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << R"({"outstandingAmount":{"amount":15000,"currency":"YER"}})" << "15000";
    QTest::newRow("half") << R"({"outstandingAmount":{"amount":15000.5,"currency":"YER"}})" << "15000.5";
    QTest::newRow("cents") << R"({"outstandingAmount":{"amount":120.25,"currency":"USD"}})" << "120.25";
    QTest::newRow("none") << R"({})" << "";
}

void TestLoansRepaymentRules::prefill()
{
    QFETCH(QString, loan);
    QFETCH(QString, text);
    const QString prefill = repaymentAmountPrefill(LoanAccount::fromJson(QJsonDocument::fromJson(loan.toUtf8()).object()));
    QCOMPARE(prefill, text);
    // A digit typed after the prefill extends the number, it does not
    // merge into a different one ("15000.0" + "5" must not be "1500005").
    // (past the rial's two decimals the digit is refused, the prefill kept).
    if (!text.isEmpty()) {
        // Traced through the rows: "15000" gives "150005", "15000.5" gives "15000.55", and
        // "120.25" already has two decimals and stays. The rial is passed for the dollar row too.
        const QString extended = keptAmountText(prefill, prefill + QLatin1Char('5'), QStringLiteral("YER"));
        QVERIFY2(extended == prefill + QLatin1Char('5') || extended == prefill, qPrintable(extended));
    }
}

void TestLoansRepaymentRules::amount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("outstanding"); // below 0: not known
    QTest::addColumn<QString>("key");

    const QString above = QStringLiteral("The amount is more than the outstanding amount of the loan");
    QTest::newRow("empty") << "" << 15000.5 << "This field is required";
    QTest::newRow("zero") << "0" << 15000.5 << "Enter a valid amount";
    QTest::newRow("zero with point") << "0.0" << 15000.5 << "Enter a valid amount";
    QTest::newRow("point only") << "." << 15000.5 << "Enter a valid amount";
    QTest::newRow("whole") << "15000" << 15000.5 << "";
    QTest::newRow("the whole outstanding") << "15000.5" << 15000.5 << "";
    QTest::newRow("above outstanding") << "20000" << 9000.0 << above;
    // The limit itself is allowed, as the row with 15000.5 shows, so the check refuses from the
    // first cent above it.
    QTest::newRow("a cent above") << "9000.01" << 9000.0 << above;
    // Without a known outstanding amount there is no upper limit, and even 99999999 passes.
    QTest::newRow("outstanding not known") << "99999999" << -1.0 << "";
}

void TestLoansRepaymentRules::amount()
{
    QFETCH(QString, text);
    QFETCH(double, outstanding);
    // The column is a plain double, so a negative number marks the absent value and is turned into
    // one here. An outstanding amount of 0 would still count as known.
    QTEST(checkRepaymentAmount(text, outstanding < 0 ? std::nullopt : std::optional<double>(outstanding)).key, "key");
}

void TestLoansRepaymentRules::body()
{
    // The account record built here has no currency field, so the USD expected below comes from
    // its number.
    const QJsonObject body = repaymentBody(account(QStringLiteral("3011234567USDCUCI001")), 120.25);
    QCOMPARE(body.value(QLatin1String("settlementAccountId")).toObject().value(QLatin1String("value")).toString(),
             QStringLiteral("3011234567USDCUCI001"));
    const QJsonObject amount = body.value(QLatin1String("amount")).toObject();
    QCOMPARE(amount.value(QLatin1String("amount")).toDouble(), 120.25);
    QCOMPARE(amount.value(QLatin1String("currency")).toString(), QStringLiteral("USD"));
    // Both keys must be in the body with the value null. Leaving them out is not the same: value()
    // then gives an undefined value, for which isNull() is false.
    QVERIFY(body.contains(QLatin1String("key")) && body.value(QLatin1String("key")).isNull());
    QVERIFY(body.contains(QLatin1String("module")) && body.value(QLatin1String("module")).isNull());
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoansRepaymentRules)
#include "tst_loans_repayment_rules.moc"
