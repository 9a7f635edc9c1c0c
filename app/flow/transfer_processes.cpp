// The kinds over the transfer and remittance records.

#include "process_kinds.h"

#include "html_entities.h"
#include "json_fields.h"
#include "process_accounts.h"
#include "process_support.h"

#include <QStringList>

namespace zivra::flow {

// Builds a status locally, with code "0" and nothing else. OrvoMoneyTransferProcess::prepare()
// needs it because it sends no request whose reply could supply one.
ResponseStatus successStatus()
{
    ResponseStatus status;
    ApiProblem problem;
    problem.code = QStringLiteral("0");
    status.message = problem;
    return status;
}

std::optional<ResponseStatus> statusOf(const QJsonObject &body)
{
    return ResponseStatus::fromEnvelope(body);
}

// A body from which no status can be read counts as not succeeded. The prepare() methods then
// return failed() with an empty status, so the code after this check runs only for a reply that
// carried a successful one.
bool succeeded(const QJsonObject &body)
{
    const auto status = statusOf(body);
    return status && status->isSuccess();
}

// Folds a missing id and an empty one into nullopt, so callers need a single test. Most of them
// turn it back into an empty string for the path of the read that follows; the self transfer stops
// there instead.
std::optional<QString> paymentIdOf(const QJsonObject &body)
{
    const auto id = json::textForm(body.value(QLatin1String("paymentId")));
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

// Body sent along with the GETs that read a generic or a self transfer back. The oil, gold and
// pass reads pass nullopt in its place.
QJsonObject defaultData()
{
    return QJsonObject{{QStringLiteral("web"), QString()}};
}

// Entities have to be decoded first: a numeric one such as "&#39;" contains a '#', which the later
// replacement would turn into " - " and leave undecodable. After that '#' separates parts of a
// line and '~' separates lines, so "rent#May~ref 7" becomes "rent - May", a line break, and "ref
// 7".
QString domesticNote(const QString &remarks)
{
    QString note = decodeHtmlEntities(remarks);
    note.remove(QStringLiteral("null"));
    note.replace(QLatin1Char('#'), QStringLiteral(" - "));
    return note.split(QLatin1Char('~')).join(QLatin1Char('\n'));
}

// --- internal and domestic transfers ------------------------------------------

TransferProcess::TransferProcess(InternalTransferRequest request, bool useGivenAccount, std::optional<QString> remarks)
    : TransactionProcess(TransactionTypes::internalFundTransfer, {useGivenAccount, true, QStringLiteral("Host Reference Number")})
    , m_request(std::move(request))
    , m_remarks(std::move(remarks))
{
}

// The optional returned here is engaged even when the request names no account, because the id
// object itself always exists. findAccounts() therefore looks at the id's text rather than at this
// result.
std::optional<AccountId> TransferProcess::givenAccount() const
{
    return m_request.payout.debitAccountId;
}

namespace {

// Describes the transfer for the account helpers. A request without an amount is judged as a
// default currency and 0.0, not refused. The payee's branch is the first three characters of the
// account number, so "1234567" is looked up as "123".
AccountRule transferRule(const InternalTransferRequest &request)
{
    AccountRule rule;
    const CurrencyAmount amount = request.payout.amount.value_or(CurrencyAmount());
    rule.currency = amount.currency;
    rule.amount = amount.amount.value_or(0.0);
    rule.facility = AccountService::it;
    const QString payeeNumber = request.payee.accountNumber.value_or(QString());
    rule.payeeNorth = northBranchCodes().contains(payeeNumber.left(3));
    return rule;
}

} // namespace

// Takes one of two ways: the base class handles an account given with the request, otherwise all
// accounts are fetched and narrowed to those that fit the transfer. The local self shares
// ownership, so the process stays alive while the coroutine is suspended even if its other holders
// let go.
QCoro::Task<AccountsLoad> TransferProcess::findAccounts()
{
    auto self = shared_from_this();
    // Being told to use the given account is not enough; its id must also hold text. An absent or
    // empty id falls through to the fetched list.
    if (useGivenAccount() && !m_request.payout.debitAccountId.value.value_or(QString()).isEmpty())
        co_return co_await TransactionProcess::findAccounts();
    const AccountsFetch fetched = co_await services().accounts.fetchAccounts();
    // The fetch failure travels with the list, so a caller can tell a failed load from one that
    // found no eligible account.
    AccountsLoad load{eligibleAccounts(fetched.accounts, transferRule(m_request)), fetched.failure};
    // With no eligible account the selection is left as it was, so preselect() is not asked to
    // pick from an empty list.
    if (!load.accounts.isEmpty())
        setSelectedAccount(preselect(load.accounts, m_request.payout.debitAccountId, transferRule(m_request).amount));
    co_return load;
}

// Fetches the accounts again and judges them by the same transferRule() as findAccounts(), which
// keeps the two consistent about currency, amount and payee branch.
QCoro::Task<AccountRequirement> TransferProcess::accountRequirement()
{
    auto self = shared_from_this();
    const AccountsFetch fetched = co_await services().accounts.fetchAccounts();
    co_return accountRequirementFor(fetched.accounts, transferRule(m_request), false);
}

// Works in two requests: the POST creates the payment and yields its id, then the GET reads it
// back. The review is built from the record read, not from what was sent. A refused creation ends
// in failed(); a read without the internal transfer part returns the creation status with no id
// and no rows.
QCoro::Task<PreparedTransaction> TransferProcess::prepare()
{
    auto self = shared_from_this();
    // Must come before toJson(), so that the payment is created against the account selected now
    // and not the one the request was built with. addExchangeSides() further down relies on the
    // same value.
    m_request.payout.debitAccountId = selectedAccount();
    const QJsonObject created = co_await send(QStringLiteral("POST"), QStringLiteral("payments/generic"), m_request.toJson());
    if (!succeeded(created))
        co_return PreparedTransaction::failed(statusOf(created));
    PreparedTransaction prepared;
    prepared.status = statusOf(created);
    const QString paymentId = paymentIdOf(created).value_or(QString());
    QJsonObject read = co_await send(QStringLiteral("GET"), QStringLiteral("payments/generic/") + pathSegment(paymentId),
                                     defaultData());
    const TransferReadResponse response = TransferReadResponse::fromJson(read);
    // Kept for submit(), which sends it as "paymentType". It is stored before the check on the
    // inner record, and a submit() without a preceding prepare() would have no type from the
    // server to send.
    m_paymentType = response.paymentType.value_or(QString());
    const auto &inner = response.internalTransferReadResponse;
    if (!inner)
        co_return prepared;
    prepared.id = inner->paymentId;
    ReviewData review;
    QString remarks;
    if (inner->transferDetails) {
        review.amount = inner->transferDetails->amount;
        remarks = inner->transferDetails->remarks.value_or(QString());
    }
    if (inner->payeeDetails) {
        const Payee &payee = *inner->payeeDetails;
        review.beneficiary = payee.accountName.value_or(QString()) + QLatin1Char('\n') + payee.accountNumber.value_or(QString());
        // A bank code on the payee marks the remarks as ones to be rewritten by domesticNote();
        // without it they are shown exactly as read. The remarks must already be filled from the
        // transfer details at this point, hence the order of the two blocks.
        if (payee.bankCode && !payee.bankCode->isEmpty())
            remarks = domesticNote(remarks);
    }
    review.note = remarks;
    // Needs to happen before buildReviewLines(), since the rows are made from the review as it
    // stands at that call.
    addExchangeSides(review, m_quote, m_request.payout.debitAccountId);
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

// Confirms the payment made by prepare(). The remarks key is left out entirely when the
// constructor got none, which differs from sending an empty text.
QCoro::Task<ApiResponse> TransferProcess::submit(QString preparedId)
{
    QJsonObject body{{QStringLiteral("paymentType"), m_paymentType}};
    if (m_remarks)
        body.insert(QStringLiteral("remarks"), *m_remarks);
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/transfer/") + pathSegment(preparedId), body);
    co_return ApiResponse::fromJson(reply);
}

// --- own accounts --------------------------------------------------------------

SelfTransferProcess::SelfTransferProcess(SelfTransferRequest request)
    : TransactionProcess(TransactionTypes::selfTransfer, options(true, false))
    , m_request(std::move(request))
{
}

// Follows the same create and read pattern as TransferProcess, but stops only when the status
// message has the type "ERROR". Any other reply, even one without a status, goes on to the check
// for a payment id.
QCoro::Task<PreparedTransaction> SelfTransferProcess::prepare()
{
    auto self = shared_from_this();
    m_request.debitAccountId = selectedAccount();
    const QJsonObject created = co_await send(QStringLiteral("POST"), QStringLiteral("payments/transfers/self"), m_request.toJson());
    const auto status = statusOf(created);
    if (status && status->message && status->message->type.value_or(QString()) == QLatin1String("ERROR"))
        co_return PreparedTransaction::failed(status);
    PreparedTransaction prepared;
    prepared.status = status;
    const auto paymentId = paymentIdOf(created);
    // Without an id there is nothing to read back, so the creation status is returned alone, with
    // no id and no rows.
    if (!paymentId)
        co_return prepared;
    const QJsonObject read = co_await send(QStringLiteral("GET"), QStringLiteral("payments/transfers/self/") + pathSegment(*paymentId),
                                           defaultData());
    const SelfTransferReadResponse response = SelfTransferReadResponse::fromJson(read);
    // An empty id in the record is turned into nullopt, so prepared.id is either absent or real
    // text.
    prepared.id = response.paymentId && !response.paymentId->isEmpty() ? response.paymentId : std::nullopt;
    ReviewData review;
    // Amount and beneficiary come from the request held here; the record just read contributes
    // only the id and the remarks.
    review.amount = m_request.amount;
    review.beneficiary = m_request.creditAccountId ? m_request.creditAccountId->value.value_or(QString()) : QString();
    review.note = response.transferDetails ? json::text(response.transferDetails->value(QLatin1String("remarks"))).value_or(QString())
                                           : QString();
    if (m_request.debitAccountId)
        addExchangeSides(review, m_quote, *m_request.debitAccountId);
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

// Confirms through the same "switch/transfer/" path as TransferProcess. The payment type is fixed
// here, so unlike there nothing has to be remembered from prepare().
QCoro::Task<ApiResponse> SelfTransferProcess::submit(QString preparedId)
{
    const QJsonObject body{{QStringLiteral("paymentType"), QStringLiteral("SELFFT")}};
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/transfer/") + pathSegment(preparedId), body);
    co_return ApiResponse::fromJson(reply);
}

// --- oil -----------------------------------------------------------------------

OilPaymentProcess::OilPaymentProcess(OilPaymentOrder order)
    : TransactionProcess(TransactionTypes::oilPayment, options(true, true))
    , m_order(std::move(order))
{
    setTheme(SheetTheme::gold);
}

// The order stores the plain IdValue base, while callers expect an AccountId. Assigning through a
// base reference fills just the inherited part; the members that AccountId adds keep their
// defaults.
std::optional<AccountId> OilPaymentProcess::givenAccount() const
{
    if (!m_order.customerAccountId)
        return std::nullopt;
    AccountId id;
    static_cast<IdValue &>(id) = *m_order.customerAccountId;
    return id;
}

// Creates the order, reads it back and builds the review from the stored order, so the fee and
// amount shown are the server's and not those typed in. The oil paths start with the service
// prefix, unlike those of the other kinds' prepare().
QCoro::Task<PreparedTransaction> OilPaymentProcess::prepare()
{
    auto self = shared_from_this();
    // The reverse of givenAccount(): only the IdValue part of the selected account is kept in the
    // order. It has to be set before toJson() below.
    m_order.customerAccountId = static_cast<const IdValue &>(selectedAccount());
    const QString base = services().servicePrefix + QStringLiteral("business/oilPayment");
    const QJsonObject created = co_await send(QStringLiteral("POST"), base, m_order.toJson());
    if (!succeeded(created))
        co_return PreparedTransaction::failed(statusOf(created));
    PreparedTransaction prepared;
    prepared.status = statusOf(created);
    const QString paymentId = paymentIdOf(created).value_or(QString());
    const QJsonObject read = co_await send(QStringLiteral("GET"), base + QLatin1Char('/') + pathSegment(paymentId), std::nullopt);
    // The record may sit under "data" or be the body itself, so the wrapper is taken off only when
    // it is an object. The gold and pass reads do the same.
    const QJsonObject record = read.value(QLatin1String("data")).isObject() ? read.value(QLatin1String("data")).toObject() : read;
    // The key is tested on the raw JSON before parsing. Without it the result carries the creation
    // status but no id and no review rows.
    if (!record.contains(QLatin1String("id")))
        co_return prepared;
    const OilPaymentOrder order = OilPaymentOrder::fromJson(record);
    prepared.id = order.id;
    ReviewData review;
    review.amount = order.amount;
    review.beneficiary = order.region ? order.region->accountId.value_or(QString()) : QString();
    review.fee = translatedTwoDecimalText(order.fee.value_or(CurrencyAmount()));
    review.payout = translatedTwoDecimalText(order.amount.value_or(CurrencyAmount()));
    review.note = order.remarks.value_or(QString());
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

QCoro::Task<ApiResponse> OilPaymentProcess::submit(QString preparedId)
{
    auto self = shared_from_this();
    const QString path = services().servicePrefix + QStringLiteral("business/oilPayment/") + pathSegment(preparedId);
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), path, std::nullopt);
    co_return ApiResponse::fromJson(reply);
}

// Finds out from the stored order whether it went through. Two things must hold: the record's id
// equals the prepared one, and it has a non-empty external reference. A missing or non-object
// "data" parses as an empty object, fails the test and gives an empty ReadBack, as does an order
// still without a reference.
QCoro::Task<ReadBack> OilPaymentProcess::readBack(QString preparedId)
{
    auto self = shared_from_this();
    const QString path = services().servicePrefix + QStringLiteral("business/oilPayment/") + pathSegment(preparedId);
    const QJsonObject read = co_await send(QStringLiteral("GET"), path, std::nullopt);
    const QJsonObject record = read.value(QLatin1String("data")).toObject();
    const OilPaymentOrder order = OilPaymentOrder::fromJson(record);
    // Only a confirmed order carries the host's reference.
    if (order.id.value_or(QString()) != preparedId || order.externalReferenceId.value_or(QString()).isEmpty())
        co_return ReadBack{};
    co_return committed(QString(), *order.externalReferenceId);
}

bool OilPaymentProcess::showReceipt(const Receipt &receipt, std::function<void()> onClosed)
{
    return showReceiptAt(receipt, QStringLiteral("business/oilPayment/receipt/") + pathSegment(receipt.id.value_or(QString())),
                         std::move(onClosed));
}

// --- gold ----------------------------------------------------------------------

GoldTransferProcess::GoldTransferProcess(ExchangeTransfer transfer)
    : TransactionProcess(TransactionTypes::goldTransfer, options(true, false))
    , m_transfer(std::move(transfer))
{
    setTheme(SheetTheme::gold);
    const QString debit = m_transfer.debitAccount ? m_transfer.debitAccount->accountCurrency() : QString();
    const QString credit = m_transfer.creditAccount ? m_transfer.creditAccount->accountCurrency() : QString();
    // The PIN is required when both currencies are known and the same, as with "USD" on both
    // sides. The emptiness test matters because two unknown currencies would otherwise compare
    // equal; with either one unknown, or with two different ones, the PIN is not required.
    setRequirePin(!debit.isEmpty() && debit == credit);
}

// Creates the transfer on the selected account, then reads it back and reviews the stored record.
// If the record has no id, the result holds the creation status only.
QCoro::Task<PreparedTransaction> GoldTransferProcess::prepare()
{
    auto self = shared_from_this();
    m_transfer.debitAccount = selectedAccount();
    const QJsonObject created = co_await send(QStringLiteral("POST"), QStringLiteral("switch/gold"), m_transfer.toJson());
    if (!succeeded(created))
        co_return PreparedTransaction::failed(statusOf(created));
    PreparedTransaction prepared;
    prepared.status = statusOf(created);
    const QString paymentId = paymentIdOf(created).value_or(QString());
    const QJsonObject read = co_await send(QStringLiteral("GET"), QStringLiteral("switch/gold/") + pathSegment(paymentId), std::nullopt);
    const QJsonObject record = read.value(QLatin1String("data")).isObject() ? read.value(QLatin1String("data")).toObject() : read;
    const ExchangeTransfer transfer = ExchangeTransfer::fromJson(record);
    if (!transfer.id)
        co_return prepared;
    prepared.id = transfer.id;
    ReviewData review;
    review.amount = transfer.amount;
    review.beneficiary = transfer.creditAccount ? transfer.creditAccount->value.value_or(QString()) : QString();
    review.fee = translatedTwoDecimalText(transfer.feeTotal.value_or(CurrencyAmount()));
    // A missing amount gives an empty currency here, which then matches the debit side only if
    // that has no currency either.
    const QString amountCurrency = transfer.amount ? transfer.amount->currency : QString();
    // The money side names its currency in the customer's language.
    if (transfer.debitAmount && amountCurrency == transfer.debitAmount->currency) {
        if (transfer.creditAmount)
            review.payout = translatedTwoDecimalText(*transfer.creditAmount);
    } else if (transfer.debitAmount) {
        review.payin = translatedTwoDecimalText(*transfer.debitAmount);
    }
    review.note = transfer.remarks.value_or(QString());
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

QCoro::Task<ApiResponse> GoldTransferProcess::submit(QString preparedId)
{
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/gold/") + pathSegment(preparedId), std::nullopt);
    co_return ApiResponse::fromJson(reply);
}

bool GoldTransferProcess::showReceipt(const Receipt &receipt, std::function<void()> onClosed)
{
    return showReceiptAt(receipt, QStringLiteral("gold/receipt/") + pathSegment(receipt.id.value_or(QString())), std::move(onClosed));
}

// --- pass network --------------------------------------------------------------

PassTransferProcess::PassTransferProcess(PassTransfer transfer)
    : TransactionProcess(TransactionTypes::passTransfer, options(true, true, QStringLiteral("Reference Id")))
    , m_transfer(std::move(transfer))
{
}

// Creates the send, reads it back, and reviews the stored record. Unlike the gold transfer, a
// record without an id still gets its review rows; only prepared.id stays unset.
QCoro::Task<PreparedTransaction> PassTransferProcess::prepare()
{
    auto self = shared_from_this();
    m_transfer.accountId = selectedAccount();
    // The send names the account twice: as the remittance's own and as the
    // debited one.
    const QJsonObject created = co_await send(QStringLiteral("POST"), QStringLiteral("switch/pass/send"), m_transfer.toRequestJson());
    if (!succeeded(created))
        co_return PreparedTransaction::failed(statusOf(created));
    PreparedTransaction prepared;
    prepared.status = statusOf(created);
    const QString paymentId = paymentIdOf(created).value_or(QString());
    const QJsonObject read = co_await send(QStringLiteral("GET"), QStringLiteral("switch/pass/send/") + pathSegment(paymentId), std::nullopt);
    const QJsonObject record = read.value(QLatin1String("data")).isObject() ? read.value(QLatin1String("data")).toObject() : read;
    const PassTransfer transfer = PassTransfer::fromJson(record);
    // A record without an id gives no prepared payment (never the text "null").
    if (transfer.id)
        prepared.id = QString::number(*transfer.id);
    ReviewData review;
    if (transfer.amount) {
        // The headline is what leaves the account: 100 with a fee of 2.5 shows as 102.5, in the
        // amount's currency. Missing numbers count as 0.0. It works on a copy, so the payout line
        // below still shows the amount without the fee.
        CurrencyAmount total = *transfer.amount;
        total.amount = transfer.amount->amount.value_or(0.0) + (transfer.fee ? transfer.fee->amount.value_or(0.0) : 0.0);
        review.amount = total;
    }
    review.beneficiary = transfer.receiverPhone.value_or(QString());
    if (transfer.fee)
        review.fee = transfer.fee->formatted() + QLatin1Char(' ') + translate(transfer.fee->currency);
    if (transfer.amount)
        review.payout = transfer.amount->formatted() + QLatin1Char(' ') + translate(transfer.amount->currency);
    review.note = transfer.remarks.value_or(QString());
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

// Confirms the send and, when the successful reply carries a title, shows that title as the
// success text. self is held because the process is used again after the await.
QCoro::Task<ApiResponse> PassTransferProcess::submit(QString preparedId)
{
    auto self = shared_from_this();
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/pass/send/") + pathSegment(preparedId), std::nullopt);
    ApiResponse response = ApiResponse::fromJson(reply);
    // An absent or empty title leaves the success text as it was, so a bare reply does not blank
    // it.
    if (response.isSuccess() && response.status->message && response.status->message->title
        && !response.status->message->title->isEmpty())
        setSuccessText(*response.status->message->title);
    co_return response;
}

bool PassTransferProcess::showReceipt(const Receipt &receipt, std::function<void()> onClosed)
{
    return showReceiptAt(receipt, QStringLiteral("pass/") + pathSegment(receipt.id.value_or(QString())), std::move(onClosed));
}

// --- Orvo network ----------------------------------------------------------------

OrvoMoneyTransferProcess::OrvoMoneyTransferProcess(OrvoMoneyTransfer transfer)
    : TransactionProcess(TransactionTypes::orvoMoneyTransfer, options(true, true))
    , m_transfer(std::move(transfer))
{
}

namespace {

// Reads the account number out of the loosely typed sender info. It gives the current value: the
// number the transfer came with in findAccounts(), and the selected account's once prepare() has
// written it back.
QString senderAccount(const OrvoMoneyTransfer &transfer)
{
    return transfer.senderInfo ? json::textForm(transfer.senderInfo->value(QLatin1String("sender_Account_No"))).value_or(QString())
                               : QString();
}

} // namespace

std::optional<CurrencyAmount> OrvoMoneyTransferProcess::amount() const
{
    CurrencyAmount total;
    const OrvoPayinData payin = m_transfer.payinData.value_or(OrvoPayinData());
    total.amount = payin.payin_Amount.value_or(QStringLiteral("0")).toDouble()
        + (m_transfer.trxInfo ? m_transfer.trxInfo->fee_Amount.value_or(0.0) : 0.0);
    total.currency = payin.payin_Currency_Code.value_or(QString());
    return total;
}

// Makes no request. The transfer already names its sender account, so that number becomes both the
// single entry of the list and the selection that prepare() later reads.
QCoro::Task<AccountsLoad> OrvoMoneyTransferProcess::findAccounts()
{
    AccountId id;
    id.value = senderAccount(m_transfer);
    id.displayValue = id.value;
    id.label = id.displayText();
    setSelectedAccount(id);
    co_return AccountsLoad{{id}, std::nullopt};
}

// Sends nothing: the review is made from the transfer held here, and the money network hears of it
// first in submit(). Hence the locally built success status and the id that is set but empty,
// which submit() and readBack() both ignore.
QCoro::Task<PreparedTransaction> OrvoMoneyTransferProcess::prepare()
{
    // Must precede senderAccount() below, which reads this key back for the review. Without sender
    // info nothing is inserted and the review's account number is empty.
    if (m_transfer.senderInfo)
        m_transfer.senderInfo->insert(QStringLiteral("sender_Account_No"), selectedAccount().value.value_or(QString()));
    PreparedTransaction prepared;
    prepared.id = QString();
    prepared.status = successStatus();
    ReviewData review;
    review.amount = amount();
    const QJsonObject receiver = m_transfer.receiverInfo.value_or(QJsonObject());
    review.beneficiary = json::textForm(receiver.value(QLatin1String("receiver_Full_Name"))).value_or(QString()) + QLatin1Char('\n')
        + json::textForm(receiver.value(QLatin1String("receiver_Mobile"))).value_or(QString());
    review.accountNumber = senderAccount(m_transfer);
    const OrvoTrxInfo trx = m_transfer.trxInfo.value_or(OrvoTrxInfo());
    const QString feeCurrency = trx.fee_Currency_Code.value_or(QString());
    // Written as the review's other amounts are, the two sides below included.
    review.fee = translatedTwoDecimalText(CurrencyAmount{trx.fee_Amount.value_or(0.0), feeCurrency, std::nullopt});
    // Both sides, each in its own currency: what the receiver gets, and
    // what is paid in from the account (the header adds the fee to it).
    const OrvoPayinData payin = m_transfer.payinData.value_or(OrvoPayinData());
    if (const std::optional<CurrencyAmount> payout = payin.payout())
        review.payout = translatedTwoDecimalText(*payout);
    CurrencyAmount paidIn;
    paidIn.amount = payin.payin_Amount.value_or(QStringLiteral("0")).toDouble();
    // Falls back to the fee's currency only when the pay-in names none at all; an empty code that
    // is present is kept.
    paidIn.currency = payin.payin_Currency_Code.value_or(feeCurrency);
    review.payin = translatedTwoDecimalText(paidIn);
    if (m_transfer.payinInfo && m_transfer.payinInfo->payin_Notes)
        review.note = *m_transfer.payinInfo->payin_Notes;
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

// Sends the whole transfer in one POST, as nothing was created beforehand, and translates the
// network's flat reply into an ApiResponse.
QCoro::Task<ApiResponse> OrvoMoneyTransferProcess::submit(QString)
{
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("POST"), QStringLiteral("switch/orvomoney"), m_transfer.toJson());
    // Without "result_Code" the reply is no answer of the money network: a
    // transport failure's body or an envelope, whose own text shows; a body
    // that was not JSON arrives empty and reads as "Unknown error".
    if (!reply.contains(QLatin1String("result_Code"))) {
        if (reply.isEmpty())
            co_return ApiResponse::unknownError();
        co_return ApiResponse::fromJson(reply);
    }
    ApiResponse response;
    ResponseStatus status;
    ApiProblem problem;
    // The network's code and description are put where an envelope would carry them, so
    // isSuccess() below judges its result code. The one description serves as both title and
    // detail.
    problem.code = json::textForm(reply.value(QLatin1String("result_Code")));
    problem.title = json::textForm(reply.value(QLatin1String("result_Desc")));
    problem.detail = problem.title;
    status.message = problem;
    response.status = status;
    response.externalReferenceId = json::textForm(reply.value(QLatin1String("unique_Tracking_Code")));
    if (response.isSuccess()) {
        // Only the receipt is taken from this generic parse, so the status and tracking code
        // mapped above stay. A refused transfer gets no receipt.
        response.receipt = ApiResponse::fromJson(reply).receipt;
        // The receipt names what the receiver gets, which the network's
        // receipt leaves out.
        if (response.receipt && !response.receipt->payout && m_transfer.payinData)
            response.receipt->payout = m_transfer.payinData->payout();
    }
    co_return response;
}

// Looks the transfer up by its own reference number, since the prepared id is always empty for
// this kind. Without a reference there is nothing to ask for, and the outcome stays unknown.
QCoro::Task<ReadBack> OrvoMoneyTransferProcess::readBack(QString)
{
    auto self = shared_from_this();
    const QString reference = m_transfer.refNo.value_or(QString());
    if (reference.isEmpty())
        co_return ReadBack{};
    const QJsonObject read =
        co_await send(QStringLiteral("GET"), services().servicePrefix + QStringLiteral("orvomoney/query/") + pathSegment(reference));
    // Only the network's record of this very transfer says it was made; a
    // refusal or any other answer leaves the outcome unknown.
    const auto status = ResponseStatus::fromEnvelope(read);
    const QJsonObject record = read.value(QLatin1String("data")).toObject();
    // textForm() gives an optional, so a record without "refNo" compares unequal to the reference
    // and is not taken for this transfer.
    if (!status || !status->isSuccess() || json::textForm(record.value(QLatin1String("refNo"))) != reference)
        co_return ReadBack{};
    co_return committed(QString(), reference);
}

// The path is built from the receipt's remittance id, where the other receipts of this kind use
// receipt.id.
bool OrvoMoneyTransferProcess::showReceipt(const Receipt &receipt, std::function<void()> onClosed)
{
    return showReceiptAt(receipt, QStringLiteral("orvomoney/") + pathSegment(receipt.remittanceId.value_or(QString())),
                         std::move(onClosed));
}

} // namespace zivra::flow
