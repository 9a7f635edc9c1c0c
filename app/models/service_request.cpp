/*
 * Maps service requests, batch results, device data and payment forms between JSON and structs,
 * mostly field by field. The structs differ in how they write an unset field: some put null under
 * the key, others leave the key out, and a caller of toJson sees that difference. BatchItemResult
 * goes deeper, since the text of a part is parsed as a full reply of its own. The addAllIf helpers
 * stand apart and merge extra keys into a map on a condition.
 */
#include "service_request.h"

#include "api_response.h"
#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"

namespace zivra {

ServiceRequest ServiceRequest::fromJson(const QJsonObject &obj)
{
    ServiceRequest r;
    r.party = readIdValue(obj.value(QLatin1String("party")));
    r.requestType = json::text(obj.value(QLatin1String("requestType")));
    // Decoded before line feeds are removed, so one that decoding brings out goes as well. An
    // absent value becomes empty text; carriage returns are not removed.
    QString data = decodeHtmlEntities(json::textForm(obj.value(QLatin1String("requestData"))).value_or(QString()));
    data.remove(QLatin1Char('\n'));
    r.requestData = data;
    r.entityTypeIdentifier = json::textForm(obj.value(QLatin1String("entityTypeIdentifier")));
    r.status = json::text(obj.value(QLatin1String("status")));
    r.creationDate = readIsoDateTime(obj.value(QLatin1String("creationDate")));
    r.id = json::textForm(obj.value(QLatin1String("id")));
    r.entityTypeIdentifierKey = json::textForm(obj.value(QLatin1String("entityTypeIdentifierKey")));
    r.accountId = readIdValue(obj.value(QLatin1String("accountId")));
    r.lastUpdatedDate = readIsoDateTime(obj.value(QLatin1String("lastUpdatedDate")));
    r.entityType = json::text(obj.value(QLatin1String("entityType")));
    r.priorityType = json::text(obj.value(QLatin1String("priorityType")));
    return r;
}

std::optional<QList<ServiceRequest>> ServiceRequest::listFromJson(const QJsonValue &v)
{
    return json::objectList<ServiceRequest>(v, &ServiceRequest::fromJson);
}

QJsonObject ServiceRequest::toJson() const
{
    // Dates go out as text, and an unset one as null, so both date keys are present in the result.
    const auto date = [](const std::optional<QDateTime> &d) {
        return d ? QJsonValue(formatDateTime(*d)) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject obj{
        {QStringLiteral("requestType"), json::orNull(requestType)},
        {QStringLiteral("requestData"), requestData},
        {QStringLiteral("entityTypeIdentifier"), json::orNull(entityTypeIdentifier)},
        {QStringLiteral("status"), json::orNull(status)},
        {QStringLiteral("creationDate"), date(creationDate)},
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("entityTypeIdentifierKey"), json::orNull(entityTypeIdentifierKey)},
        {QStringLiteral("lastUpdatedDate"), date(lastUpdatedDate)},
        {QStringLiteral("entityType"), json::orNull(entityType)},
        {QStringLiteral("priorityType"), json::orNull(priorityType)},
    };
    // The party and the account are left out when unset, while the optional fields above are
    // written as null.
    if (party)
        obj.insert(QStringLiteral("party"), party->toJson());
    if (accountId)
        obj.insert(QStringLiteral("accountId"), accountId->toJson());
    return obj;
}

BatchItemResult BatchItemResult::fromJson(const QJsonObject &obj)
{
    BatchItemResult b;
    b.sequenceId = json::textForm(obj.value(QLatin1String("sequenceId")));
    b.status = json::integer(obj.value(QLatin1String("status")));
    const QJsonValue text = obj.value(QLatin1String("responseText"));
    // A part without text leaves response unset, and toJson then writes its result as null.
    if (text.isString()) {
        // The part's body is itself a reply; it cannot hold further batch
        // parts worth reading, so deep nesting stops here.
        const json::NestingGuard guard;
        // Past the depth limit the part gets the unknown-error reply without being parsed, so
        // response is set either way once there is text.
        b.response = ValueBox<ApiResponse>(guard.tooDeep() ? ApiResponse::unknownError()
                                                            : ApiResponse::parse(text.toString()));
    }
    return b;
}

std::optional<QList<BatchItemResult>> BatchItemResult::listFromJson(const QJsonValue &v)
{
    return json::objectList<BatchItemResult>(v, &BatchItemResult::fromJson);
}

QJsonObject BatchItemResult::toJson() const
{
    // The keys differ from the "sequenceId" and "responseText" that fromJson reads, and "result"
    // holds the parsed reply, not its text, so this output cannot be fed back to fromJson.
    return QJsonObject{
        {QStringLiteral("id"), json::orNull(sequenceId)},
        {QStringLiteral("status"), json::orNull(status)},
        {QStringLiteral("result"), response ? QJsonValue((*response)->toJson()) : QJsonValue(QJsonValue::Null)},
    };
}

DeviceInfo DeviceInfo::fromJson(const QJsonObject &obj)
{
    DeviceInfo d;
    d.model = json::textForm(obj.value(QLatin1String("model")));
    d.manufacturer = json::textForm(obj.value(QLatin1String("manufacturer")));
    d.os = json::textForm(obj.value(QLatin1String("os")));
    d.osVersion = json::textForm(obj.value(QLatin1String("osVersion")));
    d.registrationToken = json::textForm(obj.value(QLatin1String("registrationToken")));
    d.brand = json::textForm(obj.value(QLatin1String("brand")));
    d.pushAllowed = json::boolean(obj.value(QLatin1String("pushAllowed")));
    return d;
}

QJsonObject DeviceInfo::toJson() const
{
    // Unset fields are left out, so the result may be an empty object.
    QJsonObject obj;
    json::putIfSet(obj, "manufacturer", manufacturer);
    json::putIfSet(obj, "model", model);
    json::putIfSet(obj, "os", os);
    json::putIfSet(obj, "osVersion", osVersion);
    json::putIfSet(obj, "registrationToken", registrationToken);
    json::putIfSet(obj, "brand", brand);
    return obj;
}

QJsonObject FormItemAttributes::toJson() const
{
    QJsonObject obj;
    // An optional QJsonValue can be empty in two ways: an unset one leaves the key out, while one
    // that holds JSON null is written as null.
    const auto put = [&obj](const char *key, const std::optional<QJsonValue> &v) {
        if (v)
            obj.insert(QLatin1String(key), *v);
    };
    put("id", id);
    put("label", label);
    put("name", name);
    put("value", value);
    put("extra", extra);
    put("minValue", minValue);
    put("maxLength", maxLength);
    // The star opens the optional and the arrow reaches through the value inside it, so the
    // optional has to be tested first.
    if (leading)
        obj.insert(QStringLiteral("leading"), (*leading)->toJson());
    return obj;
}

QJsonObject BillPaymentRequest::toJson() const
{
    // The result has the same set of keys whatever is filled in, with null for an unset field.
    return QJsonObject{
        {QStringLiteral("purpose"), json::orNull(purpose)},
        {QStringLiteral("purposeText"), json::orNull(purposeText)},
        {QStringLiteral("userReferenceNo"), json::orNull(userReferenceNo)},
        {QStringLiteral("debitType"), json::orNull(debitType)},
        {QStringLiteral("valueDate"), json::orNull(valueDate)},
        {QStringLiteral("oinNumber"), json::orNull(oinNumber)},
        {QStringLiteral("charges"), json::orNull(charges)},
        {QStringLiteral("oinDescription"), json::orNull(oinDescription)},
        {QStringLiteral("isAdhocPayment"), json::orNull(isAdhocPayment)},
        {QStringLiteral("payeeId"), json::orNull(payeeId)},
        {QStringLiteral("remarks"), json::orNull(remarks)},
        {QStringLiteral("cardNumber"), json::orNull(cardNumber)},
        {QStringLiteral("status"), json::orNull(status)},
    };
}

// Entries of other win over equal keys in map; with flag false, map stays as it was.
void addAllIf(QVariantMap &map, bool flag, const QVariantMap &other)
{
    if (!flag)
        return;
    for (auto it = other.begin(); it != other.end(); ++it)
        map.insert(it.key(), it.value());
}

void addAllIf(QJsonObject &map, bool flag, const QJsonObject &other)
{
    if (!flag)
        return;
    // {"a": 1} merged with {"a": 2, "b": 3} ends as {"a": 2, "b": 3}; a null in other also
    // replaces the value in map.
    for (auto it = other.begin(); it != other.end(); ++it)
        map.insert(it.key(), it.value());
}

} // namespace zivra
