// The scanner's live picture: the camera's latest picture fills the
// preview without stretching, its middle kept and its sides cut; without
// a picture nothing is drawn.
#include "camera_preview.h"

#include <QQuickWindow>
#include <QTest>

using namespace zivra::cards;

namespace {

// A camera picture in four bands: the outer ones fall outside a square
// preview, the inner ones fill its two halves.
QImage bands()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 80; x < 560; ++x)
            picture.setPixel(x, y, x < 320 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    return picture;
}

} // namespace

class TestCameraPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsTheLatestPictureCut()
    {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(300, 300);
        CameraPicture picture;
        CameraPreview preview(window.contentItem());
        preview.setSize(QSizeF(300, 300));
        preview.setPicture(&picture);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        picture.show(bands());
        QImage shot = window.grabWindow();
        QCOMPARE(shot.size(), QSize(300, 300));
        QCOMPARE(QColor(shot.pixel(3, 150)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(296, 150)), QColor(Qt::blue));
        for (int y = 0; y < 300; y += 30) {
            QVERIFY2(QColor(shot.pixel(0, y)) != QColor(Qt::green), "the cut side shows");
            QVERIFY2(QColor(shot.pixel(299, y)) != QColor(Qt::green), "the cut side shows");
        }

        // The next picture replaces it.
        QImage white(640, 480, QImage::Format_RGB32);
        white.fill(Qt::white);
        picture.show(white);
        shot = window.grabWindow();
        QCOMPARE(QColor(shot.pixel(3, 150)), QColor(Qt::white));

        // No picture: the page's own background.
        picture.clear();
        shot = window.grabWindow();
        QCOMPARE(QColor(shot.pixel(150, 150)), QColor(Qt::black));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestCameraPreview)
#include "tst_camera_preview.moc"
