/*
 * Turns text into a QR code picture and reads codes back from a picture, through ZXing. Both
 * encode entry points share encode() and differ only in the error correction level. Results go to
 * objects owned by the caller, which are emptied first, so a null image or an empty list means
 * there was no result. Exceptions derived from std::exception are caught around the ZXing calls,
 * before they reach the C interface.
 */
#include "qr_encoder.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

// Has to stand before the ZXing headers, which a later definition could not affect.
#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <exception>

namespace {

// The writer's scale of error correction runs from 0 to 8; QR codes know
// four levels (L, M, Q, H).
constexpr int kWriterLevels[] = {1, 3, 5, 8};

void encode(const QString *text, int size, int level, QImage *out)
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
        // A negative level keeps the writer's default. Others index the table after clamping: 2
        // gives 5, and 7 is cut to 3 and gives 8.
        if (level >= 0)
            writer.setEccLevel(kWriterLevels[std::clamp(level, 0, 3)]);
        matrix = writer.encode(text->toStdWString(), size, size);
    } catch (const std::exception &) {
        return; // too long for any QR version
    }
    // Sized from the matrix rather than from `size`, so the loops below stay within both.
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        // Fetched per row because QImage pads rows to 4 bytes: a width of 21 takes 24 bytes.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    *out = image;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void zivra_qr_encode(const QString *text, int size, QImage *out)
{
    // -1 stands for no chosen level.
    encode(text, size, -1, out);
}

extern "C" __attribute__((visibility("default"))) void zivra_qr_encode_level(const QString *text, int size, int level,
                                                                             QImage *out)
{
    encode(text, size, level, out);
}

extern "C" __attribute__((visibility("default"))) void zivra_qr_read(const QImage *picture, QStringList *out)
{
    if (!out)
        return;
    out->clear();
    if (!picture || picture->isNull())
        return;
    const QImage grey = picture->convertToFormat(QImage::Format_Grayscale8);
    // The view only points into the pixels of `grey`, which must stay alive until reading ends.
    // The row stride is passed because of the padding.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // Trying harder costs time but finds more codes. No format is set, so reading is not limited
    // to QR codes.
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    ZXing::Results results;
    try {
        results = ZXing::ReadBarcodes(view, hints);
    } catch (const std::exception &) {
        return;
    }
    for (const ZXing::Result &result : results) {
        if (!result.isValid())
            continue;
        const QString text = QString::fromStdString(result.text());
        // Several codes with the same text are reported once, in the order first found.
        if (!text.isEmpty() && !out->contains(text))
            out->append(text);
    }
}
