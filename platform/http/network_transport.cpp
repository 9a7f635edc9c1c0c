/*
 * Carries one composed request over QNetworkAccessManager and turns what happens into a single
 * Result. perform() builds the URL, headers and body, picks the shared manager or one of its own,
 * and suspends until the reply finishes. Meanwhile the timers, the cancel listener and the size
 * checks run as callbacks; each notes its reason in a shared state before the reply is aborted,
 * and perform() reads that state after waking. With no reason noted, an HTTP status makes a
 * Response, save that undecodable JSON under a 2xx status is an error.
 */
#include "http/transport.h"

#include "http/reply_limit.h"

#include <qcoro/qcoronetworkreply.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace http {

namespace {

// Parameters and letter case do not count: "Application/Problem+JSON; charset=utf-8" is cut to
// "application/problem+json" and matches by its suffix.
bool isJsonMime(const QString &contentType)
{
    const QString mime = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return mime == QLatin1String("application/json") || mime.endsWith(QLatin1String("+json"))
        || mime == QLatin1String("text/json");
}

bool isFormMime(const QString &contentType)
{
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower()
        == QLatin1String("application/x-www-form-urlencoded");
}

// A QJsonValue goes through jsonText() first, so numbers and booleans keep their JSON spelling (5
// gives "5") and strings come without quotes. Values with no text conversion, such as a map, end
// up as compact JSON.
QString queryValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QJsonValue)
        return jsonText(value).trimmed();
    if (value.canConvert<QString>())
        return value.toString();
    return jsonText(value);
}

QByteArray encodeBody(const RequestOptions &options)
{
    const QVariant &data = options.data;
    if (!data.isValid() || data.isNull())
        return {};
    const int type = data.metaType().id();
    if (type == QMetaType::QByteArray)
        return data.toByteArray();
    if (type == QMetaType::QString)
        return data.toString().toUtf8();
    QJsonValue value = type == QMetaType::QJsonObject ? QJsonValue(data.toJsonObject())
        : type == QMetaType::QJsonArray             ? QJsonValue(data.toJsonArray())
        : type == QMetaType::QJsonValue             ? data.toJsonValue()
                                                    : QJsonValue::fromVariant(data);
    if (value.isObject() && isFormMime(options.contentType)) {
        // QUrlQuery takes its items as already encoded: a bare plus would go out as it is, and a
        // form decoder reads that as a space. {"amount": 5, "note": "a+b"} gives
        // amount=5&note=a%2Bb.
        QUrlQuery form;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            form.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                              QString::fromUtf8(QUrl::toPercentEncoding(queryValue(QVariant::fromValue(QJsonValue(it.value()))))));
        return form.toString(QUrl::FullyEncoded).toUtf8();
    }
    return jsonText(value).toUtf8();
}

// Adds the parameters behind any query the URL already has, replacing none: a=1 in the URL and b
// set to "x y" give a=1&b=x%20y. A key in both places is sent twice.
QUrl fullUrl(const RequestOptions &options)
{
    QUrl url = options.url;
    if (options.queryParameters.isEmpty())
        return url;
    QUrlQuery query(url);
    for (auto it = options.queryParameters.begin(); it != options.queryParameters.end(); ++it)
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(queryValue(it.value()))));
    url.setQuery(query);
    return url;
}

// The reply body in the form the request asked for. A JSON reply that does
// not decode keeps its text and reports the failure.
QVariant decodeBody(const QByteArray &body, const RequestOptions &options, const QString &contentType, bool *malformed)
{
    *malformed = false;
    switch (options.replyType.value_or(ReplyType::Json)) {
    case ReplyType::Stream:
    case ReplyType::Bytes:
        return body;
    case ReplyType::Plain:
        return QString::fromUtf8(body);
    case ReplyType::Json:
        break;
    }
    // Tested before parsing, as an empty JSON body would otherwise count as malformed; the caller
    // gets an invalid QVariant.
    if (body.isEmpty())
        return {};
    if (!isJsonMime(contentType))
        return QString::fromUtf8(body);
    // QJsonDocument wants an object or array at the top, so a bare scalar such as 42 is malformed
    // too.
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *malformed = true;
        return QString::fromUtf8(body);
    }
    if (document.isObject())
        return QJsonValue(document.object());
    return QJsonValue(document.array());
}

