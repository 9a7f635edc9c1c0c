// The kinds over a payment order: invoices, external invoices, bills and
// merchant codes.

#include "process_kinds.h"

#include "json_fields.h"
#include "process_accounts.h"
#include "process_support.h"

namespace zivra::flow {

ItemProcess::ItemProcess(TransactionTypes kind, TransactionItem item, Options options)
    : TransactionProcess(kind, std::move(options))
    , m_item(std::move(item))
{
}

namespace {

// Turns the order into the rule its accounts are tested against. An order without an amount asks
// for 0.0, which an account with a zero balance already covers.
AccountRule itemRule(const TransactionItem &item, AccountService facility, bool regionRule)
{
    AccountRule rule;
    const CurrencyAmount amount = item.amount.value_or(CurrencyAmount());
    rule.currency = amount.currency;
    rule.amount = amount.amount.value_or(0.0);
    rule.facility = facility;
    // With the region rule on, an order without a region gives an empty string, not an absent one;
    // passesRegion lets all accounts through for it, so the result is the same as with no region.
    if (regionRule)
        rule.region = item.region.value_or(QString());
    return rule;
}

// An account without a value goes out as an empty JSON string instead of an object; otherwise both
// keys are present, with null for a missing display value.
QJsonValue accountJson(const AccountId &id)
{
    if (id.value.value_or(QString()).isEmpty())
        return QString();
    return QJsonObject{{QStringLiteral("displayValue"), json::orNull(id.displayValue)},
                       {QStringLiteral("value"), json::orNull(id.value)}};
}

} // namespace

QCoro::Task<AccountsLoad> ItemProcess::accountsWithFacility(AccountService facility, bool regionRule,
                                                            std::optional<AccountId> preferred)
{
    // The process must be owned by a shared_ptr. This copy keeps it alive across the await,
    // because m_item and the selection are used after the reply.
    auto self = shared_from_this();
    const AccountsFetch fetched = co_await services().accounts.fetchAccounts();
    const AccountRule rule = itemRule(m_item, facility, regionRule);
    AccountsLoad load{eligibleAccounts(fetched.accounts, rule), fetched.failure};
    // An empty result leaves the earlier selection untouched, since preselect would answer with a
    // blank AccountId. The failure travels beside the list, so the caller can tell a failed fetch
    // from a customer without a fitting account.
    if (!load.accounts.isEmpty())
        setSelectedAccount(preselect(load.accounts, preferred, rule.amount));
    co_return load;
}

QCoro::Task<AccountRequirement> ItemProcess::requirementFor(AccountService facility, bool regionRule, bool payLater)
{
    auto self = shared_from_this();
    const AccountsFetch fetched = co_await services().accounts.fetchAccounts();
    co_return accountRequirementFor(fetched.accounts, itemRule(m_item, facility, regionRule), payLater);
}

// Has to run before prepare stores the chosen account: the invoice kinds keep that account in
// partyId, which this would wipe. It also keeps the reference of an earlier attempt out of a new
// request.
void ItemProcess::clearPaymentFields()
{
    m_item.valueDate.reset();
    m_item.partyId.reset();
    m_item.referenceId.reset();
}

// The beneficiary is read from debitAccountId, display name on the first line and number on the
// second. The invoice kinds leave that field alone and put the paying account in partyId, so
// choosing another account does not change these rows.
QList<ReceiptLine> ItemProcess::invoiceRows() const
{
    ReviewData review;
    review.amount = m_item.amount;
    const AccountId account = m_item.debitAccountId.value_or(AccountId());
    review.beneficiary = account.displayValue.value_or(QString()) + QLatin1Char('\n') + account.value.value_or(QString());
    review.note = m_item.remarks.value_or(QString());
    return buildReviewLines(review);
}

// --- invoices ------------------------------------------------------------------

// Invoices come from outside the client (a pasted or scanned link) and pay
// another party: the payment PIN confirms them, as every such payment.
SdkPaymentProcess::SdkPaymentProcess(TransactionItem item)
    : ItemProcess(TransactionTypes::sdk, std::move(item), options(false, true))
{
}

// Prefers partyId, which prepare overwrites with the selected account; a later load therefore
// comes back to the customer's last choice if it is still eligible.
QCoro::Task<AccountsLoad> SdkPaymentProcess::findAccounts()
{
    return accountsWithFacility(AccountService::in, false, m_item.partyId);
}

QCoro::Task<AccountRequirement> SdkPaymentProcess::accountRequirement()
{
    return requirementFor(AccountService::in, false, false);
}

// Writes the paying account onto the existing invoice, then builds the review from the local item.
// A refused request returns early with the server's status and neither id nor rows; the id for
// submit comes from the reply, not from m_item.
QCoro::Task<PreparedTransaction> SdkPaymentProcess::prepare()
{
    auto self = shared_from_this();
    clearPaymentFields();
    m_item.partyId = selectedAccount();
    const QJsonObject body{{QStringLiteral("debitAccountId"), accountJson(selectedAccount())}};
    const QJsonObject reply = co_await send(QStringLiteral("PUT"), QStringLiteral("switch/invoice/") + pathSegment(m_item.id.value_or(QString())), body);
    if (!succeeded(reply))
        co_return PreparedTransaction::failed(statusOf(reply));
    PreparedTransaction prepared;
    prepared.status = statusOf(reply);
    prepared.id = paymentIdOf(reply);
    prepared.rows = invoiceRows();
    co_return prepared;
}

QCoro::Task<ApiResponse> SdkPaymentProcess::submit(QString preparedId)
{
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/invoice/") + pathSegment(preparedId), defaultData());
    co_return ApiResponse::fromJson(reply);
}

QvzPaymentProcess::QvzPaymentProcess(TransactionItem item)
    : ItemProcess(TransactionTypes::qvzPayment, std::move(item), options(false, true))
{
}

QCoro::Task<AccountsLoad> QvzPaymentProcess::findAccounts()
{
    return accountsWithFacility(AccountService::qvzp, false, m_item.partyId);
}

QCoro::Task<AccountRequirement> QvzPaymentProcess::accountRequirement()
{
    return requirementFor(AccountService::qvzp, false, false);
}

// Unlike the sdk kind, this creates a new transfer that refers to the invoice by id. The payment
// type has to match the one submit sends and the one readBack searches the history with.
QCoro::Task<PreparedTransaction> QvzPaymentProcess::prepare()
{
    auto self = shared_from_this();
    clearPaymentFields();
    m_item.partyId = selectedAccount();
    const QJsonObject body{{QStringLiteral("invoiceId"), json::orNull(m_item.id)},
                           {QStringLiteral("paymentType"), QStringLiteral("EXTERNALFT")},
                           {QStringLiteral("debitAccountId"), selectedAccount().toJson()}};
    const QJsonObject reply = co_await send(QStringLiteral("POST"), QStringLiteral("switch/transfer"), body);
    if (!succeeded(reply))
        co_return PreparedTransaction::failed(statusOf(reply));
    PreparedTransaction prepared;
    prepared.status = statusOf(reply);
    prepared.id = paymentIdOf(reply);
    prepared.rows = invoiceRows();
    co_return prepared;
}

QCoro::Task<ApiResponse> QvzPaymentProcess::submit(QString preparedId)
{
    const QJsonObject body{{QStringLiteral("paymentType"), QStringLiteral("EXTERNALFT")}};
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), QStringLiteral("switch/transfer/") + pathSegment(preparedId), body);
    co_return ApiResponse::fromJson(reply);
}

