#include "pixels.h"
#include "ui/trayicon.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TrayBackground)

class TestTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alphas_data();
    void alphas();
    void panels_data();
    void panels();
};

namespace {

// Centres of the six squares, row-major from the top left: 5 pt squares on a 6.8 pt pitch,
// the grid centred on 20 × 20.
QPointF squareCentre(int index)
{
    const int column = index % 3;
    const int row = index / 3;
    return {0.7 + 2.5 + 6.8 * column, 4.1 + 2.5 + 6.8 * row};
}

} // namespace

void TestTrayIcon::alphas_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QList<double>>("alphas");

    for (const qreal dpr : {1.0, 2.0}) {
        QTest::addRow("unlocked @%gx", dpr) << false << dpr << QList<double> {1, 1, 1, 1, 1, 0.45};
        QTest::addRow("locked @%gx", dpr) << true << dpr << QList<double> {0.35, 0.35, 0.35, 0.35, 0.35, 0.35};
    }
}

void TestTrayIcon::alphas()
{
    QFETCH(bool, locked);
    QFETCH(qreal, dpr);
    QFETCH(QList<double>, alphas);

    const QPixmap pixmap = trayIcon(locked).pixmap(QSize(20, 20), dpr);
    const QImage image = pixmap.toImage();
    QCOMPARE(image.size(), QSize(20, 20) * dpr);
    for (int index = 0; index < 6; ++index) {
        const int alpha = Pixels::at(image, squareCentre(index)).alpha();
        QVERIFY2(std::abs(alpha - qRound(alphas.at(index) * 255)) <= 2,
            qPrintable(u"square %1: alpha %2"_s.arg(index).arg(alpha)));
    }
    // Gaps between the squares and the margins stay clear.
    QCOMPARE(Pixels::at(image, {6.6, 6.6}).alpha(), 0); // between the first two columns
    QCOMPARE(Pixels::at(image, {3.2, 10.0}).alpha(), 0); // between the rows
    QCOMPARE(Pixels::at(image, {10.0, 1.0}).alpha(), 0); // above the grid
    QCOMPARE(Pixels::at(image, {10.0, 18.5}).alpha(), 0); // below the grid
}

void TestTrayIcon::panels_data()
{
    QTest::addColumn<TrayBackground>("panel");
    QTest::addColumn<int>("minimumLightness");
    QTest::addColumn<int>("maximumLightness");

    QTest::newRow("unknown panel: mid grey") << TrayBackground::any << 100 << 140;
    QTest::newRow("light panel: dark squares") << TrayBackground::light << 0 << 50;
    QTest::newRow("dark panel: light squares") << TrayBackground::dark << 210 << 255;
}

void TestTrayIcon::panels()
{
    QFETCH(TrayBackground, panel);
    QFETCH(int, minimumLightness);
    QFETCH(int, maximumLightness);

    const QImage image = trayIcon(false, panel).pixmap(QSize(20, 20), 1).toImage();
    const QColor square = Pixels::at(image, squareCentre(0));
    QCOMPARE(square.alpha(), 255);
    QVERIFY2(square.lightness() >= minimumLightness && square.lightness() <= maximumLightness,
        qPrintable(Pixels::describe(square)));
    QVERIFY(square.saturation() < 10);
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
