// The only code that calls zxing-cpp. Built both as the module the application loads on the first
// scan or transfer code and as objects that tests and benchmarks link in; see import/qrdecode.h.
#include "import/qrdecode.h"

// Opt in to the UTF-8 text() of zxing-cpp's next release instead of the deprecated wide string.
#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

void quillmint_qr_decode(const QImage &grey, QList<QRScanner::Code> &codes)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // The finder patterns are found at any angle, so the rotated passes only repeat the work; smaller
    // levels are made and vetted by the caller instead of by the library.
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));

    // A detector failure is no result, never an error of the caller's.
    ZXing::Results results;
    try {
        results = ZXing::ReadBarcodes(view, hints);
    } catch (...) {
        return;
    }
    for (const ZXing::Result &result : results) {
        if (!result.isValid())
            continue;
        QPointF centre;
        for (const ZXing::PointI &corner : result.position())
            centre += QPointF(corner.x, corner.y) / 4;
        codes.append({QString::fromStdString(result.text()), centre});
    }
}

void quillmint_qr_encode(const QString &text, QImage &code)
{
    code = QImage();
    ZXing::BitMatrix matrix;
    try {
        // The texts are ASCII links: the default byte mode without an ECI header keeps codes small.
        // Level 4 of the writer's 0 to 8 is the medium level (M): a code that a screen's glare or a
        // moiré spoils a little still reads, and a page of transfer accounts stays near version 20.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEccLevel(4)
                     .setMargin(0)
                     .encode(text.toStdString(), 0, 0);
    } catch (...) {
        return; // too long for any code
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    code = std::move(image);
}