bool QvzPaymentProcess::showReceipt(const Receipt &receipt, std::function<void()> onClosed)
{
    return showReceiptAt(receipt, QStringLiteral("transfer/") + pathSegment(receipt.id.value_or(QString())), std::move(onClosed));
}

// --- bills -----------------------------------------------------------------------

BillPaymentProcess::BillPaymentProcess(TransactionItem item, std::optional<QString> subscriberType)
    : ItemProcess(TransactionTypes::utilityPayment, std::move(item), options(false, false))
    , m_subscriberType(std::move(subscriberType))
{
}

// Goes through the virtual facility(), so the pay-later kind reuses this method and changes only
// the service asked for. accountRequirement names its service directly and is overridden
// separately.
QCoro::Task<AccountsLoad> BillPaymentProcess::findAccounts()
{
    return accountsWithFacility(facility(), true, m_item.debitAccountId);
}

QCoro::Task<AccountRequirement> BillPaymentProcess::accountRequirement()
{
    return requirementFor(AccountService::up, true, false);
}

// The pay-later flag makes accountRequirementFor accept accounts already in the bill's currency
// and answer with the product to open.
QCoro::Task<AccountRequirement> PnplPaymentProcess::accountRequirement()
{
    return requirementFor(AccountService::pnpl, true, true);
}

