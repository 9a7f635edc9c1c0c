/*
 * Builds the payee and favourite requests and reads their replies. Each request goes through
 * send(), and its body is parsed into an ApiResponse envelope, a list, or both. The body readers
 * work on raw bytes and fall back to empty values when JSON is malformed or a key is absent.
 * Adding a payee chains two requests: the POST that creates it, then a read or a confirmation of
 * the saved payee.
 */
#include "payee_requests.h"

#include "payees_logging.h"
#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zivra::payees {

namespace {

// Malformed JSON and a top-level array both give an empty object, so the readers can look up keys
// without checking first.
QJsonObject bodyObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError && doc.isObject() ? doc.object() : QJsonObject();
}

QByteArray bodyOf(const http::Response &reply) { return reply.dataText().toUtf8(); }

// Ids go into the path as one segment whatever they hold.
QString segment(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The parameters are taken by value because a coroutine can outlive its caller's temporaries while
// it is suspended. GET queries travel in data just as POST bodies do.
QCoro::Task<http::Response> send(QString method, QString path, std::optional<QJsonObject> data = std::nullopt)
{
    ApiRequestOptions options;
    options.method = method;
    options.data = std::move(data);
    co_return co_await apiRequest(path, std::move(options));
}

} // namespace

QString payeeSegment(const Payee &payee)
{
    return Payee::typePathNames().value(payee.payeeType.value_or(QString()), QStringLiteral("null"));
}

QString payeePath(const QString &groupId, const Payee &payee, bool withId)
{
    // Group "7" with a payee word of "domestic" gives payments/payeeGroup/7/payees/domestic. An id
    // such as "a/b" is encoded to a%2Fb and cannot add a path level.
    QString path = QStringLiteral("payments/payeeGroup/") + segment(groupId) + QStringLiteral("/payees/") + payeeSegment(payee);
    if (withId)
        path += QLatin1Char('/') + segment(payee.id.value_or(QString()));
    return path;
}

QList<PayeeGroup> payeeGroupsFromBody(const QByteArray &body)
{
    return PayeeGroup::listFromJson(bodyObject(body).value(QLatin1String("payeeGroups"))).value_or(QList<PayeeGroup>());
}

Payee createdPayeeFromBody(const QByteArray &body, const QString &segmentName, const QString &groupId,
                           const std::optional<QString> &sentType)
{
    // The key is built from the path word, so "domestic" reads "domesticPayee". The group id and
    // type are filled in afterwards because the follow-up request needs both for its path.
    Payee payee = Payee::fromJson(bodyObject(body).value(segmentName + QStringLiteral("Payee")).toObject());
    if (!payee.groupId || payee.groupId->isEmpty())
        payee.groupId = groupId;
    if (!payee.payeeType || payee.payeeType->isEmpty())
        payee.payeeType = sentType;
    return payee;
}

std::optional<QString> createdGroupIdFromBody(const QByteArray &body)
{
    const QJsonValue id = bodyObject(body).value(QLatin1String("payeeGroup")).toObject().value(QLatin1String("groupId"));
    if (id.isString() && !id.toString().isEmpty())
        return id.toString();
    // A numeric id is accepted as well and written without decimals, so 4711 becomes "4711". An
    // empty string or any other JSON type counts as no id.
    if (id.isDouble())
        return QString::number(qint64(id.toDouble()));
    return std::nullopt;
}

QList<BillPaymentSubscription> favoritesFromBody(const QByteArray &body)
{
    return BillPaymentSubscription::listFromJson(bodyObject(body).value(QLatin1String("favorites")).toArray());
}

QCoro::Task<PayeeGroupsReply> fetchPayeeGroups(std::optional<QString> type)
{
    QJsonObject query{{QStringLiteral("expand"), QStringLiteral("ALL")}};
    // An empty type is treated like none, which leaves the filter out of the query.
    if (type && !type->isEmpty())
        query.insert(QStringLiteral("types"), *type);
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("payments/payeeGroup"), query);
    const QByteArray body = bodyOf(reply);
    co_return PayeeGroupsReply{ApiResponse::parse(body), payeeGroupsFromBody(body)};
}

