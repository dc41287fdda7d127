#pragma once

#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

/// A rounded rectangle whose corners ease into the straight edges (no kink in curvature where a
/// circular corner would have one), the look of the product's tiles. The curve starts 1.5 ×
/// `radius` from each corner, capped at half the shorter side.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius);

/// The product's mark: a dark gradient tile with six small squares, the last in the accent colour.
class BrandMark : public QWidget {
    Q_OBJECT
public:
    explicit BrandMark(int size = 32, QWidget *parent = nullptr);

    int markSize() const { return m_size; }
    void setMarkSize(int size);
    QSize sizeHint() const override { return {m_size, m_size}; }

    /// Paints the mark into `rect` (a square; a non-square rect uses its shorter side, centred).
    static void paint(QPainter &painter, const QRectF &rect);
    /// The mark on a transparent background, `size` logical pixels at the given pixel ratio.
    static QPixmap pixmap(int size, qreal devicePixelRatio = 1);
    /// Window icon in the usual sizes.
    static QIcon icon();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
};
