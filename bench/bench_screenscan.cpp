// One screen scan of a 3840 × 2160 screen, against zbar's QR detection on the same picture in the same
// run. The goal: the whole scan (capture and detection) takes less time than zbar's detection alone.
//
// The program brings its own X server with one 4K screen and shows a desktop-like picture on it,
// with or without a small code (3 pixels a module).

#include "../tests/helpers/qrpicture.h"
#include "import/qrscanner.h"
#include "system/linux/x11screencapture.h"
#include "system/qrscan.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QThread>

#include <zbar.h>

using namespace Qt::StringLiterals;

namespace {

const QString link = u"otpauth://totp/Acme:bob@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Acme"_s;
constexpr QSize screenSize {3840, 2160};

/// Panels and text-like rules, with the code on a white card near a corner when asked.
QImage desktop(bool withCode)
{
    QImage screen(screenSize, QImage::Format_RGB32);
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
    if (withCode) {
        const QImage code = qrPicture(link, 3);
        painter.fillRect(QRect(QPoint(3260, 1760), code.size() + QSize(80, 80)), Qt::white);
        painter.drawImage(3300, 1800, code);
    }
    return screen;
}

class Picture : public QRasterWindow {
public:
    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        m_painted = false;
        update();
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QGuiApplication::sync();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawImage(0, 0, m_picture);
        m_painted = true;
    }

private:
    QImage m_picture;
    bool m_painted = false;
};

Picture *shown = nullptr;

QImage captureOnce()
{
    X11ScreenCapture capture;
    QImage image;
    capture.capture([&](std::optional<QList<CapturedScreen>> screens) {
        if (screens && !screens->isEmpty())
            image = screens->first().image;
    });
    return image;
}

void show(benchmark::State &state, bool withCode)
{
    shown->setPicture(desktop(withCode));
    if (captureOnce().size() != screenSize)
        state.SkipWithError("the screen is not 3840 × 2160");
}

/// Capture and detection as a scan runs them (the worker thread left out).
void scan(benchmark::State &state, bool withCode)
{
    show(state, withCode);
    X11ScreenCapture capture;
    for (auto _ : state) {
        QRScanner::Result result;
        capture.capture([&](std::optional<QList<CapturedScreen>> screens) {
            if (!screens)
                return;
            QList<QList<QRect>> own(screens->size());
            result = QRScan::detect(*screens, own);
        });
        if (result.payloads.size() != (withCode ? 1 : 0))
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(result);
    }
}

void captureOnly(benchmark::State &state)
{
    show(state, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(captureOnce());
}

void detectOnly(benchmark::State &state, bool withCode)
{
    show(state, withCode);
    const QImage image = captureOnce();
    for (auto _ : state) {
        const QStringList payloads = QRScanner::read(image);
        if (payloads.size() != (withCode ? 1 : 0))
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(payloads);
    }
}

/// zbar, QR only, on the same captured picture already turned grey (its own input format).
void zbarDetect(benchmark::State &state, bool withCode)
{
    show(state, withCode);
    const QImage grey = captureOnce().convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    for (auto _ : state) {
        zbar::zbar_image_t *image = zbar::zbar_image_create();
        zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
        zbar::zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
        const int found = zbar::zbar_scan_image(scanner, image);
        const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(image);
        if (found != (withCode ? 1 : 0) || (withCode && QString::fromUtf8(zbar::zbar_symbol_get_data(symbol)) != link))
            state.SkipWithError("unexpected result");
        zbar::zbar_image_destroy(image);
    }
    zbar::zbar_image_scanner_destroy(scanner);
}

} // namespace

BENCHMARK(captureOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scan, withCode, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(detectOnly, withCode, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zbarDetect, withCode, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scan, noCode, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(detectOnly, noCode, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(zbarDetect, noCode, false)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    int number = 140 + int(QCoreApplication::applicationPid() % 500);
    while (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) || QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)))
        ++number;
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(u"Xvfb"_s, {u":%1"_s.arg(number), u"-screen"_s, u"0"_s, u"3840x2160x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (!server.waitForStarted())
        return 1;
    for (int i = 0; i < 100 && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)); ++i)
        QThread::msleep(100);
    qputenv("DISPLAY", u":%1"_s.arg(number).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    {
        QGuiApplication app(argc, argv);
        Picture picture;
        picture.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        picture.setGeometry(QRect(QPoint(), screenSize));
        picture.show();
        while (!picture.isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        shown = &picture;
        benchmark::RunSpecifiedBenchmarks();
        shown = nullptr;
    }
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished();
    return 0;
}
