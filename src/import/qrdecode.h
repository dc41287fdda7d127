#pragma once

#include "import/qrscanner.h"

/// zxing-cpp's pass over one greyscale image: every valid QR code with its middle. Weak, so that a
/// program linking the decoder in (tests, benchmarks) uses it; the application loads it instead from
/// libquillmint-qr.so on the first scan.
extern "C" __attribute__((weak, visibility("default"))) void quillmint_qr_decode(
    const QImage &grey, QList<QRScanner::Code> &codes);
