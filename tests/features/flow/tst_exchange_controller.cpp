// The exchange controller's preparation of an amount step: limits, quotes,
// amount choices, the selected choice, quick amounts, and the failures that
// end a preparation with no rate.
#include "exchange_controller.h"

#include "ports.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <QCoro/QCoroTimer>

using namespace zivra;
using namespace zivra::flow;

namespace {

// Runs the exchange controller against two fake ports that share one World record, which holds
// both the switches a test sets and the calls the ports were given. A test sets the switches,
// starts a run with prepare(), waits with QTRY_VERIFY until its Result is done, and then checks
// the controller and the record. Switches that shape a reply have to be set before prepare(), as
// the run starts inside that call. A held quote keeps its run suspended, polling through pause(),
// which lets a test start another run in between.
QCoro::Task<> pause()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await timer;
}

// Fills in the number alone, so the currencies the tests expect must come out of it: characters 10
// to 12, as YER in 4020012345YERCUCI001.
Account accountOf(const QString &number)
{
    Account a;
    AccountId id;
    id.value = number;
    id.displayValue = number;
    a.id = id;
    return a;
}

CurrencyAmount amountOf(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

const QString kYer = QStringLiteral("4020012345YERCUCI001");
const QString kYer2 = QStringLiteral("4040012345YERCUCC005");
const QString kUsd = QStringLiteral("4020012345USDCUCI003");
const QString kUsd2 = QStringLiteral("4040012345USDCUCC007");
const QString kGold = QStringLiteral("402001234524GGI24001");

struct World
{
    QList<QJsonObject> quoteRequests; // debit and credit values as sent
    QStringList limitRequests;
    QStringList errors;
    int loadings = 0;
    int closes = 0;
    bool popupOpen = false;
    bool rateAnswers = true;
    bool limitsAnswer = true;
    // While set, quote replies wait until released.
    bool holdQuotes = false;
    bool released = false;
};

// Both pointers are taken by value, so the record and the quote live in the coroutine while it is
// suspended.
QCoro::Task<ApiResponse> quoteFor(std::shared_ptr<World> w, std::shared_ptr<ExchangeRate> quote)
{
    // Recorded before the wait below, so a test can tell that a request is out while its reply is
    // still held.
    w->quoteRequests.append(QJsonObject{{QStringLiteral("debit"), quote->debitAccountId->value.value_or(QString())},
                                        {QStringLiteral("credit"), quote->creditAccountId->value.value_or(QString())}});
    // Clearing holdQuotes or setting released ends the wait at the next poll, about 5 ms later.
    while (w->holdQuotes && !w->released)
        co_await pause();
    if (!w->rateAnswers) {
        // An empty reply leaves the quote with no rate to convert by; the error text travels apart
        // from it, in the title of the response.
        quote->readReply(QJsonObject());
        co_return ApiResponse::parse(QByteArray(R"({"message": {"code": "DIGX_RATE", "title": "No rate for these accounts"}})"));
    }
    // 530 YER per USD, whichever side is which.
    const double rate = quote->debitCurrency() == QLatin1String("YER") ? 530.0 : 1.0 / 530.0;
    // The rate is debit currency per unit of credit currency: 530 when YER pays for USD, 1/530
    // when USD pays for YER.
    quote->readReply(QJsonObject{{QStringLiteral("rate"), QJsonObject{{QStringLiteral("amount"), rate}}}});
    co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
}

class WorldApi final : public ExchangeApi
{
public:
    explicit WorldApi(std::shared_ptr<World> world) : w(std::move(world)) {}
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString> area,
                                                              std::optional<QString> currency) override
    {
        // Absent parts are written as a dash, so a request with just a type reads PC_F_INTRNL/-/-.
        w->limitRequests << type + QLatin1Char('/') + area.value_or(QStringLiteral("-")) + QLatin1Char('/')
                                + currency.value_or(QStringLiteral("-"));
        if (!w->limitsAnswer)
            co_return std::nullopt;
        TransactionLimits limits;
        // The limits are in YER whatever currency was asked for, so for two USD accounts they mean
        // something only through a quote against YER.
        limits.minAmount = amountOf(100, QStringLiteral("YER"));
        limits.maxAmount = amountOf(500000, QStringLiteral("YER"));
        co_return limits;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        // Not a coroutine itself: it passes on the task of quoteFor(), which holds its own share
        // of the World.
        return quoteFor(w, std::move(quote));
    }

private:
    std::shared_ptr<World> w;
};

