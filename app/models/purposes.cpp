/*
 * Converts payment purposes, their grouping by task code and server enumeration values between
 * JSON and structs. A list of linkages is read entry by entry through PurposeLinkage::fromJson,
 * which in turn reads its nested purposes through Purpose::fromJson. Enumeration values sit
 * deeper, inside an envelope that EnumRepresentationsResponse opens before its entries are read.
 */
#include "purposes.h"

#include "json_fields.h"

namespace zivra {

Purpose Purpose::fromJson(const QJsonObject &obj)
{
    return Purpose{json::textForm(obj.value(QLatin1String("code"))), json::text(obj.value(QLatin1String("description")))};
}

QJsonObject Purpose::toJson() const
{
    return QJsonObject{{QStringLiteral("code"), json::orNull(code)},
                       {QStringLiteral("description"), json::orNull(description)}};
}

PurposeLinkage PurposeLinkage::fromJson(const QJsonObject &obj)
{
    PurposeLinkage l;
    l.purposeList = json::objectList<Purpose>(obj.value(QLatin1String("purposeList")), &Purpose::fromJson);
    l.taskCode = json::text(obj.value(QLatin1String("taskCode")));
    l.taskDescription = json::text(obj.value(QLatin1String("taskDescription")));
    return l;
}

std::optional<QList<PurposeLinkage>> PurposeLinkage::listFromJson(const QJsonValue &v)
{
    return json::objectList<PurposeLinkage>(v, &PurposeLinkage::fromJson);
}

QJsonObject PurposeLinkage::toJson() const
{
    QJsonObject obj{{QStringLiteral("taskCode"), json::orNull(taskCode)},
                    {QStringLiteral("taskDescription"), json::orNull(taskDescription)}};
    // An unset list leaves the key out altogether, while an unset task code or description is
    // written as null.
    if (purposeList)
        obj.insert(QStringLiteral("purposeList"), json::writeList(*purposeList));
    return obj;
}

EnumRepresentation EnumRepresentation::fromJson(const QJsonObject &obj)
{
    EnumRepresentation e;
    e.code = json::textForm(obj.value(QLatin1String("code")));
    e.value = json::textForm(obj.value(QLatin1String("value")));
    e.description = json::text(obj.value(QLatin1String("description")));
    e.ordinal = json::integer(obj.value(QLatin1String("ordinal")));
    e.name = json::text(obj.value(QLatin1String("name")));
    return e;
}

QJsonObject EnumRepresentation::toJson() const
{
    return QJsonObject{
        {QStringLiteral("code"), json::orNull(code)},
        {QStringLiteral("value"), json::orNull(value)},
        {QStringLiteral("description"), json::orNull(description)},
        {QStringLiteral("ordinal"), json::orNull(ordinal)},
        {QStringLiteral("name"), json::orNull(name)},
    };
}

EnumRepresentationsResponse EnumRepresentationsResponse::fromJson(const QJsonObject &obj)
{
    EnumRepresentationsResponse r;
    if (const auto status = json::object(obj.value(QLatin1String("status"))))
        r.status = ResponseStatus::fromJson(*status);
    const QJsonValue reps = obj.value(QLatin1String("enumRepresentations"));
    // The values sit at enumRepresentations[0].data, and later representations are ignored. When
    // the array is missing or empty, values stays unset.
    if (reps.isArray() && !reps.toArray().isEmpty()) {
        const QJsonValue first = reps.toArray().first();
        // Once a first representation exists, values is set even if its "data" cannot be read as a
        // list: value_or then supplies an empty list. Callers can thus tell "no representation"
        // (unset) from "a representation without values" (empty).
        r.values = json::objectList<EnumRepresentation>(first.toObject().value(QLatin1String("data")),
                                                        &EnumRepresentation::fromJson)
                       .value_or(QList<EnumRepresentation>());
    }
    return r;
}

} // namespace zivra
