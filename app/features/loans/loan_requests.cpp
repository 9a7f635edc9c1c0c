/*
 * Sends the loans module's requests and turns each reply into typed records. Every request goes
 * through send(), which awaits the shared request helper and hands back the raw response. The
 * reply text is then read as a bare JSON object, to test for a refusal or a missing list, or as an
 * ApiResponse, or as both. Readers mostly answer with an empty optional or list when the data is
 * not there, while the posts return the whole ApiResponse so that the caller can see the bank's
 * status.
 */
#include "loan_requests.h"

#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace zivra::loans {

namespace {

// Parameters are taken by value because a coroutine outlives the full expression that called it: a
// reference to a temporary path would dangle after the first suspension. The timeout is in
// milliseconds, 8 seconds unless the caller gives another.
QCoro::Task<http::Response> send(QString method, QString path, std::optional<QJsonObject> data = std::nullopt,
                                 int timeout = 8000)
{
    ApiRequestOptions options;
    options.method = method;
    options.data = std::move(data);
    options.timeout = timeout;
    co_return co_await apiRequest(path, std::move(options));
}

QJsonObject objectOf(const http::Response &reply)
{
    // Text that is not a JSON object gives an empty object, so later key lookups simply find
    // nothing.
    return QJsonDocument::fromJson(reply.dataText().toUtf8()).object();
}

// A reply without a status code, or with "0", is read.
bool refused(const QJsonObject &body)
{
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(body);
    // Each part is tested before it is dereferenced. A body without a code does not count as
    // refused, which is why callers also look for the key they need.
    return status && status->message && status->message->code && !status->isSuccess();
}

// Keeps an absent list apart from an empty one: "[]" gives an array with no items, while null, an
// object or a missing key gives none.
std::optional<QJsonArray> listOf(const QJsonObject &body, const QString &key)
{
    const QJsonValue v = body.value(key);
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

// Built outside the coroutines: GCC cannot keep a string literal's array in
// a coroutine frame.
QJsonObject oneValue(const char *key, const QString &value)
{
    return QJsonObject{{QString::fromLatin1(key), value}};
}

// Each id labelled with the nickname, else its display text, and carrying
// the available balance.
QList<Account> labelledAccounts(QList<Account> accounts)
{
    // Edits the function's own copy in place. An account without an id stays in the list,
    // unlabelled.
    for (Account &a : accounts) {
        if (!a.id)
            continue;
        a.id->label = a.accountNickname ? *a.accountNickname : a.id->displayText();
        a.id->balance = a.availableBalance;
    }
    return accounts;
}

} // namespace

QCoro::Task<std::optional<FinancingCatalog>> fetchFinancingCatalog()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/loan/create"));
    const QJsonObject body = objectOf(reply);
    // A failed transport's envelope holds none of the catalogue's keys.
    const bool catalogue = body.contains(QLatin1String("products")) || body.contains(QLatin1String("sectors"))
        || body.contains(QLatin1String("activities")) || body.contains(QLatin1String("customer"));
    if (refused(body) || !catalogue)
        co_return std::nullopt;
    co_return FinancingCatalog::fromJson(body);
}

QCoro::Task<ApiResponse> postFinancingOrder(FinancingOrder order)
{
    // Waits 30000 ms instead of the default 8000.
    const http::Response reply = co_await send(QStringLiteral("POST"), QStringLiteral("switch/loan"), order.toJson(), 30000);
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<std::optional<QList<FinancingOrder>>> fetchFinancingOrders()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/loan"));
    const QJsonObject body = objectOf(reply);
    const std::optional<QJsonArray> list = listOf(body, QStringLiteral("orders"));
    if (refused(body) || !list)
        co_return std::nullopt;
    QList<FinancingOrder> out;
    // Items that are not objects are skipped, so the result can be shorter than the array: an
    // object followed by null gives one order.
    for (const QJsonValue &v : *list) {
        if (v.isObject())
            out.append(FinancingOrder::fromJson(v.toObject()));
    }
    co_return out;
}

