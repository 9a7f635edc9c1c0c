/*
 * Turns text into QR pictures and reads codes back out of pictures, with the coding itself done by
 * functions resolved at run time from a separate library. An export runs as one chain: the code is
 * rendered, a logo is laid over its centre, a white margin is painted round it and the result is
 * written as PNG. A null image stands for failure and passes through the later steps as null, so
 * the chain is checked once, at its end.
 */
#include "qr_export.h"

#include "kit_logging.h"
#include "qr_encoder.h"

#include "loader/library_beside.h"

#include <QtCore/QBuffer>
#include <QtCore/QLibrary>
#include <QtGui/QPainter>

namespace zivra {

namespace {
constexpr int kExportScale = 3;

// The encoder lies beside the executable, as the host's plug-in libraries
// do (or beside the application library).
QFunctionPointer openQrEntry(const char *entry)
{
    const loader::LibraryBeside beside = loader::findLibraryBeside(QString::fromLatin1(ZIVRA_QR_ENCODER_LIBRARY));
    if (beside.path.isEmpty()) {
        qCWarning(lcUi) << "the QR encoder library is missing from" << beside.folders;
        return nullptr;
    }
    QLibrary library(beside.path);
    // Kept loaded: the resolved function lives in it.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (QFunctionPointer function = library.resolve(entry))
        return function;
    qCWarning(lcUi) << "the QR encoder could not be opened:" << library.errorString();
    return nullptr;
}

ZivraQrEncodeLevelFunction qrEncoder()
{
    // Resolved on the first call and kept for the life of the process, a null result included, so
    // a library that was missing once is not looked for again.
    static const auto encode = reinterpret_cast<ZivraQrEncodeLevelFunction>(openQrEntry(ZIVRA_QR_ENCODER_LEVEL_ENTRY));
    return encode;
}

ZivraQrReadFunction qrReader()
{
    static const auto read = reinterpret_cast<ZivraQrReadFunction>(openQrEntry(ZIVRA_QR_READER_ENTRY));
    return read;
}
} // namespace

QImage renderQrImage(const QString &text, int size, QrCorrection correction)
{
    if (text.isEmpty() || size <= 0)
        return {};
    const ZivraQrEncodeLevelFunction encode = qrEncoder();
    if (!encode)
        return {};
    QImage image;
    // -1: the writer's own default level.
    encode(&text, size, correction == QrCorrection::high ? 3 : -1, &image);
    if (image.isNull()) {
        // Too long for any QR version; the caller shows its own message.
        qCWarning(lcUi) << "QR code could not be built for a text of" << text.size() << "characters";
        return {};
    }
    if (image.size() != QSize(size, size)) {
        // The writer keeps whole modules; centre them on a white square of the asked size.
        QImage square(size, size, QImage::Format_Grayscale8);
        // A new QImage holds uninitialised pixels, so the border around the code has to be filled
        // before anything is drawn.
        square.fill(255);
        QPainter painter(&square);
        // An image 1015 pixels wide in a square of 1024 is drawn at 4, since 9 / 2 rounds down: 4
        // white pixels on the left, 5 on the right.
        painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
        return square;
    }
    return image;
}

QImage embedQrLogo(const QImage &qr, const QImage &logo)
{
    if (qr.isNull() || logo.isNull())
        return qr;
    // A greyscale image could not hold the logo's colours, so the code is converted before
    // anything is painted on it.
    QImage image = qr.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    // Integer division: for a side of 1024 the logo's box is 204 pixels and the pad 204 + 25 =
    // 229, a white rim of about 12 on each side.
    const int logoSide = side / 5;
    const int padSide = logoSide + side / 40;
    const QRectF pad((side - padSide) / 2.0, (side - padSide) / 2.0, padSide, padSide);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(pad, padSide / 8.0, padSide / 8.0);
    const QImage scaled = logo.scaled(logoSide, logoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPointF((side - scaled.width()) / 2.0, (side - scaled.height()) / 2.0), scaled);
    painter.end();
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
    // For a code of 1024 the canvas is 3072 wide and the code covers pixels 1024 to 2047 both
    // ways.
    painter.drawImage(size, size, qr);
    painter.end();
    return canvas;
}

QByteArray exportQrPng(const QString &text, const QImage &logo)
{
    const QrCorrection correction = logo.isNull() ? QrCorrection::standard : QrCorrection::high;
    const QImage picture = paintQrExport(embedQrLogo(renderQrImage(text, 1024, correction), logo));
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QStringList readCodes(const QImage &picture)
{
    QStringList texts;
    if (picture.isNull())
        return texts;
    if (const ZivraQrReadFunction read = qrReader())
        read(&picture, &texts);
    return texts;
}

} // namespace zivra
