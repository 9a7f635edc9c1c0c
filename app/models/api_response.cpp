/*
 * Turns a reply's bytes or text into an ApiResponse and writes one back as JSON. Both parse
 * overloads end in the byte version, which hands a valid object to fromJson and anything else to
 * unknownError. fromJson reads the status, raw data and messages itself, then leaves the feature
 * payloads to readEnvelopePayload.
 */
#include "api_response.h"

#include "json_fields.h"
#include "model_environment.h"

namespace zivra {

std::optional<QStringList> readEnvelopeMessages(const QJsonObject &body)
{
    return json::textList(json::first(body, {"Messages", "messages"}));
}

// Sets a translated message but no status, so isSuccess() is false and callers can treat an
// unreadable reply like any failed one.
ApiResponse ApiResponse::unknownError()
{
    ApiResponse r;
    r.messages = QStringList{modelTranslate(QStringLiteral("Unknown error"))};
    return r;
}

// Empty input is a parse error too and ends in the same envelope, so callers need no check of
// their own before parsing.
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
    // The JSON parser takes UTF-8 bytes, so text is encoded first and shares the checks of the
    // other overload.
    return parse(text.toUtf8());
}

ApiResponse ApiResponse::fromJson(const QJsonObject &body)
{
    ApiResponse r;
    r.status = ResponseStatus::fromEnvelope(body);
    r.data = json::object(json::first(body, {"data", "mobileClientDTO"}));
    r.messages = readEnvelopeMessages(body);
    // Runs last, on an envelope whose status, data and messages are already set.
    readEnvelopePayload(r, body);
    return r;
}

// Not every field is written: payee, cards and giftRequest, for example, have no key here. Do not
// use the result as a full copy of an envelope. A new field needs its own line here to appear in
// the output.
QJsonObject ApiResponse::toJson() const
{
    QJsonObject obj;
    if (sharingType)
        obj.insert(QStringLiteral("sharingType"), sharingTypeName(*sharingType));
    if (partyBillerDetails)
        obj.insert(QStringLiteral("partyBillerDetails"), json::writeList(*partyBillerDetails));
    if (party)
        obj.insert(QStringLiteral("party"), party->toJson());
    json::putIfSet(obj, "paymentId", paymentId);
    if (transferDetails)
        obj.insert(QStringLiteral("transferDetails"), transferDetails->toJson());
    if (giftDetails)
        obj.insert(QStringLiteral("giftDetails"), giftDetails->toJson());
    json::putIfSet(obj, "externalReferenceId", externalReferenceId);
    json::putIfSet(obj, "transactionId", transactionId);
    if (gift)
        obj.insert(QStringLiteral("gift"), gift->toJson());
    if (story)
        obj.insert(QStringLiteral("story"), story->toJson());
    if (receipt)
        obj.insert(QStringLiteral("receipt"), receipt->toJson());
    if (status)
        obj.insert(QStringLiteral("status"), status->toJson());
    if (account)
        obj.insert(QStringLiteral("demandDepositAccountDTO"), account->toJson());
    if (accounts)
        obj.insert(QStringLiteral("accounts"), json::writeList(*accounts));
    if (addresses)
        obj.insert(QStringLiteral("addressDTO"), json::writeList(*addresses));
    if (summary)
        obj.insert(QStringLiteral("summary"), summary->toJson());
    if (services)
        obj.insert(QStringLiteral("services"), ServiceItem::listToJson(*services));
    json::putIfSet(obj, "firstLoginFlowDone", firstLoginFlowDone);
    if (userProfile)
        obj.insert(QStringLiteral("userProfile"), userProfile->toJson());
    if (config)
        obj.insert(QStringLiteral("config"), config->toJson());
    if (loginFlows)
        obj.insert(QStringLiteral("userLoginFlowDTOList"), json::writeList(*loginFlows));
    if (items)
        obj.insert(QStringLiteral("transactions"), json::writeList(*items));
    // Both go out under a single spelling, whichever key they were read from; the reader accepts
    // "data" and "messages" as well.
    json::putIfSet(obj, "data", data);
    json::putIfSet(obj, "messages", messages);
    if (offers)
        obj.insert(QStringLiteral("offers"), json::writeList(*offers));
    if (exchangeRates)
        obj.insert(QStringLiteral("exchangeRates"), json::writeList(*exchangeRates));
    if (notification)
        obj.insert(QStringLiteral("notification"), notification->toJson());
    return obj;
}

QString ApiResponse::toString() const
{
    // Compact form puts the whole envelope on one line, and it has the same gaps as toJson().
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

} // namespace zivra
