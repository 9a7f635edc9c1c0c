// The QR library's entries. The encoder and reader (zxing-cpp) are a library
// of their own, libzivra_qr_encoder.so beside the executable, opened the
// first time a code is drawn or read: linked into the application,
// zxing-cpp's thousands of symbol bindings were part of every start before
// the window.
#pragma once

class QImage;
class QString;
#include <QtCore/qcontainerfwd.h> // QStringList

#define ZIVRA_QR_ENCODER_LIBRARY "libzivra_qr_encoder.so"
#define ZIVRA_QR_ENCODER_ENTRY "zivra_qr_encode"
#define ZIVRA_QR_ENCODER_LEVEL_ENTRY "zivra_qr_encode_level"
#define ZIVRA_QR_READER_ENTRY "zivra_qr_read"

// The code's modules, one pixel each, black on white, no quiet zone, fitted
// into size by size; `out` is left null when the text cannot be encoded.
using ZivraQrEncodeFunction = void (*)(const QString *text, int size, QImage *out);
// The same with an error-correction level: 0 (low) to 3 (high).
using ZivraQrEncodeLevelFunction = void (*)(const QString *text, int size, int level, QImage *out);
// The texts of every code found in a picture, whatever its format, each
// text once, in the order found; `out` is left empty when there is none.
using ZivraQrReadFunction = void (*)(const QImage *picture, QStringList *out);
