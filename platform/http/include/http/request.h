// What travels through a request client: the options of a request, the reply
// and the error, each carrying the options of the request that produced it.
#pragma once

#include "http/headers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace http {

// How the reply body is handed over: JSON decodes a JSON reply (other
// content types stay text), Plain gives UTF-8 text, Stream and Bytes give
// the raw bytes.
enum class ReplyType { Json, Plain, Stream, Bytes };

enum class ErrorKind {
    ConnectTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    ConnectionError,
    Cancelled,
    Unknown,
};

QString errorKindName(ErrorKind kind);

// Stops the requests that carry it: each fails as cancelled, and one sent
// after the cancel fails at once. Lives on the UI thread like the client.
class CancelToken
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The id to remove the listener by; a listener runs once at most.
    int onCancel(std::function<void()> listener);
    void remove(int id);

private:
    bool m_cancelled = false;
    int m_next = 0;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
};

struct RequestOptions
{
    QString method = QStringLiteral("GET");
    QUrl url;
    // Added to the URL's query when the request is sent.
    QVariantMap queryParameters;
    Headers headers;
    // Body: a QJsonObject/QJsonArray/QJsonValue (JSON text, or a URL-encoded
    // form when the content type says so), a QString, a QByteArray, or none.
    QVariant data;
    // Empty: the client's default. Sent as "content-type" when not empty.
    QString contentType;
    std::optional<ReplyType> replyType;
    // Milliseconds; 0 means none. Empty: the client's default.
    std::optional<int> connectTimeoutMs;
    std::optional<int> receiveTimeoutMs;
    bool followRedirects = false;
    // A request that must reach the server at most once (it moves money):
    // the transport sends it on a connection of its own and never sends
    // it again by itself.
    bool sendOnce = false;
    std::shared_ptr<CancelToken> cancel;
    // Values the stages hand each other; never sent.
    QVariantMap extra;
    // While the reply's body arrives: the bytes received so far and the
    // total the reply announced (-1 when it announced none). Never sent.
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;

    // The path of the URL ("/digx/v1/me").
    QString path() const { return url.path(); }
};

struct Response
{
    RequestOptions request;
    std::optional<int> statusCode;
    Headers headers;
    // QJsonValue for a decoded JSON reply, QString for text, QByteArray for
    // bytes; invalid when the reply had no body.
    QVariant data;
    QVariantMap extra;

    // The body as text: JSON re-encoded, bytes as UTF-8, none as empty.
    QString dataText() const;
};

struct Error
{
    ErrorKind kind = ErrorKind::Unknown;
    QString message;
    RequestOptions request;
    std::optional<Response> response;
    // A connection to the server was made, so the request may have reached
    // it; false when it was refused or never connected.
    bool connected = false;
};

// The outcome of one request: a reply or an error, never both.
class Result
{
public:
    Result(Response response) : m_value(std::move(response)) {}
    Result(Error error) : m_value(std::move(error)) {}
    bool isReply() const { return std::holds_alternative<Response>(m_value); }
    const Response &reply() const { return std::get<Response>(m_value); }
    Response &reply() { return std::get<Response>(m_value); }
    const Error &error() const { return std::get<Error>(m_value); }
    Error &error() { return std::get<Error>(m_value); }

private:
    std::variant<Response, Error> m_value;
};

// The origin of a URL: scheme "://" host, plus ":" port when it names one.
QString urlOrigin(const QUrl &url);
// Replaces the origin of a URL text by another origin (a base URL).
QUrl replaceOrigin(const QUrl &url, const QString &newOrigin);

// JSON text of a value (objects and arrays compact, texts as they are).
QString jsonText(const QVariant &data);

} // namespace http
