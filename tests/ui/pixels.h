#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>

/// Pixel checks for painted widgets: render at a chosen device pixel ratio and compare colours
/// with a small tolerance for antialiasing and 8-bit rounding.
namespace Pixels {

/// The widget as it paints itself, `dpr` device pixels per logical pixel. A top-level widget
/// first gets its palette's window colour, as on screen.
inline QImage grab(QWidget &widget, qreal dpr = 1)
{
    if (dpr == 1 && widget.devicePixelRatio() == 1)
        return widget.grab().toImage();
    QPixmap pixmap(widget.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    widget.render(&pixmap);
    return pixmap.toImage();
}

/// The pixel under a logical point.
inline QColor at(const QImage &image, QPointF logical)
{
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(logical.x() * dpr)), int(std::floor(logical.y() * dpr)));
}

/// `top` composited over the opaque `bottom`.
inline QColor over(const QColor &top, const QColor &bottom)
{
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
        top.blueF() * a + bottom.blueF() * (1 - a));
}

inline int distance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
        std::abs(a.alpha() - b.alpha())});
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 4)
{
    return distance(a, b) <= tolerance;
}

inline QString describe(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace Pixels
