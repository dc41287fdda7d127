#include "ui/icons.h"

#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

using namespace Qt::StringLiterals;

namespace {

/// One of our symbols, drawn on a 16 × 16 grid in black with the line pen set; the tint colours it.
using Drawing = void (*)(QPainter &);

QPen linePen()
{
    return QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath shield()
{
    QPainterPath path;
    path.moveTo(8, 1.5);
    path.lineTo(14, 3.5);
    path.lineTo(14, 8);
    path.cubicTo(14, 11.5, 11, 13.5, 8, 14.8);
    path.cubicTo(5, 13.5, 2, 11.5, 2, 8);
    path.lineTo(2, 3.5);
    path.closeSubpath();
    return path;
}

void exclamation(QPainter &p, qreal top, qreal bottom)
{
    p.drawLine(QPointF(8, top), QPointF(8, bottom - 3));
    p.drawPoint(QPointF(8, bottom));
}

void chevrons(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(8, 8), QPointF(4, 12)}));
    p.drawPolyline(QPolygonF({QPointF(8.5, 4), QPointF(12.5, 8), QPointF(8.5, 12)}));
}

void closedLock(QPainter &p)
{
    p.drawRect(QRectF(3, 7.5, 10, 7));
    QPainterPath shackle;
    shackle.moveTo(5, 7.5);
    shackle.lineTo(5, 5);
    shackle.arcTo(QRectF(5, 2, 6, 6), 180, -180);
    shackle.lineTo(11, 7.5);
    p.drawPath(shackle);
}

/// Our drawing of `name`; null for a name we do not draw.
Drawing drawing(const QString &name)
{
    if (name == u"dialog-warning") {
        return [](QPainter &p) {
            QPainterPath triangle;
            triangle.moveTo(8, 1.5);
            triangle.lineTo(15, 14.5);
            triangle.lineTo(1, 14.5);
            triangle.closeSubpath();
            p.setBrush(Qt::black);
            p.drawPath(triangle);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            exclamation(p, 6, 12.5);
        };
    }
    if (name == u"security-high") {
        return [](QPainter &p) {
            p.drawPath(shield());
            p.drawPolyline(QPolygonF({QPointF(5.2, 8), QPointF(7.3, 10.2), QPointF(11, 5.8)}));
        };
    }
    if (name == u"security-low") {
        return [](QPainter &p) {
            p.drawPath(shield());
            exclamation(p, 4.8, 11.5);
        };
    }
    if (name == u"edit-copy") {
        return [](QPainter &p) {
            p.drawRect(QRectF(5.5, 5.5, 8.5, 9));
            p.drawPolyline(
                QPolygonF({QPointF(3, 11), QPointF(2, 11), QPointF(2, 2), QPointF(10.5, 2), QPointF(10.5, 3)}));
        };
    }
    if (name == u"user-trash") {
        return [](QPainter &p) {
            p.drawLine(QPointF(2, 4), QPointF(14, 4));
            p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6, 2), QPointF(10, 2), QPointF(10, 4)}));
            p.drawPolyline(QPolygonF({QPointF(3.5, 4), QPointF(4.5, 14.5), QPointF(11.5, 14.5), QPointF(12.5, 4)}));
            p.drawLine(QPointF(8, 7), QPointF(8, 12));
        };
    }
    if (name == u"dialog-password") {
        return [](QPainter &p) {
            p.drawEllipse(QRectF(1.5, 5, 6, 6));
            p.drawPolyline(QPolygonF({QPointF(7.5, 8), QPointF(14.5, 8), QPointF(14.5, 11)}));
            p.drawLine(QPointF(12, 8), QPointF(12, 10.5));
        };
    }
    if (name == u"help-faq") {
        return [](QPainter &p) {
            p.drawEllipse(QRectF(2, 2, 12, 12));
            p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        };
    }
    if (name == u"drive-harddisk") {
        return [](QPainter &p) {
            p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.5, 1.5);
            p.drawPoint(QPointF(11.5, 8));
        };
    }
    if (name == u"edit-clear") {
        return [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(linePen());
            p.drawLine(QPointF(5.6, 5.6), QPointF(10.4, 10.4));
            p.drawLine(QPointF(10.4, 5.6), QPointF(5.6, 10.4));
        };
    }
    if (name == u"pan-end")
        return chevrons;
    if (name == u"pan-down") {
        return [](QPainter &p) {
            p.translate(16, 0);
            p.rotate(90);
            chevrons(p);
        };
    }
    if (name == u"list-add") {
        return [](QPainter &p) {
            p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        };
    }
    if (name == u"emblem-system") {
        return [](QPainter &p) {
            p.drawEllipse(QPointF(8, 8), 4, 4);
            p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
            p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::FlatCap));
            for (int tooth = 0; tooth < 8; ++tooth) {
                const QLineF spoke = QLineF::fromPolar(6.8, tooth * 45.0).translated(8, 8);
                p.drawLine(QLineF(spoke.pointAt(0.62), spoke.p2()));
            }
        };
    }
    if (name == u"zoom-fit-best") {
        return [](QPainter &p) {
            // Inset like the theme's symbols, so that a label beside it keeps its distance.
            for (const QPointF &corner : {QPointF(3, 3), QPointF(13, 3), QPointF(13, 13), QPointF(3, 13)}) {
                const qreal across = corner.x() < 8 ? 3 : -3;
                const qreal down = corner.y() < 8 ? 3 : -3;
                p.drawPolyline(QPolygonF({corner + QPointF(0, down), corner, corner + QPointF(across, 0)}));
            }
        };
    }
    if (name == u"changes-prevent" || name == u"system-lock-screen")
        return closedLock;
    if (name == u"changes-allow") {
        return [](QPainter &p) {
            p.drawRect(QRectF(3, 7.5, 10, 7));
            QPainterPath shackle;
            shackle.moveTo(5.5, 7.5);
            shackle.lineTo(5.5, 4.5);
            shackle.arcTo(QRectF(5.5, 1.5, 5, 6), 180, -180);
            p.drawPath(shackle);
        };
    }
    return nullptr;
}

