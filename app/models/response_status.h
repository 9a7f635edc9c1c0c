#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

struct ValidationError {
    std::optional<QString> objectName;
    std::optional<QString> attributeName;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<QStringList> errorMessageParams;

    static ValidationError fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct ApiProblem {
    std::optional<QString> title;
    std::optional<QString> detail;
    std::optional<QString> code; // "0" on success
    std::optional<QString> type;
    std::optional<QList<ValidationError>> validationError;

    static ApiProblem fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct ResponseStatus {
    std::optional<QString> result;
    std::optional<QString> contextID;
    std::optional<ApiProblem> message;
    std::optional<QString> referenceNumber;

    // The status block of a whole reply body, in any of the server's shapes;
    // absent when the body says "status": null (or holds no usable status).
    static std::optional<ResponseStatus> fromEnvelope(const QJsonObject &body);
    static ResponseStatus fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;

    // Exactly the problem code "0" is a success.
    bool isSuccess() const;
};

// The display text of a failed reply: the problem title (references decoded,
// trimmed), else its code, else the messages joined by line feeds, else
// "Unknown error".
QString envelopeErrorMessage(const std::optional<ResponseStatus> &status,
                             const std::optional<QStringList> &messages);

} // namespace zivra
