/*
 * Holds the helpers behind the request types: the cancel token's listener list, the text form of
 * reply data, and the exchange of a URL's origin. dataText() builds on jsonText(), and
 * replaceOrigin() on urlOrigin(). A token cancels once, and its listeners run inside the cancel()
 * call.
 */
#include "http/request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace http {

QString errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::ConnectTimeout: return QStringLiteral("connection timeout");
    case ErrorKind::SendTimeout: return QStringLiteral("send timeout");
    case ErrorKind::ReceiveTimeout: return QStringLiteral("receive timeout");
    case ErrorKind::BadCertificate: return QStringLiteral("bad certificate");
    case ErrorKind::BadResponse: return QStringLiteral("bad response");
    case ErrorKind::ConnectionError: return QStringLiteral("connection error");
    case ErrorKind::Cancelled: return QStringLiteral("cancelled");
    case ErrorKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // The list is moved out before the calls, because a listener may end a request whose clean-up
    // calls remove() on this token; changing m_listeners during the loop would break the
    // iteration.
    auto listeners = std::move(m_listeners);
    m_listeners.clear();
    for (auto &entry : listeners)
        entry.second();
}

// Ids start at 1, so the initial 0 in perform() matches no listener. A cancelled token stores the
// listener but does not run it.
int CancelToken::onCancel(std::function<void()> listener)
{
    const int id = ++m_next;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void CancelToken::remove(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

QString jsonText(const QVariant &data)
{
    if (!data.isValid() || data.isNull())
        return QStringLiteral("null");
    const int type = data.metaType().id();
    if (type == QMetaType::QString)
        return data.toString();
    if (type == QMetaType::QByteArray)
        return QString::fromUtf8(data.toByteArray());
    QJsonValue value;
    if (type == QMetaType::QJsonValue)
        value = data.toJsonValue();
    else if (type == QMetaType::QJsonObject)
        value = data.toJsonObject();
    else if (type == QMetaType::QJsonArray)
        value = data.toJsonArray();
    else
        value = QJsonValue::fromVariant(data);
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    // Scalars: wrap in an array to reuse the encoder, then strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // 42 is encoded as [42], and cutting the first and last character leaves 42.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString Response::dataText() const
{
    if (!data.isValid() || data.isNull())
        return {};
    return jsonText(data);
}

QString urlOrigin(const QUrl &url)
{
    QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    // port() is -1 when the URL names none, so a default port is not spelled out.
    if (url.port() >= 0)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

QUrl replaceOrigin(const QUrl &url, const QString &newOrigin)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    const QString origin = urlOrigin(url);
    // Text with a user name before the host does not start with the origin, and the URL is
    // returned unchanged.
    if (!text.startsWith(origin))
        return url;
    return QUrl(newOrigin + text.mid(origin.size()), QUrl::StrictMode);
}

} // namespace http
