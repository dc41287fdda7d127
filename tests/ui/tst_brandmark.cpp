#include "pixels.h"
#include "ui/brandmark.h"
#include "ui/ds.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBrandMark : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void squares_data();
    void squares();
    void widgetPaintsTheMark();
};

void TestBrandMark::squares_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("dpr");

    for (const int size : {18, 32, 128}) {
        for (const qreal dpr : {1.0, 2.0})
            QTest::addRow("%d @%gx", size, dpr) << size << dpr;
    }
}

void TestBrandMark::squares()
{
    QFETCH(int, size);
    QFETCH(qreal, dpr);

    const QImage image = BrandMark::pixmap(size, dpr).toImage();
    QCOMPARE(image.size(), QSize(size, size) * dpr);
    const auto at = [&](qreal x, qreal y) { return Pixels::at(image, QPointF(x * size, y * size)); };

    // Square centres: columns at 0.2 + 0.21 c, rows at 0.3 + 0.23 r, side 0.17.
    const QColor accent = Brand::of(Appearance::light).accent;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QColor pixel = at(0.285 + 0.21 * column, 0.385 + 0.23 * row);
            if (row == 1 && column == 2) {
                QVERIFY2(Pixels::near(pixel, accent), qPrintable(Pixels::describe(pixel)));
            } else {
                // White at 90 % over the dark tile.
                QVERIFY2(pixel.alpha() == 255 && pixel.lightness() > 215 && pixel.saturation() < 30,
                    qPrintable(u"square %1,%2: %3"_s.arg(column).arg(row).arg(Pixels::describe(pixel))));
            }
        }
    }
    // The tile between the squares is the dark gradient, lighter at the top.
    const QColor top = at(0.5, 0.12);
    const QColor bottom = at(0.5, 0.88);
    QCOMPARE(top.alpha(), 255);
    QVERIFY2(top.lightness() < 70 && bottom.lightness() < top.lightness(),
        qPrintable(Pixels::describe(top) + u' ' + Pixels::describe(bottom)));
    // Rounded corners: the very corner stays transparent.
    QCOMPARE(at(0.01, 0.01).alpha(), 0);
    QCOMPARE(at(0.99, 0.99).alpha(), 0);
}

void TestBrandMark::widgetPaintsTheMark()
{
    BrandMark mark(32);
    QCOMPARE(mark.size(), QSize(32, 32));
    QImage painted(32, 32, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    mark.render(&painted, {}, {}, QWidget::DrawChildren);
    QCOMPARE(painted, BrandMark::pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestBrandMark)
#include "tst_brandmark.moc"
