#pragma once

#include "import/qrscanner.h"
#include "system/screencapture.h"

#include <QList>
#include <QObject>
#include <QRect>

#include <functional>

/// QR codes on the screens.
namespace QRScan {

/// The payloads of every code in the pictures, in order of first appearance without duplicates, leaving
/// out codes whose middle lies inside one of `ownWindows[i]` (desktop coordinates) for `screens[i]`.
/// Found or nothing.
QRScanner::Result detect(const QList<CapturedScreen> &screens, const QList<QList<QRect>> &ownWindows);

/// The desktop areas of this application's visible top-level windows that can show on `screen`: on the
/// same desktop as the pictured screen (a separate X screen is a desktop of its own). None when their
/// places on the picture are unknown: a code is never dropped for lying where a window is not.
QList<QRect> ownWindows(const CapturedScreen &screen);

/// One capture of every screen through `capture`, searched on a worker thread. `done` runs on the UI
/// thread unless `context` is gone by then. The pictures are released as soon as detection ends.
void scanScreens(ScreenCapture &capture, QObject *context, std::function<void(QRScanner::Result)> done);

} // namespace QRScan
