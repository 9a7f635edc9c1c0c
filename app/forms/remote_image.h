// Pictures from the bank's server or a full address. A server path follows
// the server in use; every picture is fetched through the API client's
// pinned connection with the target-entity header, off the UI thread's
// way (the image provider answers asynchronously).
#pragma once

#include "http/request.h"

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace zivra::forms {

// Set once by the session initialiser, before any screen shows.
struct RemoteImageHooks
{
    // The base address of the server in use.
    std::function<QString()> imageBaseUrl;
    // The request headers of pictures ("X-Target-Entity").
    std::function<http::Headers()> imageHeaders;
    // Sends one request through the API client's connection.
    std::function<QCoro::Task<http::Result>(http::RequestOptions)> fetch;
};
void setRemoteImageHooks(RemoteImageHooks hooks);
const RemoteImageHooks &remoteImageHooks();

// A path starting with "http" is used unchanged; otherwise base + "/" + path
// (the path alone without a base). Empty for an empty path.
QString remoteImageAddress(const QString &path);
// ".svg" anywhere in the path (letter case counts).
bool isVectorPicture(const QString &path);
// The share of a picture's bytes that has come: received / total; none when
// the total is not known or is smaller than what came.
std::optional<double> loadedFraction(qint64 received, qint64 total);

class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

// Registers the provider "remote" on the engine (once).
void installRemoteImages(QQmlEngine *engine);

class RemoteImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Not default-constructible on purpose: the QML engine then makes it
    // through create(), which installs the provider on that engine.
    explicit RemoteImages(QQmlEngine *engine, QObject *parent = nullptr);
    // Made by the QML engine on first use; installs the provider on it.
    static RemoteImages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The image source of a path: "image://remote/..." or empty.
    Q_INVOKABLE QString source(const QString &path) const;
    Q_INVOKABLE bool isVector(const QString &path) const { return isVectorPicture(path); }

Q_SIGNALS:
    // A raster picture's bytes are on their way: the source its views show
    // and the loaded fraction (undefined while it is not known).
    void loadProgress(const QString &source, const QVariant &fraction);
};

} // namespace zivra::forms
