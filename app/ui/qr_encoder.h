// The QR encoder's entry. The encoder (zxing-cpp) is a library of its own,
// libzivra_qr_encoder.so beside the executable, opened the
// first time a code is drawn: linked into the application, zxing-cpp's
// thousands of symbol bindings were part of every start before the window.
#pragma once

class QImage;
class QString;

#define ZIVRA_QR_ENCODER_LIBRARY "libzivra_qr_encoder.so"
#define ZIVRA_QR_ENCODER_ENTRY "zivra_qr_encode"

// The code's modules, one pixel each, black on white, no quiet zone, fitted
// into size by size; `out` is left null when the text cannot be encoded.
using ZivraQrEncodeFunction = void (*)(const QString *text, int size, QImage *out);
