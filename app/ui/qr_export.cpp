#include "qr_export.h"

#include "kit_logging.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace zivra {

namespace {
constexpr int kExportScale = 3;
}

QImage renderQrImage(const QString &text, int size)
{
    if (text.isEmpty() || size <= 0)
        return {};
    ZXing::BitMatrix matrix;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setMargin(0); // the export adds its own white frame
        matrix = writer.encode(text.toStdWString(), size, size);
    } catch (const std::exception &) {
        // Too long for any QR version; the caller shows its own message.
        qCWarning(lcUi) << "QR code could not be built for a text of" << text.size() << "characters";
        return {};
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    if (image.size() != QSize(size, size)) {
        // The writer keeps whole modules; centre them on a white square of the asked size.
        QImage square(size, size, QImage::Format_Grayscale8);
        square.fill(255);
        QPainter painter(&square);
        painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
        return square;
    }
    return image;
}

QImage paintQrExport(const QImage &qr)
{
    if (qr.isNull())
        return {};
    const int size = qr.width();
    QImage canvas(size * kExportScale, size * kExportScale, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), Qt::white);
    // At its natural size, without smoothing: the modules stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(size, size, qr);
    painter.end();
    return canvas;
}

QByteArray exportQrPng(const QString &text)
{
    const QImage picture = paintQrExport(renderQrImage(text));
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace zivra