// Works in two requests: the POST creates the payment, the GET reads back what the server stored.
// Status, id and review rows come from the second reply, so the customer confirms the stored
// details and not the local copy.
QCoro::Task<PreparedTransaction> BillPaymentProcess::prepare()
{
    auto self = shared_from_this();
    // Both lines must come before toJson below, since the whole item is the request body.
    clearPaymentFields();
    m_item.debitAccountId = selectedAccount();
    const QJsonObject created = co_await send(QStringLiteral("POST"), QStringLiteral("payments/transfers/bill"), m_item.toJson());
    if (!succeeded(created))
        co_return PreparedTransaction::failed(statusOf(created));
    const QString paymentId = paymentIdOf(created).value_or(QString());
    const QJsonObject read = co_await send(QStringLiteral("GET"), QStringLiteral("payments/transfers/bill/") + pathSegment(paymentId),
                                           defaultData());
    const ApiResponse response = ApiResponse::fromJson(read);
    PreparedTransaction prepared;
    prepared.status = response.status;
    // An empty payment id is turned into none, so that later code has a single form of "no id" to
    // test.
    prepared.id = response.paymentId && !response.paymentId->isEmpty() ? response.paymentId : std::nullopt;
    // Without transfer details in the reply, the review falls back to the item that was just
    // posted.
    TransactionItem details = response.transferDetails.value_or(m_item);
    if (details.debitAccountId) {
        AccountId chosen = selectedAccount();
        // Swaps the server's debit account for the loaded one with the same value, then selects
        // it, so the selection follows what was stored. If the server names account 20 while 10
        // was selected, 20 becomes selected when it is in the list; otherwise 10 stays and is
        // shown.
        for (const AccountId &id : accounts().value_or(QList<AccountId>())) {
            if (id.value == details.debitAccountId->value)
                chosen = id;
        }
        setSelectedAccount(chosen);
        details.debitAccountId = chosen;
    }
    details.referenceId = response.paymentId;
    m_item.referenceId = response.paymentId;
    prepared.rows = buildBillReviewLines(details);
    co_return prepared;
}

QCoro::Task<ApiResponse> BillPaymentProcess::submit(QString preparedId)
{
    // For id 77 and subscriber type A the path is utilitypay/77/A; without a type it is
    // payments/transfers/bill/77, the same resource prepare read.
    const QString path = m_subscriberType
        ? QStringLiteral("utilitypay/") + pathSegment(preparedId) + QLatin1Char('/') + pathSegment(*m_subscriberType)
        : QStringLiteral("payments/transfers/bill/") + pathSegment(preparedId);
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("PATCH"), path, defaultData());
    co_return ApiResponse::fromJson(reply);
}

QString BillPaymentProcess::unknownOutcomeText() const
{
    return QStringLiteral("We could not learn the result of this payment; check the account's statement before trying again");
}

// --- merchant codes ----------------------------------------------------------------

QString merchantBeneficiary(const QVariantMap &code)
{
    // Trims before the emptiness tests below, so a code or name of spaces counts as missing. Name
    // Cafe with code 12 gives "Cafe (12)", the code alone "(12)", the name alone "Cafe", and
    // neither an empty string.
    const auto text = [&code](const char *key) {
        const QVariant value = code.value(QLatin1String(key));
        return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
    };
    const QString name = text("beneName");
    const QString merchant = text("beneCode");
    if (merchant.isEmpty())
        return name;
    if (name.isEmpty())
        return QStringLiteral("(") + merchant + QLatin1Char(')');
    return name + QStringLiteral(" (") + merchant + QLatin1Char(')');
}

MerchantPaymentProcess::MerchantPaymentProcess(TransactionItem item)
    // Money leaves the account on one press otherwise: the PIN comes first.
    : ItemProcess(TransactionTypes::merchantPayment, std::move(item), options(true, true))
{
}

// Sends nothing, so it can be repeated without effect on the server. The id is present but empty
// and the status is set to success by hand; preparesWithoutId declares that this is expected of
// the kind.
QCoro::Task<PreparedTransaction> MerchantPaymentProcess::prepare()
{
    PreparedTransaction prepared;
    prepared.id = QString();
    prepared.status = successStatus();
    ReviewData review;
    review.amount = m_item.amount;
    review.beneficiary = merchantBeneficiary(m_item.qrData.value_or(QVariantMap()));
    review.note = m_item.remarks.value_or(QString());
    prepared.rows = buildReviewLines(review);
    co_return prepared;
}

// The prepared id is ignored because it is empty. This single POST carries the whole item and both
// creates and confirms the payment.
QCoro::Task<ApiResponse> MerchantPaymentProcess::submit(QString)
{
    const QJsonObject reply = co_await sendConfirmation(QStringLiteral("POST"), QStringLiteral("payments/transfers/qrCode"), m_item.toJson());
    co_return ApiResponse::fromJson(reply);
}

} // namespace zivra::flow
