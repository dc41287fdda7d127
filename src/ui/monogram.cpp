#include "ui/monogram.h"

#include "ui/ds.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

Monogram::Monogram(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
}

void Monogram::setAccount(const Account &account)
{
    const QString letter = account.initial();
    if (letter == m_letter)
        return;
    m_letter = letter;
    update();
}

void Monogram::setTileSize(int size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size, size);
    update();
}

void Monogram::paint(QPainter &painter, const QRectF &rect, const QString &letter, const DS &ds, const QFont &base)
{
    painter.save();
    painter.fillRect(rect, ds.band);
    // The border lies inside the tile, so tiles of the same size line up whatever their edge.
    const qreal inset = DS::monogramBorder / 2;
    painter.setPen(QPen(ds.hairline, DS::monogramBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));

    if (!letter.isEmpty()) {
        QFont font = base;
        font.setPixelSize(qMax(1, qRound(std::min(rect.width(), rect.height()) * DS::monogramLetterScale)));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(ds.secondaryLabel);
        // Centred on the capital's height, not the line's, so the letter sits in the optical middle.
        const QFontMetricsF metrics(font);
        const QPointF baseline(
            rect.center().x() - metrics.horizontalAdvance(letter) / 2, rect.center().y() + metrics.capHeight() / 2);
        painter.drawText(baseline, letter);
    }
    painter.restore();
}

void Monogram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_letter, DS::of(palette()), font());
}
