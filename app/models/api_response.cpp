#include "api_response.h"

#include "json_fields.h"
#include "model_environment.h"

namespace zivra {

std::optional<QStringList> readEnvelopeMessages(const QJsonObject &body)
{
    return json::textList(json::first(body, {"Messages", "messages"}));
}

ApiResponse ApiResponse::unknownError()
{
    ApiResponse r;
    r.messages = QStringList{modelTranslate(QStringLiteral("Unknown error"))};
    return r;
}

ApiResponse ApiResponse::parse(const QByteArray &utf8)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    // A list or a bare value is no reply body either.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return unknownError();
    return fromJson(doc.object());
}

ApiResponse ApiResponse::parse(const QString &text)
{
    return parse(text.toUtf8());
}

ApiResponse ApiResponse::fromJson(const QJsonObject &body)
{
    ApiResponse r;
    r.status = ResponseStatus::fromEnvelope(body);
    r.data = json::object(json::first(body, {"data", "mobileClientDTO"}));
    r.messages = readEnvelopeMessages(body);
    return r;
}

} // namespace zivra
