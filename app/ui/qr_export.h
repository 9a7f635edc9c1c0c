#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace zivra {

// The code as the QR views draw it: size by size pixels, black on white,
// without a quiet zone of its own. Null when the text cannot be encoded
// (empty or too long for a QR code).
QImage renderQrImage(const QString &text, int size = 1024);

// The exported picture: an opaque white square three times the code's size
// with the code, unscaled, in its middle third.
QImage paintQrExport(const QImage &qr);

// The exported picture of a text as PNG bytes; empty when it cannot be encoded.
QByteArray exportQrPng(const QString &text);

} // namespace zivra
