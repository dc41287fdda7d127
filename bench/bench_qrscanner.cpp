#include "import/qrscanner.h"

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

// The goal: any picture up to 3840 × 2160 is decoded or given up on within about a second.

namespace {

const QString link = u"otpauth://totp/Acme:bob@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Acme"_s;

/// A QR code with `scale` pixels per module and a four-module quiet zone.
QImage qrImage(const QString &text, int scale)
{
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text.toStdWString(), 0, 0);
    const int quiet = 4;
    QImage image((matrix.width() + 2 * quiet) * scale, (matrix.height() + 2 * quiet) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        }
    }
    return image;
}

QImage plainCode()
{
    return qrImage(link, 4);
}

/// A 4K screen of panels and rules with a small code (3 pixels a module) in one corner.
QImage screenWithCode()
{
    QImage screen(3840, 2160, QImage::Format_RGB32);
    screen.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&screen);
    for (int i = 0; i < 40; ++i) {
        const QRect window((i * 397) % 3500, (i * 211) % 1900, 300 + (i * 53) % 400, 200 + (i * 31) % 300);
        painter.fillRect(window, QColor::fromHsv((i * 37) % 360, 40, 120 + (i * 13) % 120));
        painter.setPen(QColor(40, 40, 40));
        painter.drawRect(window);
        for (int line = window.top() + 20; line < window.bottom(); line += 14)
            painter.drawLine(window.left() + 10, line, window.left() + 10 + (line * 7) % (window.width() - 20), line);
    }
    const QImage code = qrImage(link, 3);
    painter.fillRect(QRect(QPoint(3260, 1760), code.size() + QSize(80, 80)), Qt::white);
    painter.drawImage(3300, 1800, code);
    return screen;
}

QImage emptyScreen()
{
    QImage screen(3840, 2160, QImage::Format_RGB32);
    screen.fill(Qt::white);
    return screen;
}

/// Finder patterns repeated over the whole image, `gap` modules apart.
QImage finderTiling(int width, int height, int module, int gap)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int step = (7 + gap) * module;
    for (int y = 0; y + 7 * module <= height; y += step) {
        for (int x = 0; x + 7 * module <= width; x += step) {
            painter.fillRect(x, y, 7 * module, 7 * module, Qt::black);
            painter.fillRect(x + module, y + module, 5 * module, 5 * module, Qt::white);
            painter.fillRect(x + 2 * module, y + 2 * module, 3 * module, 3 * module, Qt::black);
        }
    }
    return image;
}

QImage tiling1500()
{
    return finderTiling(1500, 1500, 3, 1);
}

QImage tiling4K()
{
    return finderTiling(3840, 2160, 3, 1);
}

/// About a hundred patterns at every level: each level is handed to the detector, the worst case.
QImage sparseTiling4K()
{
    return finderTiling(3840, 2160, 8, 30);
}

QImage tiling5600()
{
    return finderTiling(5600, 5600, 3, 1);
}

void read(benchmark::State &state, QImage (*picture)(), qsizetype expected)
{
    const QImage image = picture();
    for (auto _ : state) {
        const QStringList payloads = QRScanner::read(image);
        if (payloads.size() != expected)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(payloads);
    }
}

// The detector alone, as the scanner called it before: every pass of the library, no vetting.
void baselineDetector(benchmark::State &state, QImage (*picture)())
{
    const QImage grey = picture().convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    for (auto _ : state) {
        const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
        benchmark::DoNotOptimize(results);
    }
}

} // namespace

BENCHMARK_CAPTURE(baselineDetector, plainCode, plainCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, plainCode, plainCode, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baselineDetector, screenWithCode, screenWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, screenWithCode, screenWithCode, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, emptyScreen, emptyScreen, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, tiling1500, tiling1500, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, tiling4K, tiling4K, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, sparseTiling4K, sparseTiling4K, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, tiling5600, tiling5600, 0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
