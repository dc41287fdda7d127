#include "ui/sheetparts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace SheetParts {

namespace {

// Drawn on a 16 × 16 grid in black; callers tint the result.
void drawSymbol(QPainter &p, const QString &name)
{
    QPen pen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto shield = [] {
        QPainterPath path;
        path.moveTo(8, 1.5);
        path.lineTo(14, 3.5);
        path.lineTo(14, 8);
        path.cubicTo(14, 11.5, 11, 13.5, 8, 14.8);
        path.cubicTo(5, 13.5, 2, 11.5, 2, 8);
        path.lineTo(2, 3.5);
        path.closeSubpath();
        return path;
    };
    const auto exclamation = [&](qreal top, qreal bottom) {
        p.drawLine(QPointF(8, top), QPointF(8, bottom - 3));
        p.drawPoint(QPointF(8, bottom));
    };
    if (name == u"dialog-warning") {
        QPainterPath triangle;
        triangle.moveTo(8, 1.5);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(triangle);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        exclamation(6, 12.5);
    } else if (name == u"security-high" || name == u"security-low") {
        p.drawPath(shield());
        if (name == u"security-high") {
            p.drawPolyline(QPolygonF({QPointF(5.2, 8), QPointF(7.3, 10.2), QPointF(11, 5.8)}));
        } else {
            exclamation(4.8, 11.5);
        }
    } else if (name == u"edit-copy") {
        p.drawRect(QRectF(5.5, 5.5, 8.5, 9));
        p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(2, 11), QPointF(2, 2), QPointF(10.5, 2), QPointF(10.5, 3)}));
    } else if (name == u"user-trash") {
        p.drawLine(QPointF(2, 4), QPointF(14, 4));
        p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6, 2), QPointF(10, 2), QPointF(10, 4)}));
        p.drawPolyline(QPolygonF({QPointF(3.5, 4), QPointF(4.5, 14.5), QPointF(11.5, 14.5), QPointF(12.5, 4)}));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
    } else if (name == u"dialog-password") {
        p.drawEllipse(QRectF(1.5, 5, 6, 6));
        p.drawPolyline(QPolygonF({QPointF(7.5, 8), QPointF(14.5, 8), QPointF(14.5, 11)}));
        p.drawLine(QPointF(12, 8), QPointF(12, 10.5));
    } else if (name == u"help-faq") {
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    } else if (name == u"drive-harddisk") {
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.5, 1.5);
        p.drawPoint(QPointF(11.5, 8));
    } else if (name == u"changes-allow") {
        p.drawRect(QRectF(3, 7.5, 10, 7));
        QPainterPath shackle;
        shackle.moveTo(5.5, 7.5);
        shackle.lineTo(5.5, 4.5);
        shackle.arcTo(QRectF(5.5, 1.5, 5, 6), 180, -180);
        p.drawPath(shackle);
    } else {
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawPoint(QPointF(8, 8));
    }
}

QIcon drawn(const QString &name)
{
    QIcon result;
    for (const int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 16.0, side / 16.0);
        drawSymbol(painter, name);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace

QFont font(TextStyle style, const QFont &base)
{
    QFont result = base;
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    switch (style) {
    case TextStyle::body:
        break;
    case TextStyle::headline:
        result.setPointSizeF(size * 1.15);
        result.setWeight(QFont::DemiBold);
        break;
    case TextStyle::callout:
        result.setPointSizeF(size * 0.95);
        break;
    case TextStyle::calloutSemibold:
        result.setPointSizeF(size * 0.95);
        result.setWeight(QFont::DemiBold);
        break;
    case TextStyle::caption:
        result.setPointSizeF(size * 0.85);
        break;
    case TextStyle::semibold:
        result.setWeight(QFont::DemiBold);
        break;
    }
    return result;
}

QLabel *label(const QString &text, TextStyle style, bool secondary, bool wrap)
{
    auto *result = new QLabel(text);
    result->setFont(font(style, QApplication::font()));
    result->setWordWrap(wrap);
    result->setTextFormat(Qt::PlainText);
    if (secondary)
        result->setForegroundRole(QPalette::PlaceholderText);
    return result;
}

QIcon icon(const QString &themeName)
{
    // Symbolic first: the one-colour line drawings take a tint; full-colour icons turn into blobs.
    const QString symbolic = themeName + u"-symbolic"_s;
    if (QIcon::hasThemeIcon(symbolic))
        return QIcon::fromTheme(symbolic);
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return drawn(themeName);
}

QIcon tinted(const QIcon &icon, const QColor &color)
{
    QIcon result;
    for (const int side : {16, 20, 24, 32, 48}) {
        QPixmap pixmap = icon.pixmap(QSize(side, side));
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

ErrorLine::ErrorLine(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(label(QString()))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_icon->setPixmap(tinted(icon(u"dialog-warning"_s), down).pixmap(side, side));
    m_icon->setAlignment(Qt::AlignTop);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, down);
    m_text->setPalette(palette);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text, 1);
    hide();
}

QString ErrorLine::message() const
{
    return m_text->text();
}

void ErrorLine::setMessage(const QString &message)
{
    m_text->setText(message);
    setVisible(!message.isEmpty());
}

} // namespace SheetParts