/// Draws our own symbol or the theme icon in one colour at the size asked for, when it is asked for:
/// a window uses each icon at one or two sizes, so nothing is drawn ahead.
class TintedEngine : public QIconEngine {
public:
    TintedEngine(QIcon source, Drawing drawing, QColor color)
        : m_source(std::move(source))
        , m_drawing(drawing)
        , m_color(std::move(color))
    { }

    QIconEngine *clone() const override { return new TintedEngine(m_source, m_drawing, m_color); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, draw(rect.size(), ratio, mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return draw(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return draw(size, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_drawing ? size : m_source.actualSize(size, mode, state);
    }

private:
    QPixmap symbol(const QSize &size, qreal ratio) const
    {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size.width() / 16.0, size.height() / 16.0);
        painter.setPen(linePen());
        m_drawing(painter);
        return pixmap;
    }

    QPixmap draw(const QSize &size, qreal ratio, QIcon::Mode mode, QIcon::State state) const
    {
        QPixmap pixmap = m_drawing ? symbol(size, ratio) : m_source.pixmap(size, ratio, mode, state);
        if (pixmap.isNull())
            return pixmap;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        painter.fillRect(QRect(QPoint(), pixmap.deviceIndependentSize().toSize()), color);
        return pixmap;
    }

    QIcon m_source;
    Drawing m_drawing;
    QColor m_color;
};

} // namespace

namespace Icons {

QIcon tinted(const QString &name, const QColor &color)
{
    // Our own drawings first: the main window's icons then need neither an icon theme nor the SVG
    // renderer, both slow to load, and look the same on every desktop.
    if (const Drawing ours = drawing(name))
        return QIcon(new TintedEngine({}, ours, color));
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor"_s)
        QIcon::setThemeName(u"Adwaita"_s);
    // Symbolic first: the one-colour line drawings take a tint; full-colour icons turn into blobs.
    QIcon source = QIcon::fromTheme(name + u"-symbolic"_s);
    if (source.isNull())
        source = QIcon::fromTheme(name);
    return QIcon(new TintedEngine(std::move(source), nullptr, color));
}

} // namespace Icons
