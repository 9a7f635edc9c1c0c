#include "remote_image.h"

#include "http/reply_limit.h"

#include "forms_logging.h"

#include <QBuffer>
#include <QCache>
#include <QHash>
#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace zivra::forms {

namespace {

constexpr int kPictureTimeoutMs = 15000;

class RemoteImageResponse;

// What the fetch on the UI thread and the response in the loader's thread share.
struct ImageJob
{
    QMutex mutex;
    RemoteImageResponse *response = nullptr;
};

class RemoteImageResponse : public QQuickImageResponse
{
public:
    explicit RemoteImageResponse(std::shared_ptr<ImageJob> job) : m_job(std::move(job)) {}
    ~RemoteImageResponse() override
    {
        QMutexLocker lock(&m_job->mutex);
        m_job->response = nullptr;
    }
    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    // Called on the UI thread, under the job's lock.
    void complete(QImage image, QString error)
    {
        m_image = std::move(image);
        m_error = std::move(error);
        Q_EMIT finished();
    }

private:
    std::shared_ptr<ImageJob> m_job;
    QImage m_image;
    QString m_error;
};

void finish(const std::shared_ptr<ImageJob> &job, QImage image, QString error)
{
    QMutexLocker lock(&job->mutex);
    if (job->response)
        job->response->complete(std::move(image), std::move(error));
}

QString remotePictureSource(const QString &address)
{
    return QStringLiteral("image://remote/") + QString::fromLatin1(QUrl::toPercentEncoding(address));
}

// Tells every engine's RemoteImages how far the raster pictures on their way
// have come; it lives on the UI thread, with the requests.
class PictureProgress : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static PictureProgress *instance()
    {
        static QPointer<PictureProgress> progress;
        if (!progress)
            progress = new PictureProgress(QCoreApplication::instance());
        return progress;
    }
Q_SIGNALS:
    void progressed(const QString &source, const QVariant &fraction);
};

// One wait for a picture's bytes, at the size its view asked for.
struct Waiter
{
    std::shared_ptr<ImageJob> job;
    QSize size;
};

// Requests on their way, by address: a view that asks again while one is
// out (a vector picture asks at every size its box takes while the page
// lays out) waits for the same answer instead of sending another.
QHash<QString, QList<Waiter>> &inFlight()
{
    static QHash<QString, QList<Waiter>> pending;
    return pending;
}

// The bytes of vector pictures already fetched, by address: they are drawn
// anew at each size, never fetched anew. Raster pictures are cached by the
// image loader itself.
QCache<QString, QByteArray> &vectorBytes()
{
    static QCache<QString, QByteArray> cache(4 * 1024 * 1024);
    return cache;
}

void deliver(const Waiter &waiter, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Vector pictures are drawn at the size asked for, not scaled up.
    if (waiter.size.isValid() && !waiter.size.isEmpty())
        reader.setScaledSize(reader.size().scaled(waiter.size, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        finish(waiter.job, {}, QStringLiteral("the picture could not be read"));
        return;
    }
    finish(waiter.job, image, {});
}

// Runs on the UI thread, where the request client lives.
QCoro::Task<> fetchPicture(PictureSource &source, std::shared_ptr<ImageJob> job, QString address, QSize size)
{
    const bool vector = isVectorPicture(address);
    if (vector) {
        if (const QByteArray *cached = vectorBytes().object(address)) {
            deliver({job, size}, *cached);
            co_return;
        }
    }
    if (inFlight().contains(address)) {
        inFlight()[address].append({job, size});
        co_return;
    }
    inFlight().insert(address, {{job, size}});
    http::RequestOptions options;
    options.url = QUrl(address);
    options.replyType = http::ReplyType::Bytes;
    options.connectTimeoutMs = kPictureTimeoutMs;
    options.receiveTimeoutMs = kPictureTimeoutMs;
    // A picture is no document: it gets the smaller limit of the texts.
    http::setMaxReplyBytes(options, http::kMaxTextReplyBytes);
    options.headers = source.headers();
    if (!vector) {
        options.onReceiveProgress = [source = remotePictureSource(address)](qint64 received, qint64 total) {
            const std::optional<double> fraction = loadedFraction(received, total);
            if (PictureProgress *progress = PictureProgress::instance())
                Q_EMIT progress->progressed(source, fraction ? QVariant(*fraction) : QVariant());
        };
    }
    const http::Result result = co_await source.fetch(std::move(options));
    const QList<Waiter> waiters = inFlight().take(address);
    if (!result.isReply() || !result.reply().statusCode || *result.reply().statusCode / 100 != 2) {
        // The address may carry a customer's data in its query: not logged.
        qCInfo(lcForms) << "a picture could not be loaded";
        for (const Waiter &waiter : waiters)
            finish(waiter.job, {}, QStringLiteral("the picture could not be loaded"));
        co_return;
    }
    const QByteArray bytes = result.reply().data.toByteArray();
    if (vector)
        vectorBytes().insert(address, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size()));
    for (const Waiter &waiter : waiters)
        deliver(waiter, bytes);
}

} // namespace

QString remoteImageAddress(const QString &base, const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("http")))
        return path;
    return base.isEmpty() ? path : base + QLatin1Char('/') + path;
}

bool isVectorPicture(const QString &path) { return path.contains(QLatin1String(".svg")); }

std::optional<double> loadedFraction(qint64 received, qint64 total)
{
    if (total <= 0 || received < 0 || total < received)
        return std::nullopt;
    return double(received) / double(total);
}

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto job = std::make_shared<ImageJob>();
    auto *response = new RemoteImageResponse(job);
    job->response = response;
    const QString address = QUrl::fromPercentEncoding(id.toUtf8());
    // The request client lives on the UI thread; the loader may call from its own.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [source = &m_source, job, address, requestedSize] { fetchPicture(*source, job, address, requestedSize); },
        Qt::QueuedConnection);
    return response;
}

void installRemoteImages(QQmlEngine &engine, PictureSource &source)
{
    if (!engine.imageProvider(QStringLiteral("remote")))
        engine.addImageProvider(QStringLiteral("remote"), new RemoteImageProvider(source));
}

RemoteImages::RemoteImages(PictureSource *source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
    if (PictureProgress *progress = PictureProgress::instance())
        connect(progress, &PictureProgress::progressed, this, &RemoteImages::loadProgress);
}

RemoteImages *RemoteImages::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *provider = qmlEngine ? dynamic_cast<RemoteImageProvider *>(qmlEngine->imageProvider(QStringLiteral("remote")))
                               : nullptr;
    if (!provider)
        qCDebug(lcForms) << "no picture source on this engine: pictures stay empty";
    return new RemoteImages(provider ? &provider->source() : nullptr);
}

QString RemoteImages::source(const QString &path) const
{
    if (!m_source)
        return {};
    const QString address = remoteImageAddress(m_source->baseUrl(), path);
    if (address.isEmpty())
        return {};
    return remotePictureSource(address);
}

} // namespace zivra::forms

#include "remote_image.moc"