class WorldPopups final : public Popups
{
public:
    explicit WorldPopups(std::shared_ptr<World> world) : w(std::move(world)) {}
    using Popups::showErrorAlert;
    void showPleaseWait() override
    {
        ++w->loadings;
        w->popupOpen = true;
    }
    void closePopups(const QVariant &) override
    {
        // Counted even when nothing is open, so a count of one also shows that there was no extra
        // close.
        ++w->closes;
        w->popupOpen = false;
    }
    bool isPopupOpen() const override { return w->popupOpen; }
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions) override
    {
        // Leaves popupOpen alone, so that flag speaks of the loading overlay and not of error
        // alerts.
        w->errors << message;
        co_return QVariant();
    }
    QCoro::Task<QVariant> showCustomAlert(AlertOptions, QUrl) override { co_return QVariant(); }
    QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions) override { co_return QVariant(); }
    QCoro::Task<QVariant> showInfoDialog(QString, InfoDialogOptions) override { co_return QVariant(); }
    QCoro::Task<QVariant> showBottomSheet(QUrl, BottomSheetOptions) override { co_return QVariant(); }

private:
    std::shared_ptr<World> w;
};

// The controller's two ports over one world.
struct Ports
{
    explicit Ports(std::shared_ptr<World> w) : api(w), popups(w) {}
    WorldApi api;
    WorldPopups popups;
};

// `done` tells a run that ended without a rate from one still going, since `rate` is empty in
// both.
struct Result
{
    bool done = false;
    std::optional<double> rate;
};

// Starts a run and returns while it may still be waiting. The run and the caller share the Result,
// so it stays valid whichever finishes first; the controller is held by reference and must outlive
// the run.
std::shared_ptr<Result> prepare(ExchangeController &c, const QString &from, const QString &to,
                                std::optional<QString> limitsType, ExchangeOptions options = {})
{
    auto out = std::make_shared<Result>();
    // The lambda captures nothing and gets what it needs as parameters: it is a temporary, gone at
    // the end of this statement, and captures would die with it, while parameters live in the
    // coroutine. The dropped task does not stop the run.
    [](ExchangeController &c, Account from, Account to, std::optional<QString> type, ExchangeOptions options,
       std::shared_ptr<Result> out) -> QCoro::Task<> {
        out->rate = co_await c.prepareExchange(std::move(from), std::move(to), std::move(type), std::move(options));
        // Set last, so a test that sees `done` finds the rate already in place.
        out->done = true;
    }(c, accountOf(from), accountOf(to), std::move(limitsType), std::move(options), out);
    return out;
}

// Puts index and code into one string, such as "1 USD", so a single comparison checks the number
// of choices, their order and their indexes.
QStringList choiceLabels(const ExchangeController &c)
{
    QStringList labels;
    for (const AmountChoice &choice : c.choices())
        labels << QString::number(choice.index) + QLatin1Char(' ') + choice.code;
    return labels;
}

} // namespace

class TestExchangeController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void currenciesDiffer();
    void sameForeignCurrencyAsksAgainstYer();
    void sameYerAsksNothing();
    void initialAmountInCreditCurrency();
    void fixedAmount_data();
    void fixedAmount();
    void buySelectsTheLastChoice();
    void noRateEndsWithTheError();
    void noChoiceEndsWithTheError();
    void laterCallSupersedes();
    void typingMovesTheQuote();
    void takeAmountChecksTheText_data();
    void takeAmountChecksTheText();
};

void TestExchangeController::currenciesDiffer()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto result = prepare(c, kYer, kUsd, std::nullopt);
    QTRY_VERIFY(result->done);
    QCOMPARE(w->quoteRequests.size(), 1);
    QVERIFY(w->limitRequests.isEmpty());
    QCOMPARE(choiceLabels(c), (QStringList{QStringLiteral("0 YER"), QStringLiteral("1 USD")}));
    QCOMPARE(c.choices().first().label, QStringLiteral("In YER"));
    QCOMPARE(c.selectedIndex(), 0);
    QVERIFY(result->rate);
    QCOMPARE(*result->rate, 1.0 / 530.0); // one YER in USD
    QCOMPARE(c.unitRate().currency, QStringLiteral("USD"));
    QVERIFY(c.amountEnabled());
    QCOMPARE(w->loadings, 1);
    QCOMPARE(w->closes, 1);
    QVERIFY(w->errors.isEmpty());
}

void TestExchangeController::sameForeignCurrencyAsksAgainstYer()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto result = prepare(c, kUsd, kUsd2, QStringLiteral("PC_F_INTRNL"));
    QTRY_VERIFY(result->done);
    QCOMPARE(w->limitRequests, QStringList{QStringLiteral("PC_F_INTRNL/-/-")});
    QVERIFY(c.limits());
    QCOMPARE(w->quoteRequests.size(), 1);
    // The debit number with USD swapped for YER at characters 10 to 12; the rest is unchanged.
    QCOMPARE(w->quoteRequests.first().value("debit").toString(), QStringLiteral("4020012345YERCUCI003"));
    QCOMPARE(w->quoteRequests.first().value("credit").toString(), kUsd2);
    QCOMPARE(choiceLabels(c), QStringList{QStringLiteral("0 USD")});
    QCOMPARE(*result->rate, 1.0); // not recomputed
    // The limits in YER are seen from the USD side through that quote.
    QCOMPARE(*c.convertedAmount(QStringLiteral("debit"), 5300), 10.0);

    // Without limits there is no quote.
    w->limitsAnswer = false;
    auto again = prepare(c, kUsd, kUsd2, QStringLiteral("PC_F_INTRNL"));
    QTRY_VERIFY(again->done);
    // The count still includes the first run, so one means the second asked for nothing.
    QCOMPARE(w->quoteRequests.size(), 1);
}