// errorText is written after the reply arrives, so the string must live until the task has
// finished. It is left untouched on success.
QCoro::Task<std::optional<QList<Account>>> fetchLoanAccounts(QString *errorText)
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("accounts/loan"));
    // The reply is read twice: the parsed form supplies the accounts and the error text, the bare
    // object shows whether the list was there at all.
    const ApiResponse parsed = ApiResponse::parse(reply.dataText());
    const QJsonObject body = objectOf(reply);
    if (refused(body) || !listOf(body, QStringLiteral("accounts"))) {
        if (errorText)
            *errorText = parsed.errorMessage();
        co_return std::nullopt;
    }
    co_return labelledAccounts(parsed.accounts.value_or(QList<Account>()));
}

QCoro::Task<std::optional<LoanAccount>> fetchLoanAccountDetails(QString loanAccountId)
{
    // An empty id would leave the path "accounts/loan/", which names no account, so nothing is
    // sent.
    if (loanAccountId.isEmpty())
        co_return std::nullopt;
    // Encoding keeps the id from splitting the path: "12/7" becomes "12%2F7". The encoded bytes
    // are plain ASCII, so reading them as Latin-1 loses nothing.
    const QString path = QStringLiteral("accounts/loan/") + QString::fromLatin1(QUrl::toPercentEncoding(loanAccountId));
    const http::Response reply = co_await send(QStringLiteral("GET"), path);
    const QJsonObject body = objectOf(reply);
    const QJsonValue details = body.value(QLatin1String("loanAccountDetails"));
    if (refused(body) || !details.isObject())
        co_return std::nullopt;
    co_return LoanAccount::fromJson(details.toObject());
}

// Uses the default wait of 8 seconds, unlike the financing order. A refusal comes back inside the
// response.
QCoro::Task<ApiResponse> postLoanRepayment(QString path, QJsonObject body)
{
    const http::Response reply = co_await send(QStringLiteral("POST"), path, body);
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<QList<EnumRepresentation>> fetchEnumeration(QString path)
{
    const http::Response reply = co_await send(QStringLiteral("GET"), path, oneValue("locale", QStringLiteral("en")));
    // A refusal is not told apart from a reply without values: both can only show as an empty
    // list.
    co_return EnumRepresentationsResponse::fromJson(objectOf(reply)).values.value_or(QList<EnumRepresentation>());
}

QCoro::Task<QList<BranchLocation>> fetchBranchLocations(QString branchCode)
{
    const http::Response reply =
        co_await send(QStringLiteral("GET"), QStringLiteral("locations/branches"), oneValue("branchCode", branchCode));
    // A reply without addresses gives an empty list, so the caller cannot tell it from a branch
    // with no locations.
    co_return ApiResponse::parse(reply.dataText()).addresses.value_or(QList<BranchLocation>());
}

QCoro::Task<ApiResponse> postBankRequest(QString path, QJsonObject body)
{
    const http::Response reply = co_await send(QStringLiteral("POST"), path, body);
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<std::optional<QList<LocatorOption>>> fetchLocatorOptions(QString path, QString listKey, QJsonObject query)
{
    // Without parameters the request helper sends its default data.
    std::optional<QJsonObject> data;
    if (!query.isEmpty())
        data = query;
    const http::Response reply = co_await send(QStringLiteral("GET"), path, std::move(data));
    // No status check is made here: the presence of the list under listKey alone decides between a
    // result and none.
    const std::optional<QJsonArray> list = listOf(objectOf(reply), listKey);
    if (!list)
        co_return std::nullopt;
    co_return LocatorOption::listFromJson(*list);
}

// serviceId is not added to the query here. It is only handed to readLocatorEntry with each entry,
// so a filter on the server must already be in query.
QCoro::Task<std::optional<QList<LocatorEntry>>> fetchLocations(QJsonObject query, qint64 serviceId)
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/location"), query);
    const std::optional<QJsonArray> list = listOf(objectOf(reply), QStringLiteral("entries"));
    if (!list)
        co_return std::nullopt;
    QList<LocatorEntry> out;
    for (const QJsonValue &v : *list) {
        if (v.isObject())
            out.append(readLocatorEntry(v.toObject(), serviceId));
    }
    co_return out;
}

} // namespace zivra::loans
