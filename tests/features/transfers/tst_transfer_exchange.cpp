// What the transfer forms read of the limits and quote replies, the limits
// the amount field checks before the review, and the review's two sides of
// an exchange with its rate.
#include "exchange_controller.h"
#include "fakes/core_fakes.h"
#include "lookup_requests.h"
#include "process_kinds.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::flow;

namespace {

// The currency letters within the numbers matter: the accounts and quotes below are built from ids
// alone, so the currencies can only be read from there. The first two belong to one customer and
// the third to another.
const QString kYer = QStringLiteral("4020012345YERCUCI001");
const QString kUsd = QStringLiteral("4020012345USDCUCI003");
const QString kReceiverUsd = QStringLiteral("4020123456USDCUCI002");

CurrencyAmount money(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

AccountId idOf(const QString &number)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    return id;
}

// Sets nothing but the id and leaves the currency code empty, so what is tested includes reading
// the currency from the number.
Account accountWith(const QString &number)
{
    Account a;
    a.id = idOf(number);
    return a;
}

// A quote as the bank gives it: units of the debit currency per unit of the
// credit currency, 530 YER to the dollar.
ExchangeRate quoteBetween(const QString &debit, const QString &credit)
{
    ExchangeRate quote;
    quote.debitAccountId = idOf(debit);
    quote.creditAccountId = idOf(credit);
    const double yerPerUnit = 530.0;
    // The ids have to be set before this line, because debitCurrency() depends on the debit
    // account's number.
    const bool debitInYer = quote.debitCurrency() == QLatin1String("YER");
    // From rials the rate is 530; from dollars it is 1/530, about 0.00189 dollars to the rial. The
    // amount is labelled with the debit currency in both cases.
    quote.amountRate = money(debitInYer ? yerPerUnit : 1.0 / yerPerUnit, quote.debitCurrency());
    return quote;
}

// The scripted server of a transfer's preparation.
class ReviewServer final : public FlowApi
{
public:
    // The reply to the read-back, filled in by each test before prepare() because its layout
    // differs between the two kinds of transfer.
    QJsonObject read;
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject>) override
    {
        // Each creation gets payment "P1", whatever its path and body, and the prepared replies
        // carry the same id.
        if (method == QLatin1String("POST"))
            co_return QJsonObject{{"status", QJsonObject{{"message", QJsonObject{{"code", "0"}}}}}, {"paymentId", "P1"}};
        if (path.startsWith(QLatin1String("payments/generic/")) || path.startsWith(QLatin1String("payments/transfers/self/")))
            co_return read;
        co_return QJsonObject();
    }
    QString address(const QString &path) const override { return path; }
};

// The request names its accounts: no list is fetched, no receipt opens.
class NoAccounts final : public FlowAccounts
{
public:
    QCoro::Task<AccountsFetch> fetchAccounts() override { co_return AccountsFetch{}; }
};
class NoReceipts final : public FlowReceipts
{
public:
    bool show(const Receipt &, const QString &, std::function<void()>) override { return false; }
};

// "title: subtitle" of every row but the header and the note.
QStringList middleRows(const QList<ReceiptLine> &rows)
{
    // The typed rows are left out so that the tests can compare the complete list, which also
    // shows when an unexpected row turns up.
    QStringList out;
    for (const ReceiptLine &row : rows) {
        if (!row.type)
            out << row.title + QStringLiteral(": ") + row.subtitle;
    }
    return out;
}

// Shared between a test and its fake exchange. Left empty, it stands for a server that gives no
// limits.
struct LimitsWorld
{
    std::optional<TransactionLimits> limits;
};

// Gives the same limits for any key and accounts, and quotes 530 rials to the dollar in the
// direction of the debit account, as quoteBetween() does.
class LimitsExchange final : public ExchangeApi
{
public:
    explicit LimitsExchange(std::shared_ptr<LimitsWorld> world) : w(std::move(world)) {}
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString, std::optional<QString>,
                                                              std::optional<QString>) override
    {
        co_return w->limits;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        const bool debitInYer = quote->debitCurrency() == QLatin1String("YER");
        // The rate reaches the caller through the shared quote, which is filled in here; the
        // response returned below carries only the success code.
        quote->readReply(QJsonObject{{"rate", QJsonObject{{"amount", debitInYer ? 530.0 : 1.0 / 530.0}}}});
        co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
    }

