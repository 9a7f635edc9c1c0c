/*
 * Checks QR pictures by reading them back: text is rendered and exported, and ZXing must decode
 * the same text from the pixels. Other tests look at the layout, where a 1024-pixel code sits in
 * the middle of a 3072-pixel white square, and at a logo laid over the centre. Input that cannot
 * be encoded must give a null image or empty bytes. The last test turns to the project's own
 * reader, readCodes, with several codes on one page.
 */
#include "qr_export.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

// Must stand before the ZXing headers to take effect; QString::fromStdString below expects UTF-8.
#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

using namespace zivra;

namespace {
// What a scanner reads from the picture; empty when it finds no code.
QString decode(const QImage &picture, QString *level = nullptr)
{
    // The view only points at these pixels, so grey has to stay alive until ReadBarcode returns.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed explicitly because QImage pads each row to a multiple of four
    // bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return {};
    // Written only after a successful read; otherwise the caller's string stays as it was.
    if (level)
        *level = QString::fromStdString(result.ecLevel());
    return QString::fromStdString(result.text());
}

bool allWhite(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() are the last pixels inside the area, hence <=. An empty area
    // counts as white.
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
    void logoKeepsTheCodeReadable_data();
    void logoKeepsTheCodeReadable();
    void readerFindsEachCodeOnce();
};

void TstQrExport::exportedPictureReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("account") << QStringLiteral("{\"account\":\"0010000000YERCURC\",\"name\":\"Salem\"}");
    // Letters and digits outside Latin-1 show that the text encoding survives the round trip.
    QTest::newRow("arabic") << QStringLiteral("حساب سالم ٠٠١٠٠٠٠");
    QTest::newRow("long") << QString(600, QLatin1Char('7'));
}

void TstQrExport::exportedPictureReadsBack()
{
    QFETCH(QString, text);
    const QByteArray png = exportQrPng(text);
    QVERIFY(!png.isEmpty());
    QImage picture;
    // Decoding the PNG bytes first means the exported file is tested, not just the image in
    // memory.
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
    // With the top strip above, this and the next two areas cover the whole frame: 1024 + 1024 +
    // 1024 = 3072 in each direction.
    QVERIFY(allWhite(picture, QRect(0, 2048, 3072, 1024)));
    QVERIFY(allWhite(picture, QRect(0, 1024, 1024, 1024)));
    QVERIFY(allWhite(picture, QRect(2048, 1024, 1024, 1024)));
    // Guards against a blank picture, which would pass all the checks for white.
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
    // The expected warning has to be announced before this call; Qt Test fails the test if it
    // never comes.
    QVERIFY(exportQrPng(QString(8000, QLatin1Char('x'))).isEmpty());
}

// A dark square standing in for the bank's mark.
QImage testLogo()
{
    QImage logo(150, 150, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the 15-pixel margin around the square must be
    // cleared explicitly.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.fillRect(QRect(15, 15, 120, 120), Qt::black);
    painter.end();
    return logo;
}

void TstQrExport::logoKeepsTheCodeReadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sharing link") << QStringLiteral("https://127.0.0.11:4437/sharing/SHA000123");
    // More text needs more modules in the same 1024 pixels, so each one is smaller and harder to
    // read beside the logo.
    QTest::newRow("long link") << QStringLiteral("https://127.0.0.11:4437/sharing/") + QString(200, QLatin1Char('T'));
}

void TstQrExport::logoKeepsTheCodeReadable()
{
    QFETCH(QString, text);
    const QByteArray png = exportQrPng(text, testLogo());
    QImage picture;
    QVERIFY(picture.loadFromData(png, "PNG"));
    QCOMPARE(picture.size(), QSize(3072, 3072));
    // The logo covers the centre of the code.
    QCOMPARE(qGray(picture.pixel(1536, 1536)), 0);
    QCOMPARE(qGray(picture.pixel(1536 - 110, 1536)), 255); // its white pad
    QString level;
    // This call also fills level for the next check.
    QCOMPARE(decode(picture, &level), text);
    // H is the strongest QR error correction level, able to restore roughly 30 percent of the
    // code, which makes up for the modules the logo hides.
    QCOMPARE(level, QStringLiteral("H"));
    // The border stays white.
    QVERIFY(allWhite(picture, QRect(0, 0, 3072, 1024)));
}

void TstQrExport::readerFindsEachCodeOnce()
{
    // Two codes side by side and the first one again: two texts, in order.
    const QImage first = renderQrImage(QStringLiteral("https://127.0.0.11:4437/sharing/A1"), 200);
    const QImage second = renderQrImage(QStringLiteral("{\"beneCode\":\"M-77\"}"), 200);
    // Codes 200 pixels wide at x = 50, 400 and 750 end at 250, 600 and 950, so each keeps white
    // space around it, which a reader needs to tell them apart.
    QImage page(1000, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(50, 50, first);
    painter.drawImage(400, 50, second);
    painter.drawImage(750, 50, first);
    painter.end();
    const QStringList texts = readCodes(page);
    // Three codes are drawn, but the repeated text is returned once. The contains() checks hold in
    // either order.
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.contains(QStringLiteral("https://127.0.0.11:4437/sharing/A1")));
    QVERIFY(texts.contains(QStringLiteral("{\"beneCode\":\"M-77\"}")));
    // A picture without a code reads nothing.
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(readCodes(blank).isEmpty());
    // A null image is accepted as input and gives an empty list.
    QVERIFY(readCodes(QImage()).isEmpty());
}

#include "zivra_test_main.h"
// Painting on a QImage without drawing text works without a QGuiApplication, so no display is
// needed.
QTEST_GUILESS_MAIN(TstQrExport)
#include "tst_qr_export.moc"
