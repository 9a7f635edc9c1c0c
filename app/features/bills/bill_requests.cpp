/*
 * Coroutines that each turn one bill operation into a request and read the reply into a typed
 * result. The requests go through send, which wraps apiRequest; the small helpers above them build
 * path segments and unpack replies. Parameters are taken by value because a coroutine can outlive
 * its caller's temporaries while it waits. registerBiller is the one operation that may make two
 * requests, the second depending on the first's code.
 */
#include "bill_requests.h"

#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zivra::bills {

namespace {

// Encodes reserved characters as well, so a text holding a slash stays one path segment: 12/3
// becomes 12%2F3.
QString segment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QCoro::Task<http::Response> send(QString method, QString path, std::optional<QJsonObject> data = std::nullopt)
{
    ApiRequestOptions options;
    options.method = method;
    options.data = std::move(data);
    co_return co_await apiRequest(path, std::move(options));
}

ApiResponse parsed(const http::Response &reply)
{
    return ApiResponse::parse(reply.dataText().toUtf8());
}

// Text that is not a JSON object gives an empty object, so callers can look up keys without
// checking first.
QJsonObject objectOf(const http::Response &reply)
{
    return QJsonDocument::fromJson(reply.dataText().toUtf8()).object();
}

// A reply without status, message or code gives an empty text, which equals no success code; a
// malformed reply therefore never counts as accepted.
QString codeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

// Built outside the coroutines: GCC cannot keep a string literal's array in
// a coroutine frame.
QJsonObject oneValue(const char *key, const QString &value)
{
    return QJsonObject{{QString::fromLatin1(key), value}};
}

// Addresses one saved subscriber by biller and number: biller 42103 with number 771234567 gives
// payments/registeredBillers/42103/relations/771234567. Linking, updating and deleting share it,
// so they address the same relation.
QString relationPath(const BillerRegistration &r)
{
    return QStringLiteral("payments/registeredBillers/") + segment(r.billerId.value_or(QString())) + QStringLiteral("/relations/")
        + segment(r.relationshipNumber.value_or(QString()));
}

} // namespace

QCoro::Task<std::optional<QString>> fetchCatalogueText(QString switchUser)
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/up"), oneValue("usr", switchUser));
    const QString text = reply.dataText();
    if (text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

// The number travels in the path, the action, biller and extras in the request data.
QCoro::Task<std::optional<SubscriberInquiryResponse>> inquireSubscriber(TopUpActionCode action, Biller biller,
                                                                        QString number, QVariantMap extras)
{
    // The items are taken fully decoded because they become plain JSON values here; encoded ones
    // would carry their percent signs along as data. When a name occurs twice, the later item
    // replaces the earlier.
    QJsonObject query;
    for (const auto &item : inquiryQuery(action, biller, extras).queryItems(QUrl::FullyDecoded))
        query.insert(item.first, item.second);
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/up/") + segment(number), query);
    co_return SubscriberInquiryResponse::read(reply.dataText());
}

QCoro::Task<std::optional<SubscriberInquiryResponse>> sendSwitchRequest(SubscriberInquiryRequest request)
{
    QJsonObject query;
    for (const auto &item : request.toQuery().queryItems(QUrl::FullyDecoded))
        query.insert(item.first, item.second);
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/up"), query);
    co_return SubscriberInquiryResponse::read(reply.dataText());
}

QCoro::Task<std::optional<QString>> fetchCurrentDate()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("payments/currentDate"));
    co_return parsed(reply).currentDate;
}

QCoro::Task<QList<BillerCategory>> fetchBillers(QString unit)
{
    const http::Response reply =
        co_await send(QStringLiteral("GET"), QStringLiteral("payments/billers"), oneValue("categoryType", QStringLiteral("ALL")));
    // A missing or non-array "billers" reads as an empty list, which is then prepared like any
    // other.
    const QJsonArray list = objectOf(reply).value(QStringLiteral("billers")).toArray();
    co_return prepareBillers(BillerCategory::listFromJson(list), unit);
}

QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("payments/registeredBillers"));
    co_return parsed(reply).partyBillerDetails.value_or(QList<BillerRegistration>());
}

// Two steps: POST creates the registration, then PATCH links its relation. The caller sees one
// reply, that of the last step that ran.
QCoro::Task<ApiResponse> registerBiller(BillerRegistration registration)
{
    const http::Response created =
        co_await send(QStringLiteral("POST"), QStringLiteral("payments/registeredBillers"), registration.toJson());
    const ApiResponse first = parsed(created);
    // Any code but 0 ends here, including DIGX_PY_0175: no PATCH is sent for it, yet
    // registrationAccepted still counts the returned reply as accepted.
    if (codeOf(first) != QLatin1String("0"))
        co_return first;
    const http::Response linked = co_await send(QStringLiteral("PATCH"), relationPath(registration));
    co_return parsed(linked);
}

// The path comes from the existing record and the body from the changed one, so an edited number
// still reaches the relation stored under the old number.
QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed)
{
    const http::Response reply = co_await send(QStringLiteral("PUT"), relationPath(existing), changed.toJson());
    co_return parsed(reply);
}

QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration registration)
{
    const http::Response reply = co_await send(QStringLiteral("DELETE"), relationPath(registration));
    co_return parsed(reply);
}

QCoro::Task<std::optional<OilPaymentCatalog>> fetchOilCatalog()
{
    const http::Response reply = co_await send(QStringLiteral("GET"), QStringLiteral("switch/business/oilPayment/create"));
    const QJsonObject body = objectOf(reply);
    const QJsonValue data = body.value(QStringLiteral("data"));
    // The catalogue sits under "data"; a reply where that is absent or not an object gives none
    // rather than an empty catalogue.
    if (!data.isObject())
        co_return std::nullopt;
    co_return OilPaymentCatalog::fromJson(data.toObject());
}

BillerRegistration newRegistration(const QString &nickName, const QString &number, const QString &billerId,
                                   const std::optional<QString> &categoryType, const QString &today)
{
    BillerRegistration r;
    r.nickName = nickName;
    r.relationshipNumber = number;
    r.billerId = billerId;
    r.categoryType = categoryType;
    r.registrationDate = today;
    return r;
}

// Accepts two codes, so registering the same subscriber again is not reported as an error.
bool registrationAccepted(const ApiResponse &reply)
{
    const QString code = codeOf(reply);
    return code == QLatin1String("0") || code == QLatin1String("DIGX_PY_0175");
}

} // namespace zivra::bills
