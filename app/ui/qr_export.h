#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace zivra {

// How much of a code may be hidden (a logo over it) and still read back.
enum class QrCorrection { standard, high };

// The code as the QR views draw it: size by size pixels, black on white,
// without a quiet zone of its own. Null when the text cannot be encoded
// (empty or too long for a QR code).
QImage renderQrImage(const QString &text, int size = 1024, QrCorrection correction = QrCorrection::standard);

// The code with a logo in its centre, a fifth of its side on a white
// rounded pad; the code unchanged without a logo. Only a code made with
// high correction still reads with its centre covered.
QImage embedQrLogo(const QImage &qr, const QImage &logo);

// The exported picture: an opaque white square three times the code's size
// with the code, unscaled, in its middle third.
QImage paintQrExport(const QImage &qr);

// The exported picture of a text as PNG bytes; empty when it cannot be
// encoded. With a logo, the code has high correction and the logo centred.
QByteArray exportQrPng(const QString &text, const QImage &logo = QImage());

// The texts of the codes a picture holds, of any format, each once, in the
// order found; empty when it holds none (or the reader is missing).
QStringList readCodes(const QImage &picture);

} // namespace zivra
