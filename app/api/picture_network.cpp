/*
 * Lets the QML engine load http and https pictures through the API client's transport.
 * PictureNetworkManager answers the engine with a PictureReply and hands the work to a
 * PictureFetch moved to the application's thread; queued calls join the two, so neither touches
 * the other's state directly. The fetch performs the request, emits its outcome and deletes
 * itself, and the reply turns that outcome into what QNetworkReply exposes. Other schemes keep
 * Qt's own handling.
 */
#include "picture_network.h"

#include "http/reply_limit.h"

#include "api_log.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QThread>

namespace zivra {

namespace {

QNetworkReply::NetworkError replyError(const http::Error &error)
{
    switch (error.kind) {
    case http::ErrorKind::BadCertificate:
        return QNetworkReply::SslHandshakeFailedError;
    case http::ErrorKind::ConnectTimeout:
    case http::ErrorKind::ReceiveTimeout:
    case http::ErrorKind::SendTimeout:
        return QNetworkReply::TimeoutError;
    case http::ErrorKind::Cancelled:
        return QNetworkReply::OperationCanceledError;
    case http::ErrorKind::ConnectionError:
        return QNetworkReply::ConnectionRefusedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// The named codes are tested before the general range: 404 gives ContentNotFoundError and 503
// InternalServerError. What is left, such as 302, 410 or the 0 of a reply without a status code,
// becomes UnknownContentError.
QNetworkReply::NetworkError statusError(int status)
{
    if (status >= 200 && status <= 299)
        return QNetworkReply::NoError;
    if (status == 401 || status == 403)
        return QNetworkReply::ContentAccessDenied;
    if (status == 404)
        return QNetworkReply::ContentNotFoundError;
    if (status >= 500)
        return QNetworkReply::InternalServerError;
    return QNetworkReply::UnknownContentError;
}

// One fetch on the UI thread, where the API client lives; it reports to the
// reply (on the engine's loader thread) by a queued signal, which Qt drops
// when the reply is gone.
class PictureFetch : public QObject
{
    Q_OBJECT
public:
    explicit PictureFetch(QUrl url)
        : m_url(std::move(url))
    {
    }

    void start() { QCoro::connect(run(), this, [] {}); }

Q_SIGNALS:
    void done(int status, const QByteArray &body, const QByteArray &contentType, int error, const QString &text);

private:
    QCoro::Task<> run()
    {
        // The fetch can be destroyed while the request is awaited. The guard lives in the
        // coroutine's frame, so it can be tested afterwards without touching the object.
        QPointer<PictureFetch> self(this);
        const ApiServiceContext &context = apiService().context;
        // A copy of the shared pointer keeps the client alive across the await, even if the
        // context is given another one.
        const std::shared_ptr<http::Client> client = context.requestClient;
        if (!client || !context.serverConfig) {
            Q_EMIT done(0, {}, {}, QNetworkReply::ConnectionRefusedError,
                        QStringLiteral("The connection to the bank's server is not set up yet."));
            deleteLater();
            co_return;
        }
        http::RequestOptions options;
        options.url = pictureAddress(context, m_url);
        options.replyType = http::ReplyType::Bytes;
        // A picture is no document: it gets the smaller limit of the texts.
        http::setMaxReplyBytes(options, http::kMaxTextReplyBytes);
        options.connectTimeoutMs = context.clientConfig ? context.clientConfig->defaultTimeoutMs : 8000;
        const http::Result result = co_await client->transport()->perform(std::move(options));
        if (!self)
            co_return;
        if (result.isReply()) {
            const http::Response &reply = result.reply();
            const int status = reply.statusCode.value_or(0);
            const QNetworkReply::NetworkError error = statusError(status);
            // The body goes along with an error status too, so the content of a 404 can still be
            // read from the reply.
            Q_EMIT done(status, reply.data.toByteArray(), reply.headers.value(QStringLiteral("content-type")).toUtf8(),
                        error, error == QNetworkReply::NoError ? QString() : QStringLiteral("HTTP status %1").arg(status));
        } else {
            const http::Error &error = result.error();
            Q_EMIT done(0, {}, {}, replyError(error),
                        QStringLiteral("The picture could not be fetched: ")
                            + (error.message.isEmpty() ? http::errorKindName(error.kind) : error.message));
        }
        // The queued connection has already copied the arguments, so deleting the sender does not
        // lose the outcome.
        deleteLater();
    }

    QUrl m_url;
};

// What the engine reads: the bytes the fetch brought, or its failure.
class PictureReply : public QNetworkReply
{
    Q_OBJECT
public:
    PictureReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        // Opened at construction because QIODevice refuses reads on a closed device.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // The cancellation goes through the event loop, so the reply is not yet finished when this
    // returns. Whichever outcome is delivered first stands, be it the cancellation or the fetch's.
    void abort() override
    {
        if (isFinished())
            return;
        fail(OperationCanceledError, QStringLiteral("The picture's request was cancelled."));
    }
    // The unread rest of the body plus what the base class holds: of 1000 bytes with 400 read, 600
    // remain.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }
    bool isSequential() const override { return true; }

    void fail(NetworkError code, const QString &text)
    {
        // Emitted later, so a caller that connects after creating the reply hears it.
        QMetaObject::invokeMethod(this, [this, code, text] { deliver(0, {}, {}, code, text); }, Qt::QueuedConnection);
    }

    // Ends the reply once. A second outcome, such as a fetch that completes after a cancellation,
    // finds the reply finished and is dropped.
    void deliver(int status, const QByteArray &body, const QByteArray &contentType, int error, const QString &text)
    {
        if (isFinished())
            return;
        // Zero means that no HTTP status was received; the attribute then stays unset.
        if (status)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (!contentType.isEmpty())
            setHeader(QNetworkRequest::ContentTypeHeader, QString::fromUtf8(contentType));
        // The body must be in place before the signals below, because a slot may read from the
        // reply as soon as it hears one.
        m_body = body;
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        Q_EMIT metaDataChanged();
        if (error != NoError) {
            setError(NetworkError(error), text);
            Q_EMIT errorOccurred(NetworkError(error));
        }
        if (!m_body.isEmpty()) {
            Q_EMIT downloadProgress(m_body.size(), m_body.size());
            Q_EMIT readyRead();
        }
        // Set before the signal, so a slot on finished() sees isFinished() as true and readData
        // reports the end.
        setFinished(true);
        Q_EMIT finished();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_body.size() - m_read));
        // For a sequential device 0 means that more may come and -1 that the data has ended, so -1
        // is held back until the reply is finished.
        if (count <= 0)
            return isFinished() ? -1 : 0;
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

class PictureNetworkManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        const QString scheme = request.url().scheme();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            return QNetworkAccessManager::createRequest(operation, request, data);
        auto *reply = new PictureReply(operation, request, this);
        if (operation != GetOperation) {
            reply->fail(QNetworkReply::ProtocolInvalidOperationError, QStringLiteral("Pictures are only fetched."));
            return reply;
        }
        // Made without a parent, since an object with a parent cannot be moved to another thread;
        // run() does the deleting.
        auto *fetch = new PictureFetch(request.url());
        // Connected before the start is posted, so the outcome cannot be emitted before the reply
        // listens.
        QObject::connect(fetch, &PictureFetch::done, reply, &PictureReply::deliver, Qt::QueuedConnection);
        fetch->moveToThread(QCoreApplication::instance()->thread());
        QMetaObject::invokeMethod(fetch, &PictureFetch::start, Qt::QueuedConnection);
        return reply;
    }
};

// Managers are made on the engine's loader threads too.
class PictureNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new PictureNetworkManager(parent); }
};

} // namespace

QUrl pictureAddress(const ApiServiceContext &context, const QUrl &url)
{
    // The empty list is ruled out before selectBaseUrl is asked for the current server.
    if (!context.serverConfig || context.serverConfig->baseUrls.isEmpty() || !isServerOrigin(context, url))
        return url;
    const QUrl current(selectBaseUrl(context));
    // Only scheme, host and port are replaced. A path such as /img/a.png?x=1 is kept whole, and a
    // path in the base URL is not put before it.
    QUrl moved = url;
    moved.setScheme(current.scheme());
    moved.setHost(current.host());
    // A base URL without a port gives -1 here, which also clears a port the picture's address had.
    moved.setPort(current.port());
    return moved;
}

void installPictureNetwork(QQmlEngine *engine)
{
    // One for the process: the engine does not own it and may ask for
    // managers until it is destroyed.
    static PictureNetworkFactory factory;
    if (engine)
        engine->setNetworkAccessManagerFactory(&factory);
}

} // namespace zivra

#include "picture_network.moc"
