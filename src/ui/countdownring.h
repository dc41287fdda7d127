#pragma once

#include <QWidget>

struct DS;
struct Brand;

/// The time left in the code's period as a ring that empties clockwise from 12 o'clock, turning
/// to the warning colour for the last seconds. It holds no timer: the owner sets `remaining`.
class CountdownRing : public QWidget {
    Q_OBJECT
public:
    explicit CountdownRing(int size = 18, QWidget *parent = nullptr);

    double remaining() const { return m_remaining; }
    void setRemaining(double seconds);
    qint64 period() const { return m_period; }
    void setPeriod(qint64 seconds);
    int ringSize() const { return m_size; }
    void setRingSize(int size);
    QSize sizeHint() const override { return {m_size, m_size}; }

    /// Seconds left in the period at a time given as seconds since 1970: from the period (at its
    /// start) down to just above 0. A period below 1 counts as 1.
    static double remainingSeconds(qint64 period, double unixSeconds);
    /// "N sn", N being the seconds left rounded up.
    static QString accessibleText(double remaining);
    /// Paints the ring into `rect` (a square; a non-square rect uses its shorter side, centred).
    static void paint(
        QPainter &painter, const QRectF &rect, double remaining, qint64 period, const DS &ds, const Brand &brand);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    double m_remaining = 0;
    qint64 m_period = 30;
};
