// The camera client over the real camera library. A build machine has no
// camera: the search runs on the camera's thread and says so on the
// asking thread; a capture let go before it reported says nothing.
#include "camera/camera.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

struct Report
{
    std::optional<camera::Failure> failure;
    bool started = false;
    bool onAskingThread = true;
    int calls = 0;
};

camera::Listener listenerFor(Report &report)
{
    camera::Listener listener;
    listener.started = [&report](const QString &) {
        report.started = true;
        report.onAskingThread = report.onAskingThread && QThread::currentThread() == qApp->thread();
        ++report.calls;
    };
    listener.frame = [&report](const QImage &) {
        report.onAskingThread = report.onAskingThread && QThread::currentThread() == qApp->thread();
    };
    listener.failed = [&report](camera::Failure failure, const QString &) {
        report.failure = failure;
        report.onAskingThread = report.onAskingThread && QThread::currentThread() == qApp->thread();
        ++report.calls;
    };
    return listener;
}

bool machineHasCamera()
{
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
}

} // namespace

class TestCameraClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noCameraIsTold()
    {
        if (machineHasCamera())
            QSKIP("this machine has a camera");
        Report report;
        std::unique_ptr<camera::Capture> capture = camera::start(listenerFor(report));
        // The window's thread goes on while the camera's searches.
        QCOMPARE(report.calls, 0);
        QTRY_VERIFY_WITH_TIMEOUT(report.calls > 0, 30000);
        QCOMPARE(report.failure, std::optional(camera::Failure::noCamera));
        QVERIFY(!report.started);
        QVERIFY(report.onAskingThread);
    }

    // A capture let go at once tells nothing, even once its search ended.
    void letGoTellsNothing()
    {
        if (machineHasCamera())
            QSKIP("this machine has a camera");
        Report first;
        camera::start(listenerFor(first)).reset();
        // The camera's thread takes its work in order: by the time the
        // second search ended, the first had.
        Report second;
        std::unique_ptr<camera::Capture> capture = camera::start(listenerFor(second));
        QTRY_VERIFY_WITH_TIMEOUT(second.calls > 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(first.calls, 0);
    }
};

QTEST_MAIN(TestCameraClient)
#include "tst_camera_client.moc"
