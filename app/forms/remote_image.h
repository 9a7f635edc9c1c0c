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

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace zivra::forms {

// The server pictures come from, as the API client reaches it. Compose
// gives the client's adapter, tests a fake; it outlives every engine it is
// installed on.
class PictureSource
{
public:
    virtual ~PictureSource() = default;
    // The base address of the server in use; empty before the client is set
    // up (a path then stands alone).
    virtual QString baseUrl() const = 0;
    // The request headers of pictures ("X-Target-Entity").
    virtual http::Headers headers() const = 0;
    // Sends one request through the API client's pinned connection; before
    // the client is set up, a connection error.
    virtual QCoro::Task<http::Result> fetch(http::RequestOptions options) = 0;
};

// A path starting with "http" is used unchanged; otherwise base + "/" + path
// (the path alone without a base). Empty for an empty path.
QString remoteImageAddress(const QString &base, const QString &path);
// ".svg" anywhere in the path (letter case counts).
bool isVectorPicture(const QString &path);
// The share of a picture's bytes that has come: received / total; none when
// the total is not known or is smaller than what came.
std::optional<double> loadedFraction(qint64 received, qint64 total);

class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    explicit RemoteImageProvider(PictureSource &source) : m_source(source) {}
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
    PictureSource &source() const { return m_source; }

private:
    PictureSource &m_source;
};

// Registers the provider "remote" over `source` on the engine, before its
// first view asks for a picture (once: a second call changes nothing).
void installRemoteImages(QQmlEngine &engine, PictureSource &source);

class RemoteImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The pictures of the engine's provider; none (an engine without
    // installRemoteImages) gives no picture at all.
    explicit RemoteImages(PictureSource *source, QObject *parent = nullptr);
    // Made by the QML engine on first use, over the source installed on it.
    static RemoteImages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The image source of a path: "image://remote/..." or empty.
    Q_INVOKABLE QString source(const QString &path) const;
    Q_INVOKABLE bool isVector(const QString &path) const { return isVectorPicture(path); }

Q_SIGNALS:
    // A raster picture's bytes are on their way: the source its views show
    // and the loaded fraction (undefined while it is not known).
    void loadProgress(const QString &source, const QVariant &fraction);

private:
    PictureSource *m_source;
};

} // namespace zivra::forms
