/*
 * Asks the server for the lookups the transfer forms need and turns the replies into values. The
 * fetch coroutines send a request and pass the body text to a parser; the parsers defined here
 * need no network and can be used on their own. For the lists, limits and rates they read, a
 * malformed body or one of the wrong shape gives an empty list or none, not an error. The exchange
 * rate differs: its quote is filled in place, and the parsed reply is returned besides, for its
 * error text.
 */
#include "lookup_requests.h"

#include "flow_logging.h"
#include "json_fields.h"
#include "request_operations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace zivra::flow {

namespace {

// Malformed JSON gives a null document, for which isObject and isArray are both false, so one
// shape test in the callers covers both cases.
QJsonDocument parse(const QByteArray &body)
{
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonDocument();
    return doc;
}

QByteArray bodyOf(const http::Response &reply)
{
    return reply.dataText().toUtf8();
}

QJsonValue identifierJson(const std::optional<AccountId> &id)
{
    if (!id)
        return QJsonValue(QJsonValue::Null);
    // Both keys are written in either case; a missing part becomes JSON null, since a default
    // QJsonValue is null.
    return QJsonObject{{QStringLiteral("displayValue"), id->displayValue ? QJsonValue(*id->displayValue) : QJsonValue()},
                       {QStringLiteral("value"), id->value ? QJsonValue(*id->value) : QJsonValue()}};
}

} // namespace

QList<Purpose> purposesFromBody(const QByteArray &body)
{
    const QJsonDocument doc = parse(body);
    if (!doc.isObject())
        return {};
    const auto linkages = PurposeLinkage::listFromJson(doc.object().value(QLatin1String("linkageList")));
    if (!linkages || linkages->isEmpty())
        return {};
    // Only the first linkage is used; purposes of further ones are ignored.
    return linkages->first().purposeList.value_or(QList<Purpose>());
}

QList<EnumRepresentation> paymentFrequenciesFromBody(const QByteArray &body)
{
    const QJsonDocument doc = parse(body);
    if (!doc.isObject())
        return {};
    return EnumRepresentationsResponse::fromJson(doc.object()).values.value_or(QList<EnumRepresentation>());
}

QList<BankCode> bankCodesFromBody(const QByteArray &body)
{
    const QJsonDocument doc = parse(body);
    if (!doc.isArray())
        return {};
    return BankCode::listFromJson(QJsonValue(doc.array())).value_or(QList<BankCode>());
}

namespace {

// The object that carries one of the record's keys: the body itself, else
// its "data" object.
std::optional<QJsonObject> recordOf(const QByteArray &body, std::initializer_list<QLatin1String> keys)
{
    const QJsonDocument doc = parse(body);
    if (!doc.isObject())
        return std::nullopt;
    const auto carries = [&keys](const QJsonObject &obj) {
        return std::any_of(keys.begin(), keys.end(), [&obj](QLatin1String key) { return obj.contains(key); });
    };
    // The top level wins over "data". With "rate" among the keys, {"rate": 250} and {"data":
    // {"rate": 250}} both give {"rate": 250}, while a body with only "messages" gives none. A key
    // counts when present, even if its value is null.
    const QJsonObject top = doc.object();
    if (carries(top))
        return top;
    const QJsonValue data = top.value(QLatin1String("data"));
    if (data.isObject() && carries(data.toObject()))
        return data.toObject();
    return std::nullopt;
}

} // namespace

std::optional<QJsonObject> quoteFromBody(const QByteArray &body)
{
    // One of these keys is enough to count as a quote; their values are not checked here.
    return recordOf(body, {QLatin1String("rate"), QLatin1String("debitRate"), QLatin1String("creditRate"),
                           QLatin1String("total"), QLatin1String("rates")});
}

std::optional<TransactionLimits> limitsFromBody(const QByteArray &body)
{
    const std::optional<QJsonObject> record =
        recordOf(body, {QLatin1String("minAmount"), QLatin1String("maxAmount"), QLatin1String("limits")});
    if (!record)
        return std::nullopt;
    return TransactionLimits::fromJson(*record);
}

QJsonObject exchangeRateRequestBody(const ExchangeRate &quote)
{
    // A missing account is sent as an explicit null, not left out.
    return QJsonObject{{QStringLiteral("debitAccountId"), identifierJson(quote.debitAccountId)},
                       {QStringLiteral("creditAccountId"), identifierJson(quote.creditAccountId)},
                       {QStringLiteral("amount"), json::writeRecord(quote.amount)}};
}

QString purposeTaskCode(const QString &taskCode)
{
    QString code = taskCode;
    // remove changes the string in place, so it works on a copy. Every occurrence goes, with case
    // respected: "INDIAPAY" becomes "PAY", "IndiaPay" stays.
    return code.remove(QStringLiteral("INDIA"));
}

QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject{{QStringLiteral("taskCode"), purposeTaskCode(taskCode)}};
    const http::Response reply = co_await apiRequest(QStringLiteral("purposes/linkages"), std::move(options));
    co_return purposesFromBody(bodyOf(reply));
}

QCoro::Task<QList<EnumRepresentation>> fetchPaymentFrequencies()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject();
    const http::Response reply = co_await apiRequest(QStringLiteral("/enumerations/paymentFrequency"), std::move(options));
    co_return paymentFrequenciesFromBody(bodyOf(reply));
}

QCoro::Task<AreasResponse> fetchCurrencyArea()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject{{QStringLiteral("locale"), QStringLiteral("en")}};
    const http::Response reply = co_await apiRequest(QStringLiteral("currencyArea"), std::move(options));
    co_return AreasResponse::parse(bodyOf(reply));
}

QCoro::Task<QList<BankCode>> fetchBankCodes(qint64 nowMs)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.skipContext = true;
    options.skipVersion = true;
    // The time comes from the caller, so this function reads no clock.
    options.data = QJsonObject{{QStringLiteral("time"), QString::number(nowMs)}};
    const http::Response reply = co_await apiRequest(QStringLiteral("pages/banksCodes.json"), std::move(options));
    co_return bankCodesFromBody(bodyOf(reply));
}

// The shared pointer keeps the quote alive across the wait, even if the form has moved on to
// another. A null quote gives an error without a request. The body is read twice: once for the
// rates, once for the reply that carries the error text.
QCoro::Task<ApiResponse> fetchExchangeRate(std::shared_ptr<ExchangeRate> quote)
{
    if (!quote)
        co_return ApiResponse::unknownError();
    ApiRequestOptions options;
    options.data = exchangeRateRequestBody(*quote);
    const http::Response reply = co_await apiRequest(QStringLiteral("switch/exchangeRate"), std::move(options));
    const QByteArray body = bodyOf(reply);
    const std::optional<QJsonObject> data = quoteFromBody(body);
    // An error reply leaves the quote without rates: every conversion is empty then.
    quote->readReply(data.value_or(QJsonObject()));
    if (!data)
        qCInfo(lcFlow) << "the exchange-rate reply carried no rates";
    co_return ApiResponse::parse(body);
}

QCoro::Task<std::optional<TransactionLimits>> fetchTransactionLimits(QString type, std::optional<QString> area,
                                                                     std::optional<QString> currency)
{
    QJsonObject query{{QStringLiteral("type"), type}};
    // An absent area or currency is left out of the query, not sent as null.
    if (area)
        query.insert(QStringLiteral("area"), *area);
    if (currency)
        query.insert(QStringLiteral("currency"), *currency);
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = query;
    const http::Response reply = co_await apiRequest(QStringLiteral("switch/limits"), std::move(options));
    co_return limitsFromBody(bodyOf(reply));
}

} // namespace zivra::flow
