#include "ui/countdownring.h"

#include "ui/ds.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CountdownRing::CountdownRing(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(accessibleText(m_remaining));
}

void CountdownRing::setRemaining(double seconds)
{
    if (seconds == m_remaining)
        return;
    m_remaining = seconds;
    setAccessibleName(accessibleText(seconds));
    update();
}

void CountdownRing::setPeriod(qint64 seconds)
{
    if (seconds == m_period)
        return;
    m_period = seconds;
    update();
}

void CountdownRing::setRingSize(int size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size, size);
    update();
}

double CountdownRing::remainingSeconds(qint64 period, double unixSeconds)
{
    const double p = double(std::max<qint64>(period, 1));
    if (!std::isfinite(unixSeconds))
        unixSeconds = 0;
    double elapsed = std::fmod(unixSeconds, p);
    if (elapsed < 0)
        elapsed += p;
    return p - elapsed;
}

QString CountdownRing::accessibleText(double remaining)
{
    return tr("%n sn", nullptr, int(std::ceil(remaining)));
}

void CountdownRing::paint(
    QPainter &painter, const QRectF &rect, double remaining, qint64 period, const DS &ds, const Brand &brand)
{
    const qreal size = std::min(rect.width(), rect.height());
    const qreal inset = DS::ringStroke / 2;
    // The stroke is centred on the circle, so the circle is inset by half of it to stay inside.
    const QRectF circle(
        rect.center().x() - size / 2 + inset, rect.center().y() - size / 2 + inset, size - 2 * inset, size - 2 * inset);
    const double fraction = std::clamp(remaining / double(std::max<qint64>(period, 1)), 0.0, 1.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ds.hairline, DS::ringStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(circle);
    if (fraction > 0) {
        const QColor arc = remaining <= DS::ringWarningSeconds ? ds.down : brand.primary;
        painter.setPen(QPen(arc, DS::ringStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // Qt counts angles in 1/16 degree, counter-clockwise from 3 o'clock: start at 12, run clockwise.
        painter.drawArc(circle, 90 * 16, -int(std::lround(fraction * 360 * 16)));
    }
    painter.restore();
}

void CountdownRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_remaining, m_period, DS::of(palette()), Brand::of(palette()));
}
