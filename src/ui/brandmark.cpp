#include "ui/brandmark.h"

#include "ui/ds.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>

QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    const qreal reach = std::min({radius * 1.5, rect.width() / 2, rect.height() / 2});
    if (reach <= 0) {
        path.addRect(rect);
        return path;
    }
    // One cubic per corner, its control points pulled close to the corner: the curvature is
    // almost zero where it meets the edge and grows towards the middle of the bend.
    const qreal pull = reach / 9;
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - pull, t, r, t + pull, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - pull, r - pull, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + pull, b, l, b - pull, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + pull, l + pull, t, l + reach, t);
    path.closeSubpath();
    return path;
}

BrandMark::BrandMark(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
}

void BrandMark::setMarkSize(int size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size, size);
    update();
}

void BrandMark::paint(QPainter &painter, const QRectF &rect)
{
    const qreal size = std::min(rect.width(), rect.height());
    const QRectF tile(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const Brand &brand = Brand::of(Appearance::light);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, brand.deep2);
    gradient.setColorAt(1, brand.deep);
    painter.setBrush(gradient);
    painter.drawPath(continuousRoundedRect(tile, 0.225 * size));

    QColor white(Qt::white);
    white.setAlphaF(0.9f);
    const qreal side = 0.17 * size;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QPointF topLeft = tile.topLeft() + QPointF(size * (0.2 + 0.21 * column), size * (0.3 + 0.23 * row));
            painter.setBrush(row == 1 && column == 2 ? brand.accent : white);
            painter.drawPath(continuousRoundedRect(QRectF(topLeft, QSizeF(side, side)), 0.06 * size));
        }
    }
    painter.restore();
}

QPixmap BrandMark::pixmap(int size, qreal devicePixelRatio)
{
    const int pixels = qCeil(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size));
    return pixmap;
}

namespace {

/// Draws the mark at whatever size is asked for, when it is asked for, and keeps what it drew: making
/// a window asks for every size twice (once as the platform window is created, once for the widget),
/// and drawing them is a millisecond of every start. The sizes X is sent come to about 100 KB.
class BrandMarkEngine : public QIconEngine {
public:
    QIconEngine *clone() const override { return new BrandMarkEngine; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        BrandMark::paint(*painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        for (const Drawn &drawn : m_drawn) {
            if (drawn.side == side && qFuzzyCompare(drawn.scale, scale))
                return drawn.pixmap;
        }
        QPixmap pixmap = BrandMark::pixmap(side, scale);
        // A few sizes at most, so a desktop that asks for many more does not grow the list.
        if (m_drawn.size() < maxKept)
            m_drawn.append({side, scale, pixmap});
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // What X window managers pick from for title bars and switchers; each is drawn and sent to the
        // server when a window is made, so the launchers' large sizes come from the installed SVG.
        QList<QSize> sizes;
        for (const int side : {16, 32, 48, 64, 128})
            sizes.append(QSize(side, side));
        return sizes;
    }

private:
    struct Drawn {
        int side;
        qreal scale;
        QPixmap pixmap;
    };
    static constexpr qsizetype maxKept = 8;
    QList<Drawn> m_drawn;
};

} // namespace

QIcon BrandMark::icon()
{
    return QIcon(new BrandMarkEngine);
}

void BrandMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}