QCoro::Task<ApiResponse> createPayeeGroup(PayeeGroup group)
{
    const http::Response reply = co_await send(QStringLiteral("POST"), QStringLiteral("payments/payeeGroup"), group.toJson());
    const QByteArray body = bodyOf(reply);
    ApiResponse response = ApiResponse::parse(body);
    if (response.isSuccess())
        response.status->referenceNumber = createdGroupIdFromBody(body);
    co_return response;
}

QCoro::Task<ApiResponse> addPayeeToGroup(QString groupId, Payee payee)
{
    // Taken from the payee as sent, since the same word picks the key to read in the reply.
    const QString word = payeeSegment(payee);
    const http::Response reply = co_await send(QStringLiteral("POST"), payeePath(groupId, payee, false), payee.toJson());
    const QByteArray body = bodyOf(reply);
    ApiResponse created = ApiResponse::parse(body);
    // A failed creation ends here, so nothing is confirmed or read back for a payee that was not
    // saved.
    if (!created.isSuccess())
        co_return created;
    const Payee saved = createdPayeeFromBody(body, word, groupId, payee.payeeType);
    if (word == QLatin1String("domestic"))
        co_return co_await readDomesticPayee(saved);
    co_return co_await confirmPayee(saved);
}

QCoro::Task<ApiResponse> confirmPayee(Payee payee)
{
    const http::Response reply =
        co_await send(QStringLiteral("PATCH"), payeePath(payee.groupId.value_or(QString()), payee, true));
    ApiResponse response = ApiResponse::parse(bodyOf(reply));
    // Attached whatever the outcome, so the caller has the payee at hand after a failed
    // confirmation too.
    response.payee = payee;
    co_return response;
}

QCoro::Task<ApiResponse> readDomesticPayee(Payee payee)
{
    // The type is forced on a copy used for the path; the caller's payee keeps its own type.
    Payee domestic = payee;
    domestic.payeeType = QStringLiteral("DOMESTIC");
    const http::Response reply =
        co_await send(QStringLiteral("GET"), payeePath(payee.groupId.value_or(QString()), domestic, true));
    const QByteArray body = bodyOf(reply);
    ApiResponse read = ApiResponse::parse(body);
    const Payee returned = createdPayeeFromBody(body, QStringLiteral("domestic"), payee.groupId.value_or(QString()), payee.payeeType);
    // Of the payee in the reply only the account name is taken over. The other fields remain those
    // passed in.
    payee.accountName = returned.accountName;
    // A fresh envelope carries just the status, the messages and the merged payee, leaving out
    // whatever else the reply parsed into.
    ApiResponse result;
    result.status = read.status;
    result.messages = read.messages;
    result.payee = payee;
    co_return result;
}

QCoro::Task<ApiResponse> deletePayeeRequest(Payee payee)
{
    const http::Response reply =
        co_await send(QStringLiteral("DELETE"), payeePath(payee.groupId.value_or(QString()), payee, true));
    co_return ApiResponse::parse(bodyOf(reply));
}

QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("payments/favorites"));
    co_return favoritesFromBody(bodyOf(reply));
}

QJsonObject favouriteBody(const TransactionItem &item, TransactionTypes kind)
{
    QJsonObject body = item.toJson();
    // An unknown kind has no code and is sent as an empty string, so the key is present either
    // way.
    body.insert(QStringLiteral("transctionType"), QJsonValue::fromVariant(transactionTypeCode(kind).value_or(QString())));
    return body;
}

QCoro::Task<ApiResponse> postFavourite(TransactionItem item, TransactionTypes kind)
{
    const http::Response reply = co_await send(QStringLiteral("POST"), QStringLiteral("payments/favorites"), favouriteBody(item, kind));
    co_return ApiResponse::parse(bodyOf(reply));
}

QCoro::Task<ApiResponse> fetchBillPayment(QString id)
{
    const http::Response reply =
        co_await send(QStringLiteral("GET"), QStringLiteral("payments/transfers/bill/") + segment(id));
    co_return ApiResponse::parse(bodyOf(reply));
}

} // namespace zivra::payees
