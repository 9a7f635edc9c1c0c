// A reply of the bank's server as the authentication flows read it: the
// HTTP status, the raw text and the envelope, plus the sign-in keys that
// only these flows look at.
#pragma once

#include "api_response.h"
#include "auth_services.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zivra::auth {

struct AuthReply
{
    int httpStatus = 0;
    QByteArray raw;
    QJsonObject body;
    ApiResponse envelope;

    static AuthReply from(const HttpReply &reply);
    // A success the client makes itself: result code "0", with data when given.
    static AuthReply clientSuccess(const std::optional<QJsonObject> &data = std::nullopt);

    std::optional<QString> messageCode() const;
    std::optional<QString> result() const;
    bool isSuccess() const { return messageCode() == QStringLiteral("0"); }
    bool isChallenge() const { return result() == QStringLiteral("EXPECTATION_FAILED"); }
    // The data object ("data", else "mobileClientDTO"); empty when absent.
    QJsonObject data() const { return envelope.data.value_or(QJsonObject()); }
    bool dataHas(const QString &key) const { return envelope.data && envelope.data->contains(key); }
    QString errorMessage() const { return envelope.errorMessage(); }

    // Sign-in keys.
    std::optional<bool> firstLoginFlowDone() const;
    QStringList loginFlowSteps() const;   // configPackageId of each step
    // The party id of userProfile, else its userName.
    std::optional<QString> partyIdOrUserName() const;
};

// The value of a data key as text, whatever its JSON type; absent stays absent.
std::optional<QString> dataText(const QJsonObject &data, const QString &key);

// The challenge answer, keys in the order authType, otp, referenceNo and,
// only when the flow holds one, signature.
QByteArray challengeAnswer(const QVariantMap &params, const QString &code);
QMap<QByteArray, QByteArray> challengeHeaders(const QByteArray &answer);

// An identifier put into a request path, percent-encoded as one segment.
QString pathSegment(const QString &identifier);

// The first value of a parameter map present under the key, as text.
std::optional<QString> paramText(const QVariantMap &params, const QString &key);

} // namespace zivra::auth