void TestExchangeController::sameYerAsksNothing()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    ExchangeOptions options;
    options.initialAmount = amountOf(5000, QStringLiteral("YER"));
    auto result = prepare(c, kYer, kYer2, std::nullopt, options);
    QTRY_VERIFY(result->done);
    QVERIFY(w->quoteRequests.isEmpty());
    QCOMPARE(choiceLabels(c), QStringList{QStringLiteral("0 YER")});
    QCOMPARE(c.amountText(), QStringLiteral("5000.0"));
    QCOMPARE(c.amountValue(), 5000.0);
    QCOMPARE(*c.quote()->amount->amount, 5000.0);
    QCOMPARE(*result->rate, 1.0);
}

void TestExchangeController::initialAmountInCreditCurrency()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    ExchangeOptions options;
    options.initialAmount = amountOf(10, QStringLiteral("USD"));
    auto result = prepare(c, kYer, kUsd, std::nullopt, options);
    QTRY_VERIFY(result->done);
    // The currency of the initial amount picks the side: USD is the second choice, where the
    // default would be the first.
    QCOMPARE(c.selectedIndex(), 1);
    QCOMPARE(c.amountText(), QStringLiteral("10.0"));
    // Shown at once: 10 USD are 5300 YER.
    QCOMPARE(*c.converted().amount, 5300.0);
    QCOMPARE(c.converted().currency, QStringLiteral("YER"));
    QCOMPARE(*result->rate, 530.0); // one USD in YER
}

void TestExchangeController::fixedAmount_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // A currency with preset amounts fills the field with one of them and locks it.
    QTest::newRow("USD chip") << kUsd << "50.0" << false;
    QTest::newRow("24G chip") << kGold << "1.0" << false;
    // JPY has an empty list of presets and CHF no list at all; in both cases the amount has to be
    // typed, so the field stays enabled though editableAmount is off.
    QTest::newRow("JPY has no chip: typed") << QStringLiteral("4020012345JPYCUCI001") << "" << true;
    QTest::newRow("unknown currency: typed") << QStringLiteral("4020012345CHFCUCI001") << "" << true;
}

void TestExchangeController::fixedAmount()
{
    QFETCH(QString, debit);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    ExchangeOptions options;
    options.editableAmount = false;
    options.creditChoice = false;
    QString credit = debit;
    // A second number in the same currency; with no limits type either, the run needs no quote.
    credit.replace(0, 3, QStringLiteral("404"));
    auto result = prepare(c, debit, credit, std::nullopt, options);
    QTRY_VERIFY(result->done);
    QCOMPARE(c.amountText(), text);
    QCOMPARE(c.amountEnabled(), enabled);
    // Without a preset the value falls back to 0; otherwise it is the whole number of the text, 50
    // for "50.0".
    QCOMPARE(c.quickAmount().value, text.isEmpty() ? 0 : qint64(text.toDouble()));
}

void TestExchangeController::buySelectsTheLastChoice()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    ExchangeOptions options;
    options.selectLastChoice = true;
    auto result = prepare(c, kYer, kUsd, std::nullopt, options);
    QTRY_VERIFY(result->done);
    QCOMPARE(c.selectedIndex(), 1);
}

void TestExchangeController::noRateEndsWithTheError()
{
    auto w = std::make_shared<World>();
    w->rateAnswers = false;
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto result = prepare(c, kYer, kUsd, QStringLiteral("PC_F_INTRNL"));
    QTRY_VERIFY(result->done);
    QVERIFY(!result->rate);
    QCOMPARE(w->errors, QStringList{QStringLiteral("No rate for these accounts")});
    QCOMPARE(w->closes, 1);
    QVERIFY(!w->popupOpen); // the loading overlay is gone
    // Every conversion is empty without a rate.
    QVERIFY(!c.converted().amount);
}

