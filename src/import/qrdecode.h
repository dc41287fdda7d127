#pragma once

#include "import/qrscanner.h"

/// zxing-cpp's pass over one greyscale image: every valid QR code with its middle. Weak, so that a
/// program linking the decoder in (tests, benchmarks) uses it; the application loads it instead from
/// libquillmint-qr.so on the first scan.
extern "C" __attribute__((weak, visibility("default"))) void quillmint_qr_decode(
    const QImage &grey, QList<QRScanner::Code> &codes);

/// zxing-cpp's QR writer: the code of `text` at medium error correction, one pixel per module, set
/// modules black, without a quiet zone; a null image when the text does not fit a code. Weak and
/// loaded on demand like the decoder.
extern "C" __attribute__((weak, visibility("default"))) void quillmint_qr_encode(const QString &text, QImage &code);
