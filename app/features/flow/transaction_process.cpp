/*
 * Gives a money transaction its shared steps: choosing an account, sending requests through the
 * attached services, checking afterwards whether a payment went through, and laying out the review
 * lines. Several steps are plain defaults that report nothing, or do nothing unless a hook is set.
 * Requests need the services attached first; without them they log a warning and return empty. A
 * confirmation records its outcome, starting at unknown, and the transfer history can be searched
 * for the payment by its id.
 */
#include "transaction_process.h"

#include "flow_logging.h"
#include "formatting.h"
#include "locale_strings.h"

#include <QLocale>
#include <QUrl>

namespace zivra::flow {

// Encodes slashes too, so an id such as "a/b" becomes "a%2Fb" and stays one segment of a path.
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
    // Keeps the process alive across the wait. shared_from_this throws if no shared_ptr owns the
    // object, so a process must be held by one before this is called.
    auto self = shared_from_this();
    AccountsLoad load = co_await findAccounts();
    self->m_accounts = load.accounts;
    // An account already chosen, possibly by findAccounts itself, is kept; the first one found is
    // just the fallback.
    if (!load.accounts.isEmpty() && self->m_selectedAccount.value.value_or(QString()).isEmpty())
        self->m_selectedAccount = load.accounts.first();
    co_return load;
}

QCoro::Task<AccountsLoad> TransactionProcess::findAccounts()
{
    AccountsLoad load;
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

// The newest records of the history: a payment confirmed a moment ago is
// among them.
QJsonObject newestRecordsQuery()
{
    return QJsonObject{{QStringLiteral("from"), QStringLiteral("0")}, {QStringLiteral("limit"), QStringLiteral("50")}};
}

// A record's id may carry a prefix before the payment's: for payment 15, "77-15" matches and "115"
// does not, because the hyphen is part of the comparison.
bool namesPayment(const QString &recordId, const QString &paymentId)
{
    return recordId == paymentId || recordId.endsWith(QLatin1Char('-') + paymentId);
}

} // namespace

// Adapts plain send, which returns just a body; the outcome keeps FlowReply's default value
// because send reports none.
QCoro::Task<FlowReply> FlowApi::sendOnce(QString method, QString path, std::optional<QJsonObject> data)
{
    FlowReply reply;
    reply.body = co_await send(std::move(method), std::move(path), std::move(data));
    co_return reply;
}

QCoro::Task<FlowReply> TransactionProcess::sendOnce(QString method, QString path, std::optional<QJsonObject> data)
{
    auto api = m_services ? m_services->api : nullptr;
    if (!api) {
        qCWarning(lcFlow) << "a process sent a request before the flow attached it";
        co_return FlowReply{};
    }
    co_return co_await api->sendOnce(std::move(method), std::move(path), std::move(data));
}

QCoro::Task<QJsonObject> TransactionProcess::sendConfirmation(QString method, QString path, std::optional<QJsonObject> data)
{
    auto self = shared_from_this();
    // Reset before the request goes out, so an outcome from an earlier attempt cannot be taken for
    // this one while the reply is pending.
    m_confirmationOutcome = SendOutcome::Unknown;
    const FlowReply reply = co_await sendOnce(std::move(method), std::move(path), std::move(data));
    self->m_confirmationOutcome = reply.outcome;
    co_return reply.body;
}

QCoro::Task<ReadBack> TransactionProcess::readBack(QString)
{
    co_return ReadBack{};
}

QCoro::Task<ReadBack> TransactionProcess::readBackFromTransferHistory(QString preparedId)
{
    auto self = shared_from_this();
    const QString path = services().servicePrefix + QStringLiteral("transfer");
    const QJsonObject query = newestRecordsQuery();
    const QJsonObject history = co_await send(QStringLiteral("GET"), path, query);
    ReadBack back;
    const auto status = ResponseStatus::fromEnvelope(history);
    if (!status || !status->isSuccess() || !history.value(QLatin1String("transactions")).isArray())
        co_return back;
    // Set just after the history has been read successfully; a failed read returns the default
    // ReadBack above. The verdict covers the 50 records asked for, not the whole history.
    back.state = ReadBack::State::NotCommitted;
    for (const QJsonValue &value : history.value(QLatin1String("transactions")).toArray()) {
        const QJsonObject record = value.toObject();
        const QString id = record.value(QLatin1String("id")).toString();
        if (!namesPayment(id, preparedId))
            continue;
        back.state = ReadBack::State::Committed;
        ResponseStatus done;
        ApiProblem problem;
        problem.code = QStringLiteral("0");
        done.message = problem;
        const QString reference = record.value(QLatin1String("referenceId")).toString();
        done.referenceNumber = reference;
        back.reply.status = done;
        // Falls back to the record's own id, so the reply still names the payment when the history
        // gives no referenceId.
        back.reply.externalReferenceId = reference.isEmpty() ? id : reference;
        break;
    }
    co_return back;
}

