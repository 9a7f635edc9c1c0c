/*
 * Turns server replies into a form the sign-in flows can query, and builds the challenge answers,
 * headers and path segments they send. AuthReply::from() and clientSuccess() fill the same fields,
 * so callers treat a success made by the client like a received one. A reply whose envelope lacks
 * a message code does not count as a success.
 */
#include "auth_reply.h"

#include "json_fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace zivra::auth {

AuthReply AuthReply::from(const HttpReply &reply)
{
    AuthReply r;
    r.httpStatus = reply.statusCode;
    r.raw = reply.body;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
    // Valid JSON that is not an object, such as "[]", is treated like a parse failure: body stays
    // empty, the envelope becomes the unknown error, and raw still holds the received bytes.
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        r.body = doc.object();
        r.envelope = ApiResponse::fromJson(r.body);
    } else {
        r.envelope = ApiResponse::unknownError();
    }
    return r;
}

AuthReply AuthReply::clientSuccess(const std::optional<QJsonObject> &data)
{
    QJsonObject body{{QStringLiteral("status"),
                      QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}}}};
    if (data)
        body.insert(QStringLiteral("data"), *data);
    AuthReply r;
    r.httpStatus = 200;
    r.body = body;
    // raw is produced from the same object as body and envelope, so the three views agree.
    r.raw = QJsonDocument(body).toJson(QJsonDocument::Compact);
    r.envelope = ApiResponse::fromJson(body);
    return r;
}

std::optional<QString> AuthReply::messageCode() const
{
    if (!envelope.status || !envelope.status->message)
        return std::nullopt;
    return envelope.status->message->code;
}

std::optional<QString> AuthReply::result() const
{
    if (!envelope.status)
        return std::nullopt;
    return envelope.status->result;
}

std::optional<bool> AuthReply::firstLoginFlowDone() const
{
    return json::boolean(body.value(QStringLiteral("firstLoginFlowDone")));
}

QStringList AuthReply::loginFlowSteps() const
{
    QStringList steps;
    const auto list = json::array(body.value(QStringLiteral("userLoginFlowDTOList")));
    if (!list)
        return steps;
    for (const QJsonValue &v : *list) {
        const QJsonObject step = v.toObject();
        // A step without a text id still adds an empty entry, so positions in the result match
        // those in the server's list.
        steps.append(json::text(step.value(QStringLiteral("configPackageId"))).value_or(QString()));
    }
    return steps;
}

std::optional<QString> AuthReply::partyIdOrUserName() const
{
    const auto profile = json::object(body.value(QStringLiteral("userProfile")));
    if (!profile)
        return std::nullopt;
    if (const auto party = json::object(profile->value(QStringLiteral("partyId")))) {
        // An empty party value counts as missing, and the lookup goes on to userName.
        if (auto value = json::textForm(party->value(QStringLiteral("value"))); value && !value->isEmpty())
            return value;
    }
    return json::text(profile->value(QStringLiteral("userName")));
}

std::optional<QString> dataText(const QJsonObject &data, const QString &key)
{
    const QJsonValue v = data.value(key);
    // A JSON null is treated the same as an absent key.
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return json::textForm(v);
}

QByteArray challengeAnswer(const QVariantMap &params, const QString &code)
{
    // QJsonObject orders its keys, and these four happen to sort in the
    // order the server expects; written by hand so that stays true.
    auto quoted = [](const QString &s) {
        // Serialising a one-element array lets Qt do the JSON escaping; cutting off the brackets
        // leaves the quoted string. For example, 12"3 becomes ["12\"3"] and then "12\"3".
        return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    QByteArray out = "{\"authType\":\"OTP\",\"otp\":" + quoted(code) + ",\"referenceNo\":"
        + quoted(paramText(params, QStringLiteral("referenceNo")).value_or(QString()));
    // The presence of the key decides, not its value: a null signature is still written, as an
    // empty string. A missing referenceNo is also sent as an empty string.
    if (params.contains(QStringLiteral("signature")))
        out += ",\"signature\":" + quoted(paramText(params, QStringLiteral("signature")).value_or(QString()));
    out += '}';
    return out;
}

QMap<QByteArray, QByteArray> challengeHeaders(const QByteArray &answer)
{
    // The same answer goes out under both spellings of the header name, underscore and hyphen.
    return {{"X-CHALLENGE_RESPONSE", answer}, {"X-CHALLENGE-RESPONSE", answer}};
}

QString pathSegment(const QString &identifier)
{
    // A slash inside the identifier is encoded too, so "a/b" becomes "a%2Fb" and cannot split the
    // path.
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

std::optional<QString> paramText(const QVariantMap &params, const QString &key)
{
    const auto it = params.constFind(key);
    // Invalid and null variants count as missing, so a caller's value_or() fallback applies to
    // them as well.
    if (it == params.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return it->toString();
}

} // namespace zivra::auth
