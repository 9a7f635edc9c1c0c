// The scanner's camera: the codes of its pictures are read on a worker
// thread, one picture at a time, each code once, and reach the link
// handler with the route's mode as a picture's or pasted text's do. The
// page says why there is no picture, and leaving it stops the camera.
// There is no camera on a build machine: the pictures come in where the
// camera hands them on.
#include "camera_preview.h"
#include "frame_reader.h"
#include "qr_scanner_controller.h"

#include "card_fakes.h"
#include "core_fakes.h"
#include "sharing_fakes.h"

#include "qr_export.h"

#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace zivra;
using namespace zivra::cards;
using namespace zivra::cards::test;

namespace {

const QString kLink = QStringLiteral("https://bank.example:4437/sharing/T-41");
const QString kAccount = QStringLiteral("0012345678");

// A camera's picture: a code the kit's encoder wrote, smaller than the
// picture and off its centre, on a grey scene, in the camera's format.
QImage frameOf(const QStringList &codes, QImage::Format format = QImage::Format_RGB32)
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(120, 130, 125));
    QPainter painter(&frame);
    int x = 40;
    for (const QString &code : codes) {
        const QImage qr = renderQrImage(code, 200);
        painter.fillRect(x - 16, 124, 232, 232, Qt::white);
        painter.drawImage(x, 140, qr);
        x += 300;
    }
    painter.end();
    return frame.convertToFormat(format);
}

QImage frameOf(const QString &code, QImage::Format format = QImage::Format_RGB32)
{
    return frameOf(QStringList{code}, format);
}

QImage blankFrame()
{
    return frameOf(QStringList{});
}

QImage indexedWithoutColours()
{
    QImage frame(320, 240, QImage::Format_Indexed8);
    frame.fill(7);
    return frame;
}

QList<QStringList> sorted(QList<QStringList> batches)
{
    for (QStringList &batch : batches)
        batch.sort();
    return batches;
}

struct Fixture
{
    FakeCardServer server;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    fakes::InstantClock clock;
    FakeCardLocale locale;
    FakeScanSources sources;
    FakeScanHandler handler;
    CardPorts cards() { return CardPorts{server, popups, navigator, events, clock, locale}; }
};

} // namespace

