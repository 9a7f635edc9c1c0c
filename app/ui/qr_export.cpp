#include "qr_export.h"

#include "kit_logging.h"
#include "qr_encoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtGui/QPainter>

#include <dlfcn.h>

namespace zivra {

namespace {
constexpr int kExportScale = 3;

// The encoder lies beside the executable, as the host's plug-in libraries
// do (or beside the application library).
ZivraQrEncodeFunction openQrEncoder()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&openQrEncoder), &info) && info.dli_fname)
        folders.append(QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath());
    const QString name = QString::fromLatin1(ZIVRA_QR_ENCODER_LIBRARY);
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir(folder).filePath(name);
        if (folder.isEmpty() || !QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // Kept loaded: the resolved function lives in it.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto encode = reinterpret_cast<ZivraQrEncodeFunction>(library.resolve(ZIVRA_QR_ENCODER_ENTRY)))
            return encode;
        qCWarning(lcUi) << "the QR encoder could not be opened:" << library.errorString();
        return nullptr;
    }
    qCWarning(lcUi) << "the QR encoder library is missing from" << folders;
    return nullptr;
}

ZivraQrEncodeFunction qrEncoder()
{
    static const ZivraQrEncodeFunction encode = openQrEncoder();
    return encode;
}
} // namespace

QImage renderQrImage(const QString &text, int size)
{
    if (text.isEmpty() || size <= 0)
        return {};
    const ZivraQrEncodeFunction encode = qrEncoder();
    if (!encode)
        return {};
    QImage image;
    encode(&text, size, &image);
    if (image.isNull()) {
        // Too long for any QR version; the caller shows its own message.
        qCWarning(lcUi) << "QR code could not be built for a text of" << text.size() << "characters";
        return {};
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