QCoro::Task<QJsonObject> TransactionProcess::send(QString method, QString path, std::optional<QJsonObject> data)
{
    auto api = m_services ? m_services->api : nullptr;
    if (!api) {
        qCWarning(lcFlow) << "a process sent a request before the flow attached it";
        co_return QJsonObject();
    }
    co_return co_await api->send(std::move(method), std::move(path), std::move(data));
}

bool TransactionProcess::showReceiptAt(const Receipt &receipt, const QString &servicePath,
                                       std::function<void()> onClosed)
{
    // False tells the caller that no receipt was shown; onClosed is then not called from here.
    if (!m_services || !m_services->receipts)
        return false;
    const QString path = m_services->servicePrefix + servicePath;
    const QString address = m_services->apiUrl ? m_services->apiUrl(path) : path;
    return m_services->receipts->show(receipt, address, std::move(onClosed));
}

namespace {

// Fixed to English whatever the user's language: 1234.5 becomes "1,234.50".
QString english2(double value)
{
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

ReceiptLine line(std::optional<QString> type, int span, const QString &titleKey, const QString &subtitle)
{
    return ReceiptLine{std::move(type), span, translate(titleKey), subtitle};
}

} // namespace

QString headerAmountText(const std::optional<CurrencyAmount> &amount)
{
    // A missing amount and an amount without a value read the same here; a real zero goes through
    // the currency pattern instead.
    if (!amount || !amount->amount)
        return QStringLiteral("0");
    const QString code = amount->currency.isEmpty() ? QStringLiteral("YER") : amount->currency;
    return currencyPatternText(*amount->amount, translate(code));
}

// Appends the raw currency code, while translatedTwoDecimalText puts it through translate; a
// missing value prints as 0.00 in both.
QString twoDecimalText(const CurrencyAmount &amount)
{
    return english2(amount.amount.value_or(0.0)) + QLatin1Char(' ') + amount.currency;
}

QString translatedTwoDecimalText(const CurrencyAmount &amount)
{
    return english2(amount.amount.value_or(0.0)) + QLatin1Char(' ') + translate(amount.currency);
}

// Absent fields leave no gap, since their rows are not appended; the header is there even without
// an amount and then shows "0".
QList<ReceiptLine> buildReviewLines(const ReviewData &data)
{
    QList<ReceiptLine> rows;
    const QString currency = data.amount ? data.amount->currency : QString();
    // The two gold codes count a quantity rather than a sum of money; this changes the header's
    // title and nothing else in the rows.
    const bool gold = currency == QLatin1String("21G") || currency == QLatin1String("24G");
    rows.append(line(QStringLiteral("Header"), 4, gold ? QStringLiteral("Quantity") : QStringLiteral("Amount"),
                     headerAmountText(data.amount)));
    // Beneficiary and account number take a span of 2 each when both are there; alone, either
    // takes 4 as the header does.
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
    for (const auto &[label, value] : data.extraRows)
        rows.append(line(std::nullopt, 2, label, value));
    if (data.note)
        rows.append(line(QStringLiteral("Note"), 4, QStringLiteral("Note"), *data.note + QStringLiteral("\n\n")));
    return rows;
}

// Beneficiary and account number keep a span of 2 here even when one is missing, unlike in
// buildReviewLines.
QList<ReceiptLine> buildBillReviewLines(const TransactionItem &item)
{
    QList<ReceiptLine> rows;
    rows.append(line(QStringLiteral("Header"), 4, QStringLiteral("Amount"), headerAmountText(item.amount)));
    if (item.billNumber)
        rows.append(line(std::nullopt, 2, QStringLiteral("Beneficiary"), *item.billNumber));
    if (item.debitAccountId)
        rows.append(line(std::nullopt, 2, QStringLiteral("Account Number"), item.debitAccountId->value.value_or(QString())));
    if (item.remarks)
        rows.append(line(QStringLiteral("Note"), 4, QStringLiteral("Note"), *item.remarks + QStringLiteral("\n\n")));
    return rows;
}

} // namespace zivra::flow
