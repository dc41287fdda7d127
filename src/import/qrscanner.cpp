#include "import/qrscanner.h"

// Opt in to the UTF-8 text() of zxing-cpp's next release instead of the deprecated wide string.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImageReader>
#include <QPainter>

namespace {

/// Transparent pixels would turn black in a grey conversion and swallow dark modules; lay the image
/// on white first, as a viewer shows it.
QImage flattened(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}

} // namespace

namespace QRScanner {

QStringList read(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage grey = flattened(image).convertToFormat(QImage::Format_Grayscale8);

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));

    // A detector failure is no result, never an error of the caller's.
    ZXing::Results results;
    try {
        results = ZXing::ReadBarcodes(view, hints);
    } catch (...) {
        return {};
    }
    QStringList payloads;
    for (const ZXing::Result &result : results) {
        if (result.isValid())
            payloads.append(QString::fromStdString(result.text()));
    }
    return payloads;
}

std::optional<QStringList> readFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return read(image);
}

} // namespace QRScanner
