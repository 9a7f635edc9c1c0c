#include "qr_export.h"

#include <QtGui/QImage>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

using namespace zivra;

namespace {
// What a scanner reads from the picture; empty when it finds no code.
QString decode(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return {};
    return QString::fromStdString(result.text());
}

bool allWhite(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}
} // namespace

class TstQrExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportedPictureReadsBack_data();
    void exportedPictureReadsBack();
    void codeSitsInTheMiddleThird();
    void nothingToEncode();
};

void TstQrExport::exportedPictureReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("account") << QStringLiteral("{\"account\":\"0010000000YERCURC\",\"name\":\"Salem\"}");
    QTest::newRow("arabic") << QStringLiteral("حساب سالم ٠٠١٠٠٠٠");
    QTest::newRow("long") << QString(600, QLatin1Char('7'));
}

void TstQrExport::exportedPictureReadsBack()
{
    QFETCH(QString, text);
    const QByteArray png = exportQrPng(text);
    QVERIFY(!png.isEmpty());
    QImage picture;
    QVERIFY(picture.loadFromData(png, "PNG"));
    QCOMPARE(picture.size(), QSize(3072, 3072));
    QCOMPARE(decode(picture), text);
}

void TstQrExport::codeSitsInTheMiddleThird()
{
    const QImage qr = renderQrImage(QStringLiteral("zivra"));
    QCOMPARE(qr.size(), QSize(1024, 1024));
    const QImage picture = paintQrExport(qr);
    QCOMPARE(picture.size(), QSize(3072, 3072));
    // 1024 pixels of white on every side; the code itself in the middle.
    QVERIFY(allWhite(picture, QRect(0, 0, 3072, 1024).adjusted(0, 0, 0, 0)));
    QVERIFY(allWhite(picture, QRect(0, 2048, 3072, 1024)));
    QVERIFY(allWhite(picture, QRect(0, 1024, 1024, 1024)));
    QVERIFY(allWhite(picture, QRect(2048, 1024, 1024, 1024)));
    QVERIFY(!allWhite(picture, QRect(1024, 1024, 1024, 1024)));
    // Drawn unscaled: the middle third is the code pixel for pixel.
    for (int y = 0; y < 1024; y += 37)
        for (int x = 0; x < 1024; x += 41)
            QCOMPARE(qGray(picture.pixel(1024 + x, 1024 + y)), qGray(qr.pixel(x, y)));
}

void TstQrExport::nothingToEncode()
{
    QVERIFY(renderQrImage(QString()).isNull());
    QVERIFY(exportQrPng(QString()).isEmpty());
    QVERIFY(paintQrExport(QImage()).isNull());
    // Beyond what any QR version holds: no picture, no crash.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QR code could not be built")));
    QVERIFY(exportQrPng(QString(8000, QLatin1Char('x'))).isEmpty());
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstQrExport)
#include "tst_qr_export.moc"