// Consulted when the transport noted no reason of its own. HTTP failures such as 404 have Qt codes
// as well, but perform() has returned those as replies by then.
ErrorKind kindOf(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return ErrorKind::ConnectionError;
    case QNetworkReply::TimeoutError:
        return ErrorKind::ReceiveTimeout;
    case QNetworkReply::OperationCanceledError:
        return ErrorKind::Cancelled;
    default:
        // A failed handshake, an untrusted certificate included, is an
        // unknown failure without a message.
        return ErrorKind::Unknown;
    }
}

} // namespace

// The body of a send-once request. It only ever goes forward: when Qt
// would send the request again by itself (a connection closed before the
// reply), it asks the body to start over, is refused and fails the request
// instead. The first send never asks, so an empty body is refused too.
class OneShotBody final : public QIODevice
{
public:
    OneShotBody(QByteArray bytes, QObject *parent)
        : QIODevice(parent)
        , m_bytes(std::move(bytes))
    {
        // Unbuffered, so QIODevice reads nothing ahead and m_offset stays the exact count of bytes
        // handed out.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Claims random access: Qt may copy a sequential device into a buffer of its own, which it
    // could rewind without asking reset().
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }
    // Accepts only the current position, so a seek that moves nothing passes and one back over
    // sent bytes fails.
    bool seek(qint64 position) override { return position == m_offset && QIODevice::seek(position); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // With 10 bytes in the body and 7 handed out, a call for 8 copies min(8, 3) = 3 and moves
        // m_offset to 10; the next call finds nothing left and returns -1, the end of the data.
        const qint64 count = qMin(maxSize, qint64(m_bytes.size()) - m_offset);
        if (count <= 0)
            return m_offset >= m_bytes.size() ? -1 : 0;
        memcpy(data, m_bytes.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
};

namespace {

void configureManager(QNetworkAccessManager &manager)
{
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager.setCookieJar(nullptr);
}

Error cancelledError(const RequestOptions &options)
{
    Error error;
    error.kind = ErrorKind::Cancelled;
    error.message = QStringLiteral("The request was cancelled.");
    error.request = options;
    return error;
}

} // namespace

QList<QSslCertificate> loadCertificates(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // PEM is tried first and may give several certificates; DER input has no PEM markers, so that
    // attempt comes back empty and the second format is tried.
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    if (certificates.isEmpty())
        certificates = QSslCertificate::fromData(bytes, QSsl::Der);
    certificates.removeIf([](const QSslCertificate &certificate) { return certificate.isNull(); });
    return certificates;
}

QSslConfiguration pinnedSslConfiguration(const QList<QSslCertificate> &trusted)
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Setting the list replaces the platform's authorities and stops their
    // on-demand loading, an empty list included.
    ssl.setCaCertificates(trusted);
    // Set explicitly, so that a changed application-wide default cannot switch the check of the
    // server's certificate off.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return ssl;
}

NetworkTransport::NetworkTransport()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    configureManager(*m_manager);
}

// The flag is kept apart from the list, because an empty list must still mean pinned: perform()
// refuses https on it rather than falling back to the default authorities.
NetworkTransport::NetworkTransport(const QList<QSslCertificate> &trusted)
    : NetworkTransport()
{
    m_trusted = trusted;
    m_pinned = true;
}

// Defined here because unique_ptr needs the complete QNetworkAccessManager to delete it, and the
// header only declares that class.
NetworkTransport::~NetworkTransport() = default;

