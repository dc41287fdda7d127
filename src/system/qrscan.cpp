#include "system/qrscan.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

namespace QRScan {

QRScanner::Result detect(const QList<CapturedScreen> &screens, const QList<QList<QRect>> &ownWindows)
{
    QStringList payloads;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const CapturedScreen &screen = screens[i];
        const QList<QRect> own = ownWindows.value(i);
        if (screen.image.isNull())
            continue;
        const double scaleX = double(screen.geometry.width()) / screen.image.width();
        const double scaleY = double(screen.geometry.height()) / screen.image.height();
        for (const QRScanner::Code &code : QRScanner::locate(screen.image)) {
            const QPoint onDesktop
                = screen.geometry.topLeft() + QPointF(code.centre.x() * scaleX, code.centre.y() * scaleY).toPoint();
            const bool inOwnWindow
                = std::any_of(own.begin(), own.end(), [&](const QRect &window) { return window.contains(onDesktop); });
            if (!inOwnWindow && !payloads.contains(code.text))
                payloads.append(code.text);
        }
    }
    if (payloads.isEmpty())
        return {QRScanner::Result::Kind::nothing, {}};
    return {QRScanner::Result::Kind::found, payloads};
}

QList<QRect> ownWindows(const CapturedScreen &screen)
{
    QList<QRect> windows;
    if (!screen.ownWindowsLocatable)
        return windows;
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->screen())
            continue;
        const QList<QScreen *> desktop = window->screen()->virtualSiblings();
        const bool onDesktop = !screen.screen || desktop.contains(screen.screen);
        if (onDesktop)
            windows.append(window->frameGeometry());
    }
    return windows;
}

void scanScreens(ScreenCapture &capture, QObject *context, std::function<void(QRScanner::Result)> done)
{
    capture.capture(
        [context = QPointer(context), done = std::move(done)](std::optional<QList<CapturedScreen>> screens) mutable {
            if (!context)
                return;
            if (!screens) {
                done({QRScanner::Result::Kind::noPermission, {}});
                return;
            }
            // The windows as they were when the pictures were taken.
            QList<QList<QRect>> own;
            for (const CapturedScreen &screen : std::as_const(*screens))
                own.append(ownWindows(screen));
            auto *watcher = new QFutureWatcher<QRScanner::Result>(context);
            QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
                watcher->deleteLater();
                done(watcher->result());
            });
            watcher->setFuture(QtConcurrent::run([pictures = std::move(*screens), own]() mutable {
                QRScanner::Result result = detect(pictures, own);
                pictures.clear();
                return result;
            }));
        });
}

} // namespace QRScan
