// The camera library: Qt Multimedia's devices, one camera and its pictures.
// Everything here runs on the camera thread the client made.
#include "camera_device.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>

Q_LOGGING_CATEGORY(lcCameraDevice, "zivra.camera.device")

namespace camera {
namespace {

// A camera that gives no picture this long after it was started counts as
// one that failed to start (held by another program, or a dead device).
constexpr int kFirstPictureMs = 10000;

QCameraDevice chooseDevice(const QList<QCameraDevice> &devices)
{
    for (const QCameraDevice &device : devices) {
        if (device.position() == QCameraDevice::BackFace)
            return device;
    }
    const QCameraDevice fallback = QMediaDevices::defaultVideoInput();
    return fallback.isNull() ? devices.first() : fallback;
}

class CameraRun final : public QObject
{
public:
    CameraRun(DeviceSink sink, const QCameraDevice &device)
        : m_sink(std::move(sink))
        , m_camera(device)
        , m_name(device.description())
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_video);
        // Pictures may come from the framework's own threads; `this` makes
        // the conversion run on the camera thread either way.
        connect(&m_video, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) { onFrame(frame); });
        connect(&m_camera, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString &text) { fail(m_seen ? Failure::stopped : Failure::startFailed, text); });
        m_firstPicture.setSingleShot(true);
        connect(&m_firstPicture, &QTimer::timeout, this,
                [this] { fail(Failure::startFailed, QStringLiteral("no picture from the camera")); });
    }

    ~CameraRun() override
    {
        m_camera.stop();
        m_session.setVideoSink(nullptr);
        m_session.setCamera(nullptr);
    }

    void start()
    {
        m_firstPicture.start(kFirstPictureMs);
        m_camera.start();
    }

private:
    void onFrame(const QVideoFrame &frame)
    {
        if (m_failed || !frame.isValid())
            return;
        if (!m_seen) {
            m_seen = true;
            m_firstPicture.stop();
            m_sink.started(m_name);
        }
        if (!m_sink.wantsFrame())
            return;
        // A pixel format the conversion does not know gives a null picture.
        const QImage picture = frame.toImage();
        if (!picture.isNull())
            m_sink.frame(picture);
    }

    void fail(Failure failure, const QString &text)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_firstPicture.stop();
        qCWarning(lcCameraDevice) << "the camera" << m_name << "failed:" << text;
        m_camera.stop();
        m_sink.failed(failure, text);
    }

    DeviceSink m_sink;
    QCamera m_camera;
    QVideoSink m_video;
    // Last: it goes first, before the camera and the sink it joins.
    QMediaCaptureSession m_session;
    QTimer m_firstPicture;
    QString m_name;
    bool m_seen = false;
    bool m_failed = false;
};

} // namespace
} // namespace camera

extern "C" __attribute__((visibility("default"))) void *zivra_camera_start(const camera::DeviceSink *sink)
{
    if (!sink)
        return nullptr;
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty()) {
        sink->failed(camera::Failure::noCamera, QString());
        return nullptr;
    }
    auto *run = new camera::CameraRun(*sink, camera::chooseDevice(devices));
    run->start();
    return run;
}

extern "C" __attribute__((visibility("default"))) void zivra_camera_stop(void *handle)
{
    delete static_cast<camera::CameraRun *>(handle);
}
