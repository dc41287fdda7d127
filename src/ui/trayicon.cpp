#include "ui/trayicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

constexpr qreal canvas = 20;
constexpr qreal side = 5;
constexpr qreal radius = 1.2;
constexpr qreal pitch = 6.8; // side plus a 1.8 gap

constexpr qreal fullAlpha = 1.0;
constexpr qreal fadedAlpha = 0.45; // the bottom-right square, unlocked
constexpr qreal lockedAlpha = 0.35; // every square, locked

QColor inkFor(TrayBackground background)
{
    switch (background) {
    case TrayBackground::light:
        return QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    case TrayBackground::dark:
        return QColor::fromRgbF(0.95f, 0.95f, 0.95f);
    case TrayBackground::any:
        break;
    }
    // Linux trays show the pixels as drawn (no template tinting), and the panel may be light
    // (KDE Breeze, Xfce) or dark (GNOME, many dark themes) without the application knowing. This
    // grey has the same contrast, about 4.6:1, against white and against black — the highest a
    // single colour can reach against both — so the icon reads on either kind of panel.
    return QColor::fromRgbF(0.463f, 0.463f, 0.463f);
}

} // namespace

QPixmap trayIconPixmap(bool locked, TrayBackground background, qreal devicePixelRatio)
{
    const int pixels = qCeil(canvas * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);

    // Squares, gaps and margins are whole device pixels, so the small icon stays sharp instead of
    // smearing edges that fall between pixels; the geometry stays within a pixel of the design.
    const int squarePixels = qRound(side * devicePixelRatio);
    const int pitchPixels = qRound(pitch * devicePixelRatio);
    const int left = (pixels - (2 * pitchPixels + squarePixels) + 1) / 2;
    const int top = (pixels - (pitchPixels + squarePixels) + 1) / 2;
    const qreal r = radius * devicePixelRatio;

    QPainter painter(&pixmap);
    painter.scale(1 / devicePixelRatio, 1 / devicePixelRatio); // draw in device pixels
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inkFor(background);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            QColor color = ink;
            const bool faded = row == 1 && column == 2;
            color.setAlphaF(float(locked ? lockedAlpha : faded ? fadedAlpha : fullAlpha));
            QPainterPath square;
            square.addRoundedRect(
                QRectF(left + column * pitchPixels, top + row * pitchPixels, squarePixels, squarePixels), r, r);
            painter.fillPath(square, color);
        }
    }
    return pixmap;
}

QIcon trayIcon(bool locked, TrayBackground background)
{
    QIcon icon;
    icon.addPixmap(trayIconPixmap(locked, background, 1));
    icon.addPixmap(trayIconPixmap(locked, background, 2));
    return icon;
}