void TestExchangeController::noChoiceEndsWithTheError()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    ExchangeOptions options;
    // Both sides off leave nothing to choose, although limits and rate do answer; that alone ends
    // the run without a rate.
    options.debitChoice = false;
    options.creditChoice = false;
    auto result = prepare(c, kYer, kUsd, QStringLiteral("PC_F_INTRNL"), options);
    QTRY_VERIFY(result->done);
    QVERIFY(!result->rate);
    QCOMPARE(w->errors.size(), 1);
    QVERIFY(!w->popupOpen);
    QVERIFY(c.choices().isEmpty());
}

void TestExchangeController::laterCallSupersedes()
{
    auto w = std::make_shared<World>();
    w->holdQuotes = true;
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto first = prepare(c, kYer, kUsd, std::nullopt);
    // Waits until the first run is suspended inside quoteFor(), or the second call would have
    // nothing to overtake.
    QTRY_COMPARE(w->quoteRequests.size(), 1);
    // Nothing returns to the event loop between this statement and the next, so the second run
    // begins before the first can notice the change.
    w->holdQuotes = false;
    auto second = prepare(c, kYer, kYer2, std::nullopt);
    QTRY_VERIFY(second->done);
    QCOMPARE(choiceLabels(c), QStringList{QStringLiteral("0 YER")});
    w->released = true;
    QTRY_VERIFY(first->done);
    QVERIFY(!first->rate);
    // The late reply changed nothing of the second form.
    QCOMPARE(choiceLabels(c), QStringList{QStringLiteral("0 YER")});
    // 1 is the rate between two YER accounts; the late USD reply would have given 1/530.
    QCOMPARE(*c.unitRate().amount, 1.0);
    QVERIFY(w->errors.isEmpty());
}

void TestExchangeController::typingMovesTheQuote()
{
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto result = prepare(c, kYer, kUsd, std::nullopt);
    QTRY_VERIFY(result->done);
    c.editAmount(QStringLiteral("1060"));
    QCOMPARE(c.amountValue(), 1060.0);
    // 1060 YER / 530 = 2 USD.
    QCOMPARE(*c.converted().amount, 2.0);
    c.editAmount(QStringLiteral("abc")); // no amount: refused, the last one stays
    QCOMPARE(c.amountValue(), 1060.0);
    c.editAmount(QString());
    QCOMPARE(c.amountValue(), 0.0);
    c.editAmount(QString::fromUtf8("٥٣٠")); // Arabic-Indic digits are read as Latin
    QCOMPARE(c.amountValue(), 530.0);
    // The credit panel: one USD in YER.
    c.chooseSide(1);
    QCOMPARE(*c.unitRate().amount, 530.0);
    c.editAmount(QStringLiteral("3"));
    // On the USD side the amount is multiplied: 3 x 530 = 1590 YER.
    QCOMPARE(*c.converted().amount, 1590.0);
    const std::optional<AmountSnapshot> taken = c.takeAmount();
    QVERIFY(taken);
    QVERIFY(taken->quote);
    QCOMPARE(*taken->quote->amount->amount, 3.0);
    QCOMPARE(taken->quote->amount->currency, QStringLiteral("USD"));
    // The credit side is what the receiver gets.
    QCOMPARE(*taken->amount->amount, 3.0);
    QCOMPARE(taken->amount->currency, QStringLiteral("USD"));
    // A value: typing on changes the step, never what was taken.
    c.editAmount(QStringLiteral("7"));
    QCOMPARE(*c.quote()->amount->amount, 7.0);
    QCOMPARE(*taken->quote->amount->amount, 3.0);
}

void TestExchangeController::takeAmountChecksTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // how it begins; empty: taken
    QTest::newRow("nothing typed") << "" << "This field is required";
    // 50 is under the minimum of 100 that WorldApi answers.
    QTest::newRow("below the limits") << "50" << "Transaction limit between";
    QTest::newRow("within") << "5000" << "";
}

void TestExchangeController::takeAmountChecksTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto w = std::make_shared<World>();
    Ports ports(w);
    ExchangeController c(ports.api, ports.popups);
    auto result = prepare(c, kYer, kYer2, QStringLiteral("PC_F_INTRNL"));
    QTRY_VERIFY(result->done);
    c.editAmount(typed);
    const std::optional<AmountSnapshot> taken = c.takeAmount();
    // An empty expected message needs its own check, because any string starts with the empty one
    // and a wrong error would pass.
    QVERIFY2(message.isEmpty() ? c.errorText().isEmpty() : c.errorText().startsWith(message), qPrintable(c.errorText()));
    QCOMPARE(bool(taken), message.isEmpty());
    if (taken)
        QCOMPARE(*taken->amount->amount, 5000.0);
    // The next preparation starts without the message.
    auto again = prepare(c, kYer, kYer2, QStringLiteral("PC_F_INTRNL"));
    QTRY_VERIFY(again->done);
    QCOMPARE(c.errorText(), QString());
}

#include "zivra_test_main.h"
QTEST_MAIN(TestExchangeController)
#include "tst_exchange_controller.moc"