private:
    std::shared_ptr<LimitsWorld> w;
};

} // namespace

class TestTransferExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limitsReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("minimum"); // -1: no limits
        QTest::addColumn<double>("maximum");
        // The outer layouts differ, so both are tested: here the amounts lie beside "status", in
        // the next row they lie under "data".
        QTest::newRow("the record is the reply") << QByteArray(R"({"status": {"message": {"code": "0"}},
            "minAmount": {"amount": 100, "currency": "YER"}, "maxAmount": {"amount": 500000, "currency": "YER"},
            "limits": [{"period": "DAILY", "maxCount": 10}]})") << 100.0 << 500000.0;
        QTest::newRow("nested under data") << QByteArray(R"({"data": {"minAmount": {"amount": 5, "currency": "USD"},
            "maxAmount": {"amount": 900, "currency": "USD"}}})") << 5.0 << 900.0;
        QTest::newRow("a problem document") << QByteArray(R"({"message": {"code": "DIGX_LIMITS_UNKNOWN", "title": "No"}})")
                                            << -1.0 << -1.0;
        // "status" is a number here and an object in a bank reply, so the reader must cope with
        // either type.
        QTest::newRow("a transport failure") << QByteArray(R"({"status": 0, "messages": ["No internet connection"]})")
                                             << -1.0 << -1.0;
        // "data" is present but is text. It must count as no limits and not as a record with empty
        // amounts.
        QTest::newRow("data of another kind") << QByteArray(R"({"data": "none"})") << -1.0 << -1.0;
        QTest::newRow("not JSON") << QByteArray("<html>") << -1.0 << -1.0;
    }

    void limitsReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        const std::optional<TransactionLimits> limits = limitsFromBody(body);
        // The rows mark "no limits" with -1, so any minimum from 0 upwards means that a record is
        // expected.
        QCOMPARE(limits.has_value(), minimum >= 0);
        if (!limits)
            return;
        // A record without an amount would give -1 here and fail against the positive bounds of
        // the rows.
        QCOMPARE(limits->minAmount->amount.value_or(-1), minimum);
        QCOMPARE(limits->maxAmount->amount.value_or(-1), maximum);
    }

    void quoteReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("rate"); // 0: no rates read
        // The branch and the total stand beside the rate and must not be mistaken for it: 530 is
        // expected and not 5300.
        QTest::newRow("the quote is the reply") << QByteArray(R"({"status": {"message": {"code": "0"}}, "branch": "Aden",
            "rate": {"amount": 530, "currency": "YER"}, "total": {"amount": 5300, "currency": "YER"}})") << 530.0;
        QTest::newRow("nested under data") << QByteArray(R"({"data": {"rate": {"amount": 140, "currency": "YER"}}})") << 140.0;
        QTest::newRow("a problem document") << QByteArray(R"({"message": {"code": "DIGX_RATE_UNKNOWN", "title": "No rate"}})")
                                            << 0.0;
        QTest::newRow("not JSON") << QByteArray("oops") << 0.0;
    }

    void quoteReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(double, rate);
        ExchangeRate quote = quoteBetween(kYer, kReceiverUsd);
        // quoteBetween() has already put in 530. Without the reset, a reply from which nothing is
        // read would still seem to have given a rate.
        quote.amountRate.reset();
        // A body that holds no quote becomes an empty object, and reading that must leave the rate
        // unset.
        quote.readReply(quoteFromBody(body).value_or(QJsonObject()));
        QCOMPARE(quote.amountRate && quote.amountRate->amount ? *quote.amountRate->amount : 0.0, rate);
    }

    // The amount field refuses what the limits do not allow, in the typed
    // currency, before the form goes on to the review.
    void amountOutsideTheLimits_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The side whose currency is typed: 0 leaves the initial one, in rials, and 1 changes to
        // the dollars of the credit account.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The bounds set in the test itself. A single message names both of them, whether the
        // amount is too low or too high.
        const QString between = QStringLiteral("Transaction limit between 100 YER & 500,000 YER");
        QTest::newRow("50 rials") << kYer << QStringLiteral("4020123456YERCUCI001") << 0 << "50" << between;
        // The lower bound itself is allowed.
        QTest::newRow("100 rials") << kYer << QStringLiteral("4020123456YERCUCI001") << 0 << "100" << "";
        QTest::newRow("600000 rials") << kYer << QStringLiteral("4020123456YERCUCI001") << 0 << "600000" << between;
        // In dollars the bounds are converted: 1 to 943 dollars.
        QTest::newRow("2000 dollars to dollars") << kYer << kReceiverUsd << 1 << "2000"
                                                  << "Transaction limit between 1 USD & 943 USD";
        // At 530 rials to the dollar, 100 rials are about 0.19 dollars and 500,000 are about
        // 943.4. The lower bound is shown as 1 and the upper as 943, so 10 lies inside and 2000
        // does not.
        QTest::newRow("10 dollars to dollars") << kYer << kReceiverUsd << 1 << "10" << "";
    }

    void amountOutsideTheLimits()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, choice);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto w = std::make_shared<LimitsWorld>();
        TransactionLimits limits;
        limits.minAmount = money(100, QStringLiteral("YER"));
        limits.maxAmount = money(500000, QStringLiteral("YER"));
        w->limits = limits;
        LimitsExchange api(w);
        fakes::FakePopups popups;
        ExchangeController c(api, popups);
        // Limits and rate are loaded here, so this has to come before the side is chosen and the
        // amount typed.
        const std::optional<double> rate =
            QCoro::waitFor(c.prepareExchange(accountWith(from), accountWith(to), QStringLiteral("PC_F_INTRNL")));
        // A value is expected for one currency as well: the rows from rials to rials pass through
        // here too.
        QVERIFY(rate);
        if (choice != 0)
            c.chooseSide(choice);
        // Typed after the side is chosen, so that the figure is taken in the currency of that
        // side.
        c.editAmount(typed);
        QCOMPARE(c.validate(c.amountText()), message);
        QCOMPARE(c.minimumText().isEmpty(), false);
    }

    // A kind without limits (or a server that gives none) checks only the amount itself.
    void noLimitsNoBounds()
    {
        auto w = std::make_shared<LimitsWorld>();
        LimitsExchange api(w);
        fakes::FakePopups popups;
        ExchangeController c(api, popups);
        // Missing limits do not make the preparation fail; a rate is still returned and the form
        // can go on.
        QVERIFY(QCoro::waitFor(c.prepareExchange(accountWith(kYer), accountWith(QStringLiteral("4020123456YERCUCI001")),
                                                 QStringLiteral("PC_F_INTRNL"))));
        // The same 50 rials are refused in amountOutsideTheLimits, where the minimum is 100.
        c.editAmount(QStringLiteral("50"));
        QCOMPARE(c.validate(c.amountText()), QString());
        QVERIFY(c.minimumText().isEmpty());
    }

    // The review of a transfer between two currencies shows what leaves the
    // debit account, what reaches the other side and the rate.
    void reviewShowsBothSides_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("quoteDebit"); // the account the quote runs from
        QTest::addColumn<double>("amount");      // the prepared amount
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("rows");
        // The name and the number form one subtitle with a line break between them, so they count
        // as a single row.
        const QString beneficiary = QStringLiteral("Beneficiary: Khaled Mohammed Saleh\n") + kReceiverUsd;
        // The prepared amount is the dollars that arrive: 10 at 530 rials each take 5,300 rials
        // from the debit account.
        QTest::newRow("rials to dollars, amount in dollars")
            << kYer << kReceiverUsd << kYer << 10.0 << "USD"
            << QStringList{beneficiary, "payout_Amount: 10.00 USD", "Payin Amount: 5,300.00 YER",
                           "Exchange rate: 1 USD = 530.00 YER"};
        // The quote now runs the other way: 5,300 rials at 1/530 take 10 dollars. The rate is
        // still shown as rials to one dollar, so it has to be turned round for display.
        QTest::newRow("dollars to rials, amount in rials")
            << kUsd << QStringLiteral("4020123456YERCUCI001") << kUsd << 5300.0 << "YER"
            << QStringList{QStringLiteral("Beneficiary: Khaled Mohammed Saleh\n4020123456YERCUCI001"),
                           "payout_Amount: 5,300.00 YER", "Payin Amount: 10.00 USD", "Exchange rate: 1 USD = 530.00 YER"};
        // quoteBetween() puts 530 on this pair as well, yet neither the amounts nor the rate may
        // be shown, as both sides are in rials.
        QTest::newRow("one currency") << kYer << QStringLiteral("4020123456YERCUCI001") << kYer << 1000.0 << "YER"
                                      << QStringList{QStringLiteral("Beneficiary: Khaled Mohammed Saleh\n4020123456YERCUCI001")};
        // The quote against a rial copy of a dollar account only expresses the limits.
        QTest::newRow("quote of another account") << kUsd << kReceiverUsd << QStringLiteral("4020012345YERCUCI003") << 10.0
                                                  << "USD" << QStringList{beneficiary};
    }

    void reviewShowsBothSides()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, quoteDebit);
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QStringList, rows);
        InternalTransferRequest request;
        request.payee.accountNumber = credit;
        request.payee.accountName = QStringLiteral("Khaled Mohammed Saleh");
        request.payout.amount = money(amount, currency);
        request.payout.debitAccountId = idOf(debit);
        auto process = std::make_shared<TransferProcess>(request, true);
        // The quote runs from its own column and not from the debit account, so the last row can
        // supply one that does not belong to the transfer. It is set before prepare(), which
        // builds the rows.
        process->setQuote(quoteBetween(quoteDebit, credit));
        auto server = std::make_shared<ReviewServer>();
        server->read = QJsonObject{{"paymentType", "INTERNALFT"},
                                   {"internalTransferReadResponse",
                                    QJsonObject{{"paymentId", "P1"},
                                                {"transferDetails", QJsonObject{{"amount", money(amount, currency).toJson()},
                                                                                {"remarks", "rent"}}},
                                                {"payeeDetails", QJsonObject{{"accountName", "Khaled Mohammed Saleh"},
                                                                             {"accountNumber", credit}}}}}};
        NoAccounts accounts;
        NoReceipts receipts;
        process->attach(ProcessServices{*server, accounts, receipts});
        // The fake list of accounts is empty, so what is loaded here must come from the debit
        // account named in the request.
        QVERIFY(!QCoro::waitFor(process->loadAccounts()).accounts.isEmpty());
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        QVERIFY(prepared.isSuccess());
        QCOMPARE(middleRows(prepared.rows), rows);
    }

    // Between the customer's own accounts: the typed dollars and the rials they cost.
    void ownAccountsReviewShowsBothSides()
    {
        SelfTransferRequest request;
        request.debitAccountId = idOf(kYer);
        request.creditAccountId = idOf(kUsd);
        request.amount = money(10, QStringLiteral("USD"));
        auto process = std::make_shared<SelfTransferProcess>(request);
        process->setQuote(quoteBetween(kYer, kUsd));
        auto server = std::make_shared<ReviewServer>();
        // This reply has no wrapper around the details and no amount in them, so the 10 dollars in
        // the review come from the request.
        server->read = QJsonObject{{"paymentId", "P1"}, {"paymentType", "SELFFT"},
                                   {"transferDetails", QJsonObject{{"remarks", "dollars"}}}};
        NoAccounts accounts;
        NoReceipts receipts;
        process->attach(ProcessServices{*server, accounts, receipts});
        QVERIFY(!QCoro::waitFor(process->loadAccounts()).accounts.isEmpty());
        const PreparedTransaction prepared = QCoro::waitFor(process->prepare());
        // The beneficiary is the customer's own account, so the row has the number without a name.
        QCOMPARE(middleRows(prepared.rows), (QStringList{QStringLiteral("Beneficiary: ") + kUsd, "payout_Amount: 10.00 USD",
                                                         "Payin Amount: 5,300.00 YER", "Exchange rate: 1 USD = 530.00 YER"}));
    }
};

#include "zivra_test_main.h"
// As in the other tests, the moc output follows because the class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTransferExchange)
#include "tst_transfer_exchange.moc"
