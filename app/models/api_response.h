#pragma once

// The envelope every reply of the bank's server is read into, and its typed
// variant. Readers never fail: text that is not a JSON object becomes the
// "Unknown error" envelope, a known key of another shape stays absent.

#include "response_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zivra {

struct ApiResponse {
    std::optional<ResponseStatus> status;
    std::optional<QJsonObject> data;   // "data", else "mobileClientDTO", kept undecoded
    std::optional<QStringList> messages; // "Messages", else "messages"

    static ApiResponse parse(const QString &text);
    static ApiResponse parse(const QByteArray &utf8);
    static ApiResponse from(const QString &text) { return parse(text); }
    static ApiResponse from(const QJsonObject &body) { return fromJson(body); }
    static ApiResponse fromJson(const QJsonObject &body);
    // The envelope of a reply that could not be read.
    static ApiResponse unknownError();

    bool isSuccess() const { return status && status->isSuccess(); }
    QString errorMessage() const { return envelopeErrorMessage(status, messages); }
};

// "Messages", else "messages", as a list of texts.
std::optional<QStringList> readEnvelopeMessages(const QJsonObject &body);

// An envelope whose payload a caller-supplied reader turns into T.
template <typename T>
struct TypedApiResponse {
    using Reader = std::function<T(const QJsonValue &payload)>;
    using Writer = std::function<QJsonValue(const T &payload)>;

    std::optional<QString> key;
    std::optional<ResponseStatus> status;
    std::optional<T> data;
    std::optional<QStringList> messages;

    // The payload is the body's member under key (the whole body without a
    // key); data stays absent without a reader or when that member is
    // absent or null.
    static TypedApiResponse fromJson(const QJsonObject &body, const std::optional<QString> &key = std::nullopt,
                                     const Reader &reader = {})
    {
        TypedApiResponse r;
        r.key = key;
        if (reader) {
            const QJsonValue payload = key ? body.value(*key) : QJsonValue(body);
            if (!payload.isUndefined() && !payload.isNull())
                r.data = reader(payload);
        }
        r.status = ResponseStatus::fromEnvelope(body);
        r.messages = readEnvelopeMessages(body);
        return r;
    }

    // The payload goes under key, or "data" without one, written by writer.
    QJsonObject toJson(const Writer &writer = {}) const
    {
        QJsonObject obj;
        obj.insert(QStringLiteral("status"), status ? QJsonValue(status->toJson()) : QJsonValue(QJsonValue::Null));
        if (data && writer)
            obj.insert(key.value_or(QStringLiteral("data")), writer(*data));
        obj.insert(QStringLiteral("messages"),
                   messages ? QJsonValue(QJsonArray::fromStringList(*messages)) : QJsonValue(QJsonValue::Null));
        return obj;
    }

    bool isSuccess() const { return status && status->isSuccess(); }
    QString errorMessage() const { return envelopeErrorMessage(status, messages); }
};

} // namespace zivra
