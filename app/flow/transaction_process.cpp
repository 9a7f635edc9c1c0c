/*
 * Supplies the default steps of a payment run, plus the helpers that concrete kinds build on. A
 * run loads accounts, sends its confirmation through sendConfirmation, which records how the
 * sending ended, and may then look the payment up in the transfer history. Anything that sends or
 * shows a receipt needs attach to have been called first, and the object must be owned by a
 * shared_ptr because several coroutines call shared_from_this. The free functions turn amounts and
 * review data into translated rows; addExchangeSides has to run before buildReviewLines, which
 * reads the fields it fills.
 */
#include "transaction_process.h"

#include "flow_logging.h"
#include "formatting.h"
#include "locale_strings.h"

#include <QLocale>
#include <QUrl>

namespace zivra::flow {

// Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing. An id such as
// "a/b" becomes "a%2Fb" and stays a single segment of the path.
QString pathSegment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

TransactionProcess::TransactionProcess(TransactionTypes kind, Options options)
    : m_kind(kind)
    , m_useGivenAccount(options.useGivenAccount)
    , m_requirePin(options.requirePin)
    , m_referenceLabel(std::move(options.referenceLabel))
{
}

TransactionProcess::~TransactionProcess() = default;

QCoro::Task<AccountsLoad> TransactionProcess::loadAccounts()
{
    // Holds the process alive while the coroutine is suspended, since its starter may drop its own
    // pointer before the accounts arrive.
    auto self = shared_from_this();
    AccountsLoad load = co_await findAccounts();
    // Stored even when the list is empty or the fetch failed, so accounts() then holds an empty
    // list instead of no value.
    self->m_accounts = load.accounts;
    // The first account only fills a blank selection; one set earlier or by findAccounts stays as
    // it is.
    if (!load.accounts.isEmpty() && self->m_selectedAccount.value.value_or(QString()).isEmpty())
        self->m_selectedAccount = load.accounts.first();
    co_return load;
}

QCoro::Task<AccountsLoad> TransactionProcess::findAccounts()
{
    AccountsLoad load;
    // An account is offered only when the process uses the given account and that account has a
    // non-empty value. Otherwise the list stays empty with no failure set, which tells "nothing
    // eligible" apart from a failed fetch.
    const std::optional<AccountId> given = givenAccount();
    if (m_useGivenAccount && given && !given->value.value_or(QString()).isEmpty()) {
        load.accounts = {*given};
        m_selectedAccount = *given;
    }
    co_return load;
}

QCoro::Task<AccountRequirement> TransactionProcess::accountRequirement()
{
    co_return AccountRequirement{};
}

bool TransactionProcess::showReceipt(const Receipt &, std::function<void()>)
{
    // False means nothing was shown, and the callback is dropped without running, so the caller
    // has to continue the flow itself.
    return false;
}

QCoro::Task<> TransactionProcess::saveFavourite(QString preparedId)
{
    if (saveFavouriteHook)
        co_await saveFavouriteHook(preparedId);
}

QCoro::Task<> TransactionProcess::afterSuccess()
{
    if (afterSuccessHook)
        co_await afterSuccessHook();
}

namespace {

// The first page of the History tab of a type: a payment confirmed a
// moment ago is among its newest records.
QJsonObject newestRecordsQuery(const QString &type)
{
    // Only these twenty records are searched, so a payment further down is not found and its
    // outcome stays Unknown.
    return QJsonObject{{QStringLiteral("from"), QStringLiteral("0")},
                       {QStringLiteral("limit"), QStringLiteral("20")},
                       {QStringLiteral("type"), type}};
}

bool namesPayment(const QString &recordId, const QString &paymentId)
{
    // The dash keeps a longer number from matching by its tail: for payment "123", record "FT-123"
    // matches but "FT-9123" does not.
    return recordId == paymentId || recordId.endsWith(QLatin1Char('-') + paymentId);
}

} // namespace

QCoro::Task<FlowReply> FlowApi::sendOnce(QString method, QString path, std::optional<QJsonObject> data)
{
    FlowReply reply;
    // Only the body is filled here; the outcome keeps FlowReply's initial value, and
    // sendConfirmation records that.
    reply.body = co_await send(std::move(method), std::move(path), std::move(data));
    co_return reply;
}

QCoro::Task<FlowReply> TransactionProcess::sendOnce(QString method, QString path, std::optional<QJsonObject> data)
{
    co_return co_await services().api.sendOnce(std::move(method), std::move(path), std::move(data));
}

QCoro::Task<QJsonObject> TransactionProcess::sendConfirmation(QString method, QString path, std::optional<QJsonObject> data)
{
    auto self = shared_from_this();
    // Set before the request leaves, so that until a reply is recorded the outcome reads Unknown
    // and not the result of an earlier confirmation.
    m_confirmationOutcome = SendOutcome::Unknown;
    const FlowReply reply = co_await sendOnce(std::move(method), std::move(path), std::move(data));
    self->m_confirmationOutcome = reply.outcome;
    co_return reply.body;
}

QCoro::Task<ReadBack> TransactionProcess::readBack(QString)
{
    co_return ReadBack{};
}

QString TransactionProcess::unknownOutcomeText() const
{
    return QStringLiteral("We could not learn the result of this payment; check History before trying again");
}

ReadBack TransactionProcess::committed(const QString &referenceNumber, const QString &externalReference)
{
    // Builds a success reply without a confirmation answer, so the flow can treat a payment found
    // in the history like one that was answered.
    ReadBack back;
    back.state = ReadBack::State::Committed;
    ResponseStatus done;
    ApiProblem problem;
    problem.code = QStringLiteral("0");
    done.message = problem;
    done.referenceNumber = referenceNumber;
    back.reply.status = done;
    back.reply.externalReferenceId = externalReference;
    return back;
}

QCoro::Task<ReadBack> TransactionProcess::readBackFromTransferHistory(QString preparedId, QString type)
{
    auto self = shared_from_this();
    const QString path = services().servicePrefix + QStringLiteral("transfer");
    const QJsonObject history = co_await send(QStringLiteral("GET"), path, newestRecordsQuery(type));
    // A failed or malformed history answer says nothing about the payment, so it gives Unknown and
    // never NotCommitted.
    const auto status = ResponseStatus::fromEnvelope(history);
    if (!status || !status->isSuccess() || !history.value(QLatin1String("transactions")).isArray())
        co_return ReadBack{};
    for (const QJsonValue &value : history.value(QLatin1String("transactions")).toArray()) {
        const QJsonObject record = value.toObject();
        const QString id = record.value(QLatin1String("id")).toString();
        // A record of another type names another payment, whatever its id.
        const QString recordType = record.value(QLatin1String("type")).toString();
        // A record without a type is still accepted on its id alone; only a different, non-empty
        // type rules it out.
        if (!namesPayment(id, preparedId) || (!recordType.isEmpty() && recordType != type))
            continue;
        const QString reference = record.value(QLatin1String("referenceId")).toString();
        // Without a referenceId the record's own id serves as the external reference, while the
        // reference number stays empty.
        co_return committed(reference, reference.isEmpty() ? id : reference);
    }
    // Not among the newest records: that proves nothing either way.
    co_return ReadBack{};
}

QCoro::Task<QJsonObject> TransactionProcess::send(QString method, QString path, std::optional<QJsonObject> data)
{
    co_return co_await services().api.send(std::move(method), std::move(path), std::move(data));
}

bool TransactionProcess::showReceiptAt(const Receipt &receipt, const QString &servicePath,
                                       std::function<void()> onClosed)
{
    const ProcessServices &ports = services();
    return ports.receipts.show(receipt, ports.api.address(ports.servicePrefix + servicePath), std::move(onClosed));
}

namespace {

QString english2(double value)
{
    // The English locale is fixed whatever the customer's language, so 1234.5 always reads
    // "1,234.50".
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

ReceiptLine line(std::optional<QString> type, int span, const QString &titleKey, const QString &subtitle)
{
    // Only the title is translated; the subtitle passes through unchanged, so callers translate
    // values themselves where needed.
    return ReceiptLine{std::move(type), span, translate(titleKey), subtitle};
}

} // namespace

QString headerAmountText(const std::optional<CurrencyAmount> &amount)
{
    // A missing amount gives a bare "0" with no currency, whereas an actual zero is formatted with
    // its currency.
    if (!amount || !amount->amount)
        return QStringLiteral("0");
    const QString code = amount->currency.isEmpty() ? QStringLiteral("YER") : amount->currency;
    return currencyPatternText(*amount->amount, translate(code));
}

QString translatedTwoDecimalText(const CurrencyAmount &amount)
{
    // Unlike headerAmountText, a missing amount is written as "0.00" followed by the currency.
    return english2(amount.amount.value_or(0.0)) + QLatin1Char(' ') + translate(amount.currency);
}

QList<ReceiptLine> buildReviewLines(const ReviewData &data)
{
    QList<ReceiptLine> rows;
    const QString currency = data.amount ? data.amount->currency : QString();
    // These two currency codes measure metal, so the header is titled as a quantity instead of an
    // amount.
    const bool gold = currency == QLatin1String("21G") || currency == QLatin1String("24G");
    rows.append(line(QStringLiteral("Header"), 4, gold ? QStringLiteral("Quantity") : QStringLiteral("Amount"),
                     headerAmountText(data.amount)));
    // Beneficiary and account number take a span of 2 each when both are present; either one alone
    // takes the full 4.
    if (data.beneficiary)
        rows.append(line(std::nullopt, data.accountNumber ? 2 : 4, QStringLiteral("Beneficiary"), *data.beneficiary));
    if (data.accountNumber)
        rows.append(line(std::nullopt, data.beneficiary ? 2 : 4, QStringLiteral("Account Number"), *data.accountNumber));
    if (data.fee)
        rows.append(line(std::nullopt, 2, QStringLiteral("Fee"), *data.fee));
    if (data.payout)
        rows.append(line(std::nullopt, 2, QStringLiteral("payout_Amount"), *data.payout));
    if (data.payin)
        rows.append(line(std::nullopt, 2, QStringLiteral("Payin Amount"), *data.payin));
    // Labels are translation keys, but values are shown as given and must arrive ready for
    // display.
    for (const auto &[label, value] : data.extraRows)
        rows.append(line(std::nullopt, 2, label, value));
    // The app's own default remarks are keys; a customer's note reads as typed.
    if (data.note)
        rows.append(line(QStringLiteral("Note"), 4, QStringLiteral("Note"), translate(*data.note) + QStringLiteral("\n\n")));
    return rows;
}

QList<ReceiptLine> buildBillReviewLines(const TransactionItem &item)
{
    QList<ReceiptLine> rows;
    rows.append(line(QStringLiteral("Header"), 4, QStringLiteral("Amount"), headerAmountText(item.amount)));
    if (item.billNumber)
        rows.append(line(std::nullopt, 2, QStringLiteral("Beneficiary"), *item.billNumber));
    if (item.debitAccountId)
        rows.append(line(std::nullopt, 2, QStringLiteral("Account Number"), item.debitAccountId->value.value_or(QString())));
    // Remarks are shown as they stand here, without the translation that buildReviewLines applies
    // to its note.
    if (item.remarks)
        rows.append(line(QStringLiteral("Note"), 4, QStringLiteral("Note"), *item.remarks + QStringLiteral("\n\n")));
    return rows;
}

namespace {

// A rate with the decimals it needs: 530.00, 1.0849.
QString rateNumber(double value)
{
    QString text = QLocale(QLocale::English).toString(value, 'f', 4);
    // Trims trailing zeros but keeps two decimals: "530.0000" has its point at index 3 and is cut
    // until the size is 6, giving "530.00". "1.0849" ends in 9 and is left whole.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

} // namespace

void addExchangeSides(ReviewData &review, const std::optional<ExchangeRate> &quote, const AccountId &debit)
{
    // Each early return up to the conversion leaves the review untouched, so its exchange rows
    // simply do not appear.
    if (!quote || !review.amount || !review.amount->amount || !quote->debitAccountId)
        return;
    // A quote against another account (the rial copy that expresses the
    // limits of a foreign-currency transfer) is no exchange of this one.
    if (quote->debitAccountId->value.value_or(QString()) != debit.value.value_or(QString()))
        return;
    const QString from = quote->debitCurrency();
    const QString to = quote->creditCurrency();
    const CurrencyAmount amount = *review.amount;
    if (from.isEmpty() || to.isEmpty() || from == to || (amount.currency != from && amount.currency != to))
        return;
    const CurrencyAmount other = quote->convert(amount);
    if (!other.amount || other.currency.isEmpty())
        return;
    // The reviewed amount may be on either side. With a debit in YER, a credit in USD and a rate
    // of 530, reviewing 100 USD converts to 53,000 YER; payin becomes the YER side and payout the
    // USD side, just as when 53,000 YER is reviewed.
    const CurrencyAmount &debitSide = amount.currency == from ? amount : other;
    const CurrencyAmount &creditSide = amount.currency == from ? other : amount;
    review.payin = translatedTwoDecimalText(debitSide);
    review.payout = translatedTwoDecimalText(creditSide);
    // One unit of the dearer currency in the other: "1 USD = 530.00 YER".
    CurrencyAmount unit;
    unit.amount = 1.0;
    unit.currency = to;
    CurrencyAmount price = quote->convert(unit);
    // A price below one means the credit currency is the cheaper, so the unit is flipped. Debiting
    // USD for YER at 530, 1 YER costs about 0.0019 USD, and the row becomes "1 USD = 530.00 YER".
    if (price.amount && *price.amount < 1.0 && *price.amount > 0.0) {
        unit.currency = from;
        price = quote->convert(unit);
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negatives. Both
    // sides are already set by now; only the rate row is left out.
    if (!price.amount || !(*price.amount > 0.0))
        return;
    // The label stays an untranslated key because buildReviewLines translates it; the currencies
    // in the value are translated here, as values are not translated later.
    review.extraRows.append({QStringLiteral("Exchange rate"), QStringLiteral("1 ") + translate(unit.currency)
                                                                  + QStringLiteral(" = ") + rateNumber(*price.amount)
                                                                  + QLatin1Char(' ') + translate(price.currency)});
}

} // namespace zivra::flow