QCoro::Task<Result> NetworkTransport::perform(RequestOptions options)
{
    // Checked first because a listener added to an already cancelled token is not run. Nothing
    // suspends between here and onCancel() below, so no cancel on this thread slips in between.
    if (options.cancel && options.cancel->isCancelled())
        co_return Result(cancelledError(options));
    QNetworkRequest request(fullUrl(options));
    for (const auto &entry : options.headers.entries())
        request.setRawHeader(entry.first.toUtf8(), entry.second.join(QStringLiteral(", ")).toUtf8());
    // Even when redirects are followed, one from https down to http is refused; otherwise a 3xx
    // comes back as an ordinary reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);
    // Cookies are the session stage's business, never a jar's.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Refused before anything is sent, so connected stays false. Only https is caught: a plain
    // http request has no certificate to check and goes on.
    if (m_pinned && m_trusted.isEmpty() && request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        Error error;
        error.kind = ErrorKind::BadCertificate;
        error.message = QStringLiteral("No pinned server certificate: secure connections are refused.");
        error.request = options;
        co_return Result(std::move(error));
    }
    // Set on the request, not on a manager, so that the separate manager of a send-once request is
    // pinned as well.
    if (m_pinned)
        request.setSslConfiguration(pinnedSslConfiguration(m_trusted));

    const QByteArray body = encodeBody(options);
    QNetworkReply *raw = nullptr;
    const QByteArray method = options.method.toUpper().toUtf8();
    // A send-once request never shares a kept-alive connection (one the
    // server may close just as the request goes out) and its body cannot
    // be replayed. Declared before the reply, so the reply goes first.
    std::unique_ptr<QNetworkAccessManager> ownManager;
    OneShotBody *oneShot = nullptr;
    if (options.sendOnce) {
        ownManager = std::make_unique<QNetworkAccessManager>();
        configureManager(*ownManager);
        // Parented to the manager, which is destroyed after the reply: Qt reads the device while
        // the reply runs, so it has to outlive it.
        oneShot = new OneShotBody(body, ownManager.get());
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        raw = ownManager->sendCustomRequest(request, method, oneShot);
    } else if (method == "GET" && body.isEmpty()) {
        // This call sends no body, so a GET that has one goes through sendCustomRequest() below.
        raw = m_manager->get(request);
    } else if (method == "HEAD") {
        raw = m_manager->head(request);
    } else {
        raw = m_manager->sendCustomRequest(request, method, body);
    }
    std::unique_ptr<QNetworkReply> reply(raw);

    // Connect time-out: until the connection is made (the handshake done for
    // secure connections, the request written otherwise).
    auto state = std::make_shared<std::optional<ErrorKind>>();
    // The cancel listener has no QObject context to disconnect it, so it checks through this
    // pointer whether the reply still exists.
    QPointer<QNetworkReply> guard(raw);
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer receiveTimer;
    receiveTimer.setSingleShot(true);
    const int connectMs = options.connectTimeoutMs.value_or(0);
    const int receiveMs = options.receiveTimeoutMs.value_or(0);
    // The reason is stored before abort(), which can finish the reply on the spot and so let
    // perform() read the state.
    QObject::connect(&connectTimer, &QTimer::timeout, raw, [raw, state] {
        *state = ErrorKind::ConnectTimeout;
        raw->abort();
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, raw, [raw, state] {
        *state = ErrorKind::ReceiveTimeout;
        raw->abort();
    });
    auto reached = std::make_shared<bool>(false);
    // From the first of these signals on, a failure reports connected = true, since the request
    // may have reached the server. The receive time-out, if set, takes over from the connect
    // time-out.
    auto connected = [&connectTimer, &receiveTimer, receiveMs, reached] {
        *reached = true;
        connectTimer.stop();
        if (receiveMs > 0)
            receiveTimer.start(receiveMs);
    };
    QObject::connect(raw, &QNetworkReply::encrypted, raw, connected);
    QObject::connect(raw, &QNetworkReply::requestSent, raw, connected);
    // New data restarts the timer, so it limits silence and not the whole transfer: with 5000 ms,
    // a reply that brings data every 4 seconds may run for minutes.
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&receiveTimer, receiveMs] {
        if (receiveMs > 0)
            receiveTimer.start(receiveMs);
    });
    if (options.onReceiveProgress)
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw, options.onReceiveProgress);
    // A body past the limit is dropped as soon as it shows: by its announced
    // length, or by what has arrived.
    const qint64 replyLimit = maxReplyBytes(options);
    // Needed beside the state, because refuse() stores ErrorKind::Unknown, a kind that other
    // failures share.
    auto tooLarge = std::make_shared<bool>(false);
    {
        // Scoped: a lambda held across the await would sit in the frame.
        const auto refuse = [raw, state, tooLarge] {
            if (*state)
                return;
            *state = ErrorKind::Unknown;
            *tooLarge = true;
            // Not from inside the reply's own signal, which Qt is still
            // emitting; nothing more is read in the meantime.
            QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
        };
        // Acts once the headers are in. The limit itself is allowed: with 16777216, that length
        // passes and 16777217 is refused. With no length announced, known stays false and the
        // received count decides.
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, replyLimit, refuse] {
            bool known = false;
            const qint64 announced = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && announced > replyLimit)
                refuse();
        });
        // This can fire again before the queued abort runs; the state check in refuse() makes the
        // later calls do nothing.
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [replyLimit, refuse](qint64 received, qint64) {
            if (received > replyLimit)
                refuse();
        });
    }
    if (connectMs > 0)
        connectTimer.start(connectMs);
    int cancelListener = 0;
    if (options.cancel) {
        cancelListener = options.cancel->onCancel([guard, state] {
            if (!guard)
                return;
            *state = ErrorKind::Cancelled;
            guard->abort();
        });
    }

    // A reply that failed at once has already emitted finished(), and waiting for that signal
    // again would never end.
    if (!raw->isFinished()) {
        auto awaitable = qCoro(raw);
        co_await awaitable.waitForFinished();
    }
    connectTimer.stop();
    receiveTimer.stop();
    // The token may be shared by several requests, so the entry is taken out rather than left to
    // pile up.
    if (options.cancel)
        options.cancel->remove(cancelListener);

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError code = reply->error();
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();

    // The status decides, not reply->error(): Qt reports a 404 as an error too, yet here it is a
    // reply. The state is tested as well, because a reply cut off midway by a time-out, a cancel
    // or the size limit may already have its status.
    if (statusAttribute.isValid() && !*state) {
        Response response;
        response.request = options;
        response.statusCode = statusAttribute.toInt();
        for (const auto &pair : reply->rawHeaderPairs()) {
            const QString name = QString::fromUtf8(pair.first);
            // Repeated Set-Cookie headers arrive joined by line feeds.
            const QStringList values = name.compare(QLatin1String("set-cookie"), Qt::CaseInsensitive) == 0
                ? QString::fromUtf8(pair.second).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList{QString::fromUtf8(pair.second)};
            for (const auto &value : values)
                response.headers.add(name, value);
        }
        bool malformed = false;
        response.data = decodeBody(bytes, options, response.headers.value(QStringLiteral("content-type")), &malformed);
        // Only a success status turns bad JSON into an error, which keeps the response with its
        // raw text. A 500 whose JSON does not parse stays a reply, so its status still reaches the
        // caller.
        if (malformed && *response.statusCode >= 200 && *response.statusCode <= 299) {
            Error error;
            error.kind = ErrorKind::Unknown;
            error.message = QStringLiteral("FormatException: the reply is not valid JSON");
            error.request = options;
            error.response = std::move(response);
            co_return Result(std::move(error));
        }
        co_return Result(std::move(response));
    }

    Error error;
    error.request = options;
    error.connected = *reached;
    // The noted reason comes first, since Qt reports an abort as OperationCanceledError and a
    // time-out would otherwise read as Cancelled.
    error.kind = *state ? **state : kindOf(code);
    if (*tooLarge) {
        // Writes into error.request, so it must come after that field is assigned above.
        markReplyTooLarge(error);
        error.connected = true;
        error.message = QStringLiteral("The reply was larger than %1 bytes and was dropped.").arg(replyLimit);
        co_return Result(std::move(error));
    }
    // Qt wanted to send the request again and found the body spent.
    if (!*state && code == QNetworkReply::ContentReSendError) {
        error.kind = ErrorKind::ConnectionError;
        error.connected = true;
    }
    switch (error.kind) {
    case ErrorKind::ConnectTimeout:
        error.message = QStringLiteral("The request connection took longer than %1 ms.").arg(connectMs);
        break;
    case ErrorKind::ReceiveTimeout:
        // No figure is given, as Qt's own TimeoutError leads here too, even with no receive
        // time-out set.
        error.message = QStringLiteral("The request receive took longer than the receive time-out.");
        break;
    case ErrorKind::ConnectionError:
        error.message = code == QNetworkReply::ContentReSendError
            ? QStringLiteral("The connection errored: the connection closed before the reply")
            : QStringLiteral("The connection errored: ") + reply->errorString();
        break;
    case ErrorKind::Cancelled:
        error.message = QStringLiteral("The request was cancelled.");
        break;
    default:
        break;
    }
    co_return Result(std::move(error));
}

} // namespace http