class TestScannerCamera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pictures offered one after the other, each read before the next:
    // the batches of codes told.
    void frames_data()
    {
        QTest::addColumn<QList<QImage>>("frames");
        QTest::addColumn<QList<QStringList>>("told");
        const QImage link = frameOf(kLink);
        QTest::newRow("one code") << QList<QImage>{link} << QList<QStringList>{{kLink}};
        QTest::newRow("the same code over many frames") << QList<QImage>(12, link) << QList<QStringList>{{kLink}};
        QTest::newRow("a frame without code") << QList<QImage>{blankFrame()} << QList<QStringList>{};
        QTest::newRow("a new code among old ones")
            << QList<QImage>{link, blankFrame(), link, frameOf(kAccount), link}
            << QList<QStringList>{{kLink}, {kAccount}};
        QTest::newRow("two codes in one frame, then one of them")
            << QList<QImage>{frameOf({kLink, kAccount}), frameOf(kAccount)} << QList<QStringList>{{kAccount, kLink}};
        QTest::newRow("an 8-bit grey frame") << QList<QImage>{frameOf(kAccount, QImage::Format_Grayscale8)}
                                             << QList<QStringList>{{kAccount}};
        QTest::newRow("a 24-bit frame") << QList<QImage>{frameOf(kAccount, QImage::Format_RGB888)}
                                        << QList<QStringList>{{kAccount}};
        QTest::newRow("malformed: no pixels") << QList<QImage>{QImage()} << QList<QStringList>{};
        QTest::newRow("malformed: a palette frame without its palette")
            << QList<QImage>{indexedWithoutColours()} << QList<QStringList>{};
        QTest::newRow("malformed: a single pixel") << QList<QImage>{QImage(1, 1, QImage::Format_RGB32)}
                                                   << QList<QStringList>{};
        QTest::newRow("malformed frames, then a code")
            << QList<QImage>{QImage(), indexedWithoutColours(), QImage(0, 0, QImage::Format_RGB32), link}
            << QList<QStringList>{{kLink}};
    }

    void frames()
    {
        QFETCH(QList<QImage>, frames);
        QFETCH(QList<QStringList>, told);
        FrameReader reader;
        QSignalSpy spy(&reader, &FrameReader::codesRead);
        for (const QImage &frame : std::as_const(frames)) {
            QVERIFY(reader.offer(frame));
            QTRY_VERIFY(!reader.busy());
        }
        QList<QStringList> batches;
        for (const QList<QVariant> &signal : std::as_const(spy))
            batches << signal.first().toStringList();
        QCOMPARE(sorted(batches), sorted(told));
    }

    // The reading runs away from the thread that offers the pictures.
    void readsOffTheUiThread()
    {
        QThread *reading = nullptr;
        FrameReader reader([&reading](const QImage &picture) {
            reading = QThread::currentThread();
            return readCodes(picture);
        });
        QSignalSpy spy(&reader, &FrameReader::codesRead);
        QVERIFY(reader.offer(frameOf(kAccount)));
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(reading != nullptr);
        QVERIFY(reading != QThread::currentThread());
    }

    // While a picture is read, the next ones are dropped, not queued.
    void dropsFramesWhileReading()
    {
        QSemaphore gate;
        FrameReader reader([&gate](const QImage &picture) {
            gate.acquire();
            return readCodes(picture);
        });
        QSignalSpy spy(&reader, &FrameReader::codesRead);
        QVERIFY(reader.offer(frameOf(kLink)));
        QVERIFY(reader.busy());
        QVERIFY(!reader.offer(frameOf(kAccount)));
        QVERIFY(!reader.offer(frameOf(kAccount)));
        gate.release();
        QTRY_VERIFY(!reader.busy());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toStringList(), QStringList{kLink});
        // Free again: the next picture is read.
        gate.release();
        QVERIFY(reader.offer(frameOf(kAccount)));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().toStringList(), QStringList{kAccount});
    }

    // A code the camera shows for many pictures goes to the handler once,
    // unchanged, with the route's mode; the page shows the picture.
    void cameraCodesReachTheHandlerOnce()
    {
        Fixture f;
        f.handler.acts = false;
        QrScannerController controller(f.cards(), f.sources, f.handler, QStringLiteral("domestic"));
        controller.onStart();
        QCOMPARE(f.sources.cameraStarts, 1);
        f.sources.camera.started();
        QVERIFY(controller.cameraRunning());
        const QImage link = frameOf(kLink);
        f.sources.camera.frame(link);
        QCOMPARE(controller.cameraPicture()->image(), link);
        QTRY_COMPARE(f.handler.captures.size(), 1);
        for (int i = 0; i < 20; ++i)
            f.sources.camera.frame(link);
        // Another code, offered until it is read: every picture before it
        // was read or dropped by then.
        const QImage account = frameOf(kAccount);
        QTRY_VERIFY((f.sources.camera.frame(account), f.handler.captures.size() == 2));
        QCOMPARE(f.handler.captures, (QList<QStringList>{{kLink}, {kAccount}}));
        QCOMPARE(f.handler.modes, (QStringList{"domestic", "domestic"}));
        QCOMPARE(controller.message(), QStringLiteral("Can't handle this type of link/qr, please update the app!"));
    }

    // What the page says of the camera after what it told.
    void cameraStates_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("message");
        QTest::newRow("still looking") << QStringList{} << false << QStringLiteral("Looking for a camera…");
        QTest::newRow("running") << QStringList{"started"} << true << QString();
        QTest::newRow("no camera") << QStringList{"noCamera"} << false << QStringLiteral("No camera was found on this device");
        QTest::newRow("would not start")
            << QStringList{"startFailed"} << false
            << QStringLiteral("The camera could not be started. Check that no other program is using it and that this "
                              "application may use it.");
        QTest::newRow("stopped while running")
            << QStringList{"started", "stopped"} << false << QStringLiteral("The camera stopped working.");
    }

    void cameraStates()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, running);
        QFETCH(QString, message);
        Fixture f;
        QrScannerController controller(f.cards(), f.sources, f.handler, QString());
        controller.onStart();
        for (const QString &event : std::as_const(events)) {
            if (event == QLatin1String("started")) {
                f.sources.camera.started();
                f.sources.camera.frame(blankFrame());
            } else if (event == QLatin1String("noCamera")) {
                f.sources.camera.failed(CameraFailure::noCamera);
            } else if (event == QLatin1String("startFailed")) {
                f.sources.camera.failed(CameraFailure::startFailed);
            } else {
                f.sources.camera.failed(CameraFailure::stopped);
            }
        }
        QCOMPARE(controller.cameraRunning(), running);
        QCOMPARE(controller.cameraMessage(), message);
        // Without a running camera no old picture stays on the page.
        QCOMPARE(controller.cameraPicture()->image().isNull(), !running);
        // The other ways in keep working whatever the camera did.
        controller.pasteText(kAccount);
        QCOMPARE(f.handler.captures.last(), QStringList{kAccount});
        QCOMPARE(f.sources.cameraStarts, 1);
    }

    // Leaving the page stops the camera; what it still sends goes nowhere.
    void leavingStopsTheCamera()
    {
        Fixture f;
        {
            QrScannerController controller(f.cards(), f.sources, f.handler, QString());
            controller.onStart();
            f.sources.camera.started();
            QVERIFY(f.sources.cameraRunning);
            controller.onClose();
            QVERIFY(!f.sources.cameraRunning);
            QVERIFY(controller.cameraPicture()->image().isNull());
            f.sources.camera.frame(frameOf(kLink));
            QVERIFY(controller.cameraPicture()->image().isNull());
            QTest::qWait(0);
        }
        QVERIFY(f.handler.captures.isEmpty());
        // A page disposed of without its close hook stops it as well.
        {
            QrScannerController controller(f.cards(), f.sources, f.handler, QString());
            controller.onStart();
            QVERIFY(f.sources.cameraRunning);
        }
        QVERIFY(!f.sources.cameraRunning);
    }

    // Off the screen the camera is let go; back on it, looked for again,
    // but only while the page is open.
    void screenStopsAndRestartsTheCamera()
    {
        Fixture f;
        QrScannerController controller(f.cards(), f.sources, f.handler, QString());
        QVERIFY(f.sources.screen);
        f.sources.screen(true);
        QCOMPARE(f.sources.cameraStarts, 0);
        controller.onStart();
        f.sources.camera.started();
        f.sources.camera.frame(blankFrame());
        QVERIFY(controller.cameraRunning());
        f.sources.screen(false);
        QVERIFY(!f.sources.cameraRunning);
        QVERIFY(!controller.cameraRunning());
        QVERIFY(controller.cameraPicture()->image().isNull());
        QCOMPARE(controller.cameraMessage(), QStringLiteral("Looking for a camera…"));
        f.sources.screen(true);
        QCOMPARE(f.sources.cameraStarts, 2);
        QVERIFY(f.sources.cameraRunning);
        f.sources.camera.started();
        QVERIFY(controller.cameraRunning());
        controller.onClose();
        f.sources.screen(false);
        f.sources.screen(true);
        QCOMPARE(f.sources.cameraStarts, 2);
        QVERIFY(!f.sources.cameraRunning);
    }

    // The part of the picture that fills the preview, cut to fit.
    void coverSource_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QRectF>("source");
        QTest::newRow("square area") << QSizeF(640, 480) << QSizeF(300, 300) << QRectF(80, 0, 480, 480);
        QTest::newRow("wide area") << QSizeF(640, 480) << QSizeF(1280, 400) << QRectF(0, 140, 640, 200);
        QTest::newRow("same proportions") << QSizeF(640, 480) << QSizeF(320, 240) << QRectF(0, 0, 640, 480);
        QTest::newRow("tall area") << QSizeF(1280, 720) << QSizeF(600, 900) << QRectF(400, 0, 480, 720);
        QTest::newRow("no picture") << QSizeF() << QSizeF(300, 300) << QRectF();
        QTest::newRow("no area") << QSizeF(640, 480) << QSizeF(0, 300) << QRectF();
    }

    void coverSource()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, area);
        QFETCH(QRectF, source);
        QCOMPARE(zivra::cards::coverSource(picture, area), source);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestScannerCamera)
#include "tst_scanner_camera.moc"
