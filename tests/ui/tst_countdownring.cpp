#include "pixels.h"
#include "ui/countdownring.h"
#include "ui/ds.h"

#include <QAccessible>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

class TestCountdownRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remainingSeconds_data();
    void remainingSeconds();
    void arc_data();
    void arc();
    void accessibleText_data();
    void accessibleText();
};

void TestCountdownRing::remainingSeconds_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<double>("unixSeconds");
    QTest::addColumn<double>("expected");

    const double boundary = 1'700'000'010; // a multiple of 30
    QTest::newRow("start of the period is full") << qint64(30) << boundary << 30.0;
    QTest::newRow("25.5 s in") << qint64(30) << boundary + 25.5 << 4.5;
    QTest::newRow("last moment") << qint64(30) << boundary + 29.75 << 0.25;
    QTest::newRow("period 0 counts as 1") << qint64(0) << boundary + 0.25 << 0.75;
    QTest::newRow("negative period counts as 1") << qint64(-30) << boundary + 0.25 << 0.75;
    QTest::newRow("period 60") << qint64(60) << 90.0 << 30.0;
}

void TestCountdownRing::remainingSeconds()
{
    QFETCH(qint64, period);
    QFETCH(double, unixSeconds);
    QFETCH(double, expected);
    QCOMPARE(CountdownRing::remainingSeconds(period, unixSeconds), expected);
}

void TestCountdownRing::arc_data()
{
    QTest::addColumn<double>("remaining");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<double>("sweep"); // degrees clockwise from 12 o'clock
    QTest::addColumn<qreal>("dpr");

    for (const qreal dpr : {1.0, 2.0}) {
        const auto row = [dpr](const char *name) -> QTestData & { return QTest::addRow("%s @%gx", name, dpr); };
        row("full at remaining == period") << 30.0 << qint64(30) << false << 360.0 << dpr;
        row("half") << 15.0 << qint64(30) << false << 180.0 << dpr;
        row("primary at 6 s") << 6.0 << qint64(30) << false << 72.0 << dpr;
        row("primary just above 5 s") << 5.5 << qint64(30) << false << 66.0 << dpr;
        row("warning at exactly 5 s") << 5.0 << qint64(30) << true << 60.0 << dpr;
        row("warning at 4.5 s") << 4.5 << qint64(30) << true << 54.0 << dpr;
        row("nothing left") << 0.0 << qint64(30) << true << 0.0 << dpr;
        row("period 0 as 1, full") << 1.0 << qint64(0) << true << 360.0 << dpr;
        row("period 0 as 1, half") << 0.5 << qint64(0) << true << 180.0 << dpr;
        row("short period, three quarters") << 7.5 << qint64(10) << false << 270.0 << dpr;
    }
}

void TestCountdownRing::arc()
{
    QFETCH(double, remaining);
    QFETCH(qint64, period);
    QFETCH(bool, warning);
    QFETCH(double, sweep);
    QFETCH(qreal, dpr);

    CountdownRing ring(40);
    ring.setPalette(DS::palette(Appearance::light));
    ring.setPeriod(period);
    ring.setRemaining(remaining);
    const QImage image = Pixels::grab(ring, dpr);

    const DS &ds = DS::of(Appearance::light);
    const Brand &brand = Brand::of(Appearance::light);
    const QColor arc = warning ? ds.down : brand.primary;
    const QColor otherArc = warning ? brand.primary : ds.down;
    const QColor track = Pixels::over(ds.hairline, ds.canvas);

    // Points on the middle of the stroke, away from the arc's ends.
    const qreal radius = 20 - DS::ringStroke / 2;
    for (int degrees = 10; degrees < 360; degrees += 25) {
        if (std::abs(degrees - sweep) < 8)
            continue;
        const double angle = qDegreesToRadians(double(degrees));
        const QPointF point(20 + radius * std::sin(angle), 20 - radius * std::cos(angle));
        const QColor pixel = Pixels::at(image, point);
        const bool onArc = degrees < sweep;
        const QColor expected = onArc ? arc : track;
        const QColor rival = onArc ? otherArc : arc;
        // Antialiasing blends the stroke's edges: the pixel must be nearer the expected colour than
        // the alternatives, and close to it.
        QVERIFY2(Pixels::distance(pixel, expected) < Pixels::distance(pixel, rival)
                && Pixels::distance(pixel, expected) < Pixels::distance(pixel, onArc ? track : otherArc)
                && Pixels::distance(pixel, expected) <= 48,
            qPrintable(
                u"at %1°: %2, expected %3"_s.arg(degrees).arg(Pixels::describe(pixel), Pixels::describe(expected))));
    }
}

void TestCountdownRing::accessibleText_data()
{
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rounds 4.2 up") << 4.2 << u"5 sn"_s;
    QTest::newRow("whole seconds stay") << 5.0 << u"5 sn"_s;
    QTest::newRow("a sliver is a second") << 0.01 << u"1 sn"_s;
    QTest::newRow("full period") << 30.0 << u"30 sn"_s;
}

void TestCountdownRing::accessibleText()
{
    QFETCH(double, remaining);
    QFETCH(QString, expected);

    CountdownRing ring;
    ring.setRemaining(remaining);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&ring);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), expected);
}

QTEST_MAIN(TestCountdownRing)
#include "tst_countdownring.moc"
