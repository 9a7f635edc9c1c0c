#pragma once

// Purposes of payment per task code, and the values of server enumerations.

#include "api_response.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct Purpose {
    std::optional<QString> code;
    std::optional<QString> description;
    static Purpose fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct PurposeLinkage {
    std::optional<QList<Purpose>> purposeList;
    std::optional<QString> taskCode;
    std::optional<QString> taskDescription;
    static PurposeLinkage fromJson(const QJsonObject &obj);
    static std::optional<QList<PurposeLinkage>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

struct EnumRepresentation {
    std::optional<QString> code;
    std::optional<QString> value;
    std::optional<QString> description;
    std::optional<qint64> ordinal;
    std::optional<QString> name;
    static EnumRepresentation fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// An envelope whose only filled fields are the status and the values of the
// first representation.
struct EnumRepresentationsResponse : ApiResponse {
    std::optional<QList<EnumRepresentation>> values;
    static EnumRepresentationsResponse fromJson(const QJsonObject &obj);
};

} // namespace zivra
