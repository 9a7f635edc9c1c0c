/*
 * Loads pictures for QML through an asynchronous image provider, using fetch functions handed in
 * from outside. A path becomes a full address, travels percent-encoded inside an image URL, and is
 * decoded again when the engine asks for it. The request runs on the UI thread while the engine
 * holds a response that may be destroyed before the fetch ends; a small locked job connects the
 * two, so a late result is dropped. Without a fetch hook a request ends with an error.
 */
#include "remote_image.h"

#include "forms_logging.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

namespace zivra::forms {

namespace {

RemoteImageHooks &hooks()
{
    static RemoteImageHooks h;
    return h;
}

constexpr int kPictureTimeoutMs = 15000;

class RemoteImageResponse;

// What the fetch on the UI thread and the response in the loader's thread share.
struct ImageJob
{
    QMutex mutex;
    // Not owned: the engine owns the response. Null once the response is destroyed, and read or
    // cleared under the mutex after the job is shared.
    RemoteImageResponse *response = nullptr;
};

class RemoteImageResponse : public QQuickImageResponse
{
public:
    explicit RemoteImageResponse(std::shared_ptr<ImageJob> job) : m_job(std::move(job)) {}
    ~RemoteImageResponse() override
    {
        // Waits for a completion in progress, then clears the pointer so that a later finish finds
        // nothing to call.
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
        // The result is stored before finished() goes out, because the engine reads it in answer
        // to that signal. The lock is still held then, and QMutex is not recursive, so a directly
        // connected slot must not delete the response.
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
    // Held through complete(), which keeps the response alive for the whole call, as its
    // destructor needs the same lock.
    QMutexLocker lock(&job->mutex);
    if (job->response)
        job->response->complete(std::move(image), std::move(error));
}

QCoro::Task<> fetchPicture(std::shared_ptr<ImageJob> job, QString address, QSize size)
{
    const RemoteImageHooks &h = hooks();
    if (!h.fetch) {
        finish(job, {}, QStringLiteral("pictures are not set up"));
        co_return;
    }
    http::RequestOptions options;
    options.url = QUrl(address);
    options.replyType = http::ReplyType::Bytes;
    options.connectTimeoutMs = kPictureTimeoutMs;
    options.receiveTimeoutMs = kPictureTimeoutMs;
    if (h.imageHeaders)
        options.headers = h.imageHeaders();
    const http::Result result = co_await h.fetch(std::move(options));
    // Integer division accepts the whole 2xx range: 204 gives 2, while 304 gives 3 and is refused.
    if (!result.isReply() || !result.reply().statusCode || *result.reply().statusCode / 100 != 2) {
        // The address may carry a customer's data in its query: not logged.
        qCInfo(lcForms) << "a picture could not be loaded";
        finish(job, {}, QStringLiteral("the picture could not be loaded"));
        co_return;
    }
    QByteArray bytes = result.reply().data.toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Vector pictures are drawn at the size asked for, not scaled up.
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    // A 100 by 50 picture asked for at 40 by 40 is read at 40 by 20; with no size asked for it
    // keeps its own.
    const QImage image = reader.read();
    if (image.isNull()) {
        finish(job, {}, QStringLiteral("the picture could not be read"));
        co_return;
    }
    finish(job, image, {});
}

} // namespace

void setRemoteImageHooks(RemoteImageHooks h) { hooks() = std::move(h); }
const RemoteImageHooks &remoteImageHooks() { return hooks(); }

QString remoteImageAddress(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("http")))
        return path;
    const QString base = hooks().imageBaseUrl ? hooks().imageBaseUrl() : QString();
    return base.isEmpty() ? path : base + QLatin1Char('/') + path;
}

bool isVectorPicture(const QString &path) { return path.contains(QLatin1String(".svg")); }

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto job = std::make_shared<ImageJob>();
    auto *response = new RemoteImageResponse(job);
    // Set before the job is queued, while no other thread can see it, so no lock is taken here.
    job->response = response;
    // Undoes the encoding done in RemoteImages::source.
    const QString address = QUrl::fromPercentEncoding(id.toUtf8());
    // The request client lives on the UI thread; the loader may call from its own.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [job, address, requestedSize] { fetchPicture(job, address, requestedSize); },
        Qt::QueuedConnection);
    return response;
}

void installRemoteImages(QQmlEngine *engine)
{
    // The engine takes ownership of a provider, and adding a second under the same name would
    // replace the first, so an engine that already has one is left alone.
    if (engine && !engine->imageProvider(QStringLiteral("remote")))
        engine->addImageProvider(QStringLiteral("remote"), new RemoteImageProvider);
}

RemoteImages::RemoteImages(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
{
    installRemoteImages(engine);
}

RemoteImages *RemoteImages::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new RemoteImages(qmlEngine);
}

QString RemoteImages::source(const QString &path) const
{
    const QString address = remoteImageAddress(path);
    if (address.isEmpty())
        return {};
    // Encoding turns "a/b?c" into "a%2Fb%3Fc", so slashes and queries in the address are not read
    // as parts of the image URL.
    return QStringLiteral("image://remote/") + QString::fromLatin1(QUrl::toPercentEncoding(address));
}

} // namespace zivra::forms
