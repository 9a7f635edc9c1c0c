#include "qr_encoder.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

extern "C" __attribute__((visibility("default"))) void zivra_qr_encode(const QString *text, int size, QImage *out)
{
    if (!out)
        return;
    *out = QImage();
    if (!text || text->isEmpty() || size <= 0)
        return;
    ZXing::BitMatrix matrix;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setEncoding(ZXing::CharacterSet::UTF8);
        writer.setMargin(0); // the export adds its own white frame
        matrix = writer.encode(text->toStdWString(), size, size);
    } catch (const std::exception &) {
        return; // too long for any QR version
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    *out = image;
}
